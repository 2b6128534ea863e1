// Accounts, snapshot, server status, pull and applied operation ids of the team server's state.
#include "wifi/wifi_server_state.h"

#include <algorithm>

#include "app/limits.h"
#include "wifi/wifi_text.h"

namespace tekvor {

using wifi::field;
using wifi::text_field;

bool is_active_account(const Json& account) { return wifi::is_true_field(account, "actif"); }

Json public_account(const Json& account) {
  Json out = account;
  if (out.is_object()) {
    out.erase("sel_hex");
    out.erase("pin_hash_hex");
    out.erase("mot_de_passe_hash_hex");
  }
  return out;
}

namespace {

const Json* find_account_by_id(const Json& comptes, std::string_view id) {
  if (!comptes.is_array()) return nullptr;
  for (const Json& account : comptes)
    if (account.is_object() && text_field(account, "id") == id) return &account;
  return nullptr;
}

}  // namespace

void lay_mutation(Json& tables, const Json& mutation) {
  const std::string table = text_field(mutation, "table");
  const std::string type = text_field(mutation, "type");
  if (table.empty() || (type != "upsert" && type != "delete")) return;
  Json& list = tables[table];
  if (list.is_null()) list = Json::array();
  if (!list.is_array()) return;
  if (type == "upsert") {
    const Json* record = field(mutation, "record");
    if (record == nullptr) return;
    const std::string id = text_field(*record, "id");
    for (Json& existing : list) {
      if (existing.is_object() && text_field(existing, "id") == id) {
        existing = *record;
        return;
      }
    }
    list.push_back(*record);
  } else {
    const std::string id = text_field(mutation, "id");
    Json kept = Json::array();
    for (Json& existing : list)
      if (!(existing.is_object() && text_field(existing, "id") == id)) kept.push_back(std::move(existing));
    list = std::move(kept);
  }
}

void apply_snapshot(WifiServerState& state, const Json& snapshot) {
  if (const Json* v = field(snapshot, "app_nom"); v && v->is_string()) state.app_nom = v->get<std::string>();
  if (const Json* v = field(snapshot, "app_version"); v && v->is_string()) state.app_version = v->get<std::string>();
  if (const Json* v = field(snapshot, "identifiant_paquet"); v && v->is_string())
    state.identifiant_paquet = v->get<std::string>();
  if (const Json* v = field(snapshot, "structure"); v && v->is_object()) state.structure = *v;

  // While the server's own account changes are unpulled, an older snapshot must not undo them.
  if (const Json* v = field(snapshot, "comptes"); v && v->is_array() && !state.comptes_modifies) {
    state.comptes = *v;
    for (WifiSession& s : state.sessions) {
      const Json* account = find_account_by_id(state.comptes, s.compte_id);
      if (account == nullptr || !is_active_account(*account)) s.revoquee = true;
    }
  }
  if (const Json* v = field(snapshot, "invitations"); v && v->is_array() && !state.invitations_modifiees)
    state.invitations = *v;

  if (const Json* v = field(snapshot, "tables"); v && v->is_object()) {
    Json tables = *v;
    for (const Json& m : state.mutations) lay_mutation(tables, m);
    state.tables = std::move(tables);
  }
  if (const Json* v = field(snapshot, "tombstones"); v && v->is_array()) state.tombstones = *v;
  ++state.revision;
}

Json active_sessions_json(const WifiServerState& state, std::int64_t now_ms) {
  Json out = Json::array();
  for (const WifiSession& s : state.sessions)
    if (s.is_active(now_ms)) out.push_back(s.to_json());
  return out;
}

Json server_status(const WifiServerState& state, bool running) {
  const std::int64_t now = state.services.now_ms();
  return Json{{"actif", running},
              {"ip", state.ip},
              {"port", state.port},
              {"url_base", running ? "http://" + state.ip + ":" + std::to_string(state.port) : std::string()},
              {"sessions", active_sessions_json(state, now)},
              {"revision", state.revision},
              {"blocages", state.guesses.locks_json(now)}};
}

Json pull(WifiServerState& state) {
  Json mutations = Json::array();
  for (Json& m : state.mutations) mutations.push_back(std::move(m));
  state.mutations.clear();
  Json comptes_maj = nullptr, invitations_maj = nullptr;
  if (state.comptes_modifies) {
    comptes_maj = state.comptes;
    state.comptes_modifies = false;
  }
  if (state.invitations_modifiees) {
    invitations_maj = state.invitations;
    state.invitations_modifiees = false;
  }
  // Handed over: the queue file is emptied too. Should that fail, the principal would get these
  // changes again after a restart and recognise them by their op_uuid.
  if (!mutations.empty()) (void)save_mutation_queue(state);
  return Json{{"mutations", std::move(mutations)},
              {"comptes_maj", std::move(comptes_maj)},
              {"invitations_maj", std::move(invitations_maj)},
              {"sessions", active_sessions_json(state, state.services.now_ms())},
              {"revision", state.revision}};
}

bool is_applied(const WifiServerState& state, std::string_view op_uuid) {
  return std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), op_uuid) !=
         state.applied_op_uuids.end();
}

}  // namespace tekvor
