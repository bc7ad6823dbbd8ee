import "../styles/app.css";
import { App } from "./app/app.js";
import { trackCurrentReadingPage } from "./app/readingView.js";
import { loadInitialDocument } from "./app/startUp.js";
import { invokeCommand } from "./bridge.js";
import { DomPageView } from "./dom/domPageView.js";
import { bindEvents, bindReaderKeys, bindSelectAllKey, bindWindowResize, bindWindowScroll } from "./dom/events.js";

const root = document.getElementById("app");
if (!root) throw new Error("App root was not found");

const app: App = new App(invokeCommand, new DomPageView(root, () => app.state, () => trackCurrentReadingPage(app)));
bindSelectAllKey(app, document);
bindReaderKeys(app, document);
bindEvents(app, root);
bindWindowScroll(app);
bindWindowResize(app);
app.redraw();
void loadInitialDocument(app);
