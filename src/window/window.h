// The window as the host core sees it: a configuration, the embedded files to serve, and a
// bridge handler. Backends (window_gtk.cpp today, a WebView2 file on Windows) implement
// run_window; nothing else in the host includes a toolkit header.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "assets/asset_table.h"
#include "core/bridge.h"

namespace tekvor {

struct WindowConfig {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  /// Custom scheme that serves the embedded files, and the entry address on it.
  std::string scheme;
  std::string entry_url;
  /// Content security policy sent with every embedded response.
  std::string content_security_policy;
  /// Where the web view keeps IndexedDB and local storage (survives restarts and crashes).
  std::filesystem::path data_dir;
  /// Allow WebDriver automation (tests only).
  bool automation = false;
};

/// Receives one bridge message (JSON text) on the window thread; must arrange for `reply` to be
/// called exactly once, from any thread. The backend brings the reply back to the window thread.
using BridgeHandler = std::function<void(std::string message, std::function<void(BridgeReply)> reply)>;

struct WindowRun {
  bool started;       ///< false when the event loop could not start
  std::string error;  ///< why, when it did not start
};

/// The page has finished what it does before closing (the automatic backup): the window may go.
/// Callable from any thread. On Linux the close request waits for it, up to
/// limits::kCloseBackupDeadlineMs; the Windows window is the system browser, which closes on its
/// own, so there it does nothing.
void page_ready_to_close();

/// Creates the one window, serves `assets` to it, wires the bridge and runs the event loop until
/// the window is closed.
WindowRun run_window(const WindowConfig& config, const AssetTable& assets, BridgeHandler bridge);

}  // namespace tekvor
