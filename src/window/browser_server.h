// The host's own server for the browser window (Windows): the embedded interface and the command
// bridge over HTTP on 127.0.0.1 at a fixed port, and the page's signs of life. Portable (it uses
// the team server's socket layer), so its rules are tested on Linux too.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "assets/asset_table.h"
#include "window/window.h"

namespace tekvor::browser {

struct ServerSettings {
  std::uint16_t port = 0;
  /// The launch secret the page must present.
  std::string secret;
  std::string content_security_policy;
};

/// What the page said last, in steady-clock milliseconds (0: never).
struct PageSignals {
  std::atomic<std::int64_t> last_beat_ms{0};
  std::atomic<std::int64_t> closing_ms{0};
};

/// Steady-clock milliseconds, the clock of PageSignals.
std::int64_t steady_ms();

class BrowserServer {
 public:
  /// Listens on 127.0.0.1:`settings.port` and serves until destroyed; the system's error number
  /// when the port cannot be had (another program holds it). `assets` and `bridge` must outlive it.
  static std::variant<std::unique_ptr<BrowserServer>, int> start(ServerSettings settings, const AssetTable& assets,
                                                                 BridgeHandler bridge);
  ~BrowserServer();
  BrowserServer(const BrowserServer&) = delete;
  BrowserServer& operator=(const BrowserServer&) = delete;

  const PageSignals& signals() const;
  std::uint16_t port() const;

  struct Impl;

 private:
  explicit BrowserServer(std::shared_ptr<Impl> impl);
  std::shared_ptr<Impl> impl_;
};

/// The system's description of a socket error number.
std::string describe_error(int err);

}  // namespace tekvor::browser
