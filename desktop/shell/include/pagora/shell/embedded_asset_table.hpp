// The front end compiled into the program, each file Brotli-compressed, keyed by URL path.
#pragma once

#include "pagora/shell/assets.hpp"
#include "pagora/shell/perfect_hash.hpp"

namespace pagora::shell {

struct PageSourceHashes {
  std::string_view path;
  std::span<const SourceHash> hashes;
};

// An immutable value over constants; it owns nothing that needs releasing.
class EmbeddedAssetTable final : public Assets {
 public:
  EmbeddedAssetTable(PerfectHashMap<StoredAsset> assets, std::span<const SourceHash> global_hashes,
                     PerfectHashMap<PageSourceHashes> page_hashes) noexcept
      : assets_(assets), global_hashes_(global_hashes), page_hashes_(page_hashes) {}

  // Decompresses afresh on every call; a damaged stream reads as absent.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const override;
  std::span<const StoredAsset> iter() const override { return assets_.entries; }
  std::vector<SourceHash> csp_hashes(std::string_view page_path) const override;

 private:
  PerfectHashMap<StoredAsset> assets_;
  std::span<const SourceHash> global_hashes_;
  PerfectHashMap<PageSourceHashes> page_hashes_;
};

// Defined by the source the asset generator writes at build time.
EmbeddedAssetTable make_embedded_asset_table();

}  // namespace pagora::shell
