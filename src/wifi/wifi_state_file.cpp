// The state file wifi_state.json: applied operation ids, revision and sessions, kept across
// restarts; beside it wifi_mutations.json, the changes accepted and not yet pulled. It never holds a token: each
// session keeps the SHA-256 digest of its token, which is enough to recognise the token when the collaborator presents
// it again.
#include <fstream>
#include <sstream>

#include "commands/safe_name.h"
#include "platform/platform.h"
#include "wifi/wifi_server_state.h"
#include "wifi/wifi_text.h"

namespace tekvor {

namespace fs = std::filesystem;
using wifi::text_field;

namespace {

constexpr std::string_view kFileName = "wifi_state.json";
constexpr std::string_view kQueueFileName = "wifi_mutations.json";
constexpr std::string_view kVendorFolder = "TEKVOR";
constexpr std::string_view kDefaultPackage = "com.tekvor.app";

bool is_lower_hex_digest(const std::string& s) {
  if (s.size() != 64) return false;
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::int64_t integer_or_zero(const Json& object, std::string_view key) {
  const Json* v = wifi::field(object, key);
  if (v == nullptr || !v->is_number_integer()) return 0;
  if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return INT64_MAX;
  return v->get<std::int64_t>();
}

}  // namespace

std::optional<fs::path> state_file_path(const WifiServerState& state) {
  const auto base = state.services.data_folder();
  if (!base) return std::nullopt;
  return *base / std::string(kVendorFolder) /
         platform::path_from_utf8(safe_name(state.identifiant_paquet, kDefaultPackage)) / std::string(kFileName);
}

std::string state_file_text(const WifiServerState& state) {
  // Only the sessions a restart could resume: an ended one would be dropped when read anyway.
  const std::int64_t now = state.services.now_ms();
  Json sessions = Json::array();
  for (const WifiSession& s : state.sessions) {
    if (!s.is_active(now)) continue;
    Json entry = s.to_json();
    entry.erase("token");
    entry["token_sha256"] = s.token_digest;
    sessions.push_back(std::move(entry));
  }
  Json ids = Json::array();
  for (const std::string& id : state.applied_op_uuids) ids.push_back(id);
  return wifi::compact_json(
      Json{{"applied_op_uuids", std::move(ids)}, {"revision", state.revision}, {"sessions", std::move(sessions)}});
}

bool save_state_file(const WifiServerState& state) {
  const auto path = state_file_path(state);
  if (!path) return true;
  // A failed save leaves the previous file whole.
  return !platform::write_file_atomically_owner_only(*path, state_file_text(state));
}

bool save_mutation_queue(const WifiServerState& state) {
  const auto path = state_file_path(state);
  if (!path) return true;
  Json list = Json::array();
  for (const Json& m : state.mutations) list.push_back(m);
  Json file{{"mutations", std::move(list)}};
  if (!state.mutations_remises.empty()) {
    Json handed = Json::array();
    for (const Json& m : state.mutations_remises) handed.push_back(m);
    file["remises"] = std::move(handed);
  }
  // The accounts a collaborator personalised and the invitations the server moved, until the
  // principal has them.
  if (state.comptes_modifies) {
    file["comptes"] = state.comptes;
    file["comptes_marque"] = state.comptes_marque;
  }
  if (state.invitations_modifiees) {
    file["invitations"] = state.invitations;
    file["invitations_marque"] = state.invitations_marque;
  }
  return !platform::write_file_atomically_owner_only(path->parent_path() / std::string(kQueueFileName),
                                                     wifi::compact_json(file));
}

namespace {

// A save writes ".<name>.XXXXXX" and renames it; a crash in between leaves it behind.
void remove_stale_temporary_files(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    for (const std::string_view file : {kFileName, kQueueFileName}) {
      const std::string prefix = "." + std::string(file) + ".";
      if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0) {
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
      }
    }
  }
}

std::optional<Json> read_json_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  Json value = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// The file's queue replaces the one in memory (the file is written at every change, so it holds
// at least as much) and is laid over the tables, so that collaborators still see those changes.
std::vector<Json> objects_of(const Json& file, std::string_view key) {
  std::vector<Json> out;
  if (const Json* list = wifi::field(file, key); list && list->is_array())
    for (const Json& m : *list)
      if (m.is_object()) out.push_back(m);
  return out;
}

// A list the server changed and the principal had not confirmed, with its mark.
void restore_changed_list(const Json& file, std::string_view key, Json& list, bool& flag, std::int64_t& marque) {
  const Json* saved = wifi::field(file, key);
  if (saved == nullptr || !saved->is_array()) return;
  list = *saved;
  flag = true;
  marque = std::max(marque, integer_or_zero(file, std::string(key) + "_marque"));
}

void load_mutation_queue(WifiServerState& state, const fs::path& folder) {
  const auto file = read_json_file(folder / std::string(kQueueFileName));
  if (!file) return;
  const Json* list = wifi::field(*file, "mutations");
  if (list == nullptr || !list->is_array()) return;
  std::vector<Json> restored = objects_of(*file, "mutations");
  if (!state.tables.is_object()) state.tables = Json::object();
  for (const Json& m : restored) lay_mutation(state.tables, m);
  state.mutations = std::move(restored);
  // Handed over but not confirmed: handed again at the next pull. They are not laid over the
  // principal's copy, which either has them already (perhaps edited since) or gets them then.
  state.mutations_remises = objects_of(*file, "remises");
  restore_changed_list(*file, "comptes", state.comptes, state.comptes_modifies, state.comptes_marque);
  restore_changed_list(*file, "invitations", state.invitations, state.invitations_modifiees, state.invitations_marque);
}

}  // namespace

