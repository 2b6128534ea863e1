// Accounts, snapshot, server status, pull and applied operation ids of the team server's state.
#include "wifi/wifi_server_state.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/limits.h"
#include "wifi/wifi_text.h"

namespace tekvor {

using wifi::field;
using wifi::text_field;

bool is_active_account(const Json& account) { return wifi::is_true_field(account, "actif"); }

// Works on a copy, so the stored account keeps the credential fields erased here. Erasing an
// absent field does nothing, and a value that is not an object is returned unchanged.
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

// The pointer leads into comptes, so it must not be kept once that list is changed or replaced.
const Json* find_account_by_id(const Json& comptes, std::string_view id) {
  if (!comptes.is_array()) return nullptr;
  for (const Json& account : comptes)
    if (account.is_object() && text_field(account, "id") == id) return &account;
  return nullptr;
}

}  // namespace

// Lets callers treat a single change and a group alike: the callback runs once for a single
// mutation, once for each object in a group's list, and not at all for a group without a list. A
// group inside a group is handed over unopened.
void for_each_change(const Json& mutation, const std::function<void(const Json&)>& each) {
  if (text_field(mutation, "type") != "groupe") {
    each(mutation);
    return;
  }
  if (const Json* items = field(mutation, "mutations"); items && items->is_array())
    for (const Json& item : *items)
      if (item.is_object()) each(item);
}

// Replays a queued change on the live tables or on a fresh copy from the principal. An upsert
// replaces the whole record and a delete of a missing id removes nothing, so laying the same
// change twice gives the same result as once.
void lay_mutation(Json& tables, const Json& mutation) {
  if (text_field(mutation, "type") == "groupe") {
    for_each_change(mutation, [&](const Json& change) { lay_mutation(tables, change); });
    return;
  }
  const std::string table = text_field(mutation, "table");
  const std::string type = text_field(mutation, "type");
  if (table.empty() || (type != "upsert" && type != "delete")) return;
  // An empty table name or an unknown type has already returned, so neither can create a table
  // here.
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

namespace {

// Everything of a snapshot but the module tables, in the same way for a whole copy and for
// changed rows.
void apply_small_parts(WifiServerState& state, const Json& snapshot) {
  // A part that is absent or of the wrong type leaves the state's own value as it was.
  if (const Json* v = field(snapshot, "app_nom"); v && v->is_string()) state.app_nom = v->get<std::string>();
  if (const Json* v = field(snapshot, "app_version"); v && v->is_string()) state.app_version = v->get<std::string>();
  if (const Json* v = field(snapshot, "identifiant_paquet"); v && v->is_string())
    state.identifiant_paquet = v->get<std::string>();
  if (const Json* v = field(snapshot, "structure"); v && v->is_object()) state.structure = *v;

  // While the server's own account changes are unpulled, an older snapshot must not undo them.
  if (const Json* v = field(snapshot, "comptes"); v && v->is_array() && !state.comptes_modifies) {
    state.comptes = *v;
    // Sessions end when their account has vanished or is no longer active. This loop sets the flag
    // without ever clearing it, so reactivating an account does not revive its old sessions.
    for (WifiSession& s : state.sessions) {
      const Json* account = find_account_by_id(state.comptes, s.compte_id);
      if (account == nullptr || !is_active_account(*account)) s.revoquee = true;
    }
  }
  if (const Json* v = field(snapshot, "invitations"); v && v->is_array() && !state.invitations_modifiees)
    state.invitations = *v;
  if (const Json* v = field(snapshot, "tombstones"); v && v->is_array()) state.tombstones = *v;
}

// Puts each row in place of the first one with its id, or at the end; the index makes a few rows
// cheap in a table of tens of thousands.
void upsert_rows(Json& list, const Json& rows) {
  // emplace keeps the first position of an id that appears twice, and added rows are indexed too.
  // With a and b in the list, the rows b, c, c replace index 1, append c at index 2, then replace
  // index 2.
  std::unordered_map<std::string, std::size_t> position;
  position.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].is_object()) position.emplace(text_field(list[i], "id"), i);
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    const std::string id = text_field(row, "id");
    if (const auto found = position.find(id); found != position.end()) {
      list[found->second] = row;
    } else {
      position.emplace(id, list.size());
      list.push_back(row);
    }
  }
}

