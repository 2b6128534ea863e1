#include "wifi/wifi_engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "app/limits.h"
#include "wifi/http_request.h"
#include "wifi/net_socket.h"
#include "wifi/wifi_admission.h"
#include "wifi/wifi_api.h"
#include "wifi/wifi_dispatch.h"

namespace tekvor::wifi {

namespace {

using net::Readiness;
using net::Socket;
using net::wait_ready;

std::string describe(int err) { return net::describe(err); }

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// --- One connection --------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

/// Sends head and body; gives up when a write makes no progress for the write time-out or the
/// whole answer passes `deadline`.
void write_all(const Socket& conn, std::string_view head, std::string_view body, Clock::time_point deadline) {
  while (!head.empty() || !body.empty()) {
    const net::Transfer sent = net::send_some(conn, head, body);
    if (sent.closed) return;  // closed peer: nothing more to do
    if (sent.again) {
      if (wait_ready(conn, Readiness::Write, deadline, limits::kWifiWriteTimeoutSeconds * 1000)) continue;
      return;  // time-out
    }
    std::size_t n = sent.bytes;
    const std::size_t from_head = std::min(n, head.size());
    head.remove_prefix(from_head);
    n -= from_head;
    body.remove_prefix(std::min(n, body.size()));
  }
}

void write_response(const Socket& conn, const HttpResponse& response) {
  const std::uint64_t body_ms = response.body().size() * 1000 / limits::kWifiSlowestReaderBytesPerSecond;
  const auto deadline =
      Clock::now() + std::chrono::seconds(limits::kWifiWriteTimeoutSeconds) + std::chrono::milliseconds(body_ms);
  write_all(conn, response_head(response), response.body(), deadline);
}

// Closing while the client still sends would reset the connection and could destroy the answer
// in flight; so the sending side is shut first and what the client still sends is read away
// briefly.
void close_gracefully(Socket& conn) {
  net::shutdown_send(conn);
  const auto deadline = Clock::now() + std::chrono::milliseconds(limits::kWifiLingeringCloseMs);
  std::array<char, limits::kWifiReadChunkBytes> sink{};
  while (wait_ready(conn, Readiness::Read, deadline, limits::kWifiLingeringCloseMs)) {
    if (net::receive_some(conn, sink.data(), sink.size()).bytes == 0) break;
  }
  conn.reset();
}

/// What reading a request gave: the request, an answer to send without reading further, or
/// nothing (the connection is dropped unanswered).
struct ReadOutcome {
  std::optional<HttpRequest> request;
  std::optional<HttpResponse> early_answer;
  /// The client may still be sending: close gracefully so the answer is not reset away.
  bool may_still_send = false;
};

/// Reads what has arrived, waiting for it only when nothing has (the request is usually there
/// already: the listener offers connections once their first bytes arrived). 0 when the peer
/// closed, a read failed, one wait passed the read time-out or `deadline` passed.
std::size_t receive_within(const Socket& conn, char* buffer, std::size_t size, Clock::time_point deadline) {
  while (true) {
    const net::Transfer got = net::receive_some(conn, buffer, size);
    if (!got.again) return got.bytes;
    if (!wait_ready(conn, Readiness::Read, deadline, limits::kWifiReadTimeoutSeconds * 1000)) return 0;
  }
}

/// Reads one request within its deadlines, feeding every byte read to the request parser. The
/// body's room is taken from the shared budget once its length is known, before it is read.
ReadOutcome read_request(const Socket& conn, Admission& admission, std::optional<BodyReservation>& reservation) {
  const auto accepted = Clock::now();
  const auto head_deadline = accepted + std::chrono::milliseconds(limits::kWifiHeadDeadlineMs);
  const auto request_deadline = accepted + std::chrono::milliseconds(limits::kWifiRequestDeadlineMs);
  std::array<char, limits::kWifiReadChunkBytes> chunk{};
  std::string buffer;
  bool ended = false;
  while (true) {
    ParseResult parsed = parse_request(buffer, ended);
    if (parsed.status == ParseStatus::Reject) return {};
    if (parsed.status == ParseStatus::Complete) {
      const std::size_t body_start = find_header_end(buffer).value_or(buffer.size());
      const std::uint64_t received = buffer.size() - body_start;
      const std::uint64_t announced = parsed.request.content_length;
      return {std::move(parsed.request), std::nullopt, received != announced || announced >= limits::kWifiBodyMaxBytes};
    }
    if (parsed.head_complete && !reservation) {
      if (auto refusal = refuse_before_body(parsed.request)) return {std::nullopt, std::move(refusal), true};
      auto room = admission.reserve_body(parsed.request.content_length);
      if (!room) return {std::nullopt, server_busy(), true};
      reservation.emplace(std::move(*room));
      // Room for the whole body at once: growing by doubling would hold up to twice the budget.
      buffer.reserve(find_header_end(buffer).value_or(buffer.size()) +
                     static_cast<std::size_t>(parsed.request.content_length));
    }
    const std::size_t n =
        receive_within(conn, chunk.data(), chunk.size(), parsed.head_complete ? request_deadline : head_deadline);
    // Closed, failed or out of time: a missing header end drops the request, a short body is
    // handled as received.
    if (n == 0) {
      if (!parsed.head_complete) return {};
      ended = true;
      continue;
    }
    buffer.append(chunk.data(), n);
  }
}

std::string dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
         std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

/// Serves one connection. Its place among the live connections is given back once the answer is
/// sent and before the connection is closed, so that a client that reconnects as soon as it sees
/// the end is never refused for its own previous connection.
void handle_connection(Socket conn, std::uint32_t peer, std::optional<ConnectionSlot>& slot, WifiRuntime& runtime,
                       const AssetTable& assets, Admission& admission) {
  std::optional<BodyReservation> reservation;
  ReadOutcome outcome;
  {
    // Until its request is read, the connection may be interrupted to make room for a newcomer;
    // never past this point, where it may be closed.
    struct StopWaiting {
      std::optional<ConnectionSlot>& slot;
      ~StopWaiting() {
        if (slot) slot->stop_waiting();
      }
    } stop_waiting{slot};
    outcome = read_request(conn, admission, reservation);
  }
  if (outcome.early_answer) {
    write_response(conn, *outcome.early_answer);
    slot.reset();
    close_gracefully(conn);
    return;
  }
  if (!outcome.request) return;  // dropped, unanswered
  outcome.request->peer = dotted(peer);
  HttpResponse response = HttpResponse::text(500, "Internal Server Error");
  try {
    response = serve_request(*outcome.request, runtime, assets);
  } catch (...) {
    // Whatever went wrong, the client gets an answer and the thread lives on.
    response = HttpResponse::json(500, Json{{"ok", false}, {"erreur", kInternalError}});
  }
  // The request's bytes are no longer needed once the answer is built: a slow reader of the
  // answer must not keep them.
  outcome.request.reset();
  reservation.reset();
  write_response(conn, response);
  slot.reset();
  // A request read to its end with nothing behind it: closing sends the end of the answer and no
  // reset, so the usual connection is closed at once, without waiting for the client.
  if (outcome.may_still_send || net::bytes_waiting(conn)) close_gracefully(conn);
}

// --- The server's threads ---------------------------------------------------------------------

/// One run of the server, from start to stop: its listener and the threads that wait on it. Each
/// idle thread waits on the listener itself (the system wakes one of them per connection), accepts
/// and serves the connection, then waits again: no hand-off between threads delays an answer.
/// When the last waiting thread takes a connection, a new thread is started, so every connection
/// is served at once.
class ServerRun : public std::enable_shared_from_this<ServerRun> {
 public:
  ServerRun(Socket listener, WifiRuntime runtime, const AssetTable* assets, std::uint64_t generation)
      : listener_(std::move(listener)),
        runtime_(std::move(runtime)),
        assets_(assets),
        generation_(generation),
        admission_(std::make_shared<Admission>(limits::kWifiMaxConnections, limits::kWifiMaxConnectionsPerPeer,
                                               limits::kWifiBodyBudgetBytes)) {}

