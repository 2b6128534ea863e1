// The team server's engine: the listener with its port fallback, the local address, the accept
// loop and one thread per connection. The only part of the server that does I/O.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "assets/asset_table.h"
#include "core/json.h"
#include "wifi/wifi_runtime.h"

namespace tekvor::wifi {

/// The server status (`actif` true), or the start error text.
using StartOutcome = std::variant<Json, std::string>;

/// Starts listening on every IPv4 interface: the requested port (0 means the default), the
/// following ones, else a port the system picks. A server already running binds nothing new and
/// answers its status. `assets` must outlive every server thread (the process's embedded table).
StartOutcome start_server(std::uint16_t requested_port, const AssetTable& assets, WifiRuntime& runtime);

/// Clears the running flag: the accept loop closes the listener within one pause.
void stop_server(WifiRuntime& runtime);

/// True for an IPv4 address (host byte order) that other machines of the network can reach us
/// by: not 0.0.0.0, not loopback, not link-local.
bool is_usable_local_address(std::uint32_t address);

/// The address of the interface that routes to the usual home and office gateways (found by
/// connecting UDP sockets, which sends nothing), or "127.0.0.1".
std::string find_local_address();

}  // namespace tekvor::wifi
