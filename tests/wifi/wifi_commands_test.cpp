// The team-server commands through the command registry, as the bridge calls them.
#include "wifi/wifi_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

namespace fs = std::filesystem;

// Runs the commands against a `WifiRuntime` that the test also holds, so a test can act through
// the registry and then look at the state behind it. No port is opened until a test runs
// `demarrer_serveur_wifi`.
struct Commands : ::testing::Test {
  TestClock clock;
  WifiRuntime wifi;
  HostServices services;
  CommandRegistry registry;
  CommandContext ctx{test_assets(), services};

  void SetUp() override {
    // Without a folder there is no state file, so tests do not find each other's data. A test that
    // needs the file sets other services itself.
    wifi.state->services = test_services(clock, std::nullopt);
    register_wifi_commands(registry, wifi);
  }
  // Runs after a failed assertion as well, so no server outlives the runtime and the clock it
  // uses. Stopping one that never started is allowed.
  void TearDown() override { stop_server(wifi); }

  CommandResult run(std::string_view name, Json args = Json::object()) { return registry.invoke(name, args, ctx); }
  // The commands return their JSON as text inside the result, so the value is taken out as a
  // string and parsed here. Tests that expect an error or a null value use `run` instead.
  Json run_json(std::string_view name, Json args = Json::object()) {
    const CommandResult r = run(name, std::move(args));
    EXPECT_TRUE(r.is_ok()) << (r.is_ok() ? "" : r.error());
    return Json::parse(r.value().get<std::string>());
  }
};

TEST_F(Commands, AllAreRegisteredWithTheirArguments) {
  for (const char* name :
       {"demarrer_serveur_wifi", "arreter_serveur_wifi", "etat_serveur_wifi", "maj_snapshot_wifi",
        "maj_lignes_snapshot_wifi", "tirer_mutations_wifi", "attendre_mutations_wifi", "revoquer_session_wifi"})
    EXPECT_TRUE(registry.contains(name)) << name;
  // 70000 is above 65535, the highest port number, and is refused by name before anything is
  // started.
  EXPECT_EQ(run("demarrer_serveur_wifi", {{"port", 70000}, {"snapshotJson", "{}"}}).error(),
            "Argument invalide : port (entier de 0 à 65535 attendu)");
  EXPECT_EQ(run("revoquer_session_wifi").error(), "Argument manquant : token");
  EXPECT_EQ(run("maj_lignes_snapshot_wifi").error(), "Argument manquant : lignesJson");
}

