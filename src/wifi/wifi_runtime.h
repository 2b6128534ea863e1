// The team server's runtime, created at start-up and handed to every host command: the running
// flag (atomic, read without the lock) and the one server state behind its one lock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "wifi/wifi_server_state.h"

namespace tekvor {

struct WifiRuntime {
  /// True while the accept loop is to keep running.
  std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(false);
  /// Every reader and writer of `state` holds this lock.
  std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
  std::shared_ptr<WifiServerState> state = std::make_shared<WifiServerState>();
};

}  // namespace tekvor
