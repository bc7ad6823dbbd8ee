// Writes the C++ source that defines `EmbeddedAssetTable {function}()`.
#pragma once

#include "front_end_output.hpp"

#include <expected>
#include <string>

namespace pagora::assetgen {

std::expected<std::string, std::string> write_asset_source(const FrontEndOutput& output, std::string_view function);

}  // namespace pagora::assetgen
