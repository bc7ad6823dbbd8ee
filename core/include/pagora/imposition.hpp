// The imposition planner: a pure function from a request to a plan.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pagora/plan_types.hpp"

namespace pagora {

std::expected<PagoraPlan, PagoraPlanError> plan_imposition(PagoraPlanRequest request);

// A planner failure as one line: "{code}: {message}".
std::string format_plan_error(const PagoraPlanError& error);

std::expected<void, PagoraPlanError> validate_page_selection(std::span<const std::uint32_t> page_indices);

std::expected<std::vector<PagoraSlot>, PagoraPlanError> build_slot_order(
    std::span<const std::uint32_t> page_indices, PagoraPageOrder page_order,
    std::optional<std::uint64_t> signature_page_count);

std::vector<PagoraSlot> odd_even_order(std::span<const std::uint32_t> page_indices);

// Booklet order of one block; block.size() is a multiple of 4.
std::vector<PagoraSlot> saddle_stitch_order(std::span<const PagoraSlot> block);

}  // namespace pagora
