/*
 * Registers a command without arguments that runs the given callback, kept inside the handler, and
 * answers null.
 */
#include "commands/closing_commands.h"

#include <utility>

namespace tekvor {

void register_closing_commands(CommandRegistry& registry, std::function<void()> ready) {
  registry.add({"fermeture_prete", {}, [ready = std::move(ready)](const Json&, CommandContext&) {
                  ready();
                  return CommandResult::ok();
                }});
}

}  // namespace tekvor
