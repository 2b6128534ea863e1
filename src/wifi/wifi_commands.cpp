#include "wifi/wifi_commands.h"

namespace tekvor {

// The team server is not built yet: no command to add.
void register_wifi_commands(CommandRegistry&) {}

}  // namespace tekvor
