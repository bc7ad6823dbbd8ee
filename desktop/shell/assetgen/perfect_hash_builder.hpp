// Finds a hash key and displacements that give every path a slot of its own.
#pragma once

#include "pagora/shell/perfect_hash.hpp"

#include <string>
#include <vector>

namespace pagora::assetgen {

struct PerfectHashLayout {
  std::uint64_t key = 0;
  std::vector<shell::Displacement> displacements;
  std::vector<std::size_t> slot_to_path;  // storage order: index into the given paths
};

// Deterministic: the same paths give the same layout. Paths must be distinct.
PerfectHashLayout build_perfect_hash(const std::vector<std::string>& paths);

}  // namespace pagora::assetgen
