// Cost of one accepted change (an upsert, written to the queue file and the state file before it
// is answered) on a fresh server and after many sign-ins, with the size of the state file each
// time. The files go to the folder given as first argument (default: the system's temporary
// folder), so that the disk's flush is part of the cost. Usage: wifi_state_bench [folder]
// [sign-ins=10000] [changes=300].
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "wifi/wifi_api.h"
#include "wifi/wifi_server_state.h"

namespace {

using namespace tekvor;
namespace fs = std::filesystem;

wifi::HttpRequest request(std::string path, const Json& body, std::string token = "") {
  wifi::HttpRequest r;
  r.method = "POST";
  r.path = std::move(path);
  r.token = std::move(token);
  r.body = body.dump();
  r.content_length = r.body.size();
  r.peer = "192.168.1.20";
  return r;
}

Json call(WifiServerState& state, wifi::ApiRoute route, const wifi::HttpRequest& r) {
  return Json::parse(wifi::handle_api(route, r, wifi::read_api_body(r), state).body());
}

std::string sign_in(WifiServerState& state, const std::string& who) {
  const Json answer = call(state, wifi::ApiRoute::Login,
                           request("/api/wifi/login", Json{{"identifiant", who}, {"pin_hash_hex", "pin-" + who}}));
  return answer.value("token", std::string());
}

// Median and 90th percentile of `changes` upserts, in milliseconds.
std::pair<double, double> change_cost(WifiServerState& state, const std::string& token, int changes, int& op) {
  std::vector<double> ms;
  for (int i = 0; i < changes; ++i) {
    const Json body{{"type", "upsert"},
                    {"table", "module1"},
                    {"op_uuid", "op-" + std::to_string(++op)},
                    {"record", {{"id", "r" + std::to_string(i % 50)}, {"titre", "Écran cassé"}}}};
    const auto start = std::chrono::steady_clock::now();
    call(state, wifi::ApiRoute::Mutate, request("/api/wifi/mutate", body, token));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The principal pulls now and then, as it does every 2 s.
    if (i % 20 == 19) pull(state, PullConfirmation{});
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path base = (argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) / "tekvor-wifi-state-bench";
  const int sign_ins = argc > 2 ? std::atoi(argv[2]) : 10'000;
  const int changes = argc > 3 ? std::atoi(argv[3]) : 300;
  fs::remove_all(base);

  std::int64_t now = 1'772'359'200'000;
  WifiServerState state;
  state.services = WifiServices::system();
  state.services.now_ms = [&now] { return now; };
  state.services.data_folder = [base] { return std::optional<fs::path>(base); };
  Json comptes = Json::array();
  for (int a = 0; a < 8; ++a) {
    const std::string who = "collab" + std::to_string(a);
    comptes.push_back(Json{{"id", "c-" + who},
                           {"identifiant", who},
                           {"role", "gestionnaire"},
                           {"actif", true},
                           {"pin_hash_hex", "pin-" + who}});
  }
  apply_snapshot(
      state,
      Json{{"identifiant_paquet", "com.tekvor.bench"}, {"comptes", comptes}, {"tables", {{"module1", Json::array()}}}});
  const fs::path file = *state_file_path(state);

  int op = 0;
  const std::string token = sign_in(state, "collab0");
  const auto fresh = change_cost(state, token, changes, op);
  const auto fresh_size = fs::file_size(file);

  // Sign-ins spread over a day by eight collaborators; most sign out again, some leave their
  // session to expire.
  for (int i = 0; i < sign_ins; ++i) {
    now += 5'000;
    call(state, wifi::ApiRoute::Snapshot, request("/api/wifi/snapshot", Json::object(), token));
    const std::string other = sign_in(state, "collab" + std::to_string(1 + i % 7));
    if (i % 3 != 0) call(state, wifi::ApiRoute::Logout, request("/api/wifi/logout", Json::object(), other));
  }
  const auto after = change_cost(state, token, changes, op);
  const auto after_size = fs::file_size(file);

  std::cout << "state file: " << fresh_size << " bytes fresh, " << after_size << " bytes after " << sign_ins
            << " sign-ins (" << state.sessions.size() << " sessions in memory)\n";
  std::cout << "one change, fresh: p50 " << fresh.first << " ms, p90 " << fresh.second << " ms\n";
  std::cout << "one change, after: p50 " << after.first << " ms, p90 " << after.second << " ms\n";
  std::cout << "ratio of the medians: " << after.first / fresh.first << " (target: at most 1.5)\n";
  fs::remove_all(base);
  return EXIT_SUCCESS;
}
