// The server state without sockets: snapshot over unpulled changes, pulls, session timing with a
// settable clock, the state file across a restart, the applied-id list, and the text helpers the
// wire form depends on.
#include "wifi/wifi_server_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/limits.h"
#include "wifi/wifi_api.h"
#include "wifi/wifi_digest.h"
#include "wifi/wifi_text.h"
#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

namespace fs = std::filesystem;

// A null body leaves `body` empty, so the request has length 0, while an empty object would be
// sent as the two bytes `{}`. The query is left empty, and tests that need one set it afterwards.
HttpRequest request(std::string method, std::string path, const Json& body = nullptr, std::string token = "") {
  HttpRequest r;
  r.method = std::move(method);
  r.path = std::move(path);
  r.token = std::move(token);
  if (!body.is_null()) r.body = body.dump();
  // Taken after the body is written out, since no socket is there to supply a Content-Length
  // header. Computed earlier, it would be 0 for every request.
  r.content_length = r.body.size();
  return r;
}

// Parses the body and then runs the route, both in the caller's thread and without a socket. The
// state is passed in, so a test can put the same request to a second, restarted state.
HttpResponse handle_api_for_test(ApiRoute route, const HttpRequest& r, WifiServerState& s) {
  return handle_api(route, r, read_api_body(r), s);
}

