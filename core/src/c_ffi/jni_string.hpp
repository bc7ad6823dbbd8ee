// Java strings at the JNI boundary: a borrowed view of a string's modified UTF-8, and
// creation of a new string from UTF-8.
#pragma once

#include <jni.h>

#include <string_view>

namespace pagora::jni {

// Owns the characters of GetStringUTFChars until destruction releases them.
class StringUtfChars {
 public:
  StringUtfChars(JNIEnv* env, jstring text) noexcept
      : env_(env), text_(text), chars_(env->GetStringUTFChars(text, nullptr)) {}
  ~StringUtfChars() {
    if (chars_ != nullptr) env_->ReleaseStringUTFChars(text_, chars_);
  }
  StringUtfChars(const StringUtfChars&) = delete;
  StringUtfChars& operator=(const StringUtfChars&) = delete;

  // False when the VM could not provide the characters; an exception is then pending.
  explicit operator bool() const { return chars_ != nullptr; }
  // Modified UTF-8 never holds a NUL byte, so the text ends at the first one.
  std::string_view view() const { return chars_; }

 private:
  JNIEnv* env_;
  jstring text_;
  const char* chars_;
};

// Owns a local reference until destruction deletes it.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject ref) noexcept : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;

  jobject get() const { return ref_; }

 private:
  JNIEnv* env_;
  jobject ref_;
};

// A new Java string holding `utf8`, built from UTF-16 so that every character, those
// beyond U+FFFF and NUL included, arrives intact. Null when the VM cannot create it
// (an exception is then pending) or the text is too long for a Java string.
jstring new_string(JNIEnv* env, std::string_view utf8);

}  // namespace pagora::jni
