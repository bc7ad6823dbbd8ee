// The Java entry: static native String planJson(String) of
// com.korvane.pagora.bridge.JniPagoraNativeBindings.
//
// No JNI function is called while a Java exception is pending: when the VM raises
// one (out of memory), the entry returns null and leaves it for the caller.
#include <jni.h>

#include <string>

#include "jni_string.hpp"
#include "pagora/plan_envelope.hpp"
#include "pagora/support/utf8.hpp"

namespace {

using pagora::error_envelope_json;

constexpr std::string_view kJniStringError = "invalid_jni_string";

jstring plan_json(JNIEnv* env, jstring request) {
  if (env->ExceptionCheck()) return nullptr;
  std::string envelope;
  if (request == nullptr) {
    envelope = error_envelope_json(kJniStringError, "Null pointer in get_string obj argument");
  } else {
    const pagora::jni::LocalRef string_class(env, env->FindClass("java/lang/String"));
    if (string_class.get() == nullptr) return nullptr;
    if (!env->IsInstanceOf(request, static_cast<jclass>(string_class.get()))) {
      envelope = error_envelope_json(kJniStringError, "JNI call failed");
    } else {
      std::string text;
      {
        const pagora::jni::StringUtfChars chars(env, request);
        if (!chars) return nullptr;
        text = pagora::utf8::decode_lossy(chars.view());
      }
      envelope = pagora::plan_json_envelope(text);
    }
  }
  if (jstring out = pagora::jni::new_string(env, envelope)) return out;
  if (env->ExceptionCheck()) return nullptr;
  // Too long for a Java string.
  return pagora::jni::new_string(
      env, error_envelope_json("binding_error", "plan envelope too long for a Java string"));
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL Java_com_korvane_pagora_bridge_JniPagoraNativeBindings_planJson(
    JNIEnv* env, jclass /*bindings*/, jstring request) noexcept {
  try {
    return plan_json(env, request);
  } catch (...) {
    if (env->ExceptionCheck()) return nullptr;
    // A NUL-terminated ASCII literal: valid modified UTF-8, no allocation of ours.
    return env->NewStringUTF(pagora::kFallbackEnvelopeJson.data());
  }
}
