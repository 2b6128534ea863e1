// The API over real sockets: every refusal with its exact answer bytes, and the state changes of
// each route (invitations, first access, versions and conflicts, repeats, deletes, sign-out).
#include "wifi/wifi_api.h"

#include <gtest/gtest.h>

#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

// Builds the whole expected answer, status line included, so that a comparison covers the exact
// bytes. The keys stand in alphabetical order, `erreur` before `ok`, as the server writes them.
// The message goes in without JSON escaping, so it must hold no quote, backslash or line break.
std::string refusal(int status, std::string_view reason, std::string_view message) {
  return json_wire(status, reason, R"({"erreur":")" + std::string(message) + R"(","ok":false})");
}

// The framework builds a new fixture for each test, so each one starts its own server with fresh
// accounts, invitations and sessions. Requests go through the real port, while `state()` looks
// straight into the server's memory to check what a request left behind.
struct Api : ::testing::Test {
  RunningServer server{test_assets()};
  std::string send(std::string_view request) { return http_exchange(server.port(), request); }
  Json send_json(std::string_view request) { return Json::parse(body_of(send(request))); }
  // Hands out the live state without taking the lock. A test that writes through it holds
  // `runtime().lock` while it does so, because the server works on the same object.
  WifiServerState& state() { return *server.runtime().state; }
  std::string mutate(const Json& body, std::string_view token) {
    return send(post("/api/wifi/mutate", body.dump(), token));
  }
};

TEST_F(Api, RefusalsWithoutASession) {
  // Several cases fix the order of the checks. A wrong PIN with the right password answers "Code
  // PIN incorrect", so the PIN is judged first. A body that is not JSON gets the same answer as an
  // unknown identifier. The last case has valid old hashes but lacks `nouveau_mdp_hash_hex`, which
  // is enough to refuse a first access.
  const std::pair<std::string, std::string> cases[] = {
      {get("/api/wifi/salt?identifiant=old"),
       refusal(403, "Forbidden", "Ce compte a été révoqué par le Propriétaire.")},
      {post("/api/wifi/rejoindre", R"({"code":"000000"})"),
       refusal(404, "Not Found", "Code d'invitation introuvable sur l'appareil maître.")},
      {post("/api/wifi/rejoindre", R"({"code":"222222"})"),
       refusal(400, "Bad Request", "Cette invitation a déjà été utilisée.")},
      {post("/api/wifi/rejoindre", R"({"code":"333333"})"),
       refusal(400, "Bad Request", "Cette invitation a été annulée.")},
      {post("/api/wifi/rejoindre", R"({"code":"444444"})"),
       refusal(400, "Bad Request",
               "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.")},
      {post("/api/wifi/rejoindre", R"({"code":"555555"})"),
       refusal(404, "Not Found", "Compte collaborateur associé introuvable.")},
      {post("/api/wifi/rejoindre", R"({"code":"666666"})"),
       refusal(403, "Forbidden", "Ce compte collaborateur a été révoqué.")},
      {post("/api/wifi/login", R"({"identifiant":"zed","pin_hash_hex":"x"})"),
       refusal(401, "Unauthorized", "Identifiant introuvable sur l'appareil maître.")},
      {post("/api/wifi/login", "pas du json"),
       refusal(401, "Unauthorized", "Identifiant introuvable sur l'appareil maître.")},
      {post("/api/wifi/login", R"({"identifiant":"old","pin_hash_hex":"pinold"})"),
       refusal(403, "Forbidden", "Ce compte collaborateur a été révoqué par le Propriétaire.")},
      {post("/api/wifi/login", R"({"identifiant":"awa","pin_hash_hex":"pinawX","mot_de_passe_hash_hex":"mdpawa"})"),
       refusal(401, "Unauthorized", "Code PIN incorrect.")},
      {post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":""})"),
       refusal(401, "Unauthorized", "Code PIN incorrect.")},
      {post("/api/wifi/login", R"({"identifiant":"awa","pin_hash_hex":"pinawa","mot_de_passe_hash_hex":""})"),
       refusal(401, "Unauthorized", "Mot de passe incorrect.")},
      {post("/api/wifi/login", R"({"identifiant":"neo","pin_hash_hex":"pinneo","mot_de_passe_hash_hex":"mdpneo",
                                   "nouveau_sel_hex":"1111","nouveau_pin_hash_hex":"newpin"})"),
       refusal(400, "Bad Request",
               "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et votre "
               "nouveau PIN à 6 chiffres.")},
  };
  // The cases run in table order against one server, and nothing but the guess counter is reset
  // between them, so a change left by one case is visible to the next.
  for (const auto& [request, expected] : cases) {
    {
      // Each case from a clean slate: the guess back-off has its own tests.
      const std::lock_guard<std::mutex> guard(*server.runtime().lock);
      // The guard's block ends before the request is sent, so the lock is not held while the test
      // waits for the server's answer.
      state().guesses = GuessGuard();
    }
    EXPECT_EQ(send(request), expected) << request;
  }
  // Refusals change nothing but the expired invitation's state.
  EXPECT_EQ(state().invitations[3]["statut"], "expiree");
  // Account 4 is `neo`, whose incomplete first access was refused above: the old salt must still
  // be there, since a half-replaced set of hashes would lock the person out.
  EXPECT_EQ(state().comptes[4]["sel_hex"], "0000");
  EXPECT_TRUE(state().sessions.empty());
}

