import type { PagoraDiagnostic, PagoraPlan, PagoraSheet } from "./backendRecords.js";
import { isCount, isObject } from "./jsonShape.js";

/**
 * Reads the answer of `plan_pagora_json`: JSON text holding the plan. Throws with a readable
 * message when the text does not parse or does not have the shape the preview draws from.
 */
export function parsePlanText(answer: unknown): PagoraPlan {
  const value: unknown = typeof answer === "string" ? JSON.parse(answer) : answer;
  if (!isObject(value)) throw new Error("plan is not a JSON object");
  const { sheets, blankPageCount, diagnostics } = value;
  if (!Array.isArray(sheets)) throw new Error("plan has no sheets list");
  if (!isCount(blankPageCount)) throw new Error("plan has no blankPageCount");
  if (!Array.isArray(diagnostics)) throw new Error("plan has no diagnostics list");
  return {
    sheets: sheets.map(readSheet),
    blankPageCount,
    diagnostics: diagnostics.map(readDiagnostic),
  };
}

function readSheet(value: unknown, index: number): PagoraSheet {
  const fail = (): never => {
    throw new Error(`plan sheet ${index + 1} is malformed`);
  };
  if (!isObject(value) || !isObject(value.grid) || !Array.isArray(value.items)) return fail();
  const { cols, rows } = value.grid;
  if (!isCount(cols) || !isCount(rows)) return fail();
  const items = value.items.map((item) => (item === null ? null : isCount(item) ? item : fail()));
  return { grid: { cols, rows }, items };
}

function readDiagnostic(value: unknown, index: number): PagoraDiagnostic {
  if (!isObject(value) || typeof value.code !== "string" || typeof value.severity !== "string") {
    throw new Error(`plan diagnostic ${index + 1} is malformed`);
  }
  const blank = isCount(value.blankPageCount) ? value.blankPageCount : 0;
  return { code: value.code, severity: value.severity, blankPageCount: blank };
}