  /// Starts one more waiting thread; false when the system has none to give.
  bool add_thread() {
    if (!enter_waiting()) return true;  // the run is over: nothing more to wait for
    try {
      std::thread([run = shared_from_this()] { run->work(); }).detach();
      return true;
    } catch (const std::system_error&) {
      leave_waiting();
      return false;
    }
  }

 private:
  // `waiting_` counts the threads waiting on the listener; kClosed is set, once, by the last one to
  // leave after the stop, which closes the listener. A thread coming back from a connection after
  // that finds it set and ends.
  static constexpr std::uint32_t kClosed = 0x8000'0000U;

  bool keep_running() const { return runtime_.running->load() && runtime_.generation->load() == generation_; }

  bool enter_waiting() {
    std::uint32_t now = waiting_.load();
    do {
      if ((now & kClosed) != 0) return false;
    } while (!waiting_.compare_exchange_weak(now, now + 1));
    return true;
  }

  /// Leaves the waiting threads; true when none is left waiting.
  bool leave_waiting() {
    const bool none_left = waiting_.fetch_sub(1) == 1;
    if (none_left && !keep_running()) {
      std::uint32_t nobody = 0;
      // Frees the port at once, even while connections are still being served.
      if (waiting_.compare_exchange_strong(nobody, kClosed)) listener_.reset();
    }
    return none_left;
  }

  /// Leaves the waiting threads unless this one is the last; true when it left.
  bool leave_if_others_wait() {
    std::uint32_t now = waiting_.load();
    do {
      if ((now & kClosed) != 0 || now <= 1) return false;
    } while (!waiting_.compare_exchange_weak(now, now - 1));
    return true;
  }

