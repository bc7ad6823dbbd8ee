import { readDocumentState } from "../model/answers.js";
import { errorMessage } from "../model/errorMessage.js";
import { openFailedText, statusTexts } from "../model/statusTexts.js";
import type { App } from "./app.js";
import { adoptDocument, isOpenDocument } from "./documentAdoption.js";
import { keepingFocus } from "./focusKeeping.js";
import { refreshPlan } from "./planFlow.js";

/** Opens a PDF through the back end's open dialog and lays it out. */
export function openPdf(app: App): Promise<void> {
  return keepingFocus(app, () => openAndLayOut(app));
}

async function openAndLayOut(app: App): Promise<void> {
  const { state } = app;
  state.busyCount += 1;
  state.statusText = statusTexts.opening;
  app.redraw();
  try {
    const document = readDocumentState(await app.invoke("open_pdf_dialog", {}));
    if (isOpenDocument(document)) {
      if (adoptDocument(app, document)) await refreshPlan(app);
    } else {
      // Cancelled or refused: the back end keeps what it had open, and so does the page.
      state.statusText = document.error ?? statusTexts.notOpened;
    }
  } catch (failure) {
    state.statusText = openFailedText(errorMessage(failure));
  } finally {
    state.busyCount -= 1;
    app.redraw();
  }
}
