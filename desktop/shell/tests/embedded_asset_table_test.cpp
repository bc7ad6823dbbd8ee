/*
 * Tests EmbeddedAssetTable against the fixture build and against a damaged table made in the test.
 * Each entry must decompress to the matching file, lookup must be an exact byte match, and each
 * get must return a new buffer. The script hash must cover the served JS bundle. Damaged streams
 * or a missing displacement list must make lookups fail, so the request resolver falls back to the
 * page or gives nothing.
 */
#include "pagora/shell/asset_request.hpp"
#include "pagora/shell/embedded_asset_table.hpp"

#include "asset_encoding.hpp"
#include "perfect_hash_builder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pagora::shell {
EmbeddedAssetTable make_fixture_asset_table();
}

namespace {

using pagora::shell::EmbeddedAssetTable;

std::vector<std::uint8_t> read_fixture(std::string_view key) {
  // The key's leading slash is dropped so the path joins under the fixture directory instead of
  // replacing it.
  std::ifstream in(std::filesystem::path(PAGORA_FIXTURE_DIST) / std::filesystem::path(key.substr(1)), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(EmbeddedAssetTable, EveryEntryDecompressesToItsFile) {
  const EmbeddedAssetTable table = pagora::shell::make_fixture_asset_table();
  ASSERT_EQ(table.iter().size(), 3u);
  int pages = 0;
  for (const auto& entry : table.iter()) {
    ASSERT_TRUE(entry.path.starts_with("/"));
    auto bytes = table.get(entry.path);
    ASSERT_TRUE(bytes) << entry.path;
    EXPECT_EQ(*bytes, read_fixture(entry.path)) << entry.path;
    // Each stored stream must be smaller than its decoded file.
    EXPECT_LT(entry.stored.size(), bytes->size()) << "stored compressed: " << entry.path;
    pages += entry.path == "/index.html";
  }
  EXPECT_EQ(pages, 1);
}

TEST(EmbeddedAssetTable, MatchIsExactAndCaseSensitive) {
  const EmbeddedAssetTable table = pagora::shell::make_fixture_asset_table();
  for (std::string_view key : {"/INDEX.HTML", "index.html", "/index.html ", " /index.html", "/index.htm", "/index.html/",
                               "/", "", "/assets"}) {
    EXPECT_FALSE(table.get(key)) << "'" << key << "'";
  }
  // The length 12 keeps the trailing NUL in the key, which must not match "/index.html".
  EXPECT_FALSE(table.get(std::string_view("/index.html\0", 12)));
}

TEST(EmbeddedAssetTable, TwoGetsGiveTwoBuffers) {
  const EmbeddedAssetTable table = pagora::shell::make_fixture_asset_table();
  auto a = table.get("/index.html");
  auto b = table.get("/index.html");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  // Different data pointers show that each get decodes into a buffer of its own.
  EXPECT_NE(a->data(), b->data());
}

TEST(EmbeddedAssetTable, ScriptSourceHashIsOfTheServedBundle) {
  const EmbeddedAssetTable table = pagora::shell::make_fixture_asset_table();
  const auto hashes = table.csp_hashes("/index.html");
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(hashes[0].kind, pagora::shell::SourceHashKind::script);
  // A quote, "sha256-", 44 base64 characters, a quote.
  EXPECT_EQ(hashes[0].text.size(), 53u);
  EXPECT_TRUE(hashes[0].text.starts_with("'sha256-") && hashes[0].text.ends_with("='"));
  for (const auto& entry : table.iter()) {
    if (!entry.path.ends_with(".js")) continue;
    EXPECT_EQ(hashes[0].text, pagora::assetgen::sha256_source_hash(*table.get(entry.path)));
  }
  // The hash list does not depend on which page is asked for, even a page not in the table.
  EXPECT_EQ(table.csp_hashes("/other.html").size(), 1u);
}

// A table made in the test, with streams damaged in the ways a bad build could.
struct DamagedTable {
  std::vector<std::string> paths{"/index.html", "/assets/cut.js", "/assets/noise.css", "/assets/tail.css"};
  std::vector<std::vector<std::uint8_t>> streams;
  std::vector<pagora::shell::StoredAsset> entries;
  // slot_to_path maps each hash slot to a path index, so entries are pushed in slot order, as the
  // table's lookup expects.
  pagora::assetgen::PerfectHashLayout layout = pagora::assetgen::build_perfect_hash(paths);

  DamagedTable() {
    const std::string page = "<!doctype html><title>t</title>";
    auto good = *pagora::assetgen::brotli_compress(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    // The streams are, in order: complete; cut short by two bytes; bytes that are not a stream at
    // all; and complete but followed by one extra byte.
    streams = {good, {good.begin(), good.end() - 2}, {0xde, 0xad, 0xbe, 0xef, 0x00, 0x11}, good};
    streams[3].push_back(0x42);  // bytes after the end of a complete stream
    for (std::size_t slot = 0; slot < paths.size(); ++slot) {
      const std::size_t i = layout.slot_to_path[slot];
      entries.push_back({paths[i], streams[i]});
    }
  }
  EmbeddedAssetTable table() const {
    return EmbeddedAssetTable({layout.key, layout.displacements, entries}, {}, {layout.key, {}, {}});
  }
};

TEST(EmbeddedAssetTable, DamagedStreamReadsAsAbsentAndFallsBackToThePage) {
  const DamagedTable damaged;
  const EmbeddedAssetTable table = damaged.table();
  EXPECT_TRUE(table.get("/index.html"));
  for (std::string_view key : {"/assets/cut.js", "/assets/noise.css", "/assets/tail.css"}) {
    EXPECT_FALSE(table.get(key)) << key;
    auto served = pagora::shell::resolve_asset_request(table, key);
    ASSERT_TRUE(served) << key;
    EXPECT_EQ(served->key, "/index.html");
    EXPECT_EQ(served->content_type, "text/html");
  }
}

TEST(EmbeddedAssetTable, MapWithoutDisplacementsFindsNothing) {
  const DamagedTable damaged;
  // With an empty displacement list no key is found, not even the page, so the resolver has no
  // fallback and returns nothing.
  const EmbeddedAssetTable table({damaged.layout.key, {}, damaged.entries}, {}, {0, {}, {}});
  EXPECT_FALSE(table.get("/index.html"));
  EXPECT_FALSE(pagora::shell::resolve_asset_request(table, "/"));
}

}  // namespace
