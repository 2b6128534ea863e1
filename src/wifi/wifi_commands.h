// The eight team-server control commands of the host.
#pragma once

#include "core/command_registry.h"
#include "wifi/wifi_runtime.h"

namespace tekvor {

/// Adds the team-server commands to `registry`; each acts on `runtime`, which must outlive the
/// registry.
void register_wifi_commands(CommandRegistry& registry, WifiRuntime& runtime);

}  // namespace tekvor
