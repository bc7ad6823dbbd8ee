/*
 * A test helper that runs the host driver as a child process and exchanges one JSON line per call
 * over pipes. The constructor spawns the driver with its stdin and stdout on two pipes and an
 * environment built from the test's own, with overrides applied. call_text writes one request line
 * and reads one reply line. The destructor closes both pipes and waits for the child. json_quote
 * and member help build requests and read replies.
 */
#include "driver_client.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "pagora/json/writer.hpp"

extern char** environ;

namespace pagora::desktop::testing_support {

DriverClient::DriverClient(const std::map<std::string, std::string>& env) {
  int to_child[2];
  int from_child[2];
  // O_CLOEXEC keeps the child from inheriting the unused pipe ends; dup2 onto descriptors 0 and 1
  // gives the child copies without that flag.
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);

  std::map<std::string, std::string> merged;
  // Copies the current environment; entries without an "=" are dropped.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto eq = text.find('=');
    if (eq != std::string::npos) merged[text.substr(0, eq)] = text.substr(eq + 1);
  }
  for (const auto& [key, value] : env) {
    // An empty value removes the variable, so a test can unset it, but it cannot set a variable to
    // the empty string.
    if (value.empty()) {
      merged.erase(key);
    } else {
      merged[key] = value;
    }
  }
  std::vector<std::string> entries;
  // The map yields the entries sorted by key.
  for (const auto& [key, value] : merged) entries.push_back(key + "=" + value);
  std::vector<char*> envp;
  // The pointers point into entries, which must stay alive until posix_spawn has run.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The program path comes from the PAGORA_HOST_DRIVER macro.
  std::string program = PAGORA_HOST_DRIVER;
  char* argv[] = {program.data(), nullptr};
  const int error = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  // By this point the parent's copies of the child's pipe ends are closed, so a reply read reaches
  // EOF once the driver exits.
  if (error != 0) throw std::runtime_error("cannot start the driver");
  to_driver_ = ::fdopen(to_child[1], "w");
  from_driver_ = ::fdopen(from_child[0], "r");
}

DriverClient::~DriverClient() {
  if (to_driver_ != nullptr) std::fclose(to_driver_);  // end of input: the driver exits
  if (from_driver_ != nullptr) std::fclose(from_driver_);
  // Waiting reaps the child, so no zombie outlives the client.
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

std::string DriverClient::call_text(std::string_view request_json) {
  // Each request takes one line, so the request JSON must not contain a newline.
  std::fwrite(request_json.data(), 1, request_json.size(), to_driver_);
  std::fputc('\n', to_driver_);
  std::fflush(to_driver_);
  std::string line;
  // Reading stops at a newline or EOF; if the driver exits first, the result is whatever partial
  // line, possibly empty, it wrote.
  for (int ch = std::fgetc(from_driver_); ch != EOF && ch != '\n'; ch = std::fgetc(from_driver_)) {
    line.push_back(static_cast<char>(ch));
  }
  return line;
}

json::Value DriverClient::call(std::string_view request_json) {
  const std::string line = call_text(request_json);
  auto value = json::parse_value(line);
  // The raw line is put in the exception so a failing test shows what the driver wrote.
  if (!value) throw std::runtime_error("driver answered no JSON: " + line);
  return *value;
}

std::string json_quote(std::string_view text) {
  json::Writer out;
  out.string(text);
  return out.take();
}

const json::Value& member(const json::Value& object, std::string_view key) {
  // A shared null value is returned by reference both for non-objects and for missing keys, so a
  // caller can chain member lookups without checking each one.
  static const json::Value kMissing{};
  const json::Object* members = object.as_object();
  if (members == nullptr) return kMissing;
  const auto found = members->find(key);
  return found == members->end() ? kMissing : found->second;
}

}  // namespace pagora::desktop::testing_support
