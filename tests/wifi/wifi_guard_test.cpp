// Guessing slowed to uselessness: failed sign-ins and wrong invitation codes cost nothing at
// first, then wait longer and longer, then lock the account or the address for a while; the
// principal sees the locks and lifts them.
#include "wifi/wifi_guard.h"

#include <gtest/gtest.h>

#include "app/limits.h"
#include "core/command_registry.h"
#include "wifi/wifi_commands.h"
#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

std::string with_n(std::string_view text, std::int64_t n) {
  std::string out(text);
  out.replace(out.find("<n>"), 3, std::to_string(n));
  return out;
}

TEST(GuessGuard, FreeFailuresThenDoublingWaitsThenALockOfTheAccountFromEveryAddress) {
  GuessGuard guard;
  std::int64_t now = kStartMs;
  std::vector<std::int64_t> waits_s;
  for (std::uint32_t failure = 1; failure < limits::kWifiAccountLockFailures; ++failure) {
    guard.sign_in_failed("awa", "10.0.0.2", now);
    const auto wait = guard.sign_in_refusal("awa", "10.0.0.2", now);
    waits_s.push_back(wait ? wait->retry_after_s : 0);
    if (wait) {
      EXPECT_EQ(wait->message, with_n(kTooManyAttempts, wait->retry_after_s));
      now += wait->retry_after_s * 1000;
      EXPECT_FALSE(guard.sign_in_refusal("awa", "10.0.0.2", now)) << "free again once the wait is over";
    }
  }
  EXPECT_EQ(waits_s, (std::vector<std::int64_t>{0, 0, 1, 2, 4, 8, 16, 30, 30}));
  guard.sign_in_failed("awa", "10.0.0.2", now);
  const auto locked = guard.sign_in_refusal("awa", "10.0.0.9", now);
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->message, with_n(kAccountLocked, 15));
  EXPECT_EQ(locked->retry_after_s, 900);
  // Other accounts from the same address are not locked by it.
  EXPECT_FALSE(guard.sign_in_refusal("ben", "10.0.0.2", now));
  EXPECT_EQ(guard.locks_json(now), Json::parse(R"([{"bloque_jusqu_au_ms":)" + std::to_string(now + 900'000) +
                                               R"(,"cle":"awa","echecs":10,"type":"compte"}])"));
  // The lock runs out on its own, or the principal lifts it.
  EXPECT_FALSE(guard.sign_in_refusal("awa", "10.0.0.2", now + limits::kWifiGuessLockMs));
  EXPECT_TRUE(guard.lift("awa"));
  EXPECT_FALSE(guard.sign_in_refusal("awa", "10.0.0.2", now));
  EXPECT_FALSE(guard.lift("awa"));
}

TEST(GuessGuard, AnAddressTryingManyAccountsIsLockedAndSuccessForgetsFailures) {
  GuessGuard guard;
  std::int64_t now = kStartMs;
  for (std::uint32_t i = 0; i < limits::kWifiAddressLockFailures; ++i) {
    guard.sign_in_failed("compte" + std::to_string(i), "10.0.0.3", now);
    now += limits::kWifiGuessBackoffMaxMs;
  }
  const auto locked = guard.sign_in_refusal("ben", "10.0.0.3", now);
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->message, with_n(kAddressLocked, 15));
  EXPECT_FALSE(guard.sign_in_refusal("ben", "10.0.0.4", now));

  // An address only ever locks; it does not back off.
  guard.sign_in_failed("x", "10.0.0.5", now);
  guard.sign_in_failed("y", "10.0.0.5", now);
  guard.sign_in_failed("z", "10.0.0.5", now);
  EXPECT_FALSE(guard.sign_in_refusal("", "10.0.0.5", now));
  // Two typing mistakes then a success: the next mistakes start from nothing.
  guard.sign_in_failed("lea", "10.0.0.4", now);
  guard.sign_in_failed("lea", "10.0.0.4", now);
  guard.sign_in_succeeded("lea", "10.0.0.4");
  guard.sign_in_failed("lea", "10.0.0.4", now);
  guard.sign_in_failed("lea", "10.0.0.4", now);
  EXPECT_FALSE(guard.sign_in_refusal("lea", "10.0.0.4", now));
  // Failures long past are forgotten.
  guard.sign_in_failed("lea", "10.0.0.4", now);
  EXPECT_TRUE(guard.sign_in_refusal("lea", "10.0.0.4", now));
  EXPECT_FALSE(guard.sign_in_refusal("lea", "10.0.0.4", now + limits::kWifiGuessForgetMs + 1));
}

struct GuessesOverTheWire : ::testing::Test {
  RunningServer server{test_assets()};
  std::string send(std::string_view request) { return http_exchange(server.port(), request); }
  static std::string refusal(int status, std::string_view reason, std::string_view message) {
    return json_wire(status, reason, R"({"erreur":")" + std::string(message) + R"(","ok":false})");
  }
  static std::string too_many(std::string_view message, std::int64_t s) {
    return json_wire(429, "Too Many Requests",
                     R"({"erreur":")" + with_n(message, s == 900 ? 15 : s) + R"(","ok":false,"reessayer_dans_s":)" +
                         std::to_string(s) + "}");
  }
};

