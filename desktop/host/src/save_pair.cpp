/*
 * Has the user choose where a pair of files is saved, asking before overwriting any of them. After
 * a refusal it asks for another location.
 */
#include "pagora_desktop/save_pair.hpp"

#include <system_error>
#include <vector>

namespace pagora::desktop {
namespace {

// An error from exists counts the file as absent, so it is never offered for replacement.
std::vector<std::filesystem::path> existing_files(std::span<const std::filesystem::path> files) {
  std::vector<std::filesystem::path> existing;
  for (const std::filesystem::path& file : files) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) existing.push_back(file);
  }
  return existing;
}

}  // namespace

std::optional<std::filesystem::path> choose_pair_asking_to_replace(
    const std::function<std::optional<std::filesystem::path>()>& choose, const PairForChosen& files_for,
    const std::function<bool(std::span<const std::filesystem::path> existing)>& replace) {
  // The loop ends when choose is cancelled, when none of the chosen pair's files exist, or when
  // replace agrees to overwrite the ones that do.
  for (;;) {
    std::optional<std::filesystem::path> chosen = choose();
    if (!chosen) return std::nullopt;
    const std::vector<std::filesystem::path> existing = existing_files(files_for(*chosen));
    if (existing.empty() || replace(existing)) return chosen;
  }
}

}  // namespace pagora::desktop
