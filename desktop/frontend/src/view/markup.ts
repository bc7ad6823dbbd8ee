import { escapeHtml } from "../model/escapeHtml.js";

/** Class names joined by spaces; false and empty entries are left out. */
export function classes(...names: (string | false | null | undefined)[]): string {
  return names.filter(Boolean).join(" ");
}

/** ` disabled` when the control is disabled, else nothing. */
export function disabledAttr(disabled: boolean): string {
  return disabled ? " disabled" : "";
}

export function text(value: string): string {
  return escapeHtml(value);
}
