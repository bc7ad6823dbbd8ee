// The page side of the command bridge, injected at document start into the top frame of
// the own origin only. It defines, non-writable and frozen:
//
//   window.__PAGORA__.invoke(command: string, args?: object): Promise<any>
//
// which resolves with the command's parsed JSON result or rejects with its error text
// (a string, unchanged).
#pragma once

#include <string>
#include <string_view>

namespace pagora::shell {

// The name of the script message handler the page posts to.
inline constexpr std::string_view bridge_handler_name = "pagora";

std::string bridge_script(std::string_view token);

}  // namespace pagora::shell
