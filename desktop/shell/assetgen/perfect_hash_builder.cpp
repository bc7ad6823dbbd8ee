/*
 * Searches for a perfect hash over the given paths. build_perfect_hash tries keys from a fixed
 * sequence until try_key succeeds with one. For a key, try_key hashes every path, groups the paths
 * into buckets of about five by g, and places the largest buckets first. For each bucket it tries
 * displacement pairs until every path in it lands in a free and distinct slot. The result maps
 * each of the n slots to the index of its path.
 */
#include "perfect_hash_builder.hpp"

#include <algorithm>
#include <optional>

namespace pagora::assetgen {
namespace {

constexpr std::size_t bucket_load = 5;

std::optional<PerfectHashLayout> try_key(std::uint64_t key, const std::vector<std::string>& paths) {
  const std::size_t n = paths.size();
  // Rounds up, so 12 paths give (12 + 4) / 5 = 3 buckets.
  const std::size_t bucket_count = (n + bucket_load - 1) / bucket_load;
  std::vector<shell::PathHashes> hashes;
  for (const std::string& p : paths) hashes.push_back(shell::hash_path(key, p));

  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].g % bucket_count].push_back(i);
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  // Fuller buckets are placed while most slots are still free. The stable sort keeps equal-sized
  // buckets in index order, so the layout stays deterministic.
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

  PerfectHashLayout layout{key, std::vector<shell::Displacement>(bucket_count), {}};
  std::vector<std::optional<std::size_t>> slots(n);
  for (std::size_t b : order) {
    bool placed = false;
    // Both d1 and d2 run from 0 to n - 1, so each bucket gets at most n * n tries.
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        const shell::Displacement d{d1, d2};
        std::vector<std::size_t> taken;
        bool fits = true;
        for (std::size_t i : buckets[b]) {
          const std::size_t slot = *shell::select_slot(hashes[i], std::span(&d, 1), n);
          // `taken` catches two paths of the same bucket that select one slot under the same pair.
          if (slots[slot] || std::ranges::find(taken, slot) != taken.end()) {
            fits = false;
            break;
          }
          taken.push_back(slot);
        }
        if (!fits) continue;
        // Slots are written only once the whole bucket fits, so a rejected pair leaves nothing
        // behind.
        for (std::size_t k = 0; k < taken.size(); ++k) slots[taken[k]] = buckets[b][k];
        layout.displacements[b] = d;
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  // Each path belongs to exactly one bucket and was placed in a distinct slot, so all n slots are
  // filled here.
  for (const auto& s : slots) layout.slot_to_path.push_back(*s);
  return layout;
}

}  // namespace

PerfectHashLayout build_perfect_hash(const std::vector<std::string>& paths) {
  // No paths give key 0 and no displacements, which lookups read as nothing found.
  if (paths.empty()) return {};
  // A fixed key sequence keeps the generated source the same from build to build.
  std::uint64_t key = 0x5eed'1e55'0b57'ac1eull;
  // Has no bound: it returns only when some key places every bucket.
  for (;;) {
    if (auto layout = try_key(key, paths)) return *layout;
    key = key * 6364136223846793005ull + 1442695040888963407ull;
  }
}

}  // namespace pagora::assetgen
