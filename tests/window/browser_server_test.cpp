// The browser window's own server over real sockets on 127.0.0.1: the files, the command bridge
// behind the launch secret, the Host and Origin checks, the page's signals, a busy port.
#include "window/browser_server.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "core/json.h"
#include "wifi_test_support.h"
#include "window/browser_request.h"

namespace tekvor::browser {
namespace {

using wifi::test::body_of;
using wifi::test::http_exchange;

// 32 characters, the same length as the all-zero wrong secret below, so that case differs by
// content and not by size.
constexpr std::string_view kSecret = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kPolicy = "default-src 'self'";

// Each test gets its own server, files and message record. Members are destroyed in reverse order,
// so server goes first, while the files, the record and the lock its callback uses still exist. A
// new member the callback needs must be declared above server.
struct Browser : ::testing::Test {
  std::unique_ptr<AssetTable> assets = AssetTable::from_contents(
      {{"index.html", "<!doctype html><title>TEKVOR Atelix Pro</title>"}, {"assets/app.js", "console.log('é');"}});
  std::mutex seen_lock;
  std::vector<std::string> seen;
  std::unique_ptr<BrowserServer> server;

  void SetUp() override {
    // Port 0 lets the system pick a free port; own_host reads the real one back from the server.
    auto started = BrowserServer::start({0, std::string(kSecret), std::string(kPolicy)}, *assets,
                                        [this](std::string message, std::function<void(BridgeReply)> reply) {
                                          {
                                            // The callback can run on a server thread while the
                                            // test reads seen, so both sides take this lock. It is
                                            // released before the reply is given.
                                            const std::lock_guard<std::mutex> guard(seen_lock);
                                            seen.push_back(message);
                                          }
                                          const Json m = Json::parse(message);
                                          // The command name alone picks the outcome: "echec"
                                          // gives a refusal, any other name a success.
                                          if (m["name"] == "echec")
                                            reply({false, "Caractère base64 invalide"});
                                          else
                                            reply({true, R"({"chemin":"C:\\Documents\\é.pdf"})"});
                                        });
    // A failed assertion here makes the framework skip the test body, so the tests can use server
    // without a null check.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<BrowserServer>>(started));
    server = std::move(std::get<std::unique_ptr<BrowserServer>>(started));
  }

  std::string own_host() const { return "127.0.0.1:" + std::to_string(server->port()); }

  // Only Content-Length is added. The caller supplies Host, Origin and the secret as whole lines,
  // which lets a test omit or forge any of them.
  std::string request(std::string_view method, std::string_view path, std::string_view body,
                      std::vector<std::string> headers) {
    std::string r = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\n";
    for (const auto& h : headers) r += h + "\r\n";
    r += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
    return http_exchange(server->port(), r);
  }

