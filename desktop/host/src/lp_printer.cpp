#include "pagora_desktop/linux_platform.hpp"

#include "child_process.hpp"

namespace pagora::desktop {

std::expected<void, std::string> LpPrinter::print_pdf_file(const std::filesystem::path& path) {
  // "--" ends the options, so a path that begins with "-" stays a file name.
  auto child = ChildProcess::spawn({"lp", "--", path.native()});
  if (!child) return std::unexpected("pagora-system-print-launch-failed: " + child.error());
  auto exit = child->wait();
  if (!exit) return std::unexpected("pagora-system-print-launch-failed: " + exit.error());
  if (!exit->success()) return std::unexpected("pagora-system-print-failed: lp exited with " + exit->text());
  return {};
}

}  // namespace pagora::desktop