void load_state_file(WifiServerState& state) {
  const auto path = state_file_path(state);
  if (!path) return;
  remove_stale_temporary_files(path->parent_path());
  load_mutation_queue(state, path->parent_path());
  // The restored changes were laid over the tables, and the revision may jump: phones take the
  // whole copy once.
  reset_row_log(state);
  const auto read = read_json_file(*path);
  if (!read) return;
  const Json& file = *read;

  const std::int64_t now = state.services.now_ms();
  if (const Json* list = wifi::field(file, "sessions"); list && list->is_array()) {
    std::vector<WifiSession> restored;
    for (const Json& entry : *list) {
      if (!entry.is_object() || wifi::is_true_field(entry, "revoquee")) continue;
      const Json* expiry = wifi::field(entry, "expire_le_ms");
      if (expiry == nullptr || !expiry->is_number_integer() || integer_or_zero(entry, "expire_le_ms") <= now) continue;
      WifiSession s;
      s.token_digest = text_field(entry, "token_sha256");
      // Without a well-formed digest no presented token could ever match the session.
      if (!is_lower_hex_digest(s.token_digest)) continue;
      s.compte_id = text_field(entry, "compte_id");
      s.identifiant = text_field(entry, "identifiant");
      s.nom_complet = text_field(entry, "nom_complet");
      s.role = text_field(entry, "role", "operateur");
      s.device_label = text_field(entry, "device_label");
      s.cree_le_ms = integer_or_zero(entry, "cree_le_ms");
      s.derniere_activite_ms = integer_or_zero(entry, "derniere_activite_ms");
      s.expire_le_ms = integer_or_zero(entry, "expire_le_ms");
      restored.push_back(std::move(s));
    }
    state.sessions = std::move(restored);
  }
  if (const Json* list = wifi::field(file, "applied_op_uuids"); list && list->is_array()) {
    std::deque<std::string> ids;
    for (const Json& id : *list)
      if (id.is_string()) ids.push_back(id.get<std::string>());
    state.applied_op_uuids = std::move(ids);
  }
  if (const Json* rev = wifi::field(file, "revision"); rev && rev->is_number_integer()) {
    if (const auto value = wifi::non_negative_integer(*rev); value && *value > state.revision) state.revision = *value;
  }
  reset_row_log(state);
}

}  // namespace tekvor
