// Fuzz target: any bytes as the body of a grouped POST /api/wifi/mutate from a manager (or, by
// the first byte, an operator or a reader), handled against a state holding a small snapshot.
// Checks that a group is made whole or not at all: a success adds one queued unit, one applied
// id, one revision and one stored record per change; any other answer leaves the state exactly
// as it was; a repeat of an accepted body is answered as a repeat and changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "wifi/http_request.h"
#include "wifi/wifi_api.h"
#include "wifi/wifi_digest.h"
#include "wifi/wifi_text.h"

namespace {

using namespace tekvor;

WifiSession session_for(const std::string& token, const std::string& compte_id, const std::string& role) {
  WifiSession s;
  s.token = token;
  s.token_digest = wifi::sha256_hex(token);
  s.compte_id = compte_id;
  s.identifiant = compte_id;
  s.role = role;
  s.cree_le_ms = s.derniere_activite_ms = 1'772'359'200'000;
  s.expire_le_ms = s.cree_le_ms + 86'400'000;
  return s;
}

WifiServerState make_base_state() {
  WifiServerState state;
  state.services.now_ms = [] { return std::int64_t{1'772'359'260'000}; };
  state.services.random_bytes = [](std::span<unsigned char> out) {
    for (auto& b : out) b = 0x5A;
  };
  state.services.data_folder = [] { return std::optional<std::filesystem::path>(); };
  apply_snapshot(state, Json::parse(R"({
    "comptes": [
      {"id": "ben", "identifiant": "ben", "role": "gestionnaire", "actif": true, "pin_hash_hex": "p"},
      {"id": "lea", "identifiant": "lea", "role": "lecteur", "actif": true, "pin_hash_hex": "p"},
      {"id": "awa", "identifiant": "awa", "role": "operateur", "actif": true, "pin_hash_hex": "p"}
    ],
    "tables": {"module1": [{"id": "r1", "version_enregistrement": 3, "cree_le": "2026-01-01T00:00:00.000Z"},
                           {"id": "r2", "version_enregistrement": "x"}],
               "module2": [], "bizarre": {"x": 1}},
    "tombstones": [{"table": "module1", "id": "r0", "deleted_at": "2026-01-01T00:00:00.000Z", "deleted_by": "ben"}]
  })"));
  state.sessions.push_back(session_for(std::string(64, 'b'), "ben", "gestionnaire"));
  state.sessions.push_back(session_for(std::string(64, 'c'), "lea", "lecteur"));
  state.sessions.push_back(session_for(std::string(64, 'd'), "awa", "operateur"));
  return state;
}

bool same_data(const WifiServerState& a, const WifiServerState& b) {
  return a.revision == b.revision && a.mutations == b.mutations && a.applied_op_uuids == b.applied_op_uuids &&
         a.tables == b.tables && a.tombstones == b.tombstones && a.row_log.size() == b.row_log.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const WifiServerState base = make_base_state();
  if (size == 0) return 0;
  static constexpr char kTokens[] = {'b', 'b', 'd', 'c'};
  wifi::HttpRequest request;
  request.method = "POST";
  request.path = "/api/wifi/mutate";
  request.token = std::string(64, kTokens[data[0] % 4]);
  request.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

  WifiServerState state = base;
  const Json body = wifi::read_api_body(request);
  const auto answer = wifi::handle_api(wifi::ApiRoute::Mutate, request, body, state);
  const auto parsed = Json::parse(answer.body(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) std::abort();
  const bool grouped = body.contains("mutations");
  if (answer.status() != 200) {
    if (!same_data(state, base)) std::abort();
    return 0;
  }
  if (!grouped) return 0;
  if (parsed.value("idempotent", false)) std::abort();  // nothing was applied before
  const Json& items = body["mutations"];
  if (state.revision != base.revision + 1 || state.mutations.size() != 1 ||
      state.applied_op_uuids.size() != base.applied_op_uuids.size() + 1)
    std::abort();
  const Json& unit = state.mutations.front();
  if (unit.value("type", "") != "groupe" || unit["mutations"].size() != items.size() ||
      parsed["records"].size() != items.size())
    std::abort();

  // The same body again: a repeat, and nothing changes.
  const WifiServerState after = state;
  const auto repeat = wifi::handle_api(wifi::ApiRoute::Mutate, request, body, state);
  if (repeat.status() != 200 || Json::parse(repeat.body()).value("idempotent", false) != true ||
      !same_data(state, after))
    std::abort();
  return 0;
}
