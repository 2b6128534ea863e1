/*
 * Turns one change or a group of changes into new rows of the team server's tables, in two phases
 * that must stay apart. The check functions only read the state and yield either a Change holding
 * the exact record to store or the refusal to send. Once no refusal is left, commit_mutation
 * raises the revision and saves the queue entry, and only then does make_change edit the tables,
 * tombstones and row log in memory. That order matters, because log_row stamps rows with the
 * revision already raised. All of it works on the caller's WifiServerState and takes no lock
 * itself.
 */
#include "wifi/wifi_mutate.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "app/limits.h"
#include "wifi/wifi_api.h"
#include "wifi/wifi_text.h"

namespace tekvor::wifi {

namespace {

constexpr std::string_view kReaderRefused = "Rôle Lecteur : accès strictement en lecture seule.";
constexpr std::string_view kDeleteRefused = "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.";
constexpr std::string_view kIncomplete = "Paramètres de mutation incomplets (table/op_uuid).";
constexpr std::string_view kUnknownType = "Type de mutation inconnu.";
constexpr std::string_view kConflict = "Conflit de version : cette fiche a été modifiée ailleurs.";

static_assert(limits::kWifiGroupMaxChanges == 64, "kGroupTooLarge names the limit");

HttpResponse refuse(int status, std::string_view message) {
  return HttpResponse::json(status, Json{{"ok", false}, {"erreur", message}});
}

/// One record change checked against the server's copy, ready to be made: the record as it will
/// be stored (upsert), or the id to remove (delete).
struct Change {
  // Decides how the fields below are read: a delete leaves stored null, while an upsert has its id
  // both here and inside stored.
  bool is_delete = false;
  std::string table;
  std::string id;
  std::string op_uuid;
  Json stored;
};

using Checked = std::variant<Change, HttpResponse>;

/// The record `table`/`id` as the server holds it once `earlier` (changes of the same group
/// checked before this one) are made; null when there is none.
const Json* current_record(const WifiServerState& state, std::span<const Change> earlier, std::string_view table,
                           std::string_view id) {
  // Searched from the newest change back, since a later change of a record replaces an earlier
  // one: after an upsert and then a delete, the delete is met first and the record counts as
  // absent.
  for (auto it = earlier.rbegin(); it != earlier.rend(); ++it)
    if (it->table == table && it->id == id) return it->is_delete ? nullptr : &it->stored;
  const auto list = state.tables.find(table);
  // A missing table and one that is not a list both read as no record; check_upsert refuses the
  // second case before it calls this.
  if (list == state.tables.end() || !list->is_array()) return nullptr;
  for (const Json& r : *list)
    if (r.is_object() && text_field(r, "id") == id) return &r;
  return nullptr;
}

/// A group's refusal names the record at fault, so that the phone can show that one.
Checked check_upsert(const Json& item, const std::string& table, const std::string& op_uuid, bool force,
                     const std::string& now_text, const WifiServerState& state, std::span<const Change> earlier,
                     bool name_target) {
  const Json* record = field(item, "record");
  if (record == nullptr || !record->is_object()) return refuse(400, "Enregistrement manquant.");
  std::string id = text_field(*record, "id");
  if (id.empty()) return refuse(400, "Identifiant d'enregistrement manquant.");
  const Json* base_field = field(item, "base_version");
  // A base_version that is absent or not accepted by non_negative_integer leaves has_base false,
  // and the upsert then skips the conflict test instead of being refused.
  const std::optional<std::uint64_t> base_read = base_field ? non_negative_integer(*base_field) : std::nullopt;
  const bool has_base = base_read.has_value();
  const std::uint64_t base = base_read.value_or(0);
  // make_change searches this table as a list, so any other kind must be refused while nothing has
  // been written yet.
  if (const auto t = state.tables.find(table); t != state.tables.end() && !t->is_array())
    return refuse(400, kTableNotAList);

  // These values stand for a record the copy does not hold, including one deleted earlier in the
  // same group: it starts at version 1, created now.
  std::uint64_t version = 1;
  std::string creation = now_text;
  if (const Json* found = current_record(state, earlier, table, id)) {
    const Json* v = field(*found, "version_enregistrement");
    const std::uint64_t current = v ? non_negative_integer(*v).value_or(1) : 1;
    // With the copy at version 4, a phone that edited version 3 gets a 409 carrying the current
    // record, while force or a missing base lets it through. In a group, current may come from an
    // earlier change: if that one took the record from 4 to 5, a second change still based on 4
    // conflicts too.
    if (has_base && !force && base < current) {
      Json answer{
          {"ok", false}, {"conflit", true}, {"erreur", kConflict}, {"current", *found}, {"revision", state.revision}};
      if (name_target) {
        answer["table"] = table;
        answer["id"] = id;
      }
      return HttpResponse::json(409, answer);
    }
    // The new version must exceed both sides: copy 4 and base 6 give 7, copy 4 without a base
    // gives 5. At UINT64_MAX it stays put, because adding one would wrap to 0 and no base could be
    // lower than that.
    const std::uint64_t highest = has_base ? std::max(current, base) : current;
    version = highest == UINT64_MAX ? highest : highest + 1;
    creation = text_field(*found, "cree_le", now_text);
  }
  Json stored = *record;
  // Written over whatever the request sent under these names, so the values worked out here win.
  // The creation time is the one the copy already had, if any.
  stored["version_enregistrement"] = version;
  stored["op_uuid"] = op_uuid;
  stored["cree_le"] = creation;
  stored["modifie_le"] = now_text;
  stored["est_formation"] = false;
  return Change{false, table, std::move(id), op_uuid, std::move(stored)};
}

// Neither looks the record up nor compares versions: deleting an id the table does not hold still
// passes, is queued for the principal and gets a tombstone.
Checked check_delete(const Json& item, const std::string& table, const std::string& op_uuid) {
  std::string id = text_field(item, "id");
  if (id.empty()) return refuse(400, "Identifiant à supprimer manquant.");
  return Change{true, table, std::move(id), op_uuid, Json()};
}

/// The change as the principal's pull hands it over.
Json queued_form(const Change& c, const std::string& user) {
  // A delete carries its id at the top level, an upsert only inside record; lay_mutation reads
  // them from these same places.
  if (c.is_delete)
    return Json{{"op_uuid", c.op_uuid}, {"type", "delete"}, {"table", c.table}, {"id", c.id}, {"utilisateur", user}};
  return Json{
      {"op_uuid", c.op_uuid}, {"type", "upsert"}, {"table", c.table}, {"record", c.stored}, {"utilisateur", user}};
}

void remove_tombstones(WifiServerState& state, std::string_view table, std::string_view id) {
  // make_change appends to this list right after a delete's clean-up, so a value that is not a
  // list is replaced by an empty one.
  if (!state.tombstones.is_array()) {
    state.tombstones = Json::array();
    return;
  }
  Json kept = Json::array();
  for (Json& t : state.tombstones)
    if (!(text_field(t, "table") == table && text_field(t, "id") == id)) kept.push_back(std::move(t));
  state.tombstones = std::move(kept);
}

/// Makes a checked change in the server's copy, once it is safely queued and on disk.
void make_change(WifiServerState& state, const Change& c, const std::string& user, const std::string& now_text) {
  // Only the table and id are logged; rows_since later looks in the table to tell a changed row
  // from a removed one.
  log_row(state, c.table, c.id);
  if (c.is_delete) {
    if (const auto it = state.tables.find(c.table); it != state.tables.end() && it->is_array()) {
      Json kept = Json::array();
      for (Json& r : *it)
        if (!(r.is_object() && text_field(r, "id") == c.id)) kept.push_back(std::move(r));
      *it = std::move(kept);
    }
    // Older marks for this id go first, so repeated deletes leave one tombstone with the latest
    // time and user.
    remove_tombstones(state, c.table, c.id);
    state.tombstones.push_back(Json{{"table", c.table}, {"id", c.id}, {"deleted_at", now_text}, {"deleted_by", user}});
    return;
  }
  Json& list = state.tables[c.table];
  // The subscript creates a missing table as null, which has to become a list before it is
  // searched.
  if (list.is_null()) list = Json::array();
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const Json& r) { return r.is_object() && text_field(r, "id") == c.id; });
  if (found != list.end())
    *found = c.stored;
  else
    list.push_back(c.stored);
  // A record written again is no longer deleted, so its tombstone must not stay beside the live
  // row.
  remove_tombstones(state, c.table, c.id);
}

