// Dispatch of one parsed request: OPTIONS, the API routes (under the state's lock, taken only
// for the handler: the body is read as JSON before it, the answer written after it), the front
// end for GET and HEAD, 405 for anything else.
#pragma once

#include <optional>

#include "assets/asset_table.h"
#include "wifi/http_request.h"
#include "wifi/http_response.h"
#include "wifi/wifi_runtime.h"

namespace tekvor::wifi {

/// The answer to `request`. For an API route the state's lock is held while the handler runs
/// and released before this returns, so that writing the answer never holds it.
HttpResponse serve_request(const HttpRequest& request, WifiRuntime& runtime, const AssetTable& assets);

/// A refusal to send instead of reading the body that `head` announces: too large for a route
/// that needs no session (or ignores its body). Nothing when the body may be read.
std::optional<HttpResponse> refuse_before_body(const HttpRequest& head);

/// Answer when the memory budget for bodies is spent: the client may try again shortly.
HttpResponse server_busy();

/// Refusal texts of the connection's own limits.
inline constexpr std::string_view kBodyTooLarge = "Requête trop volumineuse pour le serveur Wi-Fi.";
inline constexpr std::string_view kServerBusy = "Serveur Wi-Fi occupé : réessayez dans un instant.";

}  // namespace tekvor::wifi
