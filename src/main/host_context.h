// The application context built at start-up: the window's settings and the embedded files.
#pragma once

#include "assets/asset_table.h"
#include "window/window.h"

namespace tekvor {

struct HostContext {
  WindowConfig window;
  const AssetTable* assets = nullptr;
};

/// Builds the context from the compiled-in settings. Throws when the embedded front end is unusable.
HostContext build_host_context(const platform::EnvLookup& env, bool automation);

}  // namespace tekvor
