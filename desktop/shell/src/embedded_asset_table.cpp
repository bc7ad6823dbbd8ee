/*
 * Serves assets stored Brotli-compressed and decompresses them on every get, so a missing key and
 * a damaged stream both yield nothing. csp_hashes lists the global source hashes first, then any
 * for the given page.
 */
#include "pagora/shell/embedded_asset_table.hpp"

#include "brotli_stream.hpp"

namespace pagora::shell {

std::optional<std::vector<std::uint8_t>> EmbeddedAssetTable::get(std::string_view key) const {
  const StoredAsset* asset = assets_.find(key);
  if (asset == nullptr) return std::nullopt;
  return brotli_decompress(asset->stored);
}

std::vector<SourceHash> EmbeddedAssetTable::csp_hashes(std::string_view page_path) const {
  std::vector<SourceHash> out(global_hashes_.begin(), global_hashes_.end());
  if (const PageSourceHashes* page = page_hashes_.find(page_path)) {
    out.insert(out.end(), page->hashes.begin(), page->hashes.end());
  }
  return out;
}

}  // namespace pagora::shell
