// One-based page lists ("1,3-5,8") to sorted, distinct, zero-based page indices.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace pagora::desktop {

// Largest selection a request may name: the most pages an open document can have.
inline constexpr std::uint64_t kMaxSelectedPages = 65535;

// The refusal of a selection larger than kMaxSelectedPages.
std::string too_many_pages_error(std::uint64_t count);

// At least two distinct pages, strictly ascending. The error is a sentence for the user.
std::expected<std::vector<std::uint32_t>, std::string> parse_page_list(std::string_view text);

// One page number, already trimmed: "+" allowed once in front, leading zeros allowed.
std::expected<std::uint32_t, std::string> parse_page_number(std::string_view text);

}  // namespace pagora::desktop
