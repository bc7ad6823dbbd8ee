// The front-end build's output folder: exactly one page, one script bundle, one stylesheet.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace pagora::assetgen {

struct FrontEndFile {
  std::string key;  // URL path: "/index.html", "/assets/<name>.js", "/assets/<name>.css"
  std::vector<std::uint8_t> bytes;
};

struct FrontEndOutput {
  FrontEndFile page;
  FrontEndFile script;
  FrontEndFile stylesheet;
};

// Fails when the folder holds anything else, or the page names other files than the two.
std::expected<FrontEndOutput, std::string> read_front_end_output(const std::filesystem::path& dir);

// Every src= and href= value in the page, in order.
std::vector<std::string> page_references(std::string_view html);

}  // namespace pagora::assetgen