// The table is rebuilt once for all ids, keeping the order of the remaining rows; with no usable
// id it returns before that work.
void remove_rows(Json& list, const Json& ids) {
  std::unordered_set<std::string> gone;
  for (const Json& id : ids)
    if (id.is_string()) gone.insert(id.get<std::string>());
  if (gone.empty()) return;
  Json kept = Json::array();
  for (Json& existing : list)
    if (!(existing.is_object() && gone.contains(text_field(existing, "id")))) kept.push_back(std::move(existing));
  list = std::move(kept);
}

}  // namespace

void apply_snapshot(WifiServerState& state, const Json& snapshot) {
  apply_small_parts(state, snapshot);
  const Json* tables_field = field(snapshot, "tables");
  if (tables_field && tables_field->is_object()) {
    // The principal's copy may predate changes it has not pulled, so the queue is laid over it in
    // the order the changes were made, before the result replaces the tables as a whole.
    Json tables = *tables_field;
    for (const Json& m : state.mutations) lay_mutation(tables, m);
    state.tables = std::move(tables);
    // From here on apply_snapshot_rows accepts changed rows alone.
    state.copie_complete = true;
  }
  // Raised before the log is reset, so that the log's base is the new revision: going from 41 to
  // 42, a phone at 41 falls below the base and rows_since gives it no row list. A snapshot without
  // tables raises the revision but keeps the log.
  ++state.revision;
  // Which rows a whole copy changed is not known: phones behind it take the whole copy.
  if (tables_field && tables_field->is_object()) reset_row_log(state);
}

// Callers raise the revision first, as the entry is stamped with the current one. This keeps the
// log in rising order, which rows_since depends on.
void log_row(WifiServerState& state, std::string table, std::string id) {
  state.row_log.push_back(RowChange{state.revision, std::move(table), std::move(id)});
  // When an entry of revision 10 is dropped, the base becomes 10: a phone at 10 already has that
  // change and can still be served, one at 9 cannot.
  while (state.row_log.size() > limits::kWifiRowLogEntries) {
    // A phone older than the dropped change can no longer be told about it.
    state.row_log_base = std::max(state.row_log_base, state.row_log.front().revision);
    state.row_log.pop_front();
  }
}

void reset_row_log(WifiServerState& state) {
  state.row_log.clear();
  state.row_log_base = state.revision;
}

// Answers with a marker when the phone is up to date, with rows and removed ids when the log
// reaches back far enough, or with nullopt when only the whole copy will do.
std::optional<Json> rows_since(const WifiServerState& state, std::uint64_t since) {
  if (since == state.revision) return Json{{"inchange", true}};
  if (since > state.revision || since < state.row_log_base) return std::nullopt;
  // The sets merge repeated changes of one row, and walking from the newest entry lets the loop
  // stop at the first one the phone already has.
  std::map<std::string, std::unordered_set<std::string>, std::less<>> wanted;
  for (auto it = state.row_log.rbegin(); it != state.row_log.rend() && it->revision > since; ++it)
    wanted[it->table].insert(it->id);
  Json lignes = Json::object(), supprimes = Json::object();
  for (auto& [table, ids] : wanted) {
    Json found = Json::array();
    if (const auto list = state.tables.find(table); list != state.tables.end() && list->is_array()) {
      for (const Json& row : *list) {
        if (!row.is_object()) continue;
        // What the table holds now decides, not what the change was. With A edited at revision 11
        // and B deleted at 12, a phone at 10 gets A's row, while B is not found, stays in ids and
        // ends up in supprimes.
        if (const auto id = ids.find(text_field(row, "id")); id != ids.end()) {
          found.push_back(row);
          ids.erase(id);
        }
      }
    }
    if (!found.empty()) lignes[table] = std::move(found);
    if (!ids.empty()) {
      Json gone = Json::array();
      for (const std::string& id : ids) gone.push_back(id);
      supprimes[table] = std::move(gone);
    }
  }
  return Json{{"lignes", std::move(lignes)}, {"supprimes", std::move(supprimes)}};
}

