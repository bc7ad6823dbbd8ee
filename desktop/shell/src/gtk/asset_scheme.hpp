// Serves the window's own origin from the assets, decompressing each request afresh.
#pragma once

#include "pagora/shell/assets.hpp"

#include <webkit2/webkit2.h>

namespace pagora::shell::gtk {

// `assets` must outlive `context`'s requests.
void register_asset_scheme(WebKitWebContext* context, const Assets& assets);

}  // namespace pagora::shell::gtk
