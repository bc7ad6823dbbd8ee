// Replacing a file's content through a descriptor to it, keeping the file itself: its
// links, owner, group, mode and any other attributes.
#pragma once

#include <expected>
#include <string>

namespace pagora::raster {

// Copies all of `from` (read from its start) over `to` from its start, cuts `to` to the
// same length and flushes it to the device. Errors are os_error_text's. Where the file
// system can reserve the space, a lack of it is reported before `to` changes; a failure
// part way through the copy leaves `to` partly rewritten.
std::expected<void, std::string> copy_in_place(int from, int to);

}  // namespace pagora::raster
