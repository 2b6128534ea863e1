// A team server in a process of its own, for the tests that kill it: serves the small snapshot
// with its state file under the folder given as first argument, prints its port, then runs until
// it is killed or its standard input closes. A line `tirer <json>` pulls as the principal does,
// with that confirmation, and prints the answer as one line.
#include <iostream>
#include <mutex>
#include <string>

#include "wifi_test_support.h"

int main(int argc, char** argv) {
  using namespace tekvor::wifi::test;
  if (argc < 2) return 2;
  RunningServer server(test_assets(), std::filesystem::path(argv[1]));
  std::cout << server.port() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("tirer ", 0) != 0) continue;
    const auto confirmation = tekvor::read_pull_confirmation(tekvor::Json::parse(line.substr(6)));
    const std::lock_guard<std::mutex> guard(*server.runtime().lock);
    std::cout << tekvor::pull(*server.runtime().state, confirmation).dump() << std::endl;
  }
  return 0;
}
