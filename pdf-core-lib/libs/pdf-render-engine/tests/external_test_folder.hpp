// A scratch folder for one test, and whole-file helpers.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace pdf_render::testing {

// Owns a directory that mkdtemp creates under the system temp directory; copying is deleted so
// that only one object ever removes it.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp fills in the trailing XXXXXX in place, so after the call pattern names the new
    // directory; the test aborts rather than run without a folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "pagora-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, const std::string& content) {
  // The temporary stream truncates any old content and is flushed and closed at the end of the
  // statement.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pdf_render::testing
