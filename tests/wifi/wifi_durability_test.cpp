// What the server has acknowledged survives: a change accepted and not yet pulled outlives a
// kill -9 of the server's process; a change or a sign-in that cannot be written to disk is
// refused and leaves nothing behind; interrupted saves leave no litter.

#include <filesystem>
#include <fstream>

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

TEST_F(Durability, AnAcknowledgedChangeSurvivesAKillOfTheServerProcess) {
  const auto child = start_child(TEKVOR_WIFI_CHILD_SERVER, base.string());
  ASSERT_NE(child, nullptr);
  const std::string port_text = child->read_line();
  ASSERT_FALSE(port_text.empty());
  const auto port = static_cast<std::uint16_t>(std::stoi(port_text));

  const Json login = Json::parse(
      body_of(http_exchange(port, post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})"))));
  const std::string token = login.at("token");
  const std::string answer =
      http_exchange(port, post("/api/wifi/mutate", upsert_body("op-avant-crash", "r-crash").dump(), token));
  ASSERT_EQ(answer.rfind("HTTP/1.1 200 OK", 0), 0u) << answer;
  child->kill_hard();

  WifiServerState after = restarted(base);
  EXPECT_EQ(after.revision, 2u);
  const Json pulled = pull(after);
  ASSERT_EQ(pulled["mutations"].size(), 1u);
  EXPECT_EQ(pulled["mutations"][0]["op_uuid"], "op-avant-crash");
  EXPECT_EQ(pulled["mutations"][0]["record"]["titre"], "op-avant-crash");
  // Pulled means handed over: a later restart does not hand it over again.
  WifiServerState again = restarted(base);
  EXPECT_TRUE(pull(again)["mutations"].empty());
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
