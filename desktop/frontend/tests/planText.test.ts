import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { parsePlanText } from "../src/model/planText.js";

describe("parsePlanText", () => {
  it("reads the fields the preview draws from", () => {
    const text = '{"intent":"multiUp","sheets":[{"grid":{"cols":2,"rows":1},"items":[0,null]}],"blankPageCount":1,"diagnostics":[{"code":"blankPagesInserted","severity":"info","sourcePageCount":1,"blankPageCount":1}]}';
    assert.deepEqual(parsePlanText(text), {
      sheets: [{ grid: { cols: 2, rows: 1 }, items: [0, null] }],
      blankPageCount: 1,
      diagnostics: [{ code: "blankPagesInserted", severity: "info", blankPageCount: 1 }],
    });
  });

  const bad: [string, string][] = [
    ["text that is not JSON", "not json"],
    ["a JSON array", "[]"],
    ["no sheets", '{"blankPageCount":0,"diagnostics":[]}'],
    ["a sheet without grid", '{"sheets":[{"items":[]}],"blankPageCount":0,"diagnostics":[]}'],
    ["a slot that is text", '{"sheets":[{"grid":{"cols":1,"rows":1},"items":["1"]}],"blankPageCount":0,"diagnostics":[]}'],
    ["a negative column count", '{"sheets":[{"grid":{"cols":-1,"rows":1},"items":[]}],"blankPageCount":0,"diagnostics":[]}'],
    ["a diagnostic without code", '{"sheets":[],"blankPageCount":0,"diagnostics":[{}]}'],
  ];
  for (const [name, text] of bad) it(`refuses ${name}`, () => assert.throws(() => parsePlanText(text)));
});
