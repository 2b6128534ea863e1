// Runs the team server over the embedded interface on the port given as first argument, with a
// small snapshot, until its standard input closes. Used by bench/wifi/run.sh.
#include <cstdlib>
#include <iostream>
#include <string>

#include "assets/embedded_assets.h"
#include "wifi/wifi_engine.h"

int main(int argc, char** argv) {
  using namespace tekvor;
  const auto port = static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0);
  static WifiRuntime runtime;
  runtime.state->services.data_folder = [] { return std::optional<std::filesystem::path>(); };
  apply_snapshot(*runtime.state, Json{{"structure", {{"nomOrganisme", "Atelier de mesure"}}}});
  const auto outcome = wifi::start_server(port, embedded_assets(), runtime);
  if (const auto* error = std::get_if<std::string>(&outcome)) {
    std::cerr << *error << '\n';
    return EXIT_FAILURE;
  }
  std::cout << std::get<Json>(outcome).dump() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  wifi::stop_server(runtime);
  return EXIT_SUCCESS;
}