TEST_F(Api, SessionCheckRefusals) {
  // The snapshot route serves as the probe because it needs a valid session and takes no other
  // input, so the refusal can come from the session check alone.
  const auto check = [&](std::string_view token) { return send(get("/api/wifi/snapshot", token)); };
  EXPECT_EQ(check(""), refusal(401, "Unauthorized", "Jeton de session manquant."));
  // This has the shape of a real token, 64 hexadecimal characters, so the refusal comes from the
  // lookup and not from a check of the format.
  EXPECT_EQ(check(std::string(64, 'a')), refusal(401, "Unauthorized", "Session inconnue ou expirée."));

  const std::string revoked = server.login("ben", "pinben");
  // Signing out marks the session instead of forgetting it: the next check answers "révoquée",
  // where a forgotten token would be "inconnue".
  send(post("/api/wifi/logout", "", revoked));
  EXPECT_EQ(check(revoked), refusal(401, "Unauthorized", "Session révoquée par le Propriétaire."));

  const std::string idle = server.login("ben", "pinben");
  // Five minutes are 300'000 ms; this is one millisecond more. The first check names the
  // inactivity and also ends the session, so the same token gets the "révoquée" answer on the
  // second check.
  server.clock.advance(300'001);
  EXPECT_EQ(check(idle), refusal(401, "Unauthorized", "Session expirée après 5 minutes d'inactivité."));
  EXPECT_EQ(check(idle), refusal(401, "Unauthorized", "Session révoquée par le Propriétaire."));

  const std::string old = server.login("ben", "pinben");
  // One millisecond past 24 hours. The session has also been idle for far more than five minutes,
  // so this answer shows that the maximum age is tested before the inactivity.
  server.clock.advance(86'400'001);
  EXPECT_EQ(check(old), refusal(401, "Unauthorized", "Session expirée (durée maximale de 24 heures atteinte)."));

  // Both sessions must be opened before the accounts are altered. The session holds on to the
  // account's id, so renaming `c-ben` leaves it pointing at nobody, while `lea` is still found but
  // no longer active.
  const std::string orphan = server.login("ben", "pinben");
  const std::string deactivated = server.login("lea", "pinlea");
  {
    std::lock_guard<std::mutex> guard(*server.runtime().lock);
    state().comptes[1]["id"] = "c-ben-renomme";
    state().comptes[2]["actif"] = false;
  }
  EXPECT_EQ(check(orphan), refusal(401, "Unauthorized", "Compte collaborateur introuvable."));
  EXPECT_EQ(check(deactivated), refusal(401, "Unauthorized", "Ce compte a été révoqué par le Propriétaire."));
  // The refusal just before revoked this session, hence the different message. An empty mutation
  // from a Lecteur would otherwise get the 403 for read-only access, so the session is checked
  // before the role.
  EXPECT_EQ(send(post("/api/wifi/mutate", "{}", deactivated)),
            refusal(401, "Unauthorized", "Session révoquée par le Propriétaire."));
}

TEST_F(Api, MutationRefusals) {
  const std::string lecteur = server.login("lea", "pinlea");
  const std::string operateur = server.login("awa", "pinawa", "mdpawa");
  const std::string gestionnaire = server.login("ben", "pinben");
  const Json record{{"id", "r1"}, {"titre", "x"}};
  // Most rows carry a second fault, or stop just short of the next check, to pin the order: role,
  // then `table` and `op_uuid`, then the type, then the record and its id. For example, the
  // Lecteur sends an unknown type and the Opérateur deletes from an empty table name, yet both get
  // the 403 for their role. A numeric id such as 7 counts as missing, because an id must be text.
  const std::pair<std::pair<Json, std::string>, std::string> cases[] = {
      {{Json{{"type", "inconnu"}}, lecteur},
       refusal(403, "Forbidden", "Rôle Lecteur : accès strictement en lecture seule.")},
      {{Json{{"type", "delete"}, {"table", ""}, {"op_uuid", "o1"}}, operateur},
       refusal(403, "Forbidden", "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.")},
      {{Json{{"type", "upsert"}, {"table", "module1"}}, operateur},
       refusal(400, "Bad Request", "Paramètres de mutation incomplets (table/op_uuid).")},
      {{Json{{"type", "upsert"}, {"op_uuid", "o1"}}, operateur},
       refusal(400, "Bad Request", "Paramètres de mutation incomplets (table/op_uuid).")},
      {{Json{{"type", "renommer"}, {"table", "module1"}, {"op_uuid", "o1"}}, gestionnaire},
       refusal(400, "Bad Request", "Type de mutation inconnu.")},
      {{Json{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "o1"}, {"record", "r1"}}, operateur},
       refusal(400, "Bad Request", "Enregistrement manquant.")},
      {{Json{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "o1"}, {"record", {{"id", 7}}}}, operateur},
       refusal(400, "Bad Request", "Identifiant d'enregistrement manquant.")},
      {{Json{{"type", "delete"}, {"table", "module1"}, {"op_uuid", "o1"}}, gestionnaire},
       refusal(400, "Bad Request", "Identifiant à supprimer manquant.")},
      {{Json{{"type", "upsert"}, {"table", "cassee"}, {"op_uuid", "o1"}, {"record", record}}, operateur},
       refusal(400, "Bad Request", std::string(kTableNotAList))},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(mutate(call.first, call.second), expected) << call.first;

  // A conflict carries the stored record and the revision.
  const std::string conflict =
      mutate(Json{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "o2"}, {"record", record}, {"base_version", 3}},
             operateur);
  // The stored record is at version 5 and the request was based on 3, so the write is refused.
  // `current` shows the stored title, not the "x" that was sent, and the revision is still the 1
  // given by the snapshot.
  EXPECT_EQ(conflict,
            json_wire(409, "Conflict",
                      R"({"conflit":true,"current":{"cree_le":"2026-01-02T08:00:00.000Z","id":"r1","op_uuid":"op-0",)"
                      R"("titre":"Écran cassé","version_enregistrement":5},"erreur":"Conflit de version : cette fiche )"
                      R"(a été modifiée ailleurs.","ok":false,"revision":1})"));
  // Nothing of the refused mutations stayed behind.
  EXPECT_TRUE(state().mutations.empty());
  // A refused operation must not be remembered as applied. Otherwise a corrected retry under the
  // same `op_uuid` would be answered as a repeat and its data would be lost.
  EXPECT_TRUE(state().applied_op_uuids.empty());
  EXPECT_EQ(state().revision, 1u);
  // The table that is not a list keeps its value: the refusal must not replace it with an empty
  // list.
  EXPECT_EQ(state().tables["cassee"], "pas une liste");
  EXPECT_FALSE(state().tables.contains("")) << state().tables.dump();
}

