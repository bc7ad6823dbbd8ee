/*
 * Reports which document is open and opens a new PDF chosen in a dialog. open_pdf_dialog does the
 * dialog, the file read and the render-session check before it locks the state, so only the final
 * replace happens under the lock. Every failure returns a prefixed error and leaves the old
 * document in place.
 */
#include "document_commands.hpp"

#include <pdf_render/session.hpp>

#include "file_read.hpp"
#include "path_text.hpp"

namespace pagora::desktop {
namespace {

DesktopDocumentState open_answer(const OpenPdfDocument& document) {
  return {"open", document.name, document.path, document.page_count, std::nullopt};
}

}  // namespace

std::expected<DesktopDocumentState, std::string> document_state(PagoraDesktopState& state) {
  // An error from taking the lock is passed on unchanged as this command's error.
  auto access = state.lock_document();
  if (!access) return std::unexpected(std::move(access.error()));
  if (const OpenPdfDocument* document = access->document()) return open_answer(*document);
  return DesktopDocumentState{"empty", std::nullopt, std::nullopt, 0, std::nullopt};
}

std::expected<DesktopDocumentState, std::string> open_pdf_dialog(PagoraDesktopState& state, FileDialogs& dialogs) {
  const std::optional<std::filesystem::path> chosen = dialogs.choose_pdf_to_open();
  // A cancel is a successful answer with status "cancelled", and its message goes in the error
  // field; it is not a rejection.
  if (!chosen) return DesktopDocumentState{"cancelled", std::nullopt, std::nullopt, 0, std::string(kOpenCancelledMessage)};

  auto contents = read_regular_file(*chosen);
  if (!contents) return std::unexpected("pagora-open-pdf-read-failed: " + contents.error());
  // A path whose file name gives no text falls back to "document.pdf".
  std::string name = file_name_text(*chosen).value_or("document.pdf");

  // The session takes the bytes and hands them back: the file is held once.
  auto session = pdf_render::open_render_session(std::move(contents->bytes), name, pdf_render::RenderPlatform::Desktop);
  // A file the render session cannot open is rejected here, before the state is locked, so the
  // current document stays as it was.
  if (!session) return std::unexpected("pagora-open-pdf-failed: " + session.error().message);

  // The session's page count and the identity from the file read are stored alongside the bytes
  // the session handed back.
  OpenPdfDocument document{std::move(session->bytes), std::move(name), display_path(*chosen), session->page_count,
                           contents->identity};
  // The answer is built before the document is moved into the state, because the move leaves the
  // local document empty.
  DesktopDocumentState answer = open_answer(document);

  // The lock is taken only after every step that can fail on the file has succeeded; a lock error
  // here still leaves the old document in place.
  auto access = state.lock_document();
  if (!access) return std::unexpected(std::move(access.error()));
  access->replace(std::move(document));
  return answer;
}

}  // namespace pagora::desktop
