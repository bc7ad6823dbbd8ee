import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { defaultLayoutSettings } from "../src/model/layoutSettings.js";
import { selectAllPages } from "../src/model/pageSelection.js";
import { buildExportRequest, buildPlanRequest } from "../src/model/requests.js";

describe("request texts", () => {
  const selection = { selectedPages: [0, 1, 4], lastSelectedPage: 4 };

  it("plan request of the defaults", () => {
    assert.equal(
      JSON.stringify(buildPlanRequest(defaultLayoutSettings(), selectAllPages(8))),
      '{"pageCount":8,"pages":"1,2,3,4,5,6,7,8","layout":"twoUp","orientation":"landscape","pageOrder":"normal","signaturePageCount":null,"bindingEdge":"none","bindingMarginMm":0}',
    );
  });

  it("plan request with a signature and a margin as typed", () => {
    const settings = { ...defaultLayoutSettings(), pageCount: 12, pageOrder: "saddleStitch", signaturePageCount: 8, bindingEdge: "left", bindingMarginMm: 7.5 };
    assert.equal(
      JSON.stringify(buildPlanRequest(settings, selection)),
      '{"pageCount":12,"pages":"1,2,5","layout":"twoUp","orientation":"landscape","pageOrder":"saddleStitch","signaturePageCount":8,"bindingEdge":"left","bindingMarginMm":7.5}',
    );
  });

  it("export request without page numbers", () => {
    assert.equal(
      JSON.stringify(buildExportRequest(defaultLayoutSettings(), selection)),
      '{"pages":"1,2,5","layout":"twoUp","orientation":"landscape","pageOrder":"normal","signaturePageCount":null,"bindingEdge":"none","bindingMarginMm":0,"quality":"standard","printWorkflow":"duplex","pageNumbering":null}',
    );
  });

  it("export request with page numbers carries start 1 and the page count as total", () => {
    const settings = {
      ...defaultLayoutSettings(),
      pageCount: 20,
      quality: "high",
      printWorkflow: "manualSimplex",
      pageNumberEnabled: true,
      pageNumberPosition: "bottomOutside",
      pageNumberFormat: "pageNumberOfTotal",
      pageNumberFontSize: 12,
      pageNumberBottomMarginMm: 8,
      pageNumberShowFirst: false,
    };
    assert.equal(
      JSON.stringify(buildExportRequest(settings, selection)),
      '{"pages":"1,2,5","layout":"twoUp","orientation":"landscape","pageOrder":"normal","signaturePageCount":null,"bindingEdge":"none","bindingMarginMm":0,"quality":"high","printWorkflow":"manualSimplex",' +
        '"pageNumbering":{"enabled":true,"position":"bottomOutside","format":"pageNumberOfTotal","startNumber":1,"sourceTotalPageCount":20,"fontSizePt":12,"bottomMarginMm":8,"showFirstPage":false}}',
    );
  });
});
