// Small PDF files written for tests: a given number of pages, each a filled rectangle.
#pragma once

#include <filesystem>
#include <string>

namespace pagora::desktop::testing_support {

// A valid PDF of `pages` pages of 200 x 300 pt.
std::string make_test_pdf(int pages);

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);

}  // namespace pagora::desktop::testing_support
