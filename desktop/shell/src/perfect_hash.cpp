#include "pagora/shell/perfect_hash.hpp"

namespace pagora::shell {
namespace {

// FNV-1a over the bytes, seeded with the key, then the splitmix64 finaliser for avalanche.
std::uint64_t hash64(std::uint64_t seed, std::string_view text) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull ^ seed;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  return h;
}

}  // namespace

PathHashes hash_path(std::uint64_t key, std::string_view path) noexcept {
  const std::uint64_t a = hash64(key, path);
  const std::uint64_t b = hash64(key ^ 0x9e3779b97f4a7c15ull, path);
  return {static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(a),
          static_cast<std::uint32_t>(b)};
}

std::optional<std::size_t> select_slot(const PathHashes& h, std::span<const Displacement> displacements,
                                       std::size_t slot_count) noexcept {
  if (displacements.empty() || slot_count == 0) return std::nullopt;
  const Displacement& d = displacements[h.g % displacements.size()];
  // 32-bit wrapping arithmetic, the same in the generator and at run time.
  const std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;
  return mixed % slot_count;
}

}  // namespace pagora::shell
