// The grouped form of the write route over real sockets: several records changed by one action
// are checked first and made all together or not at all, queued as one unit for the principal,
// answered once per group id, and kept whole across a kill of the server's process.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "app/limits.h"
#include "wifi/wifi_api.h"
#include "wifi/wifi_mutate.h"
#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

namespace fs = std::filesystem;

// `extra` is merged into the change itself, beside `record` and not inside it, which is where
// `base_version` belongs. The title repeats the operation id, so a test can tell from a stored
// record which change wrote it last.
Json upsert(const std::string& op, const std::string& table, const std::string& id, const Json& extra = {}) {
  Json item{{"type", "upsert"}, {"table", table}, {"op_uuid", op}, {"record", {{"id", id}, {"titre", op}}}};
  // The default `{}` makes a null Json, and update() throws when given anything but an object.
  if (extra.is_object()) item.update(extra);
  return item;
}

// A removal carries its `id` at the top level; there is no `record` as in an upsert.
Json removal(const std::string& op, const std::string& table, const std::string& id) {
  return Json{{"type", "delete"}, {"table", table}, {"op_uuid", op}, {"id", id}};
}

// `items` is passed through as it is, so the refusal cases can put an empty list or even a string
// where the list belongs.
Json group(const std::string& op, Json items) { return Json{{"op_uuid", op}, {"mutations", std::move(items)}}; }

/// A payment: the ticket r1 edited from its current version, a cash-book line created, and a
/// draft removed.
Json payment(const std::string& op) {
  // With `op` "g1" the changes are "g1-1", "g1-2" and "g1-3". The base version 5 is the version r1
  // has at the start of each test, so the edit is accepted and gives version 6.
  return group(op, Json::array({upsert(op + "-1", "module1", "r1", {{"base_version", 5}}),
                                upsert(op + "-2", "module5", "caisse-1"), removal(op + "-3", "module1", "brouillon")}));
}

struct Group : ::testing::Test {
  RunningServer server{test_assets()};
  // Has to stay below `server`: members are initialised in the order they are declared, and the
  // sign-in needs the server running.
  std::string gestionnaire = server.login("ben", "pinben");
  // Gives the raw answer, status line and headers included, for tests that compare exact bytes or
  // the status.
  std::string send(const Json& body, std::string_view token) {
    return http_exchange(server.port(), post("/api/wifi/mutate", body.dump(), token));
  }
  Json send_json(const Json& body, std::string_view token) { return Json::parse(body_of(send(body, token))); }
  // Takes no lock itself. The server's threads use the same state, so a test holds
  // `runtime().lock` for as long as it reads through this reference.
  WifiServerState& state() { return *server.runtime().state; }
};

TEST_F(Group, AGroupOfThreeRecordsIsMadeTogetherAndQueuedAsOneUnit) {
  const Json answer = send_json(payment("g1"), gestionnaire);
  ASSERT_EQ(answer["ok"], true) << answer.dump();
  // The whole group moves the revision by one step, from 1 to 2, not by one for each of its three
  // changes.
  EXPECT_EQ(answer["revision"], 2);
  ASSERT_EQ(answer["records"].size(), 3u);
  // The answer holds records as stored, not as sent: the request had neither this version nor
  // `cree_le`.
  EXPECT_EQ(answer["records"][0]["version_enregistrement"], 6);
  EXPECT_EQ(answer["records"][0]["op_uuid"], "g1-1");
  EXPECT_EQ(answer["records"][0]["cree_le"], "2026-01-02T08:00:00.000Z");
  EXPECT_EQ(answer["records"][1]["version_enregistrement"], 1);
  // A removal keeps its place as null, so `records[i]` always answers `mutations[i]` of this
  // request.
  EXPECT_TRUE(answer["records"][2].is_null());

  const std::lock_guard<std::mutex> guard(*server.runtime().lock);
  EXPECT_EQ(state().tables["module1"][0]["titre"], "g1-1");
  EXPECT_EQ(state().tables["module5"][0]["id"], "caisse-1");
  EXPECT_EQ(state().tombstones.back()["id"], "brouillon");
  // The group's id alone is remembered; the ids of its changes are not listed beside it.
  EXPECT_EQ(state().applied_op_uuids, (std::deque<std::string>{"g1"}));
  // A snapshot built before the principal pulled the group still shows all of it.
  apply_snapshot(state(), small_snapshot());
  EXPECT_EQ(state().tables["module1"][0]["titre"], "g1-1");
  // Exactly one line: the group's record is neither lost under the snapshot nor there twice.
  EXPECT_EQ(state().tables["module5"].size(), 1u);

  const Json pulled = pull(state());
  ASSERT_EQ(pulled["mutations"].size(), 1u);
  const Json& unit = pulled["mutations"][0];
  EXPECT_EQ(unit["op_uuid"], "g1");
  EXPECT_EQ(unit["type"], "groupe");
  EXPECT_EQ(unit["utilisateur"], "ben");
  ASSERT_EQ(unit["mutations"].size(), 3u);
  // The queued change carries the stored record, the same one the sender was given, and the user's
  // name is on each change as well as on the unit.
  EXPECT_EQ(unit["mutations"][0], (Json{{"op_uuid", "g1-1"},
                                        {"type", "upsert"},
                                        {"table", "module1"},
                                        {"record", answer["records"][0]},
                                        {"utilisateur", "ben"}}));
  EXPECT_EQ(
      unit["mutations"][2],
      (Json{
          {"op_uuid", "g1-3"}, {"type", "delete"}, {"table", "module1"}, {"id", "brouillon"}, {"utilisateur", "ben"}}));
}