TEST_F(Api, SaltAndLoginSucceedWithTheirExactShapes) {
  // `%20` and `+` both decode to a space, which is trimmed, and the case is folded, so the value
  // becomes `awa`. The unknown parameter `x` is skipped and the first `identifiant` wins: the
  // answer announces a password, while `ben` signs in with a PIN alone.
  EXPECT_EQ(send(get("/api/wifi/salt?x=1&identifiant=%20AWA+&identifiant=ben")),
            json_wire(200, "OK", R"({"a_mot_de_passe":true,"ok":true,"premier_acces":false,"sel_hex":"5a5a"})"));
  const std::string raw = send(post("/api/wifi/login", R"({"identifiant":" BEN ","pin_hash_hex":"pinben",
      "device_label":")" + std::string(100, 'x') + "\"}"));
  const Json answer = Json::parse(body_of(raw));
  const std::string token = answer["token"];
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The token differs at each sign-in, so it is read from the answer and put back into the
  // expected text. The rest is compared byte for byte, which also proves that neither the salt nor
  // a hash leaves with the account.
  EXPECT_EQ(raw,
            json_wire(200, "OK",
                      R"({"compte":{"actif":true,"id":"c-ben","identifiant":"ben","nom_complet":"Ben Kaba",)"
                      R"("role":"gestionnaire"},"ok":true,"revision":1,"structure":{"nomOrganisme":"Atelier Kossi"},)"
                      R"("token":")" +
                          token + R"("})"));
  ASSERT_EQ(state().sessions.size(), 1u);
  // A label of 100 characters is cut to 80 rather than refused.
  EXPECT_EQ(state().sessions[0].device_label, std::string(80, 'x'));
  // The clock has not moved since the start, so the end is exactly 24 hours, 86'400'000 ms, after
  // `kStartMs`.
  EXPECT_EQ(state().sessions[0].expire_le_ms, kStartMs + 86'400'000);

  const Json snapshot = send_json(get("/api/wifi/snapshot", token));
  EXPECT_EQ(snapshot["compte"]["identifiant"], "ben");
  EXPECT_FALSE(snapshot["compte"].contains("pin_hash_hex"));
  EXPECT_EQ(snapshot["tables"]["module1"][0]["id"], "r1");
  EXPECT_EQ(snapshot["tombstones"].size(), 1u);
  // Signing out without a token succeeds too, so a phone that has lost its token gets no error.
  EXPECT_EQ(send(post("/api/wifi/logout", "")), json_wire(200, "OK", R"({"ok":true})"));
}