  /// A thread's life: entered among the waiting threads by `add_thread`.
  void work() {
    // Each thread has its own wait on the listener (net_socket.h says how each system wakes it).
    const auto wait_set = net::make_listener_wait(listener_);
    if (!wait_set) {
      leave_waiting();
      return;
    }
    auto idle_since = std::chrono::steady_clock::now();
    // Under load the next connection is often already waiting when one is served: it is taken at
    // once, without going to sleep on the listener and being woken for it.
    bool just_served = false;
    while (true) {
      // The running flag is looked at every pause; a connection is taken as soon as it waits.
      if (!keep_running()) {
        leave_waiting();
        return;
      }
      if (!std::exchange(just_served, false)) {
        const int n = wait_set->wait(limits::kWifiAcceptPollMs);
        if (n <= 0) {
          if (n < 0) pause_ms(limits::kWifiAcceptErrorPauseMs);
          // A thread idle for a while ends, as long as another one still waits.
          if (std::chrono::steady_clock::now() - idle_since > std::chrono::seconds(limits::kWifiWorkerIdleSeconds) &&
              leave_if_others_wait())
            return;
          continue;
        }
        if (!keep_running()) continue;  // stopped while waiting: take no more connections
      }
      std::uint32_t peer_address = 0;
      net::AcceptFailure failure = net::AcceptFailure::None;
      Socket conn = net::accept_connection(listener_, peer_address, failure);
      if (!conn.valid()) {
        // Taken by another thread, or out of descriptors: the next may fare better.
        if (failure == net::AcceptFailure::Pause) pause_ms(limits::kWifiAcceptErrorPauseMs);
        continue;
      }
      // Past a cap the connection is closed at once: one neighbour cannot take every place, and
      // a flood of them is never waited for.
      // At the total cap, the connection waiting longest for its request is ended to make room:
      // shutting it down wakes its thread, which then drops it.
      auto slot = admission_->admit(peer_address, [h = conn.handle()] { net::interrupt(h); });
      if (!slot) continue;
      // The last waiting thread starts another before serving, so the next connection is taken at
      // once; if the system has no thread to give, the listener waits until this one is free.
      if (leave_waiting()) (void)add_thread();
      try {
        handle_connection(std::move(conn), peer_address, slot, runtime_, *assets_, *admission_);
      } catch (...) {
        // Nothing escapes a connection thread: the connection is closed, the thread goes on.
      }
      slot.reset();
      if (!enter_waiting()) return;
      idle_since = std::chrono::steady_clock::now();
      just_served = true;
    }
  }

  Socket listener_;
  WifiRuntime runtime_;
  const AssetTable* const assets_;
  const std::uint64_t generation_;
  const std::shared_ptr<Admission> admission_;
  std::atomic<std::uint32_t> waiting_{0};
};

}  // namespace

bool is_usable_local_address(std::uint32_t address) {
  if (address == 0) return false;
  if ((address >> 24) == 127) return false;
  if ((address >> 16) == 0xA9FE) return false;  // 169.254.0.0/16
  return true;
}

std::string find_local_address() {
  const std::uint32_t address = net::local_network_address(is_usable_local_address);
  return address != 0 ? dotted(address) : "127.0.0.1";
}

StartOutcome start_server(std::uint16_t requested_port, const AssetTable& assets, WifiRuntime& runtime) {
  const std::lock_guard<std::mutex> one_start(*runtime.start_lock);
  if (runtime.running->load()) {
    const std::lock_guard<std::mutex> guard(*runtime.lock);
    return server_status(*runtime.state, true);
  }

  const std::uint32_t first = requested_port == 0 ? limits::kWifiDefaultPort : requested_port;
  const std::uint32_t end = std::min<std::uint32_t>(first + limits::kWifiPortsTried, 65535);
  Socket listener;
  for (std::uint32_t port = first; port < end && !listener.valid(); ++port) {
    auto attempt = net::listen_on(static_cast<std::uint16_t>(port));
    if (auto* s = std::get_if<Socket>(&attempt)) listener = std::move(*s);
  }
  if (!listener.valid()) {
    auto attempt = net::listen_on(0);
    if (auto* err = std::get_if<int>(&attempt)) return "Impossible d'ouvrir le port Wi-Fi local : " + describe(*err);
    listener = std::move(std::get<Socket>(attempt));
  }
  const auto bound = net::bound_port(listener);
  if (const auto* err = std::get_if<int>(&bound)) return "Adresse locale indisponible : " + describe(*err);
  if (const int err = net::set_non_blocking(listener); err != 0)
    return "Configuration socket impossible : " + describe(err);
  net::offer_connections_with_data(listener, limits::kWifiAcceptDeferSeconds);
  const std::string ip = find_local_address();
  {
    const std::lock_guard<std::mutex> guard(*runtime.lock);
    runtime.state->ip = ip;
    runtime.state->port = std::get<std::uint16_t>(bound);
  }

  const std::uint64_t generation = runtime.generation->fetch_add(1) + 1;
  runtime.running->store(true);
  const auto run = std::make_shared<ServerRun>(std::move(listener), runtime, &assets, generation);
  if (!run->add_thread()) {
    runtime.running->store(false);
    return "Impossible d'ouvrir le port Wi-Fi local : " + describe(net::resource_shortage_error());
  }
  const std::lock_guard<std::mutex> guard(*runtime.lock);
  return server_status(*runtime.state, true);
}

void stop_server(WifiRuntime& runtime) { runtime.running->store(false); }

}  // namespace tekvor::wifi