// Records the change as applied and queued, raises the revision and writes both to disk before
// anything is answered. False, with all of it undone, when the disk refused: the change must
// then not be made either, so that no acknowledged change is ever lost or applied twice.
bool commit_mutation(WifiServerState& state, const std::string& op_uuid, bool cut, Json queued) {
  state.applied_op_uuids.push_back(op_uuid);
  std::vector<std::string> dropped;
  // The oldest ids are dropped but kept aside, so that a failed save can put them back. Deletes
  // pass cut as false, so the list may exceed the limit until the next upsert trims it.
  if (cut) {
    while (state.applied_op_uuids.size() > limits::kWifiAppliedOpsKept) {
      dropped.push_back(std::move(state.applied_op_uuids.front()));
      state.applied_op_uuids.pop_front();
    }
  }
  state.mutations.push_back(std::move(queued));
  ++state.revision;
  // The queue first: a crash between the two writes leaves the change queued for the principal.
  if (save_mutation_queue(state) && save_state_file(state)) {
    // Raised only on success, as waiters read this counter to learn that something is queued for
    // the principal.
    ++state.nouveautes;
    return true;
  }
  // The dropped ids return to the front newest first, which restores their order: with 1 and 2
  // dropped, 2 goes back and then 1 before it. The queue is saved again because its file may
  // already hold the refused change.
  --state.revision;
  state.mutations.pop_back();
  state.applied_op_uuids.pop_back();
  for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) state.applied_op_uuids.push_front(std::move(*it));
  (void)save_mutation_queue(state);
  return false;
}