// Returns the refusal text, or nullopt once the rows are in.
std::optional<std::string> apply_snapshot_rows(WifiServerState& state, const Json& rows) {
  if (!state.copie_complete)
    return std::string("Copie complète requise : le serveur n'a encore reçu aucune copie complète des données.");
  apply_small_parts(state, rows);

  std::set<std::string> touched;
  // A table skipped here stays out of touched, which limits the replay and the logging below to
  // the tables this call worked on.
  const auto each_table = [&](std::string_view key, const auto& apply) {
    const Json* v = field(rows, key);
    if (v == nullptr || !v->is_object()) return;
    for (const auto& [name, content] : v->items()) {
      if (!content.is_array()) continue;
      Json& list = state.tables[name];
      if (list.is_null()) list = Json::array();
      // A table that is not a list is left alone, as a mutation leaves it.
      if (!list.is_array()) continue;
      apply(list, content);
      touched.insert(name);
    }
  };
  // Removals run second, so an id listed in both parts ends up removed, unless a queued change
  // puts it back afterwards.
  each_table("tables", upsert_rows);
  each_table("supprimes", remove_rows);

  // A principal row older than a change the principal has not pulled must not hide that change.
  for (const Json& m : state.mutations)
    for_each_change(m, [&](const Json& change) {
      if (touched.contains(text_field(change, "table"))) lay_mutation(state.tables, change);
    });
  // Raised once, before any row is logged, so that all rows of this call share the new revision.
  ++state.revision;
  for (const std::string_view key : {"tables", "supprimes"}) {
    const Json* v = field(rows, key);
    if (v == nullptr || !v->is_object()) continue;
    for (const auto& [name, content] : v->items()) {
      if (!content.is_array() || !touched.contains(name)) continue;
      // An object entry has its id inside, as in tables; a string entry is the id itself, as in
      // supprimes.
      for (const Json& entry : content) {
        if (entry.is_object())
          log_row(state, name, text_field(entry, "id"));
        else if (entry.is_string())
          log_row(state, name, entry.get<std::string>());
      }
    }
  }
  // The replay can write or remove rows the principal did not send, so their ids are logged as
  // well. An upsert has its id inside record, a delete on the change itself.
  for (const Json& m : state.mutations)
    for_each_change(m, [&](const Json& change) {
      if (!touched.contains(text_field(change, "table"))) return;
      const Json* record = field(change, "record");
      const bool upsert = text_field(change, "type") == "upsert";
      log_row(state, text_field(change, "table"),
              upsert ? (record ? text_field(*record, "id") : std::string()) : text_field(change, "id"));
    });
  return std::nullopt;
}

Json active_sessions_json(const WifiServerState& state, std::int64_t now_ms) {
  Json out = Json::array();
  for (const WifiSession& s : state.sessions)
    if (s.is_active(now_ms)) out.push_back(s.to_json());
  return out;
}

// One reading of the clock serves both the sessions and the locks, so they are judged at the same
// moment. The address is empty while the server is not running.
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

namespace {

// Gives the changed list a marque greater than its last one even if the clock stands still or goes
// back: with marque 1000 and the clock at 900, the next is 1001. take_confirmation needs this to
// tell an earlier hand-over from the present list.
void mark(bool& flag, std::int64_t& marque, std::int64_t now_ms, std::uint64_t& nouveautes) {
  flag = true;
  ++nouveautes;
  marque = std::max(now_ms, marque + 1);
}

// An unsigned value above INT64_MAX would not survive the conversion, so it counts as absent, as
// do floating-point numbers and text.
std::optional<std::int64_t> integer_of(const Json* v) {
  if (v == nullptr || !v->is_number_integer()) return std::nullopt;
  if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return v->get<std::int64_t>();
}

// Forgets what the principal says it stored; true when anything changed.
bool take_confirmation(WifiServerState& state, const PullConfirmation& c) {
  bool changed = false;
  // Only entries already handed over can be confirmed; an id still waiting in mutations is not
  // affected. A group is matched by its own op_uuid, not by those of its changes.
  if (!c.op_uuids.empty() && !state.mutations_remises.empty()) {
    const std::unordered_set<std::string> stored(c.op_uuids.begin(), c.op_uuids.end());
    const auto before = state.mutations_remises.size();
    std::erase_if(state.mutations_remises, [&](const Json& m) { return stored.contains(text_field(m, "op_uuid")); });
    changed = state.mutations_remises.size() != before;
  }
  // If the accounts changed again after the hand-over, the confirmed marque is older than the
  // present one and the flag stays up, so the newer list is still handed over. An absent marque
  // matches nothing.
  if (state.comptes_modifies && c.comptes_marque == state.comptes_marque) {
    state.comptes_modifies = false;
    changed = true;
  }
  if (state.invitations_modifiees && c.invitations_marque == state.invitations_marque) {
    state.invitations_modifiees = false;
    changed = true;
  }
  return changed;
}

}  // namespace

