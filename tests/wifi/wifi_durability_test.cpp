// What the server has acknowledged survives: a change accepted and not yet pulled outlives a
// kill -9 of the server's process; a change or a sign-in that cannot be written to disk is
// refused and leaves nothing behind; interrupted saves leave no litter.

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "wifi/wifi_api.h"
#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

namespace fs = std::filesystem;

fs::path scratch_folder() {
  return (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
         ("tekvor-wifi-durable-" + std::to_string(process_id()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

/// The folder of the state files of the small snapshot's package under `base`.
fs::path package_folder(const fs::path& base) { return base / "TEKVOR" / "com.tekvor.test"; }

Json upsert_body(const std::string& op, const std::string& id) {
  return Json{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", op}, {"record", {{"id", id}, {"titre", op}}}};
}

/// A fresh process's state: the principal's snapshot, then the files.
WifiServerState restarted(const fs::path& base) {
  WifiServerState s;
  s.services = test_services(TestClock(), base);
  apply_snapshot(s, small_snapshot());
  load_state_file(s);
  return s;
}

struct Durability : ::testing::Test {
  fs::path base = scratch_folder();
  void SetUp() override { fs::remove_all(base); }
  void TearDown() override { fs::remove_all(base); }
};

/// The server in a process of its own over the state files under `base`, killed as a power cut would.
class ChildServer {
 public:
  explicit ChildServer(const fs::path& base) : process_(start_child(TEKVOR_WIFI_CHILD_SERVER, base.string())) {
    if (!process_) return;
    const std::string port_text = process_->read_line();
    if (!port_text.empty()) port_ = static_cast<std::uint16_t>(std::stoi(port_text));
  }
  std::uint16_t port() const { return port_; }
  /// A pull with `confirmation`, as the principal's command makes it.
  Json pull_confirming(const Json& confirmation) {
    if (!process_->write_line("tirer " + confirmation.dump())) return nullptr;
    return Json::parse(process_->read_line());
  }
  void kill() {
    if (process_) process_->kill_hard();
  }

 private:
  std::unique_ptr<ChildProcess> process_;
  std::uint16_t port_ = 0;
};

std::vector<std::string> op_uuids(const Json& pulled) {
  std::vector<std::string> out;
  for (const Json& m : pulled["mutations"]) out.push_back(m["op_uuid"]);
  return out;
}

TEST_F(Durability, AnAcknowledgedChangeSurvivesAKillOfTheServerProcess) {
  ChildServer child(base);
  ASSERT_NE(child.port(), 0);
  const std::uint16_t port = child.port();
  const Json login = Json::parse(
      body_of(http_exchange(port, post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})"))));
  const std::string token = login.at("token");
  const std::string answer =
      http_exchange(port, post("/api/wifi/mutate", upsert_body("op-avant-crash", "r-crash").dump(), token));
  ASSERT_EQ(answer.rfind("HTTP/1.1 200 OK", 0), 0u) << answer;
  child.kill();

  WifiServerState after = restarted(base);
  EXPECT_EQ(after.revision, 2u);
  const Json pulled = pull(after);
  ASSERT_EQ(pulled["mutations"].size(), 1u);
  EXPECT_EQ(pulled["mutations"][0]["op_uuid"], "op-avant-crash");
  EXPECT_EQ(pulled["mutations"][0]["record"]["titre"], "op-avant-crash");
  // Pulled without a confirmation means handed over: a later restart does not hand it over again.
  WifiServerState again = restarted(base);
  EXPECT_TRUE(pull(again)["mutations"].empty());
}

TEST_F(Durability, WhatAPullHandedOverSurvivesAKillBeforeThePrincipalStoredIt) {
  auto child = std::make_unique<ChildServer>(base);
  ASSERT_NE(child->port(), 0);
  const auto send = [&](std::string_view request) {
    return Json::parse(body_of(http_exchange(child->port(), request)));
  };
  const std::string token = send(post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})"))["token"];
  ASSERT_EQ(send(post("/api/wifi/mutate", upsert_body("op-1", "a").dump(), token))["ok"], true);
  ASSERT_EQ(send(post("/api/wifi/mutate", upsert_body("op-2", "b").dump(), token))["ok"], true);
  // Neo's first access and the invitation it used: the pull hands both lists over.
  ASSERT_EQ(send(post("/api/wifi/login", R"({"identifiant":"neo","pin_hash_hex":"pinneo",
      "mot_de_passe_hash_hex":"mdpneo","nouveau_sel_hex":"1111","nouveau_pin_hash_hex":"np",
      "nouveau_mdp_hash_hex":"nm","code_invite":"111111"})"))["ok"],
            true);

  const Json first = child->pull_confirming(Json::object());
  EXPECT_EQ(op_uuids(first), (std::vector<std::string>{"op-1", "op-2"}));
  ASSERT_TRUE(first["comptes_maj"].is_array());
  ASSERT_TRUE(first["invitations_maj"].is_array());
  // The principal dies before storing any of it, and so does the server.
  child->kill();
  child = std::make_unique<ChildServer>(base);
  ASSERT_NE(child->port(), 0);

  // Everything is handed again, the personalised account too; a change made meanwhile follows.
  const std::string token2 = send(post("/api/wifi/login", R"({"identifiant":"lea","pin_hash_hex":"pinlea"})"))["token"];
  ASSERT_EQ(token2.size(), 64u);
  const Json again = child->pull_confirming(Json::object());
  EXPECT_EQ(op_uuids(again), (std::vector<std::string>{"op-1", "op-2"}));
  ASSERT_TRUE(again["comptes_maj"].is_array());
  EXPECT_EQ(again["comptes_maj"][4]["pin_hash_hex"], "np");
  EXPECT_EQ(again["invitations_maj"][0]["statut"], "consommee");
  // The restarted server still signs Neo in with the new PIN only.
  EXPECT_EQ(send(post("/api/wifi/login", R"({"identifiant":"neo","pin_hash_hex":"np",
      "mot_de_passe_hash_hex":"nm"})"))["ok"],
            true);

  // The principal stored the first change and the lists, then died before the next pull.
  const Json stored{{"op_uuids", {"op-1"}},
                    {"comptes_marque", again["comptes_marque"]},
                    {"invitations_marque", again["invitations_marque"]}};
  child->kill();
  child = std::make_unique<ChildServer>(base);
  const Json third = child->pull_confirming(stored);
  EXPECT_EQ(op_uuids(third), (std::vector<std::string>{"op-2"}));
  EXPECT_TRUE(third["comptes_maj"].is_null());
  EXPECT_TRUE(third["invitations_maj"].is_null());
  const Json fourth = child->pull_confirming(Json{{"op_uuids", {"op-2"}}});
  EXPECT_TRUE(fourth["mutations"].empty());
  child->kill();
  child = std::make_unique<ChildServer>(base);
  EXPECT_TRUE(child->pull_confirming(Json::object())["mutations"].empty());
}

TEST_F(Durability, AChangeOrASignInThatCannotBeSavedIsRefusedAndLeavesNothingBehind) {
  RunningServer server(test_assets(), base);
  const std::string token = server.login("ben", "pinben");
  const auto mutate = [&](const Json& body) {
    return http_exchange(server.port(), post("/api/wifi/mutate", body.dump(), token));
  };
  ASSERT_EQ(Json::parse(body_of(mutate(upsert_body("op-1", "a"))))["revision"], 2);

  // The disk refuses: the package folder becomes a plain file.
  const fs::path folder = package_folder(base);
  fs::rename(folder, base / "mis-de-cote");
  std::ofstream(folder) << "pas un dossier";
  const std::string not_saved =
      json_wire(503, "Service Unavailable", R"({"erreur":")" + std::string(kStateNotSaved) + R"(","ok":false})");
  EXPECT_EQ(mutate(upsert_body("op-2", "b")), not_saved);
  EXPECT_EQ(mutate(Json{{"type", "delete"}, {"table", "module1"}, {"op_uuid", "op-3"}, {"id", "r1"}}), not_saved);
  EXPECT_EQ(http_exchange(server.port(), post("/api/wifi/login", R"({"identifiant":"lea","pin_hash_hex":"pinlea"})")),
            not_saved);
  {
    const std::lock_guard<std::mutex> guard(*server.runtime().lock);
    const WifiServerState& s = *server.runtime().state;
    EXPECT_EQ(s.revision, 2u);
    EXPECT_EQ(s.mutations.size(), 1u);
    EXPECT_EQ(s.sessions.size(), 1u);
    EXPECT_EQ(s.tables["module1"].size(), 2u);  // r1 still there, no "b"
    EXPECT_EQ(s.applied_op_uuids, (std::deque<std::string>{"op-1"}));
  }

  // The disk is back: the refused change is applied when sent again, not taken as a repeat.
  fs::remove(folder);
  fs::rename(base / "mis-de-cote", folder);
  const Json again = Json::parse(body_of(mutate(upsert_body("op-2", "b"))));
  EXPECT_EQ(again["revision"], 3);
  EXPECT_EQ(again.contains("idempotent"), false);
  // And no revision is lost across a restart.
  WifiServerState after = restarted(base);
  EXPECT_EQ(after.revision, 3u);
  EXPECT_EQ(after.mutations.size(), 2u);
}

TEST_F(Durability, TemporaryFilesLeftByAnInterruptedSaveAreRemovedAtStart) {
  const fs::path folder = package_folder(base);
  fs::create_directories(folder);
  for (const char* name : {".wifi_state.json.a1B2c3", ".wifi_mutations.json.Zz9yX8", "autre.txt"})
    std::ofstream(folder / name) << "{";
  (void)restarted(base);
  EXPECT_FALSE(fs::exists(folder / ".wifi_state.json.a1B2c3"));
  EXPECT_FALSE(fs::exists(folder / ".wifi_mutations.json.Zz9yX8"));
  EXPECT_TRUE(fs::exists(folder / "autre.txt"));
}

}  // namespace
}  // namespace tekvor::wifi::test
