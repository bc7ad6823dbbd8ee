import { readDocumentState } from "../model/answers.js";
import { errorMessage } from "../model/errorMessage.js";
import { documentStateFailedText } from "../model/statusTexts.js";
import type { App } from "./app.js";
import { adoptDocument, isOpenDocument } from "./documentAdoption.js";
import { refreshPlan } from "./planFlow.js";

/** Start-up after the first redraw: take over what the back end has open, then plan. */
export async function loadInitialDocument(app: App): Promise<void> {
  let document;
  try {
    document = readDocumentState(await app.invoke("document_state", {}));
  } catch (failure) {
    app.state.statusText = documentStateFailedText(errorMessage(failure));
    app.redraw();
    return;
  }
  let plannable = true;
  if (isOpenDocument(document)) plannable = adoptDocument(app, document);
  else app.state.documentState = document;
  app.redraw();
  if (plannable) void refreshPlan(app);
}