TEST_F(Api, InvitationIsReservedThenConsumedBySignIn) {
  const std::string joined = send(post("/api/wifi/rejoindre", R"({"code":" 888888 ","device_label":"Tecno"})"));
  EXPECT_EQ(joined.substr(0, 15), "HTTP/1.1 200 OK");
  // A reserved code may be presented again, so a phone that lost the first answer can retry. The
  // 15 characters compared are the length of "HTTP/1.1 200 OK".
  EXPECT_EQ(send(post("/api/wifi/rejoindre", R"({"code":"888888"})")).substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(state().invitations[7]["statut"], "reservee");
  EXPECT_TRUE(state().invitations_modifiees);
  // Any invitation code consumes that invitation, whoever it was for.
  send(post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben","code_invite":"888888"})"));
  EXPECT_EQ(state().invitations[7]["statut"], "consommee");
  EXPECT_EQ(send(post("/api/wifi/rejoindre", R"({"code":"888888"})")),
            refusal(400, "Bad Request", "Cette invitation a déjà été utilisée."));
}

TEST_F(Api, InvitationPresentedAfterItsExpiryIsRefusedAndMarkedExpired) {
  EXPECT_EQ(send(post("/api/wifi/rejoindre", R"({"code":"888888"})")).substr(0, 15), "HTTP/1.1 200 OK");
  // Fifteen minutes are 900'000 ms; this is one more. The invitation is already reserved here,
  // which does not protect it: the expiry is judged when the code is presented, and that request
  // writes the `expiree` state.
  server.clock.advance(900'001);
  EXPECT_EQ(send(post("/api/wifi/rejoindre", R"({"code":"888888"})")),
            refusal(400, "Bad Request",
                    "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."));
  EXPECT_EQ(state().invitations[7]["statut"], "expiree");
  // Without an expiry an invitation stays usable.
  EXPECT_EQ(send(post("/api/wifi/rejoindre", R"({"code":"777777"})")).substr(0, 15), "HTTP/1.1 200 OK");
}

TEST_F(Api, FirstAccessReplacesTheHashesAndTheNextSignInNeedsTheNewOnes) {
  const std::string first = R"({"identifiant":"neo","pin_hash_hex":"pinneo","mot_de_passe_hash_hex":"mdpneo",
      "nouveau_sel_hex":"1111","nouveau_pin_hash_hex":"newpin","nouveau_mdp_hash_hex":"newmdp"})";
  // The answer already says `premier_acces` is false, so it is built after the account was
  // updated. The old hashes prove who is signing in, and the three `nouveau_` values replace them
  // in the same request.
  const Json answer = send_json(post("/api/wifi/login", first));
  EXPECT_EQ(answer["compte"]["premier_acces"], false);
  EXPECT_TRUE(state().comptes_modifies);
  EXPECT_EQ(state().comptes[4]["sel_hex"], "1111");
  // The very same request now fails at the PIN, because `pinneo` was replaced by `newpin`.
  EXPECT_EQ(send(post("/api/wifi/login", first)), refusal(401, "Unauthorized", "Code PIN incorrect."));
  EXPECT_FALSE(server.login("neo", "newpin", "newmdp").empty());
}

