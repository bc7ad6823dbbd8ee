/* Drives the planner library from C through its shipped header. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pagora_desktop_lib.h"

/* Every prepress option zero or off; also pasted into the expected plan, which echoes it. */
#define PREPRESS_ZERO                                                                    \
  "{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false," \
  "\"foldMarks\":false,\"creepCompensationMaxMicrons\":0}"
#define REQUEST(pages)                                                                     \
  "{\"pageIndices\":[" pages "],\"layout\":\"twoUp\",\"orientation\":\"portrait\","        \
  "\"pageOrder\":\"normal\",\"bindingEdge\":\"none\",\"bindingMarginMm\":0,\"prepress\":" \
  PREPRESS_ZERO "}"
/* Plain literal pasting with no escaping, so code and message must contain no quote or backslash. */
#define ERROR_ENVELOPE(code, message) \
  "{\"plan\":null,\"error\":{\"code\":\"" code "\",\"message\":\"" message "\"}}"

struct api_case {
  const char* name;
  const char* request; /* NULL passes a null pointer */
  const char* envelope;
};

/* The expected byte-level errors match utf8::step_at's classification: 0xFF can start no sequence,
   so one byte fails at index 0; 0xE2 needs three bytes but the input ends after two, so it is
   incomplete; and after six ASCII bytes and one two-byte character, lead 0xED at index 8 rejects
   second byte 0xA0. */
static const struct api_case cases[] = {
    {"null pointer", NULL, ERROR_ENVELOPE("invalid_plan_request", "request_json must not be null")},
    {"byte 0xFF", "\xFF", ERROR_ENVELOPE("invalid_plan_request", "invalid utf-8 sequence of 1 bytes from index 0")},
    {"cut-short sequence", "\xE2\x82",
     ERROR_ENVELOPE("invalid_plan_request", "incomplete utf-8 byte sequence from index 0")},
    {"invalid after valid text", "{\"a\":\"\xC3\xA9\xED\xA0\x80\"}",
     ERROR_ENVELOPE("invalid_plan_request", "invalid utf-8 sequence of 1 bytes from index 8")},
    {"empty text", "", ERROR_ENVELOPE("invalid_plan_request", "EOF while parsing a value at line 1 column 0")},
    {"one page", REQUEST("3"),
     ERROR_ENVELOPE("pagora-needs-at-least-two-pages", "Pagora requires at least two selected pages.")},
    {"valid request", REQUEST("0,1,2"),
     "{\"plan\":{\"intent\":\"multiUp\",\"requestedLayout\":\"twoUp\",\"effectiveLayout\":\"twoUp\","
     "\"requestedOrientation\":\"portrait\",\"effectiveOrientation\":\"portrait\",\"pageOrder\":\"normal\","
     "\"signaturePageCount\":null,\"bindingEdge\":\"none\",\"bindingMarginMm\":0,\"prepress\":" PREPRESS_ZERO
     ",\"sourcePageCount\":3,\"placedSourcePageCount\":3,\"blankPageCount\":0,\"sheets\":["
     "{\"grid\":{\"cols\":1,\"rows\":2},\"items\":[0,1]},{\"grid\":{\"cols\":1,\"rows\":2},\"items\":[2]}],"
     "\"diagnostics\":[]},\"error\":null}"},
};
enum { case_count = sizeof cases / sizeof cases[0] };

static int check_case(const struct api_case* c) {
  char* out = pagora_plan_json(c->request);
  /* A null result counts as a failure rather than being passed to strcmp. */
  int ok = out != NULL && strcmp(out, c->envelope) == 0;
  if (!ok) fprintf(stderr, "%s:\n  got      %s\n  expected %s\n", c->name, out ? out : "(null)", c->envelope);
  pagora_free_string(out);
  return ok;
}

enum { thread_count = 16, rounds = 200 };

/* The seed offsets the starting case, so the threads cycle through the table out of step: 16
   threads of 200 rounds make 3200 calls. */
static void* hammer(void* arg) {
  size_t seed = (size_t)arg;
  for (int i = 0; i < rounds; ++i) {
    /* The first mismatch ends the thread with a non-null result, which main counts as failure. */
    if (!check_case(&cases[(seed + (size_t)i) % case_count])) return (void*)1;
  }
  return NULL;
}

int main(void) {
  int passed = 0;
  int failed = 0;
  for (int i = 0; i < case_count; ++i) check_case(&cases[i]) ? ++passed : ++failed;

  /* Freeing a null pointer must return normally for the run to reach its summary. */
  pagora_free_string(NULL);

  /* Every call allocates its own result: many threads plan and free at once. */
  pthread_t threads[thread_count];
  for (size_t t = 0; t < thread_count; ++t) pthread_create(&threads[t], NULL, hammer, (void*)t);
  int threads_ok = 1;
  for (size_t t = 0; t < thread_count; ++t) {
    void* result = NULL;
    pthread_join(threads[t], &result);
    if (result != NULL) threads_ok = 0;
  }
  /* The whole threaded phase counts as one pass or one failure. */
  threads_ok ? ++passed : ++failed;

  printf("%d passed, %d failed\n", passed, failed);
  /* The exit status reports any failed check to whatever runs the program. */
  return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
