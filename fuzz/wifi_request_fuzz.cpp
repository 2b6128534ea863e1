// Fuzz target: any bytes as the input of one connection, parsed as the connection does (growing
// prefixes, then the end of input) and, when a request comes out,
// dispatched against a state holding a small snapshot and three signed-in collaborators. Checks
// that every answer is framed exactly (status line, four headers, a length that matches the
// body) and that the state's lock is free again afterwards.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assets/asset_table.h"
#include "wifi/http_request.h"
#include "wifi/wifi_digest.h"
#include "wifi/wifi_dispatch.h"
#include "wifi/wifi_runtime.h"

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
    "structure": {"nomOrganisme": "Atelier"},
    "comptes": [
      {"id": "ben", "identifiant": "ben", "role": "gestionnaire", "actif": true, "pin_hash_hex": "p", "sel_hex": "s"},
      {"id": "lea", "identifiant": "lea", "role": "lecteur", "actif": true, "pin_hash_hex": "p"},
      {"id": "awa", "identifiant": "awa", "role": "operateur", "actif": true, "premier_acces": true,
       "pin_hash_hex": "p", "mot_de_passe_hash_hex": "m"}
    ],
    "invitations": [{"code": "123456", "statut": "active", "expire_le_ms": 1772359900000, "collaborateur_id": "awa"},
                    {"code": "654321", "statut": "active", "expire_le_ms": 5, "identifiant": "ben"}],
    "tables": {"module1": [{"id": "r1", "version_enregistrement": 3, "cree_le": "2026-01-01T00:00:00.000Z"}],
               "module2": [], "bizarre": {"x": 1}},
    "tombstones": [{"table": "module1", "id": "r0", "deleted_at": "2026-01-01T00:00:00.000Z", "deleted_by": "ben"}]
  })"));
  state.sessions.push_back(session_for(std::string(64, 'b'), "ben", "gestionnaire"));
  state.sessions.push_back(session_for(std::string(64, 'c'), "lea", "lecteur"));
  state.sessions.push_back(session_for(std::string(64, 'd'), "awa", "operateur"));
  return state;
}

void check_framing(const wifi::HttpResponse& response) {
  const std::string head = wifi::response_head(response);
  const std::string expected_tail = "\r\nContent-Length: " + std::to_string(response.body().size()) +
                                    "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  if (head.rfind("HTTP/1.1 ", 0) != 0) std::abort();
  if (head.size() < expected_tail.size() ||
      head.compare(head.size() - expected_tail.size(), std::string::npos, expected_tail) != 0)
    std::abort();
  if (response.content_type().find_first_of("\r\n") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto assets = AssetTable::from_contents({
      {"index.html", "<html><head></head><body></body></html>"},
      {"assets/index-a1.js", "console.log(1)"},
      {"icones/aide.svg", "<svg/>"},
  });
  static const WifiServerState base = make_base_state();

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Fed as a connection feeds it: growing prefixes, in steps the input itself chooses.
  // At most about 32 steps, so that a large input costs no more than a few parses.
  const std::size_t step = std::max<std::size_t>(size == 0 ? 1 : 1 + data[0] % 97, size / 32);
  wifi::ParseResult early;
  for (std::size_t end = 0; end < size; end = std::min(size, end + step)) {
    early = wifi::parse_request(bytes.substr(0, end), false);
    if (early.status != wifi::ParseStatus::NeedMore) break;
    if (early.head_complete) (void)wifi::refuse_before_body(early.request);
  }
  const wifi::ParseResult parsed = wifi::parse_request(bytes, true);
  // A request complete in a prefix is the very request the whole input gives.
  if (early.status == wifi::ParseStatus::Complete &&
      (parsed.status != wifi::ParseStatus::Complete || parsed.request.body != early.request.body ||
       parsed.request.path != early.request.path || parsed.request.method != early.request.method))
    std::abort();
  if (parsed.status != wifi::ParseStatus::Complete) return 0;

  WifiRuntime runtime;
  *runtime.state = base;
  check_framing(wifi::serve_request(parsed.request, runtime, *assets));
  if (!runtime.lock->try_lock()) std::abort();
  runtime.lock->unlock();
  return 0;
}