TEST_F(Commands, TheWaitForNewsEndsAsSoonAsAPhoneChangesSomething) {
  ASSERT_EQ(
      run_json("demarrer_serveur_wifi", {{"port", free_port()}, {"snapshotJson", small_snapshot().dump()}})["actif"],
      true);
  const std::uint16_t port = wifi.state->port;
  // Without what was seen last, the count comes at once.
  const Json first = run_json("attendre_mutations_wifi");
  // This count is the caller's bookmark: handed back as `vu`, it makes the command wait until the
  // count differs or the time in `attente_ms` runs out.
  const std::int64_t seen = first["nouveautes"];
  // Nothing new: the wait runs out and the count is the same.
  EXPECT_EQ(run_json("attendre_mutations_wifi", {{"vu", seen}, {"attente_ms", 50}})["nouveautes"], seen);

  // Signing in after `seen` was read does not count as news: the final count is `seen + 1`, which
  // the upsert alone accounts for.
  const std::string token =
      Json::parse(
          body_of(http_exchange(port, post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})"))))
          .at("token");
  std::thread phone([&] {
    // The pause gives the main thread time to enter its wait. If the change came first, the count
    // would already differ from `seen` and the wait would return at once, so the result does not
    // depend on the timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    http_exchange(port, post("/api/wifi/mutate",
                             R"({"type":"upsert","table":"module1","op_uuid":"op-n","record":{"id":"n"}})", token));
  });
  // A wait far longer than the test: the phone's change ends it.
  const auto start = std::chrono::steady_clock::now();
  const Json news = run_json("attendre_mutations_wifi", {{"vu", seen}, {"attente_ms", 30'000}});
  phone.join();
  // The limit of 10 seconds lies well below the 30 seconds asked for, so passing it means that the
  // change ended the wait, with room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(news["nouveautes"], seen + 1);
  // The change is what the pull hands over.
  EXPECT_EQ(run_json("tirer_mutations_wifi", {{"confirme", Json::object()}})["mutations"].size(), 1u);
}

TEST_F(Commands, StatusBeforeAnyStartIsInactive) {
  // Before a start the status shows default values for address and port, and an empty `url_base`
  // because nothing can be reached yet.
  EXPECT_EQ(run("etat_serveur_wifi").value(),
            R"({"actif":false,"blocages":[],"ip":"127.0.0.1","port":47820,"revision":0,"sessions":[],"url_base":""})");
}

TEST_F(Commands, StartAppliesTheSnapshotAndASecondStartBindsNothingNew) {
  const Json started =
      run_json("demarrer_serveur_wifi", {{"port", free_port()}, {"snapshotJson", small_snapshot().dump()}});
  EXPECT_EQ(started["actif"], true);
  EXPECT_EQ(started["revision"], 1);
  EXPECT_EQ(started["url_base"], "http://" + started["ip"].get<std::string>() + ":" + started["port"].dump());
  EXPECT_EQ(Json::parse(body_of(http_exchange(started["port"], get("/api/wifi/info"))))["structure_nom"],
            "Atelier Kossi");

  // A different free port is asked for, yet the running server keeps its own. The empty snapshot
  // is still applied, which takes the revision from 1 to 2.
  const Json again = run_json("demarrer_serveur_wifi", {{"port", free_port()}, {"snapshotJson", "{}"}});
  EXPECT_EQ(again["port"], started["port"]);
  EXPECT_EQ(again["ip"], started["ip"]);
  EXPECT_EQ(again["revision"], 2);  // the new snapshot was applied all the same
  EXPECT_EQ(run_json("etat_serveur_wifi")["actif"], true);
}

TEST_F(Commands, UnreadableSnapshotFailsTheUpdateButNotTheStart) {
  const CommandResult update = run("maj_snapshot_wifi", {{"snapshotJson", "{"}});
  ASSERT_FALSE(update.is_ok());
  // `rfind` with position 0 tests for a prefix. The rest of the message is left open because its
  // wording comes from the JSON parser.
  EXPECT_EQ(update.error().rfind("Snapshot JSON invalide : ", 0), 0u) << update.error();
  // The same broken text does not stop a start: the server runs with nothing applied, which the
  // revision 0 shows.
  const Json started = run_json("demarrer_serveur_wifi", {{"port", free_port()}, {"snapshotJson", "{"}});
  EXPECT_EQ(started["actif"], true);
  EXPECT_EQ(started["revision"], 0);
}

TEST_F(Commands, ChangedRowsNeedACompleteCopyFirstThenRaiseTheRevisionAndAreSaved) {
  // The process number keeps test runs at the same time apart, and the removal clears what an
  // interrupted run with the same number may have left.
  const fs::path folder = fs::temp_directory_path() / ("tekvor-wifi-commands-" + std::to_string(process_id()));
  fs::remove_all(folder);
  wifi.state->services = test_services(clock, folder);
  // `tables` lists rows to store and `supprimes` the ids to remove, both by table: here `r2` comes
  // in and `r1` goes.
  const Json rows{{"tables", {{"module1", Json::array({{{"id", "r2"}}})}}}, {"supprimes", {{"module1", {"r1"}}}}};

  const CommandResult early = run("maj_lignes_snapshot_wifi", {{"lignesJson", rows.dump()}});
  ASSERT_FALSE(early.is_ok());
  EXPECT_EQ(early.error().rfind("Copie complète requise : ", 0), 0u) << early.error();
  // No complete copy exists yet at this point either, so this message shows that the text is
  // parsed before the copy is asked for. Neither refusal moves the revision.
  const CommandResult garbled = run("maj_lignes_snapshot_wifi", {{"lignesJson", "{"}});
  ASSERT_FALSE(garbled.is_ok());
  EXPECT_EQ(garbled.error().rfind("Lignes JSON invalides : ", 0), 0u) << garbled.error();
  EXPECT_EQ(run_json("etat_serveur_wifi")["revision"], 0);

  EXPECT_EQ(run("maj_snapshot_wifi", {{"snapshotJson", small_snapshot().dump()}}).value(),
            R"({"ok":true,"revision":1})");
  EXPECT_EQ(run("maj_lignes_snapshot_wifi", {{"lignesJson", rows.dump()}}).value(), R"({"ok":true,"revision":2})");
  {
    std::lock_guard<std::mutex> guard(*wifi.lock);
    // The complete copy held `r1`. Finding `r2` alone proves that the addition and the removal
    // were both applied, under one single new revision.
    EXPECT_EQ(wifi.state->tables["module1"], Json::array({{{"id", "r2"}}}));
    // The revision on disk follows, so that a restart never lowers it.
    std::ifstream in(*state_file_path(*wifi.state));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(Json::parse(text.str())["revision"], 2);
  }
  fs::remove_all(folder);
}

TEST_F(Commands, StopTwiceSucceedsAndKeepsTheState) {
  run_json("demarrer_serveur_wifi", {{"port", free_port()}, {"snapshotJson", small_snapshot().dump()}});
  EXPECT_TRUE(run("arreter_serveur_wifi").is_ok());
  EXPECT_TRUE(run("arreter_serveur_wifi").is_ok());
  // A third stop gives the same empty result. The status then shows that stopping ends the service
  // but keeps the data: the revision is still 1.
  EXPECT_TRUE(run("arreter_serveur_wifi").value().is_null());
  const Json status = run_json("etat_serveur_wifi");
  EXPECT_EQ(status["actif"], false);
  EXPECT_EQ(status["url_base"], "");
  EXPECT_EQ(status["revision"], 1);
}

TEST_F(Commands, SnapshotPullAndRevocationWorkWithoutARunningServer) {
  EXPECT_EQ(run("maj_snapshot_wifi", {{"snapshotJson", small_snapshot().dump()}}).value(),
            R"({"ok":true,"revision":1})");
  std::string token;
  {
    std::lock_guard<std::mutex> guard(*wifi.lock);
    // With no server running there is no sign-in route, so the session is opened directly on the
    // state, under the lock, for account 1.
    token = open_session(*wifi.state, wifi.state->comptes[1], "Tecno");
  }
  const Json pulled = run_json("tirer_mutations_wifi");
  EXPECT_EQ(pulled["mutations"], Json::array());
  ASSERT_EQ(pulled["sessions"].size(), 1u);
  EXPECT_EQ(pulled["sessions"][0]["token"], token);
  EXPECT_TRUE(run("revoquer_session_wifi", {{"token", token}}).value().is_null());
  // A revoked session disappears from the status list instead of being shown as revoked.
  EXPECT_EQ(run_json("etat_serveur_wifi")["sessions"], Json::array());
}

}  // namespace
}  // namespace tekvor::wifi::test
