// The team server's state. Stands empty until the server itself is built.
#pragma once

namespace tekvor {

struct WifiServerState {};

}  // namespace tekvor
