/*
 * Parses a line-based script of prepared answers for open, save and replace dialogs and hands them
 * out in order. open_, save_ and replace_ are FIFO queues. A "hold N" line sets the delay attached
 * to the next answer of any kind and must be followed by one. load reads the whole file and
 * prefixes every error with the file's name. The next_ methods pop the front answer, or return a
 * default one when the queue is empty.
 */
#include "pagora/shell/dialog_script.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace pagora::shell {
namespace {

constexpr long kLongestHold = 3600;

template <typename T>
T take(std::deque<T>& answers) {
  if (answers.empty()) return {};
  T answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

std::expected<DialogScript, std::string> DialogScript::parse(std::string_view text) {
  DialogScript script;
  std::size_t line_number = 0;
  std::size_t hold_line = 0;  // of a hold waiting for its answer; 0: none
  std::chrono::seconds hold{0};
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    // CRLF files parse like LF files. Blank lines and lines starting with '#' are skipped but
    // still counted, so error messages name the file's own line.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const auto fail = [&](std::string_view why) {
      return std::unexpected("line " + std::to_string(line_number) + ": " + std::string(why));
    };
    const std::size_t blank = line.find(' ');
    const std::string_view kind = line.substr(0, blank);
    if (kind == "hold") {
      if (hold_line != 0) return fail("a hold must be followed by an answer");
      const std::string_view value = blank == std::string_view::npos ? "" : line.substr(blank + 1);
      long seconds = 0;
      // from_chars accepts no sign or spaces, and the end check rejects trailing text, so "hold 5"
      // works but "hold +5", "hold 5s" and a bare "hold" fail.
      const auto [end_of_number, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      if (error != std::errc{} || end_of_number != value.data() + value.size() || seconds < 0 ||
          seconds > kLongestHold) {
        return fail("a hold takes whole seconds from 0 to 3600");
      }
      hold_line = line_number;
      hold = std::chrono::seconds(seconds);
      continue;
    }
    if (kind == "replace") {
      const std::string_view value = blank == std::string_view::npos ? "" : line.substr(blank + 1);
      if (value != "yes" && value != "no") return fail("a replace answer is yes or no");
      // exchange hands over the pending hold and resets it to zero, so a hold applies to one
      // answer only.
      script.replace_.push_back(Reply{value == "yes", std::exchange(hold, std::chrono::seconds(0))});
      hold_line = 0;
      continue;
    }
    if (kind != "open" && kind != "save") {
      return fail(R"(expected "open ...", "save ...", "replace ..." or "hold ...")");
    }
    if (blank == std::string_view::npos) return fail("the answer is missing: a path or cancel");
    const std::string_view value = line.substr(blank + 1);
    Answer answer;
    // "cancel" leaves the answer without a path; anything else must start with '/'. E.g. "save
    // /tmp/out.pdf" queues that path for the next save dialog.
    if (value != "cancel") {
      if (!value.starts_with('/')) return fail("the path must be absolute");
      answer.path = std::filesystem::path(std::string(value));
    }
    answer.hold = std::exchange(hold, std::chrono::seconds(0));
    hold_line = 0;
    (kind == "open" ? script.open_ : script.save_).push_back(std::move(answer));
  }
  // A hold on the last line has no answer to attach to, and the error points back at the hold's
  // own line.
  if (hold_line != 0) {
    return std::unexpected("line " + std::to_string(hold_line) + ": a hold must be followed by an answer");
  }
  return script;
}

std::expected<DialogScript, std::string> DialogScript::load(const std::filesystem::path& file) {
  const auto failure = [&file] { return std::unexpected(file.string() + ": " + std::strerror(errno)); };
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) return failure();
  std::string text;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) text.append(chunk, got);
  if (std::ferror(in.get())) return failure();
  auto script = parse(text);
  if (!script) return std::unexpected(file.string() + ": " + script.error());
  return script;
}

DialogScript::Answer DialogScript::next_open() { return take(open_); }

DialogScript::Answer DialogScript::next_save() { return take(save_); }

DialogScript::Reply DialogScript::next_replace() { return take(replace_); }

}  // namespace pagora::shell
