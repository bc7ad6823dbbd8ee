package com.korvane.pagora.bridge;

/** The planner library's Java entry: a JSON request in, a JSON envelope out. */
public final class JniPagoraNativeBindings {
  static {
    System.loadLibrary("pagora_desktop_lib");
  }

  private JniPagoraNativeBindings() {}

  /** Returns {"plan":...,"error":null} or {"plan":null,"error":{...}}. */
  public static native String planJson(String requestJson);
}
