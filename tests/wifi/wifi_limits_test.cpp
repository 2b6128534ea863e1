// The server under a hostile or flaky network, over real sockets on 127.0.0.1 (other loopback
// addresses stand for other neighbours): a stalled reader, clients that trickle their headers,
// bodies past the memory budget, too large bodies on routes without a session. Each case checks
// that a normal client is still answered within a generous bound.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/limits.h"
#include "wifi/wifi_dispatch.h"
#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kInfoStart = "HTTP/1.1 200 OK\r\n";

/// Milliseconds since `start`.
long long ms_since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void send_all(int fd, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const long n = send_bytes(fd, bytes.substr(sent));
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

struct Limits : ::testing::Test {
  RunningServer server{test_assets()};
  std::vector<int> held;
  ~Limits() override {
    for (const int fd : held) close_socket(fd);
  }
  int hold(const char* from) {
    const int fd = connect_to(server.port(), from);
    if (fd >= 0) held.push_back(fd);
    return fd;
  }
  /// GET /api/wifi/info from the usual address; the time it took goes to `ms`.
  std::string info(long long& ms) {
    const auto start = Clock::now();
    std::string answer = http_exchange(server.port(), get("/api/wifi/info"));
    ms = ms_since(start);
    return answer;
  }
};

TEST_F(Limits, AStalledReaderDelaysOnlyItself) {
  // A snapshot of about 6 MiB, which a reader that never reads cannot take in.
  Json big = Json::array();
  for (int i = 0; i < 6000; ++i)
    big.push_back(Json{{"id", "r" + std::to_string(i)}, {"texte", std::string(1000, 'x')}});
  {
    const std::lock_guard<std::mutex> guard(*server.runtime().lock);
    apply_snapshot(*server.runtime().state, Json{{"tables", {{"module1", big}}}});
  }
  const std::string token = server.login("lea", "pinlea");
  const int stalled = tcp_socket();
  set_receive_buffer(stalled, 4096);
  ASSERT_TRUE(connect_loopback(stalled, server.port()));
  held.push_back(stalled);
  send_all(stalled, get("/api/wifi/snapshot", token));
  std::this_thread::sleep_for(300ms);  // the answer is built and its writing has stalled

  long long ms = 0;
  EXPECT_EQ(info(ms).rfind(kInfoStart, 0), 0u);
  EXPECT_LT(ms, 2000);
  // The principal's pull takes the same lock.
  const auto start = Clock::now();
  { const std::lock_guard<std::mutex> guard(*server.runtime().lock); }
  EXPECT_LT(ms_since(start), 2000);
}

TEST_F(Limits, ConnectionsPastTheCapForOneAddressAreClosedAndOthersStillServed) {
  // One neighbour opens many connections and trickles nothing after the first byte.
  for (std::size_t i = 0; i < limits::kWifiMaxConnectionsPerPeer + 20; ++i) {
    const int fd = hold("127.0.0.2");
    ASSERT_GE(fd, 0);
    send_all(fd, "G");
  }
  std::this_thread::sleep_for(300ms);
  // One more is closed at once, without an answer, not left to wait for its time-out.
  const int extra = hold("127.0.0.2");
  ASSERT_GE(extra, 0);
  const auto start = Clock::now();
  EXPECT_EQ(read_to_end(extra), "");
  EXPECT_LT(ms_since(start), 2000);
  long long ms = 0;
  EXPECT_EQ(info(ms).rfind(kInfoStart, 0), 0u);
  EXPECT_LT(ms, 2000);
}

TEST_F(Limits, AHeaderTrickledByteAfterByteIsDroppedAtTheHeadDeadline) {
  const int fd = hold("127.0.0.3");
  ASSERT_GE(fd, 0);
  const auto start = Clock::now();
  std::thread trickle([fd] {
    for (int i = 0; i < 20; ++i) {
      if (send_bytes(fd, "G") <= 0) return;
      std::this_thread::sleep_for(1s);
    }
  });
  EXPECT_EQ(read_to_end(fd), "");
  const long long ms = ms_since(start);
  trickle.join();
  EXPECT_GE(ms, limits::kWifiHeadDeadlineMs - 500);
  EXPECT_LT(ms, limits::kWifiHeadDeadlineMs + 3000);
}

TEST_F(Limits, BodiesPastTheMemoryBudgetAreRefusedWithoutTheProcessGrowing) {
  const std::string token = server.login("ben", "pinben");
  const std::uint64_t length = limits::kWifiBodyMaxBytes - 1;
  const std::string head = "POST /api/wifi/mutate HTTP/1.1\r\nAuthorization: Bearer " + token +
                           "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
  const std::string body(length - 1, ' ');  // all but the last byte: the requests stay open
  const std::size_t before = resident_bytes();
  constexpr int kClients = 12;
  std::vector<int> fds;
  for (int c = 0; c < kClients; ++c) {
    const std::string from = "127.0.1." + std::to_string(c + 1);
    fds.push_back(hold(from.c_str()));
    ASSERT_GE(fds.back(), 0);
  }
  std::vector<std::thread> senders;
  for (const int fd : fds)
    senders.emplace_back([&, fd] {
      send_all(fd, head);
      send_all(fd, body);
    });
  for (auto& t : senders) t.join();
  // Everything but the last bytes is sent: the budget holds four of these bodies, the others
  // were told at once to come back, and the four still wait for their end.
  const std::size_t grown = resident_bytes() - before;
  const std::string refused =
      json_wire(503, "Service Unavailable", R"({"erreur":")" + std::string(kServerBusy) + R"(","ok":false})");
  int busy = 0;
  for (const int fd : fds) {
    if (readable_within(fd, 0)) {
      EXPECT_EQ(read_to_end(fd), refused);
      ++busy;
    }
  }
  EXPECT_EQ(busy, kClients - 4);
  EXPECT_LT(grown, std::size_t{32} << 20) << "grown by " << (grown >> 20) << " MiB";
  long long ms = 0;
  EXPECT_EQ(info(ms).rfind(kInfoStart, 0), 0u);
  EXPECT_LT(ms, 2000);
}

TEST_F(Limits, RoutesWithoutASessionRefuseALargeBodyBeforeReadingIt) {
  const std::string too_large =
      json_wire(413, "Payload Too Large", R"({"erreur":")" + std::string(kBodyTooLarge) + R"(","ok":false})");
  for (const char* route : {"/api/wifi/login", "/api/wifi/rejoindre", "/api/wifi/logout"}) {
    const int fd = hold("127.0.0.4");
    ASSERT_GE(fd, 0);
    // Only the head is sent: the refusal comes without waiting for the announced body.
    send_all(fd, "POST " + std::string(route) + " HTTP/1.1\r\nContent-Length: 4000000\r\n\r\n");
    ASSERT_TRUE(readable_within(fd, 2000)) << route;
    EXPECT_EQ(read_to_end(fd), too_large) << route;
  }
  // A sign-in of the usual size is welcome.
  EXPECT_EQ(server.login("ben", "pinben").size(), 64u);
}

TEST(DescriptorLimit, DISABLED_AFloodFromOneAddressLeavesANormalClientAnswered) {
  // Run under a limit of 384 descriptors (see CMakeLists.txt): 150 connections from one
  // neighbour, each holding its client's descriptor, the server's and its thread's wait set,
  // would take them all.
  RunningServer server(test_assets());
  std::vector<int> flood;
  for (int i = 0; i < 150; ++i) {
    const int fd = connect_to(server.port(), "127.0.0.5");
    if (fd < 0) break;
    send_bytes(fd, "G");
    flood.push_back(fd);
  }
  EXPECT_EQ(flood.size(), 150u);
  std::this_thread::sleep_for(300ms);
  const auto start = Clock::now();
  EXPECT_EQ(http_exchange(server.port(), get("/api/wifi/info")).rfind(kInfoStart, 0), 0u);
  EXPECT_LT(ms_since(start), 2000);
  for (const int fd : flood) close_socket(fd);
}

TEST(ManyNeighbours, DISABLED_SlowConnectionsFromTenAddressesNeverShutANormalClientOut) {
  // Run under a limit of 2048 descriptors (see CMakeLists.txt): this process holds both ends.
  RunningServer server(test_assets());
  std::atomic<bool> done{false};
  std::atomic<int> reopened{0};
  // Ten neighbours, each under its own cap, hold 600 connections that send one byte and no more;
  // whichever the server closes is opened again at once, as a flood goes on.
  std::vector<std::thread> neighbours;
  for (int n = 0; n < 10; ++n) {
    neighbours.emplace_back([&, n] {
      const std::string from = "127.0.2." + std::to_string(n + 1);
      const auto open_one = [&] {
        const int fd = connect_to(server.port(), from.c_str());
        if (fd >= 0) send_bytes(fd, "G");
        return fd;
      };
      std::vector<int> fds;
      for (int i = 0; i < 60; ++i) fds.push_back(open_one());
      while (!done.load()) {
        bool any = false;
        for (int& fd : fds) {
          if (fd >= 0) {
            if (!readable_within(fd, 0)) continue;
            close_socket(fd);
            ++reopened;
          }
          fd = open_one();
          any = true;
        }
        if (!any) std::this_thread::sleep_for(20ms);
      }
      for (const int fd : fds) close_socket(fd);
    });
  }
  std::this_thread::sleep_for(1s);

  // A phone from another address asks again and again while the flood goes on.
  long long slowest = 0;
  for (int i = 0; i < 40; ++i) {
    const auto start = Clock::now();
    const std::string answer = http_exchange(server.port(), get("/api/wifi/info"));
    slowest = std::max(slowest, ms_since(start));
    EXPECT_EQ(answer.rfind(kInfoStart, 0), 0u) << "try " << i;
    std::this_thread::sleep_for(50ms);
  }
  done.store(true);
  for (auto& t : neighbours) t.join();
  EXPECT_LT(slowest, 1000);
  // The flood did reach the cap: the server closed waiting connections to make room.
  EXPECT_GT(reopened.load(), 40);
}

}  // namespace
}  // namespace tekvor::wifi::test