void mark_comptes_changed(WifiServerState& state) {
  mark(state.comptes_modifies, state.comptes_marque, state.services.now_ms(), state.nouveautes);
}

void mark_invitations_changed(WifiServerState& state) {
  mark(state.invitations_modifiees, state.invitations_marque, state.services.now_ms(), state.nouveautes);
}

// Ids that are not strings are skipped, and an unreadable marque stays empty and so confirms
// nothing.
PullConfirmation read_pull_confirmation(const Json& confirme) {
  PullConfirmation c;
  if (const Json* list = field(confirme, "op_uuids"); list && list->is_array())
    for (const Json& id : *list)
      if (id.is_string()) c.op_uuids.push_back(id.get<std::string>());
  c.comptes_marque = integer_of(field(confirme, "comptes_marque"));
  c.invitations_marque = integer_of(field(confirme, "invitations_marque"));
  return c;
}

// With a confirmation, entries stay in mutations_remises until a later call names them: a first
// pull hands over A and B, the next confirms A and gets B again plus any newer C. Without one,
// everything is handed over and forgotten at once.
Json pull(WifiServerState& state, const std::optional<PullConfirmation>& confirmation) {
  Json mutations = Json::array();
  Json comptes_maj = nullptr, invitations_maj = nullptr;
  Json answer = Json::object();
  bool changed = false;
  if (confirmation) {
    // Two steps: what is handed now stays until a later pull confirms it was stored, so that a
    // crash of either side between the hand-over and the store loses nothing.
    changed = take_confirmation(state, *confirmation);
    // Moving waiting entries to the handed list also has to reach the disk, even when nothing was
    // confirmed.
    changed = changed || !state.mutations.empty();
    for (Json& m : state.mutations) state.mutations_remises.push_back(std::move(m));
    state.mutations.clear();
    for (const Json& m : state.mutations_remises) mutations.push_back(m);
    if (state.comptes_modifies) {
      comptes_maj = state.comptes;
      answer["comptes_marque"] = state.comptes_marque;
    }
    if (state.invitations_modifiees) {
      invitations_maj = state.invitations;
      answer["invitations_marque"] = state.invitations_marque;
    }
  } else {
    // Worked out before the lists and flags are cleared below, since it decides whether the queue
    // file is rewritten.
    changed = !state.mutations.empty() || !state.mutations_remises.empty() || state.comptes_modifies ||
              state.invitations_modifiees;
    // Entries handed over earlier are older than the waiting ones, so putting them first keeps the
    // changes in the order they were made.
    for (Json& m : state.mutations_remises) mutations.push_back(std::move(m));
    for (Json& m : state.mutations) mutations.push_back(std::move(m));
    state.mutations_remises.clear();
    state.mutations.clear();
    if (state.comptes_modifies) {
      comptes_maj = state.comptes;
      state.comptes_modifies = false;
    }
    if (state.invitations_modifiees) {
      invitations_maj = state.invitations;
      state.invitations_modifiees = false;
    }
  }
  // Should this save fail, the file holds more than memory: a restart hands those changes again
  // and the principal recognises them by their op_uuid.
  if (changed) (void)save_mutation_queue(state);
  answer["mutations"] = std::move(mutations);
  answer["comptes_maj"] = std::move(comptes_maj);
  answer["invitations_maj"] = std::move(invitations_maj);
  answer["sessions"] = active_sessions_json(state, state.services.now_ms());
  answer["revision"] = state.revision;
  return answer;
}

// Searches from the oldest id. commit_mutation trims the list when it records an upsert, so an id
// dropped there is no longer recognised.
bool is_applied(const WifiServerState& state, std::string_view op_uuid) {
  return std::find(state.applied_op_uuids.begin(), state.applied_op_uuids.end(), op_uuid) !=
         state.applied_op_uuids.end();
}

}  // namespace tekvor