// Changes checked before the conflict is found must have no effect either, down to a table that
// only they would have created.
TEST_F(Group, AConflictOnOneRecordRefusesTheWholeGroupAndNamesThatRecord) {
  // The third change is the stale one; the two before it must not stay behind.
  const Json stale = group("g2", Json::array({upsert("g2-1", "module5", "caisse-1"), removal("g2-2", "module1", "x"),
                                              upsert("g2-3", "module1", "r1", {{"base_version", 4}})}));
  const std::string answer = send(stale, gestionnaire);
  ASSERT_EQ(answer.rfind("HTTP/1.1 409 Conflict", 0), 0u) << answer;
  const Json body = Json::parse(body_of(answer));
  EXPECT_EQ(body["conflit"], true);
  EXPECT_EQ(body["table"], "module1");
  EXPECT_EQ(body["id"], "r1");
  EXPECT_EQ(body["current"]["version_enregistrement"], 5);
  // Still the starting revision, as nothing was made.
  EXPECT_EQ(body["revision"], 1);
  EXPECT_EQ(body["erreur"], "Conflit de version : cette fiche a été modifiée ailleurs.");

  // A record changed twice in one group: the second change is checked against the first.
  const Json twice = group("g3", Json::array({upsert("g3-1", "module1", "r1", {{"base_version", 5}}),
                                              upsert("g3-2", "module1", "r1", {{"base_version", 5}})}));
  // The first change would take r1 from 5 to 6, so the second, still based on 5, conflicts.
  // `current` shows r1 as the first change left it during the check, although that version is not
  // kept.
  EXPECT_EQ(send_json(twice, gestionnaire)["current"]["op_uuid"], "g3-1");
  {
    // Held for this block only: a request needing the lock would wait for this thread while this
    // thread waited for its answer.
    const std::lock_guard<std::mutex> guard(*server.runtime().lock);
    EXPECT_TRUE(state().mutations.empty());
    EXPECT_TRUE(state().applied_op_uuids.empty());
    EXPECT_EQ(state().revision, 1u);
    // The first change of "g2" was valid and aimed at this table, which did not exist before.
    EXPECT_FALSE(state().tables.contains("module5"));
    EXPECT_EQ(state().tables["module1"][0]["version_enregistrement"], 5);
    // The refused removal of "x" added no tombstone.
    EXPECT_EQ(state().tombstones.size(), 1u);
  }
  // Sent again forced, the same group goes through whole.
  Json forced = stale;
  // `force` is set once on the group, not on the stale change. The id "g2" can be used again
  // because a refused group is not remembered as applied.
  forced["force"] = true;
  EXPECT_EQ(send_json(forced, gestionnaire)["records"][2]["version_enregistrement"], 6);
}

TEST_F(Group, ARepeatedGroupIsAnsweredAsAppliedWithoutBeingMadeTwice) {
  ASSERT_EQ(send_json(payment("g4"), gestionnaire)["ok"], true);
  const std::string again = send(payment("g4"), gestionnaire);
  // The repeat is recognised before versions are compared: r1 is now at 6, so its base version 5
  // would otherwise give a 409. This answer has no `records`.
  EXPECT_EQ(again, json_wire(200, "OK", R"({"idempotent":true,"ok":true,"revision":2})"));
  const std::lock_guard<std::mutex> guard(*server.runtime().lock);
  EXPECT_EQ(state().mutations.size(), 1u);
  // 6 and not 7: the edit was made once.
  EXPECT_EQ(state().tables["module1"][0]["version_enregistrement"], 6);
}

