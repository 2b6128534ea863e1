// The page's answer to a close request: it has finished what it does before the window goes
// (the automatic backup), so the window need not wait for the deadline.
#pragma once

#include <functional>

#include "core/command_registry.h"

namespace tekvor {

/// Adds `fermeture_prete`, which calls `ready` (from the command's thread).
void register_closing_commands(CommandRegistry& registry, std::function<void()> ready);

}  // namespace tekvor
