// Many collaborators writing at once over real sockets: every mutation is applied exactly once,
// each under its own revision, with no gap and no repeat.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include "wifi_test_support.h"

namespace tekvor::wifi::test {
namespace {

TEST(Concurrency, ParallelMutationsGetConsecutiveRevisionsAndNoneIsLostOrDoubled) {
  RunningServer server(test_assets());
  constexpr int kClients = 8, kEach = 25;
  std::vector<std::string> tokens;
  for (int c = 0; c < kClients; ++c) tokens.push_back(server.login("ben", "pinben"));

  std::vector<std::vector<std::uint64_t>> revisions(kClients);
  std::vector<int> shared_applied(kClients, 0);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < kEach; ++i) {
        const Json body{{"type", "upsert"},
                        {"table", "module1"},
                        {"op_uuid", "op-" + std::to_string(c) + "-" + std::to_string(i)},
                        {"record", {{"id", "r" + std::to_string(i % 5)}}}};
        const Json answer =
            Json::parse(body_of(http_exchange(server.port(), post("/api/wifi/mutate", body.dump(), tokens[c]))));
        revisions[c].push_back(answer.at("revision").get<std::uint64_t>());
      }
      // Every client also retries one operation that all of them share: it applies once.
      const Json shared{{"type", "delete"}, {"table", "module1"}, {"op_uuid", "op-commune"}, {"id", "zz"}};
      const Json answer =
          Json::parse(body_of(http_exchange(server.port(), post("/api/wifi/mutate", shared.dump(), tokens[c]))));
      if (!answer.contains("idempotent")) {
        shared_applied[c] = 1;
        revisions[c].push_back(answer.at("revision").get<std::uint64_t>());
      }
    });
  }
  for (auto& t : clients) t.join();

  std::multiset<std::uint64_t> all;
  for (const auto& r : revisions) all.insert(r.begin(), r.end());
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kClients * kEach + 1));
  std::uint64_t expected = 2;  // the snapshot made it 1
  for (const std::uint64_t r : all) EXPECT_EQ(r, expected++);
  EXPECT_EQ(std::accumulate(shared_applied.begin(), shared_applied.end(), 0), 1);

  std::lock_guard<std::mutex> guard(*server.runtime().lock);
  const Json pulled = pull(*server.runtime().state);
  std::set<std::string> ops;
  for (const Json& m : pulled["mutations"]) EXPECT_TRUE(ops.insert(m["op_uuid"].get<std::string>()).second);
  EXPECT_EQ(ops.size(), static_cast<std::size_t>(kClients * kEach + 1));
  // Five records, each stored once, whose versions account for every write to them.
  std::uint64_t versions = 0;
  for (const Json& r : server.runtime().state->tables["module1"])
    if (r["id"] != "r1") versions += r["version_enregistrement"].get<std::uint64_t>();
  EXPECT_EQ(server.runtime().state->tables["module1"].size(), 5u);
  EXPECT_EQ(pulled["revision"], kClients * kEach + 2);
  // r1 started at version 5; the others at nothing: 4 ids × 40 writes.
  EXPECT_EQ(versions, 4u * 40u);
}

}  // namespace
}  // namespace tekvor::wifi::test
