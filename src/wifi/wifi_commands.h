// The six team-server control commands of the host.
#pragma once

#include "core/command_registry.h"

namespace tekvor {

/// Adds the team-server commands to `registry`.
void register_wifi_commands(CommandRegistry& registry);

}  // namespace tekvor
