// The state file wifi_state.json: applied operation ids, revision and sessions, kept across
// restarts. It never holds a token: each session keeps the SHA-256 digest of its token, which is
// enough to recognise the token when the collaborator presents it again.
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
  return *base / std::string(kVendorFolder) / safe_name(state.identifiant_paquet, kDefaultPackage) /
         std::string(kFileName);
}

std::string state_file_text(const WifiServerState& state) {
  Json sessions = Json::array();
  for (const WifiSession& s : state.sessions) {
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

void save_state_file(const WifiServerState& state) {
  const auto path = state_file_path(state);
  if (!path) return;
  // A failed save leaves the previous file whole; the state in memory is what counts.
  (void)platform::write_file_atomically_owner_only(*path, state_file_text(state));
}

void load_state_file(WifiServerState& state) {
  const auto path = state_file_path(state);
  if (!path) return;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  const Json file = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (file.is_discarded() || !file.is_object()) return;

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
}

}  // namespace tekvor
