/*
 * Passes missing-field and wrong-length messages through to the shared JSON error texts.
 */
#include "record_reader.hpp"

#include "pagora/json/data_error_text.hpp"

namespace pagora::desktop {

std::string missing_field_error(std::string_view name) { return json::missing_field_text(name); }

std::string invalid_length_error(std::size_t length, std::string_view expected) {
  return json::invalid_length_text(length, expected);
}

}  // namespace pagora::desktop
