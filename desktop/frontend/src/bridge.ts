/** The page-side command bridge that the desktop shell injects. */
export interface PagoraBridge {
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    __PAGORA__?: PagoraBridge;
  }
}

export const bridgeUnavailable = "pagora-bridge-unavailable: the command bridge of the desktop shell is missing";

/**
 * Calls a back-end command with a JSON object of arguments. Resolves with the command's JSON
 * result; rejects with the back end's error text unchanged.
 */
export function invokeCommand(name: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const bridge = window.__PAGORA__;
  if (!bridge || typeof bridge.invoke !== "function") return Promise.reject(new Error(bridgeUnavailable));
  try {
    return Promise.resolve(bridge.invoke(name, args));
  } catch (failure) {
    return Promise.reject(failure);
  }
}
