import type { App } from "./app.js";

/**
 * Runs a flow that holds the page (a file dialog, a disabled button); the control that had the focus
 * when it started has it again when it ends, so a keyboard user goes on from there.
 */
export async function keepingFocus(app: App, flow: () => Promise<void>): Promise<void> {
  const control = app.view.focusedControl();
  try {
    await flow();
  } finally {
    if (control) app.view.refocus(control);
  }
}
