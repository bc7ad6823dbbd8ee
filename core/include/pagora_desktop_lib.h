/* The Pagora imposition planner as a C library: a JSON request in, a JSON envelope out.
 *
 * Every result is {"plan":{...},"error":null} or {"plan":null,"error":{"code":...,
 * "message":...}}. The functions keep no state and may be called from any thread. */
#ifndef PAGORA_DESKTOP_LIB_H
#define PAGORA_DESKTOP_LIB_H

#if defined(__GNUC__)
#define PAGORA_DESKTOP_LIB_API __attribute__((visibility("default")))
#else
#define PAGORA_DESKTOP_LIB_API
#endif

#ifdef __cplusplus
#define PAGORA_DESKTOP_LIB_NOEXCEPT noexcept
extern "C" {
#else
#define PAGORA_DESKTOP_LIB_NOEXCEPT
#endif

/* Plans the NUL-terminated UTF-8 request text. Never returns NULL; a null or malformed
 * request gives an error envelope. The caller owns the result and must release it with
 * pagora_free_string, and only with it. */
PAGORA_DESKTOP_LIB_API char* pagora_plan_json(const char* request_json) PAGORA_DESKTOP_LIB_NOEXCEPT;

/* Releases a text returned by pagora_plan_json. NULL is ignored. */
PAGORA_DESKTOP_LIB_API void pagora_free_string(char* text) PAGORA_DESKTOP_LIB_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
