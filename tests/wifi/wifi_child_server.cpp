// A team server in a process of its own, for the tests that kill it: serves the small snapshot
// with its state file under the folder given as first argument, prints its port, then runs until
// it is killed or its standard input closes.
#include <iostream>
#include <string>

#include "wifi_test_support.h"

int main(int argc, char** argv) {
  using namespace tekvor::wifi::test;
  if (argc < 2) return 2;
  RunningServer server(test_assets(), std::filesystem::path(argv[1]));
  std::cout << server.port() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
