// pagora_host_driver [--open-links]: drives the desktop back end without a window.
// --open-links opens links in the default browser instead of recording them.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "driver_protocol.hpp"
#include "pagora_desktop/linux_platform.hpp"

int main(int argc, char** argv) {
  bool open_links = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--open-links") {
      open_links = true;
    } else {
      std::cerr << "usage: pagora_host_driver [--open-links]\n";
      return 2;
    }
  }
  // Answers go to a private copy of stdout; fd 1 becomes stderr, so that what child
  // processes (lp, renderers) print cannot mix with the answers.
  const int answers_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (answers_fd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("pagora_host_driver");
    return 1;
  }
  std::FILE* answers = ::fdopen(answers_fd, "w");
  if (answers == nullptr) return 1;

  pagora::desktop::LpPrinter printer;
  pagora::desktop::GioLinkOpener browser;
  pagora::driver::Driver driver;
  driver.printer = &printer;
  if (open_links) driver.links = &browser;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    const std::string answer = pagora::driver::handle_request_line(driver, line) + "\n";
    std::fwrite(answer.data(), 1, answer.size(), answers);
    std::fflush(answers);
  }
  return 0;
}