// Answers a repeated op_uuid as a success, with the present revision but no record.
HttpResponse already_applied(const WifiServerState& state) {
  return HttpResponse::json(200, Json{{"ok", true}, {"idempotent", true}, {"revision", state.revision}});
}

HttpResponse mutate_one(const Json& body, const std::string& role, const std::string& user, WifiServerState& state) {
  const std::string type = text_field(body, "type");
  if (type == "delete" && role == "operateur") return refuse(403, kDeleteRefused);
  const std::string table = text_field(body, "table");
  const std::string op_uuid = text_field(body, "op_uuid");
  if (table.empty() || op_uuid.empty()) return refuse(400, kIncomplete);
  // Tested before the version check: a resend of an edit that took the record from 4 to 5 still
  // says base 4 and would otherwise be refused as a conflict.
  if (is_applied(state, op_uuid)) return already_applied(state);
  const std::string now_text = iso_utc_from_ms(state.services.now_ms());
  Checked checked = refuse(400, kUnknownType);
  if (type == "upsert")
    checked = check_upsert(body, table, op_uuid, is_true_field(body, "force"), now_text, state, {}, false);
  else if (type == "delete")
    checked = check_delete(body, table, op_uuid);
  if (auto* refusal = std::get_if<HttpResponse>(&checked)) return std::move(*refusal);
  const Change& change = std::get<Change>(checked);
  // The tables are still untouched here and the op_uuid is withdrawn on failure, so the same
  // request can be sent again after a 503.
  if (!commit_mutation(state, op_uuid, /*cut=*/!change.is_delete, queued_form(change, user)))
    return refuse(503, kStateNotSaved);
  make_change(state, change, user, now_text);
  if (change.is_delete) return HttpResponse::json(200, Json{{"ok", true}, {"revision", state.revision}});
  return HttpResponse::json(200, Json{{"ok", true}, {"record", change.stored}, {"revision", state.revision}});
}

