// The engine over real sockets on 127.0.0.1: exact answer bytes for the edge cases of reading,
// dispatch and the front end; port fallback; start while running; stop freeing the port.
#include "wifi/wifi_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "wifi/front_end.h"
#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

const std::string kIndex =
    "<!doctype html><html><head><title>Atelix</title></head><body><div id=\"root\"></div></body></html>";
const std::string kMarkedIndex =
    "<!doctype html><html><head><title>Atelix</title><meta name=\"tekvor-wifi-host\" content=\"1\" /></head><body>"
    "<div id=\"root\"></div></body></html>";
const std::string kHtml = "text/html; charset=utf-8";

/// A connection that sent the start of a request and never its end; -1 if it could not connect.
int connect_unfinished(std::uint16_t port) {
  const int fd = connect_to(port);
  if (fd >= 0) send_bytes(fd, "GET / HTTP/1.1\r\nHost: a\r\n");
  return fd;
}

/// True once the port can be bound again, within two seconds.
bool port_frees_up(std::uint16_t port);

struct Engine : ::testing::Test {
  RunningServer server{test_assets()};
  std::string send(std::string_view request, bool end_input = false) {
    return http_exchange(server.port(), request, end_input);
  }
};

TEST_F(Engine, UnfinishedOrMalformedHeadersAreNeverAnswered) {
  EXPECT_EQ(send("GET / HTTP/1.1\nHost: a\n\n", /*end_input=*/true), "");
  EXPECT_EQ(send("GET\r\n\r\n"), "");
  EXPECT_EQ(send("GET / HTTP/1.1\r\nX: " + std::string(70'000, 'a')), "");
  // The server is still there for the next client.
  EXPECT_EQ(send("OPTIONS /x HTTP/1.1\r\n\r\n"), wire(204, "No Content", "text/plain", ""));
}

TEST_F(Engine, MethodsMatchWithoutRegardToCase) {
  const std::string info =
      json_wire(200, "OK",
                R"({"app_nom":"TEKVOR Atelix Pro","app_version":")" + std::string(identity::kVersion) +
                    R"(","mode_principal":true,"revision":1,"structure_nom":"Atelier Kossi"})");
  EXPECT_EQ(send("GET /api/wifi/info HTTP/1.1\r\n\r\n"), info);
  EXPECT_EQ(send("get /api/wifi/info HTTP/1.1\r\n\r\n"), info);
}

TEST_F(Engine, ContentLengthFormsDecideHowMuchBodyIsRead) {
  const std::string body = R"({"code":"111111"})";  // 17 bytes
  const std::string joined = json_wire(
      200, "OK",
      R"({"a_mot_de_passe":true,"identifiant":"awa","nom_complet":"Awa Diop","ok":true,"premier_acces":false,"role":"operateur","sel_hex":"5a5a"})");
  const std::string unknown_code =
      json_wire(404, "Not Found", R"({"erreur":"Code d'invitation introuvable sur l'appareil maître.","ok":false})");
  const std::pair<std::string, std::string> cases[] = {
      {"17", joined},
      {"+17", joined},
      {"17abc", unknown_code},
      {"-1", unknown_code},
      {"+", unknown_code},
      // A route without a session refuses a large body before reading it.
      {"99999999", json_wire(413, "Payload Too Large",
                             R"({"erreur":"Requête trop volumineuse pour le serveur Wi-Fi.","ok":false})")},
  };
  for (const auto& [length, expected] : cases) {
    const std::string request = "POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: " + length + "\r\n\r\n" + body;
    EXPECT_EQ(send(request, /*end_input=*/true), expected) << length;
  }
}

TEST_F(Engine, EntryRoutesGetTheMarkedEntryPage) {
  for (const char* target : {"/", "/rejoindre-equipe?invite=123456", "/rejoindre-equipe/", "/rejoindre-equipe/x.js",
                             "/api/wifi/inconnu", "/api/wifi/login", "/equipe/membres", "/icones/aide"}) {
    EXPECT_EQ(send(get(target)), wire(200, "OK", kHtml, kMarkedIndex)) << target;
  }
}

TEST_F(Engine, FilePathsGetTheFileOrTheUnmarkedPageOr404) {
  EXPECT_EQ(send(get("/assets/index-abc123.js")),
            wire(200, "OK", "application/javascript; charset=utf-8", "console.log('atelix');"));
  EXPECT_EQ(send(get("/icones/aide.svg")),
            wire(200, "OK", "image/svg+xml", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
  EXPECT_EQ(send(get("/assets/absent.js")), wire(200, "OK", kHtml, kIndex));
  EXPECT_EQ(send(get("/assets/../index.html")), wire(404, "Not Found", "text/plain", "Not Found"));
  EXPECT_EQ(send(get("/assets/%2e%2e/index.html")), wire(404, "Not Found", "text/plain", "Not Found"));
}

TEST_F(Engine, APathIsDecodedExactlyOnce) {
  const std::string js = "application/javascript; charset=utf-8";
  // "%25" is a "%" in the name, never the start of a second round of decoding.
  EXPECT_EQ(send(get("/assets/a%2541.js")), wire(200, "OK", js, "'pourcent';"));
  EXPECT_EQ(send(get("/assets/%252e%252e/index.html")), wire(200, "OK", kHtml, kIndex));
  // "%2B" is a "+" in the name; a "+" itself reads as a space.
  EXPECT_EQ(send(get("/assets/a%2Bb.js")), wire(200, "OK", js, "'plus';"));
  EXPECT_EQ(send(get("/assets/a+b.js")), wire(200, "OK", kHtml, kIndex));
  // HEAD is answered like GET, body included.
  EXPECT_EQ(send("HEAD /assets/index-abc123.js HTTP/1.1\r\n\r\n"),
            wire(200, "OK", "application/javascript; charset=utf-8", "console.log('atelix');"));
}

TEST_F(Engine, OptionsAnswers204AndOtherMethods405) {
  EXPECT_EQ(send("OPTIONS /api/wifi/mutate HTTP/1.1\r\n\r\n"), wire(204, "No Content", "text/plain", ""));
  const std::string not_allowed = wire(405, "Method Not Allowed", "text/plain", "Method Not Allowed");
  EXPECT_EQ(send("PUT /api/wifi/info HTTP/1.1\r\nContent-Length: 0\r\n\r\n"), not_allowed);
  EXPECT_EQ(send("POST /api/wifi/info HTTP/1.1\r\n\r\n"), not_allowed);
  EXPECT_EQ(send("DELETE / HTTP/1.1\r\n\r\n"), not_allowed);
}

TEST_F(Engine, ASlowClientDoesNotHoldUpTheOthers) {
  // Several connections that never finish their headers, each holding a worker.
  std::vector<int> slow;
  for (int i = 0; i < 4; ++i) {
    slow.push_back(connect_unfinished(server.port()));
    ASSERT_GE(slow.back(), 0);
  }
  EXPECT_EQ(send("OPTIONS / HTTP/1.1\r\n\r\n"), wire(204, "No Content", "text/plain", ""));
  // Served while the slow ones were still open: none of them has been timed out and closed yet.
  for (const int fd : slow) {
    EXPECT_TRUE(nothing_to_read_yet(fd));
    close_socket(fd);
  }
}

TEST_F(Engine, AFailingHandlerAnswers500AndLeavesTheLockUsable) {
  {
    std::lock_guard<std::mutex> guard(*server.runtime().lock);
    server.runtime().state->services.now_ms = []() -> std::int64_t { throw std::runtime_error("horloge"); };
  }
  EXPECT_EQ(send(post("/api/wifi/login", R"({"identifiant":"ben","pin_hash_hex":"pinben"})")),
            wire(500, "Internal Server Error", "application/json; charset=utf-8",
                 R"({"erreur":"Erreur interne du serveur Wi-Fi.","ok":false})"));
  {
    std::lock_guard<std::mutex> guard(*server.runtime().lock);
    server.runtime().state->services.now_ms = server.clock.function();
  }
  EXPECT_FALSE(server.login("ben", "pinben").empty());
}

TEST(EngineClosing, AClientThatGoesOnSendingStillGetsTheWholeLargeAnswer) {
  // Larger than the socket buffers hold, so that part of the answer is still on its way when the
  // server is done writing; a reset at that moment would cut it short.
  static const std::string big(4 * 1024 * 1024, 'x');
  static const auto assets = AssetTable::from_contents({{"index.html", kIndex}, {"assets/gros.js", big}});
  RunningServer server{*assets};
  const std::string request = "GET /assets/gros.js HTTP/1.1\r\nHost: a\r\n\r\n";
  const std::string expected = wire(200, "OK", "application/javascript; charset=utf-8", big);

  struct Case {
    const char* what;
    std::string first_send;
  };
  for (const Case& c : {Case{"bytes past the end of the request", request + "EN TROP"},
                        Case{"more bytes only once the answer is under way", request}}) {
    SCOPED_TRACE(c.what);
    const int fd = connect_to(server.port());
    ASSERT_GE(fd, 0);
    send_bytes(fd, c.first_send);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    send_bytes(fd, "ENCORE");
    const std::string answer = read_to_end(fd);
    close_socket(fd);
    EXPECT_EQ(answer.size(), expected.size());
    EXPECT_TRUE(answer == expected);
  }
}

TEST(EntryPageMarker, GoesBeforeEveryHeadEndOrInFrontOfThePage) {
  EXPECT_EQ(mark_entry_page("<head></head><x></head>"),
            "<head><meta name=\"tekvor-wifi-host\" content=\"1\" /></head><x>"
            "<meta name=\"tekvor-wifi-host\" content=\"1\" /></head>");
  EXPECT_EQ(mark_entry_page("<p>sans tete</p>"), "<meta name=\"tekvor-wifi-host\" content=\"1\" /><p>sans tete</p>");
}

TEST(EnginePages, EntryPageWithTwoHeadEndsIsMarkedTwiceOverTheWire) {
  static const auto twice = AssetTable::from_contents({{"index.html", "<head></head><template></head></template>"}});
  RunningServer server(*twice);
  const std::string marker = R"(<meta name="tekvor-wifi-host" content="1" />)";
  EXPECT_EQ(http_exchange(server.port(), get("/")),
            wire(200, "OK", kHtml, "<head>" + marker + "</head><template>" + marker + "</head></template>"));
}

TEST(EnginePages, WithoutAnEntryPageEntryRoutesAnswer404) {
  static const auto empty = AssetTable::from_contents({{"favicon.svg", "<svg/>"}});
  RunningServer server(*empty);
  EXPECT_EQ(http_exchange(server.port(), get("/rejoindre-equipe")),
            wire(404, "Not Found", "text/plain", "index.html introuvable"));
}

// --- Listener ----------------------------------------------------------------------------------

/// Listens on 0.0.0.0:port for the test's length; invalid when the port is already taken. With
/// `like_the_server`, binds as the server does: connections still open or lingering on the port
/// do not count, another listener does.
struct Occupied {
  int fd = -1;
  explicit Occupied(std::uint16_t port, bool like_the_server = false) {
    fd = tcp_socket();
    if (!listen_any(fd, port, like_the_server)) {
      close_socket(fd);
      fd = -1;
    }
  }
  ~Occupied() {
    if (fd >= 0) close_socket(fd);
  }
};

bool port_frees_up(std::uint16_t port) {
  // Once a server thread has seen the stop: at most one pause.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Occupied(port, true).fd >= 0) return true;
    std::this_thread::yield();
  }
  return false;
}

std::uint16_t started_port(const StartOutcome& outcome) {
  return std::get<Json>(outcome).at("port").get<std::uint16_t>();
}

TEST(Listener, TakesTheNextPortWhenTheRequestedOneIsBusy) {
  const std::uint16_t port = free_port();
  Occupied busy(port);
  WifiRuntime runtime;
  const auto outcome = start_server(port, test_assets(), runtime);
  ASSERT_TRUE(std::holds_alternative<Json>(outcome));
  EXPECT_GT(started_port(outcome), port);
  EXPECT_LT(started_port(outcome), port + 10);
  EXPECT_FALSE(http_exchange(started_port(outcome), get("/api/wifi/info")).empty());
  stop_server(runtime);
}

TEST(Listener, FallsBackToASystemPortWhenTheWholeDefaultRangeIsBusy) {
  std::vector<std::unique_ptr<Occupied>> busy;
  // A port another program already holds is just as busy for the server. Held with the server's
  // own option, so that connections of earlier runs still closing on these ports cannot leave one
  // of them free.
  for (std::uint16_t p = 47820; p < 47830; ++p) busy.push_back(std::make_unique<Occupied>(p, /*like_the_server=*/true));
  WifiRuntime runtime;
  const auto outcome = start_server(0, test_assets(), runtime);
  ASSERT_TRUE(std::holds_alternative<Json>(outcome));
  const auto port = started_port(outcome);
  EXPECT_TRUE(port < 47820 || port >= 47830) << port;
  const Json& status = std::get<Json>(outcome);
  EXPECT_EQ(status["actif"], true);
  EXPECT_EQ(status["url_base"], "http://" + status["ip"].get<std::string>() + ":" + std::to_string(port));
  EXPECT_FALSE(http_exchange(port, get("/api/wifi/info")).empty());
  stop_server(runtime);
}

TEST(Listener, SecondStartWhileRunningBindsNothingAndStopFreesThePort) {
  WifiRuntime runtime;
  const auto first = start_server(free_port(), test_assets(), runtime);
  const std::uint16_t port = started_port(first);
  const auto again = start_server(free_port(), test_assets(), runtime);
  EXPECT_EQ(std::get<Json>(again)["port"], port);
  EXPECT_EQ(std::get<Json>(again)["ip"], std::get<Json>(first)["ip"]);

  stop_server(runtime);
  EXPECT_TRUE(port_frees_up(port));
}

TEST(Listener, StopFreesThePortWhileAConnectionIsStillBeingServed) {
  WifiRuntime runtime;
  const std::uint16_t port = started_port(start_server(free_port(), test_assets(), runtime));
  const int slow = connect_unfinished(port);
  ASSERT_GE(slow, 0);
  // Make sure a thread has taken the slow connection before stopping.
  EXPECT_FALSE(http_exchange(port, get("/api/wifi/info")).empty());

  stop_server(runtime);
  EXPECT_TRUE(port_frees_up(port));
  // The unfinished request is still open, waiting for the rest of its headers.
  EXPECT_TRUE(nothing_to_read_yet(slow));

  // A new start takes the same port back and serves at once.
  const auto again = start_server(port, test_assets(), runtime);
  ASSERT_TRUE(std::holds_alternative<Json>(again));
  EXPECT_EQ(started_port(again), port);
  EXPECT_FALSE(http_exchange(port, get("/api/wifi/info")).empty());
  stop_server(runtime);
  close_socket(slow);
}

TEST(LocalAddress, OnlyAddressesOthersCanReachCount) {
  EXPECT_FALSE(is_usable_local_address(0));
  EXPECT_FALSE(is_usable_local_address(0x7F000001));  // 127.0.0.1
  EXPECT_FALSE(is_usable_local_address(0x7F0A0B0C));  // 127.10.11.12
  EXPECT_FALSE(is_usable_local_address(0xA9FE0101));  // 169.254.1.1
  EXPECT_TRUE(is_usable_local_address(0xC0A8010A));   // 192.168.1.10
  EXPECT_TRUE(is_usable_local_address(0x0A000005));   // 10.0.0.5
  const std::string ip = find_local_address();
  EXPECT_EQ(std::count(ip.begin(), ip.end(), '.'), 3) << ip;
}

}  // namespace
}  // namespace tekvor::wifi::test
