/*
 * Wraps each driver reply in an Answer with small readers over it, and gives each test its own
 * driver client and temporary folder. DriverTest::call builds one request object from the command,
 * its args text, the scripted dialog answers and the lock-throw flag, then passes it to call_text.
 * It keeps both the raw reply line and its parsed value. Most readers look up members under
 * "trace" in the parsed value, while ok_text slices the raw line so the value keeps the command's
 * own spelling. SetUp must run before call, restart or dir, since they use the client and folder
 * it creates.
 */
#include "driver_fixture.hpp"

namespace pagora::desktop::testing_support {

bool Answer::dispatched() const {
  const bool* flag = member(value, "dispatched").as_bool();
  // Only a present boolean true counts; a missing member or a non-boolean reads as false.
  return flag != nullptr && *flag;
}

std::string Answer::ok_text() const {
  // A null ok with a string error is a rejection, so this gives "" rather than slicing the line.
  if (member(value, "ok").is_null() && member(value, "error").as_string()) return "";
  const std::string start = "\"ok\":";
  const auto begin = line.find(start);
  // Slices between "ok": and the last ,"trace":, so trace must follow ok; searching from the back
  // keeps a ,"trace": inside the ok value from ending the slice early.
  const auto end = line.rfind(",\"trace\":");
  if (begin == std::string::npos || end == std::string::npos) return "";
  return line.substr(begin + start.size(), end - begin - start.size());
}

std::string Answer::error() const {
  const std::string* text = member(value, "error").as_string();
  return text ? *text : "";
}

std::uint64_t Answer::locks() const {
  const json::Number* n = member(member(value, "trace"), "locks").as_number();
  // 999 is used when the trace has no locks number, so a test expecting 0 still fails.
  return n ? std::get<std::uint64_t>(n->value) : 999;
}

std::vector<std::string> Answer::dialogs() const {
  std::vector<std::string> shown;
  if (const json::Array* list = member(member(value, "trace"), "dialogs").as_array()) {
    for (const json::Value& dialog : *list) {
      std::string text = *member(dialog, "kind").as_string();
      if (const std::string* name = member(dialog, "defaultName").as_string()) text += ":" + *name;
      if (const json::Array* files = member(dialog, "files").as_array()) {
        for (const json::Value& file : *files) {
          // The first file follows a ":" and later ones a ","; only file names are kept, so
          // /a/x.pdf and /b/y.pdf under kind replace give "replace:x.pdf,y.pdf".
          text += (&file == &files->front() ? ":" : ",") + std::filesystem::path(*file.as_string()).filename().native();
        }
      }
      shown.push_back(text);
    }
  }
  return shown;
}

std::vector<std::string> Answer::links() const {
  std::vector<std::string> opened;
  if (const json::Array* list = member(member(value, "trace"), "links").as_array()) {
    for (const json::Value& link : *list) opened.push_back(*link.as_string());
  }
  return opened;
}

void DriverTest::SetUp() {
  auto folder = TempFolder::create("pagora-driver-test-");
  ASSERT_TRUE(folder.has_value()) << folder.error();
  folder_.emplace(std::move(*folder));
  driver_ = std::make_unique<DriverClient>();
}

void DriverTest::restart(const std::map<std::string, std::string>& env) {
  // The old client is destroyed before the new one is made, so the two drivers do not overlap.
  driver_.reset();
  driver_ = std::make_unique<DriverClient>(env);
}

Answer DriverTest::call(const std::string& command, const std::string& args, const std::string& dialogs,
                        bool throw_while_locked) {
  const std::string request = "{\"command\":" + json_quote(command) + ",\"args\":" + args + ",\"dialogs\":" + dialogs +
                              ",\"throwWhileLocked\":" + (throw_while_locked ? "true" : "false") + "}";
  Answer answer;
  answer.line = driver_->call_text(request);
  auto value = json::parse_value(answer.line);
  // These are EXPECT checks, so a failed parse or a driverError is recorded but the Answer is
  // still returned, keeping a default value when the line did not parse.
  EXPECT_TRUE(value.has_value()) << answer.line;
  if (value) answer.value = std::move(*value);
  EXPECT_TRUE(member(answer.value, "driverError").is_null()) << answer.line;
  return answer;
}

void DriverTest::open(const std::filesystem::path& path) {
  const Answer answer = call("open_pdf_dialog", "{}", "[" + json_quote(path.native()) + "]");
  ASSERT_EQ(answer.error(), "") << path;
  ASSERT_TRUE(answer.ok_text().starts_with(R"({"status":"open")")) << path << ": " << answer.line;
}

}  // namespace pagora::desktop::testing_support