// Every change is checked, in order, against the copy as the changes before it leave it; the
// first refusal answers for the whole group and nothing is made. Then the group is queued as one
// entry (`type` "groupe", its changes in `mutations`), so that the principal takes it whole.
HttpResponse mutate_group(const Json& body, const Json& items, const std::string& role, const std::string& user,
                          WifiServerState& state) {
  const std::string group_op = text_field(body, "op_uuid");
  if (group_op.empty()) return refuse(400, kGroupWithoutId);
  if (!items.is_array() || items.empty()) return refuse(400, kGroupEmpty);
  if (items.size() > limits::kWifiGroupMaxChanges) return refuse(400, kGroupTooLarge);
  // Only the group's own op_uuid is looked up and recorded, so a resend must reuse it to be
  // recognised.
  if (is_applied(state, group_op)) return already_applied(state);
  const bool force_all = is_true_field(body, "force");
  const std::string now_text = iso_utc_from_ms(state.services.now_ms());
  std::vector<Change> changes;
  changes.reserve(items.size());
  // Seeded with the group's id, so a change reusing that id is refused just like two changes
  // sharing one.
  std::unordered_set<std::string> ops{group_op};
  for (const Json& item : items) {
    if (!item.is_object()) return refuse(400, kGroupItemUnreadable);
    const std::string type = text_field(item, "type");
    if (type == "delete" && role == "operateur") return refuse(403, kDeleteRefused);
    const std::string table = text_field(item, "table");
    const std::string op_uuid = text_field(item, "op_uuid");
    if (table.empty() || op_uuid.empty()) return refuse(400, kIncomplete);
    if (!ops.insert(op_uuid).second) return refuse(400, kGroupDuplicateOp);
    Checked checked = refuse(400, kUnknownType);
    // The changes checked so far are passed in, and the last argument asks for table and id in a
    // conflict answer. A force on the group covers all its changes, a force on an item that one
    // alone.
    if (type == "upsert")
      checked =
          check_upsert(item, table, op_uuid, force_all || is_true_field(item, "force"), now_text, state, changes, true);
    else if (type == "delete")
      checked = check_delete(item, table, op_uuid);
    if (auto* refusal = std::get_if<HttpResponse>(&checked)) return std::move(*refusal);
    changes.push_back(std::move(std::get<Change>(checked)));
  }
  Json queued_items = Json::array();
  bool any_upsert = false;
  for (const Change& c : changes) {
    queued_items.push_back(queued_form(c, user));
    any_upsert = any_upsert || !c.is_delete;
  }
  Json queued{{"op_uuid", group_op}, {"type", "groupe"}, {"mutations", std::move(queued_items)}, {"utilisateur", user}};
  // One call serves the whole group, so the revision goes up by one however many rows it touches,
  // and they are all logged under that number.
  if (!commit_mutation(state, group_op, any_upsert, std::move(queued))) return refuse(503, kStateNotSaved);
  Json records = Json::array();
  for (const Change& c : changes) {
    make_change(state, c, user, now_text);
    // A null fills the place of a delete, so each entry of records lines up with the change sent
    // at that position.
    records.push_back(c.is_delete ? Json(nullptr) : c.stored);
  }
  return HttpResponse::json(200, Json{{"ok", true}, {"records", std::move(records)}, {"revision", state.revision}});
}

}  // namespace

HttpResponse mutate(const HttpRequest& request, const Json& body, WifiServerState& state) {
  SessionCheck check = check_session(state, request.token);
  if (auto* message = std::get_if<std::string>(&check)) return refuse(401, *message);
  const Json& account = std::get<Json>(check);
  // An account without a readable role counts as a reader and is refused below.
  const std::string role = text_field(account, "role", "lecteur");
  const std::string user = text_field(account, "identifiant", "collab");
  if (role == "lecteur") return refuse(403, kReaderRefused);
  // The presence of the field decides, not its content: a mutations value that is not a list is
  // refused as a group rather than run as a single change.
  if (const Json* items = field(body, "mutations")) return mutate_group(body, *items, role, user, state);
  return mutate_one(body, role, user, state);
}

}  // namespace tekvor::wifi
