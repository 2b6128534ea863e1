// The registry refuses malformed calls with the bridge's own texts before a handler runs, and
// turns an escaping exception into an answer.
#include "core/command_registry.h"

#include <gtest/gtest.h>

#include "core/bridge.h"

namespace tekvor {
namespace {

// GoogleTest builds a new fixture for each test, so the registry holds just these two commands and
// the run count starts at 0.
struct Fixture : ::testing::Test {
  std::unique_ptr<AssetTable> assets = AssetTable::from_contents({{"index.html", "<html></html>"}});
  HostServices services;
  CommandRegistry registry;
  // Raised only by echo's handler, so a count of 0 proves that a refused call never reached it.
  int runs = 0;

  void SetUp() override {
    // One argument of each type the refusal table exercises. The handler captures the fixture,
    // which owns the registry and so outlives the stored lambda.
    registry.add({"echo",
                  {{"texte", ArgType::Text}, {"drapeau", ArgType::Boolean}, {"port", ArgType::Port}},
                  [this](const Json& args, CommandContext&) {
                    ++runs;
                    return CommandResult::ok(args["texte"]);
                  }});
    // The return type is spelled out because a body that only throws would deduce void.
    registry.add(
        {"boum", {}, [](const Json&, CommandContext&) -> CommandResult { throw std::runtime_error("cassé"); }});
  }
  CommandResult call(std::string_view name, const Json& args) {
    CommandContext ctx{*assets, services};
    return registry.invoke(name, args, ctx);
  }
};

TEST_F(Fixture, RefusesBadCallsBeforeTheHandlerRuns) {
  struct Case {
    std::string name;
    Json args;
    std::string error;
  };
  // Each row breaks one rule. A null counts as missing, not as a wrong type. For the port, 65536
  // and -1 lie just outside the range and 1.5 is a number but not an integer.
  const std::vector<Case> cases{
      {"inconnue", Json::object(), "Commande inconnue : inconnue"},
      {"echo", Json::array(), "Arguments invalides : un objet JSON est attendu"},
      {"echo", {{"drapeau", true}, {"port", 1}}, "Argument manquant : texte"},
      {"echo", {{"texte", nullptr}, {"drapeau", true}, {"port", 1}}, "Argument manquant : texte"},
      {"echo", {{"texte", 5}, {"drapeau", true}, {"port", 1}}, "Argument invalide : texte (texte attendu)"},
      {"echo", {{"texte", "a"}, {"drapeau", "oui"}, {"port", 1}}, "Argument invalide : drapeau (booléen attendu)"},
      {"echo",
       {{"texte", "a"}, {"drapeau", true}, {"port", 65536}},
       "Argument invalide : port (entier de 0 à 65535 attendu)"},
      {"echo",
       {{"texte", "a"}, {"drapeau", true}, {"port", -1}},
       "Argument invalide : port (entier de 0 à 65535 attendu)"},
      {"echo",
       {{"texte", "a"}, {"drapeau", true}, {"port", 1.5}},
       "Argument invalide : port (entier de 0 à 65535 attendu)"},
  };
  for (const auto& c : cases) {
    const auto r = call(c.name, c.args);
    // Stops here on an unexpected success, since the next line reads the error text.
    ASSERT_FALSE(r.is_ok()) << c.args.dump();
    EXPECT_EQ(r.error(), c.error) << c.args.dump();
  }
  EXPECT_EQ(runs, 0);
}

// 65535 is the highest port accepted, false counts as a present boolean, and the undeclared
// "autre" is let through.
TEST_F(Fixture, RunsAWellFormedCallAndIgnoresExtraArguments) {
  const auto r = call("echo", {{"texte", "é"}, {"drapeau", false}, {"port", 65535}, {"autre", 1}});
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), "é");
}

// The answer keeps the exception's own what() text after a fixed prefix.
TEST_F(Fixture, AnExceptionInAHandlerBecomesAnErrorText) {
  const auto r = call("boum", Json::object());
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error(), "Erreur interne de la commande : cassé");
}

TEST_F(Fixture, BridgeMessagesAreDecodedAndAnswersEncoded) {
  CommandContext ctx{*assets, services};
  const auto ok =
      handle_bridge_message(registry, ctx, R"({"name":"echo","args":{"texte":"x","drapeau":true,"port":0}})");
  EXPECT_TRUE(ok.ok);
  // A successful payload is JSON text, so the one-letter answer comes back as three characters
  // with its quotes. An error payload is plain text without quotes.
  EXPECT_EQ(ok.payload, "\"x\"");
  // In turn: empty input, cut-off JSON, an array instead of an object, a missing name, and a name
  // that is not text.
  for (const char* bad : {"", "{", "[]", R"({"args":{}})", R"({"name":3})"}) {
    const auto r = handle_bridge_message(registry, ctx, bad);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_EQ(r.payload, "Message du pont invalide") << bad;
  }
  // Absent args still decode. The call reaches the argument check as if args were an empty object,
  // so the first declared argument is the one reported.
  const auto missing_args = handle_bridge_message(registry, ctx, R"({"name":"echo"})");
  EXPECT_EQ(missing_args.payload, "Argument manquant : texte");
}

TEST(CommandRegistry, ANameRegisteredTwiceIsAProgrammingError) {
  CommandRegistry registry;
  registry.add({"a", {}, [](const Json&, CommandContext&) { return CommandResult::ok(); }});
  // The first add stays outside the expectation, so only the duplicate may throw.
  EXPECT_THROW(registry.add({"a", {}, [](const Json&, CommandContext&) { return CommandResult::ok(); }}),
               std::logic_error);
}

}  // namespace
}  // namespace tekvor
