/*
 * Tests build_perfect_hash by loading its layout into PerfectHashMap and looking every path up,
 * for each set size from 1 to 40. It also checks that the same paths always give the same key and
 * slot order. It also pins sha256_source_hash of empty input in its policy source form.
 */
#include "perfect_hash_builder.hpp"

#include "asset_encoding.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using pagora::assetgen::build_perfect_hash;

struct Entry {
  std::string_view path;
};

// Every path finds its own slot; near misses find nothing.
TEST(PerfectHashBuilder, EveryPathGetsItsOwnSlotForManySizes) {
  for (std::size_t n = 1; n <= 40; ++n) {
    std::vector<std::string> paths;
    // Multiples of 7919 keep the paths distinct for every i.
    for (std::size_t i = 0; i < n; ++i) paths.push_back("/assets/file-" + std::to_string(i * 7919) + ".js");
    const auto layout = build_perfect_hash(paths);
    ASSERT_EQ(layout.slot_to_path.size(), n);
    // One displacement for every five paths, rounded up: 1 path gives 1, 5 give 1, 6 give 2.
    EXPECT_EQ(layout.displacements.size(), (n + 4) / 5);
    // n distinct values among n slots mean slot_to_path is a permutation, so no two slots hold the
    // same path.
    EXPECT_EQ(std::set<std::size_t>(layout.slot_to_path.begin(), layout.slot_to_path.end()).size(), n);

    std::vector<Entry> entries;
    // slot_to_path[s] is the index of the path stored at slot s, so the entries are laid out in
    // slot order.
    for (std::size_t slot : layout.slot_to_path) entries.push_back({paths[slot]});
    const pagora::shell::PerfectHashMap<Entry> map{layout.key, layout.displacements, entries};
    for (const std::string& p : paths) {
      const Entry* found = map.find(p);
      ASSERT_NE(found, nullptr) << p;
      EXPECT_EQ(found->path, p);
      // A longer path and a path without its leading slash must both miss, so a lookup compares
      // the stored path and does not trust the hash alone.
      EXPECT_EQ(map.find(p + "x"), nullptr);
      EXPECT_EQ(map.find(p.substr(1)), nullptr);
    }
  }
}

// Building twice from one input must give the same key and order, so a build is reproducible.
TEST(PerfectHashBuilder, SamePathsGiveTheSameLayout) {
  const std::vector<std::string> paths{"/assets/index-a.js", "/index.html", "/assets/index-b.css"};
  const auto a = build_perfect_hash(paths);
  const auto b = build_perfect_hash(paths);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.slot_to_path, b.slot_to_path);
}

TEST(AssetEncoding, SourceHashOfEmptyInput) {
  // SHA-256 of no bytes, in the policy source form.
  EXPECT_EQ(pagora::assetgen::sha256_source_hash({}), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

}  // namespace