TEST_F(GuessesOverTheWire, WrongPinsBackOffThenLockTheAccountUntilThePrincipalLiftsIt) {
  const std::string wrong = post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"faux"})");
  const std::string right = post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(send(wrong), refusal(401, "Unauthorized", "Code PIN incorrect."));
  // The next attempt, even with the right PIN, waits: the answer says how long.
  EXPECT_EQ(send(right), too_many(kTooManyAttempts, 1));
  for (std::uint32_t failures = 3; failures < limits::kWifiAccountLockFailures; ++failures) {
    server.clock.advance(limits::kWifiGuessBackoffMaxMs);
    EXPECT_EQ(send(wrong), refusal(401, "Unauthorized", "Code PIN incorrect."));
  }
  EXPECT_EQ(send(right), too_many(kAccountLocked, 900));

  // The principal sees the lock in the status and lifts it by the identifier.
  CommandRegistry registry;
  register_wifi_commands(registry, server.runtime());
  HostServices services;
  CommandContext ctx{test_assets(), services};
  const Json status = Json::parse(registry.invoke("etat_serveur_wifi", Json::object(), ctx).value().get<std::string>());
  ASSERT_EQ(status["blocages"].size(), 1u);
  EXPECT_EQ(status["blocages"][0]["cle"], "ben");
  const Json lifted =
      Json::parse(registry.invoke("etat_serveur_wifi", {{"debloquer", " Ben "}}, ctx).value().get<std::string>());
  EXPECT_TRUE(lifted["blocages"].empty());
  EXPECT_EQ(Json::parse(body_of(send(right)))["ok"], true);
}

TEST_F(GuessesOverTheWire, WrongInvitationCodesFromOneAddressAreThrottledThenLocked) {
  const std::string wrong = post("/api/wifi/rejoindre", R"({"code":"000000"})");
  const std::string unknown = refusal(404, "Not Found", "Code d'invitation introuvable sur l'appareil maître.");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(send(wrong), unknown);
  EXPECT_EQ(send(post("/api/wifi/rejoindre", R"({"code":"111111"})")), too_many(kTooManyAttempts, 1));
  for (std::uint32_t failures = 3; failures < limits::kWifiCodeLockFailures; ++failures) {
    server.clock.advance(limits::kWifiGuessBackoffMaxMs);
    EXPECT_EQ(send(wrong), unknown);
  }
  EXPECT_EQ(send(post("/api/wifi/rejoindre", R"({"code":"111111"})")), too_many(kCodesLocked, 900));
  // Sign-ins from the same address are not concerned.
  EXPECT_EQ(server.login("ben", "pinben").size(), 64u);
}

TEST_F(GuessesOverTheWire, TheSaltRouteDoesNotTellWhichIdentifiersHaveAnAccount) {
  const auto salt = [&](std::string_view identifiant) {
    return Json::parse(body_of(send(get("/api/wifi/salt?identifiant=" + std::string(identifiant)))));
  };
  // Same fields, same status, a salt of the same form; stable for one identifier, different
  // between identifiers.
  const std::string unknown_raw = send(get("/api/wifi/salt?identifiant=zed"));
  ASSERT_EQ(unknown_raw.rfind("HTTP/1.1 200 OK", 0), 0u) << unknown_raw;
  const Json unknown = Json::parse(body_of(unknown_raw));
  const Json known = salt("awa");
  std::vector<std::string> keys, known_keys;
  for (const auto& [k, v] : unknown.items()) keys.push_back(k);
  for (const auto& [k, v] : known.items()) known_keys.push_back(k);
  EXPECT_EQ(keys, known_keys);
  EXPECT_EQ(unknown["ok"], true);
  EXPECT_EQ(unknown["a_mot_de_passe"], true);
  EXPECT_EQ(unknown["premier_acces"], false);
  const std::string decoy = unknown["sel_hex"];
  EXPECT_EQ(decoy.size(), 32u);
  EXPECT_EQ(decoy.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(salt("%20ZED")["sel_hex"], decoy);
  EXPECT_NE(salt("zoe")["sel_hex"], decoy);
  EXPECT_NE(salt("")["sel_hex"], decoy);
  // The sign-in that follows is refused as any unknown identifier is.
  EXPECT_EQ(send(post("/api/wifi/login", R"({"identifiant":"zed","pin_hash_hex":"x"})")),
            refusal(401, "Unauthorized", "Identifiant introuvable sur l'appareil maître."));
}

TEST_F(GuessesOverTheWire, OneAddressAskingForSaltsTooFastWaitsForTheNextWindow) {
  const std::string ask = get("/api/wifi/salt?identifiant=awa");
  // A phone's sign-ins are far below the limit.
  for (std::uint32_t i = 0; i < limits::kWifiSaltRequestsPerWindow; ++i)
    ASSERT_EQ(Json::parse(body_of(send(ask)))["sel_hex"], "5a5a") << i;
  EXPECT_EQ(send(ask), too_many(kTooManySaltRequests, 60));
  server.clock.advance(limits::kWifiSaltWindowMs - 1000);
  EXPECT_EQ(send(ask), too_many(kTooManySaltRequests, 1));
  server.clock.advance(1000);
  EXPECT_EQ(Json::parse(body_of(send(ask)))["ok"], true);
  // Sign-ins from the same address are not concerned.
  EXPECT_EQ(server.login("ben", "pinben").size(), 64u);
}

TEST(GuessGuard, SaltRequestsAreCountedPerAddress) {
  GuessGuard guard;
  for (std::uint32_t i = 0; i < limits::kWifiSaltRequestsPerWindow; ++i)
    EXPECT_FALSE(guard.salt_request("10.0.0.2", kStartMs + i));
  EXPECT_TRUE(guard.salt_request("10.0.0.2", kStartMs + 100));
  EXPECT_FALSE(guard.salt_request("10.0.0.3", kStartMs + 100));
  // A clock set back does not lock the address for ever.
  EXPECT_FALSE(guard.salt_request("10.0.0.2", kStartMs - 5000));
}

}  // namespace
}  // namespace tekvor::wifi::test
