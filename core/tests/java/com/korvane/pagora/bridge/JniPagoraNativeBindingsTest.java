package com.korvane.pagora.bridge;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/** Drives planJson from Java; args: the folder of the shared JSON fixtures. */
public final class JniPagoraNativeBindingsTest {
  private static int passed;
  private static int failed;

  private static void check(String name, String expected, String actual) {
    if (expected.equals(actual)) {
      ++passed;
    } else {
      ++failed;
      System.out.println(name + ":\n  got      " + actual + "\n  expected " + expected);
    }
  }

  private static String errorEnvelope(String code, String message) {
    return "{\"plan\":null,\"error\":{\"code\":\"" + code + "\",\"message\":\"" + message + "\"}}";
  }

  private static String request(String pages, String layout) {
    return "{\"pageIndices\":[" + pages + "],\"layout\":\"" + layout + "\",\"orientation\":\"portrait\","
        + "\"pageOrder\":\"normal\",\"bindingEdge\":\"none\",\"bindingMarginMm\":0,\"prepress\":"
        + "{\"bleedMm\":0,\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,"
        + "\"foldMarks\":false,\"creepCompensationMaxMicrons\":0}}";
  }

  private static String layoutRequest(String layout) {
    return request("0,1", layout);
  }

  // The reader points at the word's closing quotation mark, counted in UTF-8 bytes.
  private static String unknownLayout(String word) {
    int column = layoutRequest("").indexOf("\"layout\":") + 11 + word.getBytes(StandardCharsets.UTF_8).length;
    return errorEnvelope("invalid_plan_request", "unknown variant `" + word
        + "`, expected one of `original`, `twoUp`, `fourUp`, `auto` at line 1 column " + column);
  }

  public static void main(String[] args) throws Exception {
    Path fixtures = Path.of(args[0]);
    String request = Files.readString(fixtures.resolve("saddle_six_pages.request.json"));
    String plan = Files.readString(fixtures.resolve("saddle_six_pages.envelope.json"));

    check("null request", errorEnvelope("invalid_jni_string", "Null pointer in get_string obj argument"),
        JniPagoraNativeBindings.planJson(null));
    check("valid request", plan, JniPagoraNativeBindings.planJson(request));
    check("empty request", errorEnvelope("invalid_plan_request", "EOF while parsing a value at line 1 column 0"),
        JniPagoraNativeBindings.planJson(""));
    check("one page", errorEnvelope("pagora-needs-at-least-two-pages", "Pagora requires at least two selected pages."),
        JniPagoraNativeBindings.planJson(request("0", "twoUp")));

    // Modified UTF-8 spells U+1F600 as a surrogate pair of three bytes each: six
    // replacement characters arrive. NUL arrives as two. The BMP passes unchanged.
    String emoji = "\uD83D\uDE00";
    check("outside the basic plane", unknownLayout("\uFFFD".repeat(6)),
        JniPagoraNativeBindings.planJson(layoutRequest(emoji)));
    check("NUL character", unknownLayout("a\uFFFD\uFFFDb"),
        JniPagoraNativeBindings.planJson(layoutRequest("a\u0000b")));
    check("basic plane", unknownLayout("\u6392\u7248\u00E9"),
        JniPagoraNativeBindings.planJson(layoutRequest("\u6392\u7248\u00E9")));
    String back = JniPagoraNativeBindings.planJson(layoutRequest(emoji));
    check("well-formed UTF-16 back", "true",
        String.valueOf(StandardCharsets.UTF_8.newEncoder().canEncode(back)));

    // Many threads at once, each on its own environment.
    ExecutorService pool = Executors.newFixedThreadPool(8);
    List<Future<String>> results = new ArrayList<>();
    for (int i = 0; i < 400; ++i) {
      final boolean valid = i % 2 == 0;
      results.add(pool.submit(() -> JniPagoraNativeBindings.planJson(valid ? request : null)));
    }
    int wrong = 0;
    for (int i = 0; i < results.size(); ++i) {
      String got = results.get(i).get();
      if (!(i % 2 == 0 ? got.equals(plan) : got.startsWith("{\"plan\":null,\"error\":{\"code\":\"invalid_jni_string\""))) {
        ++wrong;
      }
    }
    pool.shutdown();
    check("threads", "0", String.valueOf(wrong));

    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }
}
