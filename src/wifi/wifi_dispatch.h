// Dispatch of one parsed request: OPTIONS, the API routes (under the state's lock, held until
// the answer is written), the front end for GET and HEAD, 405 for anything else.
#pragma once

#include <functional>

#include "assets/asset_table.h"
#include "wifi/http_request.h"
#include "wifi/http_response.h"
#include "wifi/wifi_runtime.h"

namespace tekvor::wifi {

/// Writes one answer to the client; called exactly once per request.
using ResponseWriter = std::function<void(const HttpResponse&)>;

/// Answers `request` through `write`. For an API route the state's lock is held from the start
/// of the handler until `write` has returned.
void serve_request(const HttpRequest& request, WifiRuntime& runtime, const AssetTable& assets,
                   const ResponseWriter& write);

}  // namespace tekvor::wifi
