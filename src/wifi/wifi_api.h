// The team server's JSON API for collaborator devices: seven routes, each a pure function of the
// request and the server state (whose lock the caller holds), answering a status and a JSON body.
#pragma once

#include <optional>
#include <string_view>

#include "wifi/http_request.h"
#include "wifi/http_response.h"
#include "wifi/wifi_server_state.h"

namespace tekvor::wifi {

enum class ApiRoute { Info, Salt, Rejoindre, Login, Snapshot, Mutate, Logout };

/// The API route of an upper-cased method and a decoded path, if any.
std::optional<ApiRoute> api_route_for(std::string_view method, std::string_view path);

/// The request's body as a JSON object: an empty object when it is missing, not JSON, not an
/// object, or nested too deep. Needs no lock: call it before taking the state's.
Json read_api_body(const HttpRequest& request);

/// Runs `route` on `body` (from read_api_body). Never throws: an unexpected failure inside a
/// handler becomes a 500 answer.
HttpResponse handle_api(ApiRoute route, const HttpRequest& request, const Json& body, WifiServerState& state);

/// Refusal text of an upsert into a table whose stored value is not a list.
inline constexpr std::string_view kTableNotAList =
    "Table inutilisable sur l'appareil maître : elle n'est pas une liste.";
/// Refusal text of a change or a sign-in that could not be written to disk (503).
inline constexpr std::string_view kStateNotSaved =
    "L'appareil maître n'arrive pas à enregistrer ses données : rien n'a été modifié. Réessayez dans un instant ou "
    "prévenez le propriétaire.";
/// Answer text when a handler fails unexpectedly.
inline constexpr std::string_view kInternalError = "Erreur interne du serveur Wi-Fi.";

}  // namespace tekvor::wifi
