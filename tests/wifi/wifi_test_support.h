// Shared helpers of the team-server tests: a settable clock, a small snapshot, raw exchanges
// over real sockets on 127.0.0.1, and a server started for the length of one test.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/identity.h"
#include "assets/asset_table.h"
#include "core/json.h"
#include "test_system.h"
#include "wifi/wifi_engine.h"
#include "wifi/wifi_runtime.h"
#include "wifi/wifi_server_state.h"

namespace tekvor::wifi::test {

/// 2026-03-01T10:00:00.000Z.
inline constexpr std::int64_t kStartMs = 1'772'359'200'000;

/// A clock the test moves by hand.
struct TestClock {
  std::shared_ptr<std::atomic<std::int64_t>> now = std::make_shared<std::atomic<std::int64_t>>(kStartMs);
  void advance(std::int64_t ms) { now->fetch_add(ms); }
  std::function<std::int64_t()> function() const {
    return [n = now] { return n->load(); };
  }
};

/// Services with the test clock, a fixed random source and `folder` (or no file at all).
inline WifiServices test_services(const TestClock& clock, std::optional<std::filesystem::path> folder) {
  WifiServices s;
  s.now_ms = clock.function();
  s.random_bytes = [](std::span<unsigned char> out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i * 7 + 1);
  };
  s.data_folder = [folder] { return folder; };
  return s;
}

/// Accounts of every kind, invitations in every state and one module table. Invitation 888888
/// expires 15 minutes after kStartMs.
inline Json small_snapshot() {
  Json snapshot = Json::parse(R"({
    "app_nom": "TEKVOR Atelix Pro", "identifiant_paquet": "com.tekvor.test",
    "structure": {"nomOrganisme": "Atelier Kossi"},
    "comptes": [
      {"id": "c-awa", "identifiant": "awa", "nom_complet": "Awa Diop", "role": "operateur", "actif": true,
       "premier_acces": false, "sel_hex": "5a5a", "pin_hash_hex": "pinawa", "mot_de_passe_hash_hex": "mdpawa"},
      {"id": "c-ben", "identifiant": "ben", "nom_complet": "Ben Kaba", "role": "gestionnaire", "actif": true,
       "sel_hex": "b0b0", "pin_hash_hex": "pinben"},
      {"id": "c-lea", "identifiant": "lea", "role": "lecteur", "actif": true, "pin_hash_hex": "pinlea"},
      {"id": "c-old", "identifiant": "old", "role": "operateur", "actif": false, "pin_hash_hex": "pinold"},
      {"id": "c-neo", "identifiant": "neo", "role": "operateur", "actif": true, "premier_acces": true,
       "sel_hex": "0000", "pin_hash_hex": "pinneo", "mot_de_passe_hash_hex": "mdpneo"}
    ],
    "invitations": [
      {"code": "111111", "statut": "active", "expire_le_ms": 0, "collaborateur_id": "c-awa", "identifiant": "awa"},
      {"code": "222222", "statut": "consommee", "collaborateur_id": "c-ben"},
      {"code": "333333", "statut": "annulee", "collaborateur_id": "c-ben"},
      {"code": "444444", "statut": "active", "expire_le_ms": 1, "collaborateur_id": "c-ben"},
      {"code": "555555", "statut": "active", "collaborateur_id": "c-ghost", "identifiant": "ghost"},
      {"code": "666666", "statut": "active", "collaborateur_id": "c-old", "identifiant": "old"},
      {"code": "777777", "statut": "active", "collaborateur_id": "c-ben", "identifiant": "ben"}
    ],
    "tables": {
      "module1": [{"id": "r1", "titre": "Écran cassé", "version_enregistrement": 5,
                   "cree_le": "2026-01-02T08:00:00.000Z", "op_uuid": "op-0"}],
      "cassee": "pas une liste"
    },
    "tombstones": [{"table": "module1", "id": "r9", "deleted_at": "2026-01-03T08:00:00.000Z", "deleted_by": "ben"}]
  })");
  snapshot["app_version"] = std::string(identity::kVersion);
  snapshot["invitations"].push_back(Json{{"code", "888888"},
                                         {"statut", "active"},
                                         {"expire_le_ms", kStartMs + 900'000},
                                         {"collaborateur_id", "c-awa"},
                                         {"identifiant", "awa"}});
  return snapshot;
}

/// A port nobody listens on right now (the system's pick, released at once).
inline std::uint16_t free_port() {
  const int fd = tcp_socket();
  bind_to(fd, "127.0.0.1");
  const std::uint16_t port = port_of(fd);
  close_socket(fd);
  return port;
}

/// A connection to 127.0.0.1:`port`, from the loopback address `from` (another neighbour
/// for the server's per-address limits); -1 if it could not connect.
int connect_to(std::uint16_t port, const char* from = "127.0.0.1");

/// Every byte the server sends on `fd` until it closes (or resets) the connection.
std::string read_to_end(int fd);

/// Sends `request` to 127.0.0.1:`port` (then shuts the sending side when `end_input`) and
/// returns every byte received until the server closes; empty when it closed unanswered.
std::string http_exchange(std::uint16_t port, std::string_view request, bool end_input = false);

/// The exact bytes of an answer.
std::string wire(int status, std::string_view reason, std::string_view type, std::string_view body);
/// The exact bytes of a JSON answer whose compact body is `body`.
std::string json_wire(int status, std::string_view reason, std::string_view body);

/// The body of a raw answer.
std::string body_of(const std::string& raw);

/// A POST of `body` to `path`, with a bearer `token` when not empty.
std::string post(std::string_view path, std::string_view body, std::string_view token = "");
/// A GET of `target`, with a bearer `token` when not empty.
std::string get(std::string_view target, std::string_view token = "");

/// A running server over the small snapshot, the test clock and no state file (unless a folder is
/// given), stopped at the end of the test.
class RunningServer {
 public:
  explicit RunningServer(const AssetTable& assets, std::optional<std::filesystem::path> folder = std::nullopt);
  ~RunningServer();
  std::uint16_t port() const { return port_; }
  WifiRuntime& runtime() { return runtime_; }
  TestClock clock;

  /// Signs `identifiant` in with `pin` (and `password`); returns the token.
  std::string login(std::string_view identifiant, std::string_view pin, std::string_view password = "");

 private:
  WifiRuntime runtime_;
  std::uint16_t port_ = 0;
};

/// The front end every server test serves.
const AssetTable& test_assets();

}  // namespace tekvor::wifi::test
