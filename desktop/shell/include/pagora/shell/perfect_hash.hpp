// Perfect-hash lookup shared by the asset generator and the embedded tables: a 64-bit key
// and one displacement pair per bucket place every stored path in a slot of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pagora::shell {

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

struct PathHashes {
  std::uint32_t g;
  std::uint32_t f1;
  std::uint32_t f2;
};

PathHashes hash_path(std::uint64_t key, std::string_view path) noexcept;

// The slot for hashes `h` in a table of `slot_count`; empty displacements select nothing.
std::optional<std::size_t> select_slot(const PathHashes& h, std::span<const Displacement> displacements,
                                       std::size_t slot_count) noexcept;

// A read-only map from path to Entry (which has a `path` member), built at build time.
template <class Entry>
struct PerfectHashMap {
  std::uint64_t key = 0;
  std::span<const Displacement> displacements;
  std::span<const Entry> entries;

  // Exact, case-sensitive match on the whole path.
  const Entry* find(std::string_view path) const noexcept {
    auto slot = select_slot(hash_path(key, path), displacements, entries.size());
    if (!slot) return nullptr;
    const Entry& entry = entries[*slot];
    if (entry.path.size() != path.size() || entry.path != path) return nullptr;
    return &entry;
  }
};

}  // namespace pagora::shell