TEST_F(Group, RefusalsOfAGroupLeaveNothingBehind) {
  const std::string lecteur = server.login("lea", "pinlea");
  const std::string operateur = server.login("awa", "pinawa", "mdpawa");
  const auto refusal = [](int status, std::string_view reason, std::string_view message) {
    return json_wire(status, reason, R"({"erreur":")" + std::string(message) + R"(","ok":false})");
  };
  Json too_many = Json::array();
  // `<=` makes one change more than the limit. Ids all differ, so size is the only ground for
  // refusal.
  for (std::size_t i = 0; i <= limits::kWifiGroupMaxChanges; ++i)
    too_many.push_back(upsert("n" + std::to_string(i), "module1", "n" + std::to_string(i)));
  // Each case is a body, the token that sends it and the exact answer. Where a later change is the
  // bad one, the first is valid, so stopping halfway would leave "a" behind. The id "g" serves
  // many cases, which also shows that a refusal does not turn the next group into a repeat.
  const std::tuple<Json, std::string, std::string> cases[] = {
      {payment("g"), lecteur, refusal(403, "Forbidden", "Rôle Lecteur : accès strictement en lecture seule.")},
      // A delete inside a group needs the role a single delete needs.
      {payment("g"), operateur,
       refusal(403, "Forbidden", "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.")},
      {group("", Json::array({upsert("a", "module1", "a")})), gestionnaire,
       refusal(400, "Bad Request", kGroupWithoutId)},
      {group("g", Json::array()), gestionnaire, refusal(400, "Bad Request", kGroupEmpty)},
      {group("g", "pas une liste"), gestionnaire, refusal(400, "Bad Request", kGroupEmpty)},
      {group("g", too_many), gestionnaire, refusal(400, "Bad Request", kGroupTooLarge)},
      {group("g", Json::array({upsert("a", "module1", "a"), 7})), gestionnaire,
       refusal(400, "Bad Request", kGroupItemUnreadable)},
      {group("g", Json::array({upsert("a", "module1", "a"), upsert("a", "module1", "b")})), gestionnaire,
       refusal(400, "Bad Request", kGroupDuplicateOp)},
      {group("g", Json::array({upsert("a", "module1", "a"), upsert("b", "", "b")})), gestionnaire,
       refusal(400, "Bad Request", "Paramètres de mutation incomplets (table/op_uuid).")},
      {group("g",
             Json::array({upsert("a", "module1", "a"), Json{{"type", "renommer"}, {"table", "t"}, {"op_uuid", "b"}}})),
       gestionnaire, refusal(400, "Bad Request", "Type de mutation inconnu.")},
      {group("g", Json::array({upsert("a", "module1", "a"), removal("b", "module1", "")})), gestionnaire,
       refusal(400, "Bad Request", "Identifiant à supprimer manquant.")},
      {group("g", Json::array({upsert("a", "module1", "a"), upsert("b", "cassee", "b")})), gestionnaire,
       refusal(400, "Bad Request", std::string(kTableNotAList))},
  };
  for (const auto& [body, token, expected] : cases) EXPECT_EQ(send(body, token), expected) << body.dump();
  const std::lock_guard<std::mutex> guard(*server.runtime().lock);
  EXPECT_TRUE(state().mutations.empty());
  EXPECT_TRUE(state().applied_op_uuids.empty());
  EXPECT_EQ(state().revision, 1u);
  // Only r1 is left, with no "a" and none of the "n" records.
  EXPECT_EQ(state().tables["module1"].size(), 1u);
}

fs::path scratch_folder() {
  return (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
         ("tekvor-wifi-group-" + std::to_string(process_id()));
}

TEST(GroupDurability, AGroupAcceptedBeforeAKillIsHandedOverWholeAndOnlyUntilConfirmed) {
  const fs::path base = scratch_folder();
  // Files left in this folder could already hold "g5" and turn the first sending into a repeat.
  fs::remove_all(base);
  std::unique_ptr<ChildProcess> child = start_child(TEKVOR_WIFI_CHILD_SERVER, base.string());
  ASSERT_TRUE(child);
  // The first line the child writes is its port.
  const auto port = static_cast<std::uint16_t>(std::stoi(child->read_line()));
  const std::string token = Json::parse(body_of(
      http_exchange(port, post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})"))))["token"];
  // The kill follows the 200 at once, so whatever the next process knows was on disk when the
  // answer was sent.
  ASSERT_EQ(http_exchange(port, post("/api/wifi/mutate", payment("g5").dump(), token)).rfind("HTTP/1.1 200", 0), 0u);
  child->kill_hard();

  // The phone, unsure its group arrived, sends it again to the restarted server: a repeat.
  child = start_child(TEKVOR_WIFI_CHILD_SERVER, base.string());
  ASSERT_TRUE(child);
  const auto port2 = static_cast<std::uint16_t>(std::stoi(child->read_line()));
  const std::string token2 = Json::parse(body_of(
      http_exchange(port2, post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})"))))["token"];
  // Being taken as a repeat shows that the applied ids, and not just the records, outlived the
  // kill.
  EXPECT_EQ(
      Json::parse(body_of(http_exchange(port2, post("/api/wifi/mutate", payment("g5").dump(), token2))))["idempotent"],
      true);
  // An empty confirmation hands the group over but leaves it queued.
  ASSERT_TRUE(child->write_line("tirer {}"));
  const Json first = Json::parse(child->read_line());
  ASSERT_EQ(first["mutations"].size(), 1u);
  EXPECT_EQ(first["mutations"][0]["op_uuid"], "g5");
  EXPECT_EQ(first["mutations"][0]["mutations"].size(), 3u);
  // The group's own id confirms all three changes together.
  ASSERT_TRUE(child->write_line(R"(tirer {"op_uuids":["g5"]})"));
  EXPECT_TRUE(Json::parse(child->read_line())["mutations"].empty());
  // The child is stopped before its folder is removed, so it cannot write there again.
  child->kill_hard();
  fs::remove_all(base);
}

}  // namespace
}  // namespace tekvor::wifi::test
