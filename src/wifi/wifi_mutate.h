// The team server's write route, POST /api/wifi/mutate: one record change, or a group of record
// changes applied together or not at all (one action of a phone that touches several records).
#pragma once

#include "wifi/http_request.h"
#include "wifi/http_response.h"
#include "wifi/wifi_server_state.h"

namespace tekvor::wifi {

/// Runs the write route on `body` (a JSON object). A body carrying `mutations` is a group: every
/// change is checked (role, table, ids, versions against the server's copy) before any is made,
/// then all are recorded, queued as one unit under the group's `op_uuid`, and written to disk
/// before the answer. Any other body is a single change, answered as it always was.
HttpResponse mutate(const HttpRequest& request, const Json& body, WifiServerState& state);

/// Refusal texts of a group's own checks (400).
inline constexpr std::string_view kGroupWithoutId = "Paramètres du groupe incomplets (op_uuid).";
inline constexpr std::string_view kGroupEmpty = "Groupe de mutations vide : aucune fiche à enregistrer.";
inline constexpr std::string_view kGroupTooLarge = "Groupe trop grand : au plus 64 fiches par action.";
inline constexpr std::string_view kGroupItemUnreadable = "Changement du groupe illisible : un objet est attendu.";
inline constexpr std::string_view kGroupDuplicateOp =
    "Groupe de mutations incohérent : deux changements portent le même op_uuid.";

}  // namespace tekvor::wifi