  /// A call as the page makes it: own Host, own Origin, the secret.
  std::string page_call(std::string_view path, std::string_view body, std::string_view secret = kSecret) {
    // An empty secret still sends the header, with no value after the colon.
    return request("POST", path, body,
                   {"Host: " + own_host(), "Origin: http://" + own_host(),
                    std::string(kSecretHeader) + ": " + std::string(secret)});
  }
};

TEST_F(Browser, ServesTheEmbeddedFilesWithTheirTypeAndPolicy) {
  const std::string page = request("GET", "/", "", {"Host: " + own_host()});
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("Content-Type: text/html"), std::string::npos);
  EXPECT_NE(page.find("Content-Security-Policy: default-src 'self'\r\n"), std::string::npos);
  EXPECT_EQ(body_of(page), "<!doctype html><title>TEKVOR Atelix Pro</title>");
  EXPECT_EQ(body_of(request("GET", "/assets/app.js", "", {"Host: " + own_host()})), "console.log('é');");
}

TEST_F(Browser, ACommandWithTheSecretRunsAndAnswersAsTheBridgeDoes) {
  const std::string ok = page_call(kCommandPath, R"({"name":"enregistrer","args":{}})");
  EXPECT_EQ(ok.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << ok;
  // The value of resultat is a string that holds JSON text, not a nested object. Comparing parsed
  // values leaves key order and spacing free.
  EXPECT_EQ(Json::parse(body_of(ok)), (Json{{"ok", true}, {"resultat", R"({"chemin":"C:\\Documents\\é.pdf"})"}}));
  const std::string refused = page_call(kCommandPath, R"({"name":"echec","args":{}})");
  EXPECT_EQ(Json::parse(body_of(refused)), (Json{{"ok", false}, {"erreur", "Caractère base64 invalide"}}));
  const std::lock_guard<std::mutex> guard(seen_lock);
  // The refused command counts too: it reached the callback, which is what turned it down.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Browser, RefusesEveryCallThatIsNotTheApplicationsOwnPage) {
  const std::string host = "Host: " + own_host();
  const std::string origin = "Origin: http://" + own_host();
  const std::string secret = std::string(kSecretHeader) + ": " + std::string(kSecret);
  struct Case {
    const char* what;
    std::string method;
    std::vector<std::string> headers;
    int status;
  };
  // Each row departs from the valid page call in one respect, so its status can be tied to that
  // one check. The forged host names keep the right port for this reason, and the GET row carries
  // correct headers so that only its method is wrong.
  const Case cases[] = {
      {"no secret", "POST", {host, origin}, 403},
      {"a wrong secret", "POST", {host, origin, std::string(kSecretHeader) + ": " + std::string(32, '0')}, 403},
      {"a secret one character short", "POST", {host, origin, secret.substr(0, secret.size() - 1)}, 403},
      {"a web page of another site", "POST", {host, "Origin: http://exemple.com", secret}, 403},
      {"no origin", "POST", {host, secret}, 403},
      {"a rebinding name",
       "POST",
       {"Host: atelier.exemple.com:" + std::to_string(server->port()), origin, secret},
       403},
      {"localhost instead of the address",
       "POST",
       {"Host: localhost:" + std::to_string(server->port()), origin, secret},
       403},
      {"no host", "POST", {origin, secret}, 403},
      {"a read of the bridge", "GET", {host, origin, secret}, 405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string answer = request(c.method, kCommandPath, R"({"name":"enregistrer","args":{}})", c.headers);
    EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u) << answer;
    // A refusal must also have a JSON body, since parsing an empty one would throw.
    EXPECT_EQ(Json::parse(body_of(answer))["ok"], false);
  }
  // A page of a rebinding name cannot read the files either.
  EXPECT_EQ(request("GET", "/", "", {"Host: atelier.exemple.com"}).rfind("HTTP/1.1 403 ", 0), 0u);
  const std::lock_guard<std::mutex> guard(seen_lock);
  // The status alone would not show that a refused command had not run; the empty record does.
  EXPECT_TRUE(seen.empty());
}

TEST_F(Browser, RecordsTheHeartbeatAndAClosingThatCarriesTheSecret) {
  // Zero means that no signal has come yet, so the later checks need only a value above it.
  EXPECT_EQ(server->signals().last_beat_ms.load(), 0);
  EXPECT_EQ(Json::parse(body_of(page_call(kHeartbeatPath, ""))), (Json{{"ok", true}}));
  EXPECT_GT(server->signals().last_beat_ms.load(), 0);
  EXPECT_EQ(server->signals().closing_ms.load(), 0);
  // A closing signal without the secret in its body changes nothing.
  EXPECT_EQ(page_call(kClosingPath, "autre chose").rfind("HTTP/1.1 403 ", 0), 0u);
  EXPECT_EQ(server->signals().closing_ms.load(), 0);
  // The secret travels in the body here and the header is left empty, so acceptance rests on the
  // body alone.
  EXPECT_EQ(page_call(kClosingPath, kSecret, "").rfind("HTTP/1.1 200 ", 0), 0u);
  EXPECT_GT(server->signals().closing_ms.load(), 0);
  // A reloaded page beats again: the closing is forgotten.
  page_call(kHeartbeatPath, "");
  EXPECT_EQ(server->signals().closing_ms.load(), 0);
}

TEST_F(Browser, RefusesAnOversizedMessageBeforeReadingIt) {
  // The request announces almost a terabyte but sends no body, so a server that waited for it
  // would leave the answer empty. It also has no Origin and no secret, so getting 413 and not 403
  // shows that the size is judged before those checks.
  const std::string answer =
      http_exchange(server->port(), "POST " + std::string(kCommandPath) + " HTTP/1.1\r\nHost: " + own_host() +
                                        "\r\nContent-Length: 999999999999\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer;
}

TEST_F(Browser, ABusyPortIsReportedAndNothingElseListens) {
  // The fixture's server still holds this port, so start must return the int alternative, an error
  // code that describe_error can put into words, instead of a server.
  auto second = BrowserServer::start({server->port(), std::string(kSecret), std::string(kPolicy)}, *assets,
                                     [](std::string, std::function<void(BridgeReply)> reply) {
                                       reply({true, "null"});
                                     });
  ASSERT_TRUE(std::holds_alternative<int>(second));
  EXPECT_FALSE(describe_error(std::get<int>(second)).empty());
}

}  // namespace
}  // namespace tekvor::browser
