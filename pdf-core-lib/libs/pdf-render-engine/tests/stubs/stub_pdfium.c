/* A stand-in PDFium for binding and locking tests. Documents starting with "%PDF" have three
   100 x 50 pt pages; anything else fails with a format error. Build with STUB_OMIT_FFLDRAW for a
   library that lacks one function of the binding table. */
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Default visibility keeps these symbols exported even when the library is built with hidden
   visibility, so a loader resolving them by name can find them. */
#define EXPORT __attribute__((visibility("default")))

typedef struct {
  int width, height, stride;
  unsigned char* buffer;
} StubBitmap;

/* inside counts library initialisations not yet destroyed, and max_inside is the highest value it
   reached. A test can therefore see whether two callers ever held the library at once: two
   overlapping inits leave max_inside at 2. */
static atomic_int inside;
static atomic_int max_inside;
/* Counts every FPDF_InitLibrary call. */
static atomic_int init_calls;
/* These are plain statics; the two tokens serve only as distinct non-null handles. */
static unsigned long last_error;
static int page_token;
static int form_token;

EXPORT int stub_pdfium_max_inside(void) { return atomic_load(&max_inside); }
EXPORT int stub_pdfium_init_calls(void) { return atomic_load(&init_calls); }
EXPORT int stub_pdfium_inside(void) { return atomic_load(&inside); }

EXPORT void FPDF_InitLibrary(void) {
  int now = atomic_fetch_add(&inside, 1) + 1;
  int seen = atomic_load(&max_inside);
  /* Raises max_inside to now only if now is larger. A failed exchange reloads seen, and the loop
     retries until the maximum is at least now. */
  while (now > seen && !atomic_compare_exchange_weak(&max_inside, &seen, now)) {
  }
  atomic_fetch_add(&init_calls, 1);
}

/* Only lowers inside, so max_inside keeps the peak. */
EXPORT void FPDF_DestroyLibrary(void) { atomic_fetch_sub(&inside, 1); }

EXPORT unsigned long FPDF_GetLastError(void) { return last_error; }

EXPORT void* FPDF_LoadMemDocument64(const void* data, size_t size, const char* password) {
  (void)password;
  /* Widen the window in which a second, unserialised caller would overlap. */
  struct timespec pause = {0, 5 * 1000 * 1000};
  nanosleep(&pause, NULL);
  /* Input shorter than four bytes, or not starting with "%PDF", fails and sets last_error to 3. */
  if (size < 4 || memcmp(data, "%PDF", 4) != 0) {
    last_error = 3;
    return NULL;
  }
  /* A one-byte allocation gives a unique non-null handle, which FPDF_CloseDocument releases. */
  return malloc(1);
}

EXPORT void* FPDFDOC_InitFormFillEnvironment(void* document, void* info) {
  (void)document;
  (void)info;
  return &form_token;
}
EXPORT int FPDF_GetFormType(void* document) {
  (void)document;
  return 0;
}
EXPORT void FPDFDOC_ExitFormFillEnvironment(void* form) { (void)form; }
EXPORT int FPDF_GetPageCount(void* document) {
  (void)document;
  return 3;
}
EXPORT void FPDF_CloseDocument(void* document) { free(document); }
EXPORT void* FPDF_LoadPage(void* document, int index) {
  (void)document;
  /* Pages 0 to 2 exist, matching the page count of 3. */
  return index >= 0 && index < 3 ? &page_token : NULL;
}
EXPORT float FPDF_GetPageWidthF(void* page) {
  (void)page;
  return 100.0f;
}
EXPORT float FPDF_GetPageHeightF(void* page) {
  (void)page;
  return 50.0f;
}
EXPORT void FPDF_ClosePage(void* page) { (void)page; }

EXPORT void* FPDFBitmap_CreateEx(int width, int height, int format, void* buffer, int stride) {
  (void)format;
  (void)buffer;
  (void)stride;
  StubBitmap* bitmap = malloc(sizeof *bitmap);
  bitmap->width = width;
  bitmap->height = height;
  /* The caller's buffer and stride are ignored; the bitmap always owns a zeroed buffer of four
     bytes per pixel. */
  bitmap->stride = width * 4;
  bitmap->buffer = calloc((size_t)width * (size_t)height, 4);
  return bitmap;
}
EXPORT void FPDFBitmap_FillRect(void* bitmap, int left, int top, int width, int height, unsigned long color) {
  StubBitmap* b = bitmap;
  (void)left;
  (void)top;
  (void)color;
  /* Fills width * height pixels from the start of the buffer whatever left and top are, writing
     0xFF bytes regardless of colour. */
  memset(b->buffer, 0xFF, (size_t)width * (size_t)height * 4);
}
/* Draws nothing, so the bitmap keeps the fill. */
EXPORT void FPDF_RenderPageBitmap(void* bitmap, void* page, int x, int y, int w, int h, int rotate, int flags) {
  (void)bitmap, (void)page, (void)x, (void)y, (void)w, (void)h, (void)rotate, (void)flags;
}
#ifndef STUB_OMIT_FFLDRAW
EXPORT void FPDF_FFLDraw(void* form, void* bitmap, void* page, int x, int y, int w, int h, int rotate, int flags) {
  (void)form, (void)bitmap, (void)page, (void)x, (void)y, (void)w, (void)h, (void)rotate, (void)flags;
}
#endif
EXPORT void* FPDFBitmap_GetBuffer(void* bitmap) { return ((StubBitmap*)bitmap)->buffer; }
EXPORT int FPDFBitmap_GetStride(void* bitmap) { return ((StubBitmap*)bitmap)->stride; }
EXPORT int FPDFBitmap_GetWidth(void* bitmap) { return ((StubBitmap*)bitmap)->width; }
EXPORT int FPDFBitmap_GetHeight(void* bitmap) { return ((StubBitmap*)bitmap)->height; }
EXPORT int FPDFBitmap_GetFormat(void* bitmap) {
  (void)bitmap;
  return 4;
}
EXPORT void FPDFBitmap_Destroy(void* bitmap) {
  StubBitmap* b = bitmap;
  free(b->buffer);
  free(b);
}
