/*
 * Builds the script injected into the page that gives it window.__PAGORA__.invoke. Each call posts
 * a JSON message with a fresh id and the token to the pagora message handler. The host's answer
 * comes back as the rejection message of that post and is parsed as {id, ok} or {id, error}. The
 * script does nothing when the handler is missing or __PAGORA__ already exists, and the property
 * it defines is frozen and cannot be redefined.
 */
#include "pagora/shell/bridge_script.hpp"

namespace pagora::shell {
namespace {

// The token stays inside the closure, out of reach of other frames and of page globals.
constexpr std::string_view script_head = R"js((() => {
  "use strict";
  const token = ")js";
constexpr std::string_view script_tail = R"js(";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.pagora;
  if (!handler || window.__PAGORA__) return;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const hasOwn = Object.prototype.hasOwnProperty;
  let lastId = 0;
  function invoke(command, args) {
    const id = ++lastId;
    let message;
    try {
      message = stringify({ id, command: String(command), args: args === undefined ? {} : args, token });
    } catch (error) {
      return Promise.reject("pagora-bridge-unserializable-arguments: " + String(error));
    }
    // The host answers every message through the reply's error message, with the reply's JSON.
    return post(message).then(
      (value) => {
        throw "pagora-bridge-failed: no reply text, " + String(value);
      },
      (failure) => {
        const text = failure && typeof failure.message === "string" ? failure.message : String(failure);
        let reply = null;
        try {
          reply = parse(text);
        } catch (error) {}
        if (reply === null || typeof reply !== "object") throw "pagora-bridge-failed: " + text;
        if (hasOwn.call(reply, "error")) throw reply.error;
        return reply.ok;
      });
  }
  Object.defineProperty(window, "__PAGORA__", {
    value: Object.freeze({ invoke }),
    writable: false,
    enumerable: false,
    configurable: false,
  });
})();
)js";

}  // namespace

// The token is spliced between the quotes of a JavaScript string literal, so it must contain no
// quote, backslash or line break.
std::string bridge_script(std::string_view token) {
  std::string script(script_head);
  script += token;  // hex digits only
  script += script_tail;
  return script;
}

}  // namespace pagora::shell
