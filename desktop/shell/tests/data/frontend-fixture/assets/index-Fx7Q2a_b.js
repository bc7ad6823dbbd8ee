// Stand-in front end: proves the module ran and that the bridge answers.
document.documentElement.dataset.script = "loaded";
const status = document.getElementById("status");
window.__PAGORA__.invoke("document_state", {}).then(
  (state) => { status.textContent = "document_state: " + JSON.stringify(state); },
  (error) => { status.textContent = "error: " + error; },
);