// Each test owns its clock, state and folder. The folder name joins the process id and the test
// name, so tests run in parallel processes do not share a state file.
struct State : ::testing::Test {
  TestClock clock;
  // Memory-backed when available: every save is flushed to disk, which a real disk makes slow.
  fs::path folder = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                    ("tekvor-wifi-state-" + std::to_string(process_id()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  WifiServerState state;

  // The folder is cleared first because a run that stopped before TearDown may have left a state
  // file under a reused process id. The snapshot brings the revision to 1, the base for the
  // revision numbers expected in the tests.
  void SetUp() override {
    fs::remove_all(folder);
    state.services = test_services(clock, folder);
    apply_snapshot(state, small_snapshot());
  }
  void TearDown() override { fs::remove_all(folder); }

  Json call(ApiRoute route, const HttpRequest& r) { return Json::parse(handle_api_for_test(route, r, state).body()); }
  // A refused sign-in has no token, and turning the missing value into a string throws, so the
  // test stops here and not at a later, less clear check.
  std::string login(WifiServerState& s, std::string identifiant, std::string pin) {
    const Json body{{"identifiant", identifiant}, {"pin_hash_hex", pin}};
    return Json::parse(
        handle_api_for_test(ApiRoute::Login, request("POST", "/api/wifi/login", body), s).body())["token"];
  }
  // Neo's first access: the server now holds the new salt and the hashes of "np" and "nm".
  void personalise_neo() {
    // Neo proves the old PIN and password and hands over their replacements in one request. The
    // answer is dropped, so a refusal would show in the later checks of `comptes[4]`, which is
    // neo's entry.
    call(ApiRoute::Login, request("POST", "/api/wifi/login",
                                  {{"identifiant", "neo"},
                                   {"pin_hash_hex", "pinneo"},
                                   {"mot_de_passe_hash_hex", "mdpneo"},
                                   {"nouveau_sel_hex", "1111"},
                                   {"nouveau_pin_hash_hex", "np"},
                                   {"nouveau_mdp_hash_hex", "nm"}}));
  }
  // Asks for a snapshot to learn whether a token still works. The request counts as use of the
  // session, so a successful check also starts its idle time again.
  Json check(WifiServerState& s, const std::string& token) {
    return Json::parse(
        handle_api_for_test(ApiRoute::Snapshot, request("GET", "/api/wifi/snapshot", nullptr, token), s).body());
  }
  // The record carries an id and no version, because the server numbers it: 1 for a new row, one
  // more than the row it replaces otherwise. `op` is what marks a repeated request.
  Json upsert(const std::string& token, const std::string& op, const std::string& id) {
    return call(ApiRoute::Mutate,
                request("POST", "/api/wifi/mutate",
                        {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", op}, {"record", {{"id", id}}}}, token));
  }
  // A delete names its row by a top-level `id`, where an upsert puts it inside `record`.
  Json remove(const std::string& token, const std::string& op, const std::string& id) {
    return call(ApiRoute::Mutate,
                request("POST", "/api/wifi/mutate",
                        {{"type", "delete"}, {"table", "module1"}, {"op_uuid", op}, {"id", id}}, token));
  }
  // Written out by hand, not taken from `state_file_path`, so that a change of location fails the
  // tests. It holds once the state has the package name `com.tekvor.test`.
  fs::path file() const { return folder / "TEKVOR" / "com.tekvor.test" / "wifi_state.json"; }
  // Parsing throws on a missing, empty or half-written file, so a save that did not happen cannot
  // pass for an empty state.
  Json read_file() const {
    std::ifstream in(file());
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
  }
};

TEST_F(State, SnapshotWithoutAnAccountEndsItsSessionsAtOnce) {
  const std::string token = login(state, "ben", "pinben");
  Json snapshot = small_snapshot();
  // Entry 1 is ben, the account just signed in. The clock does not move, so neither time limit can
  // be what ends the session.
  snapshot["comptes"].erase(1);
  apply_snapshot(state, snapshot);
  EXPECT_EQ(check(state, token)["erreur"], "Session révoquée par le Propriétaire.");
}

TEST_F(State, FirstAccessHashesSurviveAStaleSnapshotUntilPulled) {
  personalise_neo();
  apply_snapshot(state, small_snapshot());
  EXPECT_EQ(state.comptes[4]["pin_hash_hex"], "np");
  const Json first = pull(state);
  EXPECT_EQ(first["comptes_maj"][4]["pin_hash_hex"], "np");
  EXPECT_EQ(first["comptes_maj"][4]["premier_acces"], false);
  // A pull without a confirmation argument counts as delivered at once and clears the flag. That
  // flag is what kept the accounts of the stale snapshot out.
  EXPECT_FALSE(state.comptes_modifies);
  // Pulled: the principal's next snapshot is authoritative again.
  apply_snapshot(state, small_snapshot());
  EXPECT_EQ(state.comptes[4]["pin_hash_hex"], "pinneo");
}

TEST_F(State, UnpulledChangesStayVisibleThroughASnapshotThatLacksThem) {
  const std::string token = login(state, "ben", "pinben");
  upsert(token, "op-1", "neuf");
  remove(token, "op-2", "r1");
  apply_snapshot(state, small_snapshot());
  // The snapshot brings back r1 and lacks "neuf". The two waiting changes are laid over it again:
  // the upsert adds "neuf", the delete takes r1 away, and one row is left.
  ASSERT_EQ(state.tables["module1"].size(), 1u);
  EXPECT_EQ(state.tables["module1"][0]["id"], "neuf");
  EXPECT_EQ(state.tables["module1"][0]["version_enregistrement"], 1);
  // Once pulled, the principal's snapshot carries the changes itself.
  pull(state);
  apply_snapshot(state, small_snapshot());
  EXPECT_EQ(state.tables["module1"][0]["id"], "r1");
}

TEST_F(State, TwoStepPullsKeepEveryChangeUntilThePrincipalConfirmsIt) {
  const std::string token = login(state, "ben", "pinben");
  upsert(token, "op-1", "a");
  personalise_neo();
  // An empty confirmation hands everything over and forgets nothing. This differs from the plain
  // `pull(state)`, which empties the queue as it answers.
  const Json first = pull(state, PullConfirmation{});
  ASSERT_EQ(first["mutations"].size(), 1u);
  const std::int64_t mark = first["comptes_marque"];
  EXPECT_EQ(first["comptes_maj"][4]["pin_hash_hex"], "np");
  // Handing the accounts over is not enough to clear the flag; it stays until a pull confirms
  // their current mark.
  EXPECT_TRUE(state.comptes_modifies);

  // The principal applied "a" and its owner edited it at once: the copy shows the owner's
  // version, not the handed change laid over it again.
  Json snapshot = small_snapshot();
  // The owner's row is at version 3, while the change still in the queue made version 1. Laying
  // that change over the snapshot again would undo the owner's edit.
  snapshot["tables"]["module1"].push_back(Json{{"id", "a"}, {"titre", "corrigé"}, {"version_enregistrement", 3}});
  apply_snapshot(state, snapshot);
  EXPECT_EQ(state.tables["module1"][1]["titre"], "corrigé");
  // ... while the accounts the principal has not confirmed still win over its snapshot.
  EXPECT_EQ(state.comptes[4]["pin_hash_hex"], "np");

  // Unconfirmed: handed again, after what came meanwhile has joined it.
  upsert(token, "op-2", "b");
  const Json second = pull(state, PullConfirmation{});
  ASSERT_EQ(second["mutations"].size(), 2u);
  EXPECT_EQ(second["mutations"][0]["op_uuid"], "op-1");
  // The mark names a state of the accounts, not a pull. Nothing changed them between the two
  // pulls, so the same mark comes back.
  EXPECT_EQ(second["comptes_marque"], mark);

  // The first change confirmed; the accounts changed again after the hand-over, so the older mark
  // leaves them to be handed again with a new mark.
  mark_comptes_changed(state);
  // op-1 leaves the queue, but `mark` is now older than the accounts. Accepting it would drop the
  // change made after the hand-over, which the principal has not received.
  const Json third = pull(state, PullConfirmation{{"op-1"}, mark, std::nullopt});
  ASSERT_EQ(third["mutations"].size(), 1u);
  EXPECT_EQ(third["mutations"][0]["op_uuid"], "op-2");
  ASSERT_TRUE(third["comptes_maj"].is_array());
  EXPECT_GT(third["comptes_marque"].get<std::int64_t>(), mark);
  // An id that is not in the queue is ignored, so a confirmation may be late or repeated. With
  // op-2 and the current mark confirmed, nothing is left to hand over.
  const Json fourth = pull(state, PullConfirmation{{"op-2", "inconnu"}, third["comptes_marque"], std::nullopt});
  EXPECT_TRUE(fourth["mutations"].empty());
  EXPECT_TRUE(fourth["comptes_maj"].is_null());
  EXPECT_FALSE(state.comptes_modifies);
  // Confirmed: the principal's snapshot is authoritative again.
  apply_snapshot(state, small_snapshot());
  EXPECT_EQ(state.comptes[4]["pin_hash_hex"], "pinneo");
}

TEST_F(State, APhoneThatSaysItsRevisionIsSentOnlyWhatChanged) {
  const std::string token = login(state, "ben", "pinben");
  // Returns the raw text, not parsed JSON, so that the idle answer can be compared byte for byte.
  // Each call with an empty query gets the whole copy.
  const auto refresh = [&](std::string query) {
    HttpRequest r = request("GET", "/api/wifi/snapshot", nullptr, token);
    r.query = std::move(query);
    return std::string(handle_api_for_test(ApiRoute::Snapshot, r, state).body());
  };
  const std::uint64_t held = Json::parse(refresh(""))["revision"];

  // Idle: a few bytes.
  const std::string idle = refresh("depuis=" + std::to_string(held));
  EXPECT_EQ(idle, R"({"compte":{"actif":true,"id":"c-ben","identifiant":"ben","nom_complet":"Ben Kaba",)"
                  R"("role":"gestionnaire"},"inchange":true,"ok":true,"revision":)" +
                      std::to_string(held) + "}");

  // A phone's change, a delete, and the principal's changed rows: those rows alone.
  upsert(token, "op-1", "neuf");
  remove(token, "op-2", "r1");
  // The returned optional holds the reason for a refusal, so an empty one means the rows were
  // taken.
  ASSERT_FALSE(apply_snapshot_rows(
      state, Json{{"tables", {{"module5", {{{"id", "caisse-1"}, {"montant", 500}}}}}}, {"supprimes", Json::object()}}));
  // `depuis` is found even when another parameter stands before it.
  const Json changed = Json::parse(refresh("x=1&depuis=" + std::to_string(held)));
  EXPECT_EQ(changed["depuis"], held);
  // The upsert, the delete and the pushed rows each raise the revision by one. The phone keeps
  // this number and sends it as its next `depuis`.
  EXPECT_EQ(changed["revision"], held + 3);
  EXPECT_EQ(changed["lignes"]["module1"].size(), 1u);
  EXPECT_EQ(changed["lignes"]["module1"][0]["id"], "neuf");
  EXPECT_EQ(changed["lignes"]["module5"][0]["montant"], 500);
  EXPECT_EQ(changed["supprimes"], Json({{"module1", {"r1"}}}));
  EXPECT_EQ(changed["structure"]["nomOrganisme"], "Atelier Kossi");
  EXPECT_FALSE(changed.contains("tables"));
  // From the middle of the log: only the later changes.
  const Json later = Json::parse(refresh("depuis=" + std::to_string(held + 2)));
  // `held + 2` is the revision the delete produced, so the upsert and the delete are already known
  // to the phone and the module5 row is the one thing left to send.
  EXPECT_EQ(later["lignes"], Json({{"module5", {{{"id", "caisse-1"}, {"montant", 500}}}}}));
  EXPECT_TRUE(later["supprimes"].empty());

  // The whole copy when the log cannot tell: a revision from elsewhere, none, a whole copy
  // pushed since, or a log that has moved past it.
  for (const std::string& query : {"depuis=" + std::to_string(held + 99), std::string("depuis=abc"),
                                   std::string("depuis=-1"), std::string("depuis=")})
    EXPECT_TRUE(Json::parse(refresh(query)).contains("tables")) << query;
  // A whole copy replaces the tables without saying which rows differ, so the log cannot lead from
  // a revision before it to one after it. The current revision itself needs no log and still gets
  // the short answer.
  const std::uint64_t before_copy = state.revision;
  apply_snapshot(state, small_snapshot());
  EXPECT_TRUE(Json::parse(refresh("depuis=" + std::to_string(before_copy))).contains("tables"));
  EXPECT_EQ(Json::parse(refresh("depuis=" + std::to_string(state.revision)))["inchange"], true);
  const std::uint64_t before_flood = state.revision;
  // The loop runs once more than the log can hold, so its first entry is pushed out. With room for
  // 3 and a start at 10, entries 11 to 14 are written and 12 to 14 remain: a phone at 10 misses
  // 11, while one at 11 has all it needs.
  for (std::size_t i = 0; i <= limits::kWifiRowLogEntries; ++i) {
    ++state.revision;
    log_row(state, "module1", "x" + std::to_string(i));
  }
  EXPECT_FALSE(rows_since(state, before_flood));
  EXPECT_TRUE(rows_since(state, before_flood + 1));
}

// --- Changed rows over the copy -----------------------------------------------------------------

std::vector<std::string> ids_of(const Json& list) {
  // Keeps the order of the list, so the comparisons check positions as well as content. A row
  // without an id shows up as an empty string.
  std::vector<std::string> ids;
  for (const Json& r : list) ids.push_back(r.value("id", ""));
  return ids;
}

TEST_F(State, ChangedRowsReplaceInPlaceAppendAndRemoveByIdLeavingOtherTablesAlone) {
  Json whole = small_snapshot();
  whole["tables"]["module2"] = Json::array({{{"id", "p1"}}, {{"id", "p2"}}});
  apply_snapshot(state, whole);
  const std::uint64_t before = state.revision;

  // r2 is listed before r1 on purpose: r1 keeps its place and r2 goes to the end, so the result is
  // r1, r2. "module3" is new and gets created, while "cassee" holds a text in the copy and is left
  // as it was.
  EXPECT_EQ(apply_snapshot_rows(state, Json::parse(R"({"tables": {
      "module1": [{"id": "r2", "titre": "Clavier"}, {"id": "r1", "titre": "Écran remplacé"}],
      "module3": [{"id": "n1"}], "cassee": [{"id": "x"}]}})")),
            std::nullopt);
  EXPECT_EQ(ids_of(state.tables["module1"]), (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(state.tables["module1"][0]["titre"], "Écran remplacé");
  EXPECT_EQ(state.tables["module1"][0].count("version_enregistrement"), 0u);  // replaced whole
  EXPECT_EQ(ids_of(state.tables["module3"]), std::vector<std::string>{"n1"});
  EXPECT_EQ(state.tables["cassee"], "pas une liste");
  EXPECT_EQ(ids_of(state.tables["module2"]), (std::vector<std::string>{"p1", "p2"}));
  // One push raises the revision once, however many rows and tables it touches.
  EXPECT_EQ(state.revision, before + 1);

  // "absent" matches no row and 7 is not a text id; both are passed over and the rest of the push
  // still applies.
  EXPECT_EQ(apply_snapshot_rows(state, Json::parse(R"({"tables": {"module1": [{"id": "r3"}]},
      "supprimes": {"module1": ["r1", "absent", 7], "module2": ["p1"]}})")),
            std::nullopt);
  EXPECT_EQ(ids_of(state.tables["module1"]), (std::vector<std::string>{"r2", "r3"}));
  EXPECT_EQ(ids_of(state.tables["module2"]), std::vector<std::string>{"p2"});
  EXPECT_EQ(state.revision, before + 2);
}

TEST_F(State, ChangedRowsTakeTheSmallPartsWholeAndKeepTheAccountGuards) {
  const std::string ben = login(state, "ben", "pinben");
  personalise_neo();
  // Without `tables` this push carries just the small parts, each of which replaces the held one
  // whole. The rows in module1 must come through untouched.
  Json rows = small_snapshot();
  rows.erase("tables");
  rows["structure"] = {{"nomOrganisme", "Atelier Kossi & Fils"}};
  rows["comptes"].erase(1);  // ben is no longer an account
  rows["tombstones"] = Json::array();

  ASSERT_EQ(apply_snapshot_rows(state, rows), std::nullopt);
  EXPECT_EQ(state.structure["nomOrganisme"], "Atelier Kossi & Fils");
  EXPECT_EQ(state.tombstones, Json::array());
  // The server's first-access change is unpulled: the principal's older accounts wait.
  EXPECT_EQ(state.comptes.size(), 5u);
  EXPECT_EQ(state.comptes[4]["pin_hash_hex"], "np");
  EXPECT_EQ(ids_of(state.tables["module1"]), std::vector<std::string>{"r1"});

  pull(state);
  ASSERT_EQ(apply_snapshot_rows(state, rows), std::nullopt);
  // The pull cleared the flag, so the same push that was held back before now replaces the
  // accounts. Ben's session ends with his account, as it does with a whole snapshot.
  EXPECT_EQ(state.comptes.size(), 4u);
  EXPECT_EQ(check(state, ben)["erreur"], "Session révoquée par le Propriétaire.");
}

TEST_F(State, AnUnpulledChangeStaysOverAnOlderRowOrADeletionInChangedRows) {
  const std::string token = login(state, "ben", "pinben");
  upsert(token, "op-1", "r1");
  upsert(token, "op-2", "neuf");
  ASSERT_EQ(state.tables["module1"][0]["version_enregistrement"], 6);

  // Both parts of this push are older than the phone's work: r1 comes at version 5 against 6, and
  // "neuf" is deleted while its upsert still waits. The waiting changes are laid over the result,
  // so neither is lost.
  ASSERT_EQ(apply_snapshot_rows(state, Json::parse(R"({"tables": {"module1": [
      {"id": "r1", "titre": "Écran cassé", "version_enregistrement": 5, "op_uuid": "op-0"}]},
      "supprimes": {"module1": ["neuf"]}})")),
            std::nullopt);
  EXPECT_EQ(ids_of(state.tables["module1"]), (std::vector<std::string>{"r1", "neuf"}));
  EXPECT_EQ(state.tables["module1"][0]["op_uuid"], "op-1");
  EXPECT_EQ(state.tables["module1"][0]["version_enregistrement"], 6);

  // Pulled and applied by the principal: its rows are authoritative again.
  pull(state);
  // The queue is empty now, so version 7 replaces the row and the deletion of "neuf" takes effect.
  ASSERT_EQ(apply_snapshot_rows(state, Json::parse(R"({"tables": {"module1": [
      {"id": "r1", "version_enregistrement": 7, "op_uuid": "op-1"}]}, "supprimes": {"module1": ["neuf"]}})")),
            std::nullopt);
  EXPECT_EQ(ids_of(state.tables["module1"]), std::vector<std::string>{"r1"});
  EXPECT_EQ(state.tables["module1"][0]["version_enregistrement"], 7);
}

TEST(StateWithoutCopy, ChangedRowsAreRefusedUntilACompleteCopyArrives) {
  TestClock clock;
  WifiServerState state;
  state.services = test_services(clock, std::nullopt);
  const Json rows = Json::parse(R"({"structure": {"nomOrganisme": "Atelier"}, "tables": {"module1": [{"id": "r1"}]}})");

  // Rows alone cannot show what else the principal holds. Taking them into an empty state would
  // let phones read a fragment as the whole copy.
  const auto refusal = apply_snapshot_rows(state, rows);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->rfind("Copie complète requise : ", 0), 0u) << *refusal;
  // The refusal comes before anything is written: even `structure`, which needs no earlier copy,
  // stays empty.
  EXPECT_EQ(state.tables, Json::object());
  EXPECT_EQ(state.structure, Json::object());
  EXPECT_EQ(state.revision, 0u);

  // A snapshot without tables is no copy of the data either.
  apply_snapshot(state, Json::parse(R"({"structure": {}})"));
  EXPECT_TRUE(apply_snapshot_rows(state, rows).has_value());
  apply_snapshot(state, Json::parse(R"({"tables": {}})"));
  // An empty `tables` object is enough to count as a complete copy, since the principal may have
  // no rows at all.
  EXPECT_EQ(apply_snapshot_rows(state, rows), std::nullopt);
  EXPECT_EQ(ids_of(state.tables["module1"]), std::vector<std::string>{"r1"});
  // The two snapshots and the accepted rows count one each, including the snapshot without tables.
  // The two refusals count nothing.
  EXPECT_EQ(state.revision, 3u);
}

TEST_F(State, SecondPullInARowIsEmpty) {
  const std::string token = login(state, "ben", "pinben");
  // Joining with this code changes the invitations, which is why the first pull carries them.
  // Signing in leaves the accounts unchanged, so `comptes_maj` is null from the start.
  call(ApiRoute::Rejoindre, request("POST", "/api/wifi/rejoindre", {{"code", "777777"}}));
  upsert(token, "op-1", "a");
  const Json first = pull(state);
  EXPECT_EQ(first["mutations"].size(), 1u);
  EXPECT_TRUE(first["invitations_maj"].is_array());
  EXPECT_TRUE(first["comptes_maj"].is_null());
  EXPECT_EQ(first["sessions"].size(), 1u);
  const Json second = pull(state);
  // Sessions are a report and not a queue, so they come with every pull. The revision is the same
  // because pulling changes no data.
  EXPECT_EQ(second, Json({{"mutations", Json::array()},
                          {"comptes_maj", nullptr},
                          {"invitations_maj", nullptr},
                          {"sessions", first["sessions"]},
                          {"revision", first["revision"]}}));
}

TEST_F(State, SessionUsedEveryFourMinutesLastsTwentyFourHours) {
  const std::string token = login(state, "ben", "pinben");
  // 360 steps of 240,000 ms make 86,400,000 ms, exactly 24 hours. The last step still passes and
  // one more millisecond does not. Each gap is under five minutes, so the idle limit plays no
  // part.
  for (int i = 0; i < 360; ++i) {
    clock.advance(240'000);
    ASSERT_EQ(check(state, token)["ok"], true) << i;
  }
  clock.advance(1);
  EXPECT_EQ(check(state, token)["erreur"], "Session expirée (durée maximale de 24 heures atteinte).");
}

TEST_F(State, SessionLeftAloneFiveMinutesAndOneMillisecondIsEnded) {
  const std::string token = login(state, "ben", "pinben");
  clock.advance(300'000);
  // Exactly 300,000 ms is still allowed. This check restarts the idle time, so the next step is
  // measured from here.
  EXPECT_EQ(check(state, token)["ok"], true);
  EXPECT_EQ(active_sessions_json(state, clock.now->load()).size(), 1u);
  clock.advance(300'001);
  // The list leaves the session out by its time alone, before any request has met it. The request
  // that follows marks it revoked and tells the device why.
  EXPECT_EQ(active_sessions_json(state, clock.now->load()).size(), 0u);
  EXPECT_EQ(check(state, token)["erreur"], "Session expirée après 5 minutes d'inactivité.");
  EXPECT_TRUE(state.sessions[0].revoquee);
}

TEST_F(State, RestartGoesOnWithTheSameTokenFromAFileThatHoldsNoToken) {
  const std::string token = login(state, "ben", "pinben");
  upsert(token, "op-1", "a");
  const std::string text = [&] {
    std::ifstream in(file());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  EXPECT_EQ(text.find(token), std::string::npos);
  EXPECT_NE(text.find(sha256_hex(token)), std::string::npos);
  // Keys are written in ascending order, so the start of the file is predictable. The revision is
  // 2: one for the snapshot in SetUp and one for the upsert.
  EXPECT_EQ(text.rfind(R"({"applied_op_uuids":["op-1"],"revision":2,"sessions":[{)", 0), 0u) << text;
  EXPECT_TRUE(readable_by_owner_only(file()));

  // A new process: fresh state, the principal's snapshot, then the file.
  clock.advance(240'000);
  // The snapshot goes first because it gives the package name that leads to the file, and the
  // tables on which the saved change is laid. The four minutes just passed stay within the idle
  // limit.
  WifiServerState restarted;
  restarted.services = test_services(clock, folder);
  apply_snapshot(restarted, small_snapshot());
  load_state_file(restarted);
  // The snapshot alone gives this process revision 1. Taking the saved 2 keeps a number the phones
  // already hold from being used again for other content.
  EXPECT_EQ(restarted.revision, 2u);
  // The unpulled change survived the process, in the principal's queue and in the tables.
  ASSERT_EQ(restarted.mutations.size(), 1u);
  EXPECT_EQ(restarted.mutations[0]["op_uuid"], "op-1");
  EXPECT_EQ(restarted.tables["module1"].back()["id"], "a");
  EXPECT_EQ(check(restarted, token)["compte"]["identifiant"], "ben");
  // Sending it again is recognised as a repeat.
  EXPECT_EQ(Json::parse(
                handle_api_for_test(
                    ApiRoute::Mutate,
                    request("POST", "/api/wifi/mutate",
                            {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "op-1"}, {"record", {{"id", "a"}}}},
                            token),
                    restarted)
                    .body())["idempotent"],
            true);
  // The principal sees the restored session by the digest, and may end it by that handle.
  const Json status = server_status(restarted, true);
  ASSERT_EQ(status["sessions"].size(), 1u);
  // The file gave back a digest and no token, so the digest serves as the handle. `also_by_handle`
  // lets the revocation match on it.
  EXPECT_EQ(status["sessions"][0]["token"], sha256_hex(token));
  revoke_sessions(restarted, sha256_hex(token), /*also_by_handle=*/true);
  EXPECT_EQ(check(restarted, token)["erreur"], "Session révoquée par le Propriétaire.");
}

TEST_F(State, LoadKeepsOnlyLiveSessionsAndNeverLowersTheRevision) {
  const std::string ended = login(state, "ben", "pinben");
  const std::string live = login(state, "lea", "pinlea");
  revoke_sessions(state, ended, false);
  state.revision = 40;
  save_state_file(state);
  WifiServerState other;
  other.services = test_services(clock, folder);
  other.revision = 50;
  // No snapshot is applied here, so the package name is set by hand; without it the load would
  // look in another folder.
  other.identifiant_paquet = "com.tekvor.test";
  load_state_file(other);
  // The saved 40 is lower than the 50 already reached, and the higher one stays.
  EXPECT_EQ(other.revision, 50u);
  ASSERT_EQ(other.sessions.size(), 1u);
  // A restored session has an empty token field and recognises its owner by comparing digests.
  EXPECT_TRUE(other.sessions[0].matches_token(live));
  EXPECT_TRUE(other.sessions[0].token.empty());
  // Past its 24 hours a session is not restored.
  clock.advance(86'400'000);
  load_state_file(other);
  EXPECT_TRUE(other.sessions.empty());
  // A damaged file changes nothing.
  std::ofstream(file(), std::ios::trunc) << "{\"revision\": 9";
  other.revision = 3;
  // The text is cut off after `9`, so it does not parse. The revision stays 3, which shows that no
  // part of a damaged file is used.
  load_state_file(other);
  EXPECT_EQ(other.revision, 3u);
}

TEST_F(State, ManySignInsLeaveOnlyWhatIsStillNeeded) {
  const auto file_size = [&] { return fs::file_size(file()); };
  const std::string kept = login(state, "lea", "pinlea");
  const auto fresh_size = file_size();
  // Two thousand sign-ins and sign-outs, spread over a day.
  std::string last_ended;
  // 2,000 steps of 40 seconds make about 22 hours and 13 minutes, inside the 24-hour limit. The
  // check in each round keeps lea's session from going idle.
  for (int i = 0; i < 2000; ++i) {
    clock.advance(40'000);
    ASSERT_EQ(check(state, kept)["ok"], true);
    last_ended = login(state, "ben", "pinben");
    revoke_sessions(state, last_ended, false);
  }
  // 64 bytes leave room for longer numbers but not for one more session, whose digest alone takes
  // 64 characters.
  EXPECT_LE(file_size(), fresh_size + 64);
  // The live one, the ended ones kept, and the last one ended after the last sign-in's pruning.
  EXPECT_LE(state.sessions.size(), 2 + limits::kWifiEndedSessionsKept);
  // The device cut off a moment ago is still told why; the one kept going still works.
  EXPECT_EQ(check(state, last_ended)["erreur"], "Session révoquée par le Propriétaire.");
  EXPECT_EQ(check(state, kept)["ok"], true);

  // One account signing in again and again ends its own idlest sessions past its share.
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < limits::kWifiSessionsPerAccount + 3; ++i) {
    // One millisecond apart, the sessions have distinct times of last use, so which of them is
    // idlest is never a tie.
    clock.advance(1);
    tokens.push_back(login(state, "ben", "pinben"));
  }
  // Three sign-ins past the share end the three idlest sessions, tokens 0 to 2. With a share of 5,
  // eight sign-ins would leave tokens 3 to 7.
  EXPECT_EQ(check(state, tokens[0])["erreur"], "Session révoquée par le Propriétaire.");
  EXPECT_EQ(check(state, tokens[2])["erreur"], "Session révoquée par le Propriétaire.");
  EXPECT_EQ(check(state, tokens[3])["ok"], true);
  EXPECT_EQ(check(state, tokens.back())["ok"], true);
  // The extra one is lea's session: the share is counted per account, so ben's sign-ins do not
  // push it out.
  EXPECT_EQ(active_sessions_json(state, clock.now->load()).size(), 1 + limits::kWifiSessionsPerAccount);
  // The file lists the active sessions only.
  EXPECT_EQ(read_file()["sessions"].size(), 1 + limits::kWifiSessionsPerAccount);
}

TEST_F(State, AppliedIdsAreCutAfterUpsertsButNotAfterDeletes) {
  const std::string token = login(state, "ben", "pinben");
  // The ids go round seven rows, but each request has its own op id, and it is the op ids that are
  // counted.
  for (int i = 0; i < 1200; ++i) {
    clock.advance(1);
    upsert(token, "u-" + std::to_string(i), "r" + std::to_string(i % 7));
  }
  Json saved = read_file();
  ASSERT_EQ(saved["applied_op_uuids"].size(), 1000u);
  // 1,200 ids cut to 1,000 lose the oldest 200, u-0 to u-199.
  EXPECT_EQ(saved["applied_op_uuids"][0], "u-200");
  for (int i = 0; i < 1200; ++i) {
    clock.advance(1);
    remove(token, "d-" + std::to_string(i), "x");
  }
  saved = read_file();
  // The deletes add their 1,200 ids to the 1,000 kept, with no cut, even though row "x" does not
  // exist.
  EXPECT_EQ(saved["applied_op_uuids"].size(), 2200u);
  // 1 for the snapshot, 1,200 upserts and 1,200 deletes. A delete that finds no row still raises
  // the revision.
  EXPECT_EQ(saved["revision"], 2401);
}

TEST(StateWithoutFolder, EverythingWorksInMemoryAndNoFileAppears) {
  TestClock clock;
  WifiServerState state;
  state.services = test_services(clock, std::nullopt);
  apply_snapshot(state, small_snapshot());
  EXPECT_FALSE(state_file_path(state));
  const Json body{{"identifiant", "ben"}, {"pin_hash_hex", "pinben"}};
  const Json login =
      Json::parse(handle_api_for_test(ApiRoute::Login, request("POST", "/api/wifi/login", body), state).body());
  EXPECT_EQ(login["ok"], true);
  // Without a folder there is no path, so saving and loading return without effect. The load must
  // not empty the list: the session opened above is still there.
  save_state_file(state);
  load_state_file(state);
  EXPECT_EQ(state.sessions.size(), 1u);
}

TEST(StateFileLocation, UsesTheSafeNameOfThePackageUnderTekvor) {
  WifiServerState state;
  // Only the path is computed and nothing is opened, so `/data` need not exist.
  state.services.data_folder = [] { return std::optional<fs::path>("/data"); };
  // A package name that would climb out of the folder is replaced whole by the default name, not
  // cleaned up piece by piece.
  state.identifiant_paquet = "../../etc";
  EXPECT_EQ(*state_file_path(state), fs::path("/data/TEKVOR/com.tekvor.app/wifi_state.json"));
  state.identifiant_paquet = "com.tekvor.atelix";
  EXPECT_EQ(*state_file_path(state), fs::path("/data/TEKVOR/com.tekvor.atelix/wifi_state.json"));
}

// --- Helpers the wire form depends on ------------------------------------------------------------

TEST(WireText, ObjectKeysAreWrittenInAscendingByteOrderAtEveryDepth) {
  // In UTF-8 "é" and "ä" start with byte C3, so they sort after "z" and "b", and "A" comes before
  // "b". Array order and the spaces inside texts are kept, and accented letters are written as
  // they are, not escaped.
  const Json value = Json::parse(R"({"é":1,"z":{"b":2,"A":3,"ä":[{"y":1,"x":2}]},"a":" ü "})");
  EXPECT_EQ(compact_json(value), R"({"a":" ü ","z":{"A":3,"b":2,"ä":[{"x":2,"y":1}]},"é":1})");
}

TEST(WireText, TimestampsHaveTwentyFourCharacters) {
  EXPECT_EQ(iso_utc_from_ms(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_utc_from_ms(kStartMs), "2026-03-01T10:00:00.000Z");
  // The last millisecond of a leap day tests the calendar. The next value is past what a signed
  // 32-bit count of seconds can hold.
  EXPECT_EQ(iso_utc_from_ms(1'709'251'199'999), "2024-02-29T23:59:59.999Z");
  EXPECT_EQ(iso_utc_from_ms(4'102'444'800'001), "2100-01-01T00:00:00.001Z");
}

TEST(WireText, IdentifiersAreTrimmedAndLowerCasedBeyondAscii) {
  // C2 A0 is a no-break space, two bytes that must go together. "É" also takes two bytes, so
  // lowering byte by byte as ASCII would leave it unchanged.
  EXPECT_EQ(to_lower(trim("\xC2\xA0 ÉLODIE.Ngoma\t")), "élodie.ngoma");
  EXPECT_EQ(trim(" \n "), "");
  // Counts characters, not bytes: the two kept here take four bytes, and a cut after two bytes
  // would give a single "é".
  EXPECT_EQ(first_chars("ééé", 2), "éé");
  EXPECT_TRUE(equal_constant_time("abc", "abc"));
  EXPECT_FALSE(equal_constant_time("abc", "abd"));
  EXPECT_FALSE(equal_constant_time("abc", "abcd"));
}

TEST(Digests, Sha256MatchesKnownValuesAcrossBlockBoundaries) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // These 56 bytes fit in one 64-byte block, but the padding needs at least 9 more, which makes 65
  // and forces a second block.
  EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes are exactly 15,625 blocks, so the padding fills a block of its own.
  EXPECT_EQ(sha256_hex(std::string(1'000'000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Tokens, AreSixtyFourHexDigitsAndNeverRepeat) {
  TestClock clock;
  WifiServerState state;
  state.services = test_services(clock, std::nullopt);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // The account has an id and nothing else, so the role checked at the end comes from the
    // default.
    const std::string token = open_session(state, Json{{"id", "c"}}, "x");
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    // `insert` reports false for a value already in the set, so a repeated token fails at the
    // round where it appears.
    EXPECT_TRUE(seen.insert(token).second);
  }
  EXPECT_EQ(state.sessions[0].role, "operateur");
}

}  // namespace
}  // namespace tekvor::wifi::test
