import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { createInitialState } from "../src/app/appState.js";
import { escapeHtml } from "../src/model/escapeHtml.js";
import { renderSourcePanel } from "../src/view/sourcePanel.js";

describe("escapeHtml", () => {
  const cases: [string, string][] = [
    ["plain 文本", "plain 文本"],
    ["a & b", "a &amp; b"],
    ["<img src=x>", "&lt;img src=x&gt;"],
    ['say "hi"', "say &quot;hi&quot;"],
    ["&lt;", "&amp;lt;"],
    ["it's", "it's"],
  ];
  for (const [input, want] of cases) it(JSON.stringify(input), () => assert.equal(escapeHtml(input), want));

  it("shows a document name and a status holding markup characters literally", () => {
    const state = createInitialState();
    state.documentState = { status: "open", name: 'a<b>&"c".pdf', path: null, pageCount: 2, error: null };
    state.statusText = "打开失败：<script>";
    const markup = renderSourcePanel(state);
    assert.ok(markup.includes("a&lt;b&gt;&amp;&quot;c&quot;.pdf"));
    assert.ok(markup.includes("打开失败：&lt;script&gt;"));
    assert.ok(!markup.includes("<script>"));
  });
});
