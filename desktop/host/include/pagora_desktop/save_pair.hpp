// The question a two-file save asks before it replaces files, shared by every FileDialogs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "pagora_desktop/platform.hpp"

namespace pagora::desktop {

// `choose` shows the save dialog, or shows it again, and gives the chosen path (nullopt:
// cancelled). When files of `files_for(chosen)` exist, `replace` asks the user about them: yes
// answers the path, no chooses again.
std::optional<std::filesystem::path> choose_pair_asking_to_replace(
    const std::function<std::optional<std::filesystem::path>()>& choose, const PairForChosen& files_for,
    const std::function<bool(std::span<const std::filesystem::path> existing)>& replace);

}  // namespace pagora::desktop
