// The team server's runtime, created at start-up and handed to every host command: the running
// flag (atomic, read without the lock) and the one server state behind its one lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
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
  /// Notified (with `lock` released) after a request that may have queued something for the
  /// principal; waiters look at `state->nouveautes` under `lock`.
  std::shared_ptr<std::condition_variable> news = std::make_shared<std::condition_variable>();
  /// Number of the latest start. An accept loop ends as soon as it is no longer the latest, so
  /// that a stop quickly followed by a start never leaves the old listener running.
  std::shared_ptr<std::atomic<std::uint64_t>> generation = std::make_shared<std::atomic<std::uint64_t>>(0);
  /// Makes starts one at a time, so that two at once never bind two listeners.
  std::shared_ptr<std::mutex> start_lock = std::make_shared<std::mutex>();
};

}  // namespace tekvor
