// The team server over the embedded interface, for end-to-end tests of a collaborator's browser:
// started on the port given as first argument (0 picks a free one), it prints its status as one
// JSON line, then takes commands on its standard input, one per line, as the desktop host's
// commands would: `snapshot <json>` lays a principal's snapshot over its state, `tirer` prints
// the pulled changes as one JSON line, `revoquer <token>` cuts one device off. It stops when its
// standard input closes.
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "assets/embedded_assets.h"
#include "wifi/wifi_engine.h"

int main(int argc, char** argv) {
  using namespace tekvor;
  const auto port = static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0);
  static WifiRuntime runtime;
  // No state file: each run starts clean and leaves nothing behind.
  runtime.state->services.data_folder = [] { return std::optional<std::filesystem::path>(); };
  const auto outcome = wifi::start_server(port, embedded_assets(), runtime);
  if (const auto* error = std::get_if<std::string>(&outcome)) {
    std::cerr << *error << '\n';
    return EXIT_FAILURE;
  }
  std::cout << std::get<Json>(outcome).dump() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("snapshot ", 0) == 0) {
      const Json snapshot = Json::parse(line.substr(9), nullptr, false);
      if (snapshot.is_discarded()) {
        std::cout << R"({"ok":false})" << std::endl;
        continue;
      }
      const std::scoped_lock guard(*runtime.lock);
      apply_snapshot(*runtime.state, snapshot);
      std::cout << R"({"ok":true})" << std::endl;
    } else if (line == "tirer") {
      const std::scoped_lock guard(*runtime.lock);
      std::cout << pull(*runtime.state).dump() << std::endl;
    } else if (line.rfind("revoquer ", 0) == 0) {
      const std::scoped_lock guard(*runtime.lock);
      revoke_sessions(*runtime.state, line.substr(9), /*also_by_handle=*/true);
      std::cout << R"({"ok":true})" << std::endl;
    }
  }
  wifi::stop_server(runtime);
  return EXIT_SUCCESS;
}