TEST_F(Api, UpsertVersionsRepeatsAndDeletes) {
  const std::string token = server.login("ben", "pinben");
  // `extra` is merged into the top level of the body, beside `record`, which is where
  // `base_version` and `force` are read.
  const auto upsert = [&](std::string op, Json record, Json extra = Json::object()) {
    Json body{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", op}, {"record", record}};
    body.update(extra);
    return Json::parse(body_of(mutate(body, token)));
  };
  // Base 5 equals the stored version, so the write passes and gives 6. The creation time is kept
  // from the stored record although the request omits it, the change time comes from the test
  // clock, and `est_formation` is stored as false whatever was sent.
  const Json first = upsert("op-a", {{"id", "r1"}, {"titre", "x"}, {"est_formation", true}}, {{"base_version", 5}});
  EXPECT_EQ(first["record"]["version_enregistrement"], 6);
  EXPECT_EQ(first["record"]["cree_le"], "2026-01-02T08:00:00.000Z");
  EXPECT_EQ(first["record"]["modifie_le"], "2026-03-01T10:00:00.000Z");
  EXPECT_EQ(first["record"]["est_formation"], false);
  EXPECT_EQ(first["record"]["op_uuid"], "op-a");
  EXPECT_EQ(first["revision"], 2);
  // The same operation again is a repeat: nothing more is stored or queued.
  EXPECT_EQ(mutate({{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "op-a"}, {"record", {{"id", "r1"}}}}, token),
            json_wire(200, "OK", R"({"idempotent":true,"ok":true,"revision":2})"));
  EXPECT_EQ(state().mutations.size(), 1u);

  // The base 3 is behind the stored 6, which would be a conflict, but `force` lets it through. The
  // new version is one above the higher of the two: 6 + 1 = 7.
  EXPECT_EQ(upsert("op-b", {{"id", "r1"}}, {{"base_version", 3}, {"force", true}})["record"]["version_enregistrement"],
            7);
  // A base ahead of the stored version is no conflict: the higher of 7 and 9, plus one, gives 10.
  EXPECT_EQ(upsert("op-c", {{"id", "r1"}}, {{"base_version", 9}})["record"]["version_enregistrement"], 10);
  // Nothing is stored under `n1`, so neither the base 99 nor the record's own 4 counts, and the
  // version starts at 1.
  EXPECT_EQ(upsert("op-d", {{"id", "n1"}, {"version_enregistrement", 4}},
                   {{"base_version", 99}})["record"]["version_enregistrement"],
            1);
  EXPECT_EQ(upsert("op-e", {{"id", "t1"}}, Json::object())["record"]["cree_le"], "2026-03-01T10:00:00.000Z");

  // Deleting an unknown id still records a tombstone and raises the revision.
  const Json deleted = Json::parse(
      body_of(mutate({{"type", "delete"}, {"table", "module2"}, {"op_uuid", "op-f"}, {"id", "absent"}}, token)));
  // Operations a to e brought the revision from 1 to 6, the repeat of `op-a` adding nothing, so
  // this delete makes it 7.
  EXPECT_EQ(deleted, Json({{"ok", true}, {"revision", 7}}));
  EXPECT_EQ(
      state().tombstones.back(),
      Json(
          {{"table", "module2"}, {"id", "absent"}, {"deleted_at", "2026-03-01T10:00:00.000Z"}, {"deleted_by", "ben"}}));
  // Upserting a deleted id again lifts its tombstone.
  mutate({{"type", "delete"}, {"table", "module1"}, {"op_uuid", "op-g"}, {"id", "r1"}}, token);
  // The table held `r1`, `n1` and `t1`; deleting `r1` leaves two.
  EXPECT_TRUE(state().tables["module1"].size() == 2u);
  upsert("op-h", {{"id", "r1"}});
  for (const Json& t : state().tombstones) EXPECT_FALSE(t["table"] == "module1" && t["id"] == "r1");

  const Json pulled = pull(state());
  // Eight operations, `op-a` to `op-h`, are queued in the order they arrived, so `op-f` is at
  // index 5. The repeat of `op-a` is not among them.
  ASSERT_EQ(pulled["mutations"].size(), 8u);
  EXPECT_EQ(
      pulled["mutations"][5],
      Json({{"op_uuid", "op-f"}, {"type", "delete"}, {"table", "module2"}, {"id", "absent"}, {"utilisateur", "ben"}}));
  EXPECT_EQ(pulled["mutations"][0]["utilisateur"], "ben");
}

// Both sessions belong to one account, so ending by account instead of by token would fail the
// last check. An unknown token gets the same 200 as a real one.
TEST_F(Api, LogoutEndsOnlyTheMatchingSession) {
  const std::string a = server.login("ben", "pinben");
  const std::string b = server.login("ben", "pinben");
  EXPECT_EQ(send(post("/api/wifi/logout", "", a)), json_wire(200, "OK", R"({"ok":true})"));
  EXPECT_EQ(send(post("/api/wifi/logout", "", "inconnu")), json_wire(200, "OK", R"({"ok":true})"));
  EXPECT_EQ(send(get("/api/wifi/snapshot", a)), refusal(401, "Unauthorized", "Session révoquée par le Propriétaire."));
  EXPECT_EQ(send(get("/api/wifi/snapshot", b)).substr(0, 15), "HTTP/1.1 200 OK");
}

TEST_F(Api, DeeplyNestedBodiesCountAsUnreadable) {
  const std::string token = server.login("ben", "pinben");
  // Type, table and operation id are all present before the deep part, and `ben` may write. The
  // answer still calls them missing, which shows that the whole body is dropped and not just the
  // field `x`.
  const std::string deep = R"({"type":"upsert","table":"module1","op_uuid":"op-deep","x":)" +
                           std::string(100'000, '[') + std::string(100'000, ']') + "}";
  EXPECT_EQ(send(post("/api/wifi/mutate", deep, token)),
            refusal(400, "Bad Request", "Paramètres de mutation incomplets (table/op_uuid)."));
}

}  // namespace
}  // namespace tekvor::wifi::test
