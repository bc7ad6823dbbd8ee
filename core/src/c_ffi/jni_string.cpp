/*
 * Builds Java strings from UTF-8 by converting to UTF-16 code units first, and returns null
 * without calling the VM when the unit count exceeds what a jsize can hold.
 */
#include "jni_string.hpp"

#include <limits>
#include <string>

#include "pagora/support/utf8.hpp"

namespace pagora::jni {

jstring new_string(JNIEnv* env, std::string_view utf8) {
  const std::u16string units = utf8::to_utf16(utf8);
  if (units.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) return nullptr;
  static_assert(sizeof(jchar) == sizeof(char16_t));
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace pagora::jni
