#include "wifi/wifi_engine.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/limits.h"
#include "wifi/http_request.h"
#include "wifi/wifi_admission.h"
#include "wifi/wifi_api.h"
#include "wifi/wifi_dispatch.h"

namespace tekvor::wifi {

namespace {

/// Owns one socket descriptor.
class Socket {
 public:
  explicit Socket(int fd = -1) : fd_(fd) {}
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket& operator=(Socket&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { reset(); }
  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string describe(int err) { return std::strerror(err); }

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A listening IPv4 socket on 0.0.0.0:port, or the error number.
std::variant<Socket, int> listen_on(std::uint16_t port) {
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!s.valid()) return errno;
  // Lets a restart take the port back while old connections linger in TIME_WAIT; a port with
  // a live listener still refuses the bind.
  const int yes = 1;
  ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(port);
  if (::bind(s.fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return errno;
  if (::listen(s.fd(), SOMAXCONN) != 0) return errno;
  return s;
}

// --- One connection --------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

/// Waits until `fd` is ready for `events`, at most `cap_ms` and never past `deadline`; false on
/// time-out or error.
bool wait_ready(int fd, short events, Clock::time_point deadline, int cap_ms) {
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, cap_ms)));
    if (r > 0) return true;  // ready, or hung up: the next read or write tells which
    if (r == 0 || errno != EINTR) return false;
  }
}

/// Sends head and body; gives up when a write makes no progress for the write time-out or the
/// whole answer passes `deadline`.
void write_all(int fd, std::string_view head, std::string_view body, Clock::time_point deadline) {
  std::array<iovec, 2> parts{
      {{const_cast<char*>(head.data()), head.size()}, {const_cast<char*>(body.data()), body.size()}}};
  std::size_t first = 0;
  while (first < parts.size()) {
    msghdr msg{};
    msg.msg_iov = parts.data() + first;
    msg.msg_iovlen = parts.size() - first;
    const ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
          wait_ready(fd, POLLOUT, deadline, limits::kWifiWriteTimeoutSeconds * 1000))
        continue;
      return;  // time-out or closed peer: nothing more to do
    }
    auto sent = static_cast<std::size_t>(n);
    while (first < parts.size() && sent >= parts[first].iov_len) {
      sent -= parts[first].iov_len;
      ++first;
    }
    if (first < parts.size()) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + sent;
      parts[first].iov_len -= sent;
    }
  }
}

void write_response(int fd, const HttpResponse& response) {
  const std::uint64_t body_ms = response.body().size() * 1000 / limits::kWifiSlowestReaderBytesPerSecond;
  const auto deadline =
      Clock::now() + std::chrono::seconds(limits::kWifiWriteTimeoutSeconds) + std::chrono::milliseconds(body_ms);
  write_all(fd, response_head(response), response.body(), deadline);
}

bool bytes_waiting(int fd) {
  int pending = 0;
  return ::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0;
}

// Closing while the client still sends would reset the connection and could destroy the answer
// in flight; so the sending side is shut first and what the client still sends is read away
// briefly.
void close_gracefully(Socket& conn) {
  ::shutdown(conn.fd(), SHUT_WR);
  const auto deadline = Clock::now() + std::chrono::milliseconds(limits::kWifiLingeringCloseMs);
  std::array<char, limits::kWifiReadChunkBytes> sink{};
  while (wait_ready(conn.fd(), POLLIN, deadline, limits::kWifiLingeringCloseMs)) {
    if (::recv(conn.fd(), sink.data(), sink.size(), MSG_DONTWAIT) <= 0) break;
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

/// Reads one request within its deadlines, feeding every byte read to the request parser. The
/// body's room is taken from the shared budget once its length is known, before it is read.
ReadOutcome read_request(int fd, Admission& admission, std::optional<BodyReservation>& reservation) {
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
    const auto deadline = parsed.head_complete ? request_deadline : head_deadline;
    ssize_t n = -1;
    if (wait_ready(fd, POLLIN, deadline, limits::kWifiReadTimeoutSeconds * 1000)) {
      n = ::recv(fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    }
    // Closed, failed or out of time: a missing header end drops the request, a short body is
    // handled as received.
    if (n <= 0) {
      if (!parsed.head_complete) return {};
      ended = true;
      continue;
    }
    buffer.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

std::string dotted(std::uint32_t address) {
  in_addr a{};
  a.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN] = {};
  return ::inet_ntop(AF_INET, &a, text, sizeof text) != nullptr ? std::string(text) : std::string();
}

/// Serves one connection. Its place among the live connections is given back once the answer is
/// sent and before the connection is closed, so that a client that reconnects as soon as it sees
/// the end is never refused for its own previous connection.
void handle_connection(Socket conn, std::uint32_t peer, std::optional<ConnectionSlot>& slot, WifiRuntime& runtime,
                       const AssetTable& assets, Admission& admission) {
  const int fd = conn.fd();
  const int no_delay = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay);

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
    outcome = read_request(fd, admission, reservation);
  }
  if (outcome.early_answer) {
    write_response(fd, *outcome.early_answer);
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
  write_response(fd, response);
  slot.reset();
  // A request read to its end with nothing behind it: closing sends the end of the answer and no
  // reset, so the usual connection is closed at once, without waiting for the client.
  if (outcome.may_still_send || bytes_waiting(fd)) close_gracefully(conn);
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
    // Each thread has its own wait set holding the listener as "exclusive", so that one waiting
    // thread is woken per connection rather than all of them.
    Socket wait_set(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event interest{};
    interest.events = EPOLLIN | EPOLLEXCLUSIVE;
    if (!wait_set.valid() || ::epoll_ctl(wait_set.fd(), EPOLL_CTL_ADD, listener_.fd(), &interest) != 0) {
      leave_waiting();
      return;
    }
    auto idle_since = std::chrono::steady_clock::now();
    while (true) {
      // The running flag is looked at every pause; a connection is taken as soon as it waits.
      if (!keep_running()) {
        leave_waiting();
        return;
      }
      epoll_event ready{};
      const int n = ::epoll_wait(wait_set.fd(), &ready, 1, limits::kWifiAcceptPollMs);
      if (n <= 0) {
        if (n < 0 && errno != EINTR) pause_ms(limits::kWifiAcceptErrorPauseMs);
        // A thread idle for a while ends, as long as another one still waits.
        if (std::chrono::steady_clock::now() - idle_since > std::chrono::seconds(limits::kWifiWorkerIdleSeconds) &&
            leave_if_others_wait())
          return;
        continue;
      }
      if (!keep_running()) continue;  // stopped while waiting: take no more connections
      // Accepted sockets do not inherit the listener's O_NONBLOCK on Linux: reads and writes
      // block, bounded by the connection's time-outs.
      sockaddr_in peer{};
      socklen_t peer_len = sizeof peer;
      Socket conn(::accept4(listener_.fd(), reinterpret_cast<sockaddr*>(&peer), &peer_len, SOCK_CLOEXEC));
      if (!conn.valid()) {
        // Taken by another thread (EAGAIN), or out of descriptors: the next may fare better.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED)
          pause_ms(limits::kWifiAcceptErrorPauseMs);
        continue;
      }
      // Past a cap the connection is closed at once: one neighbour cannot take every place, and
      // a flood of them is never waited for.
      const std::uint32_t peer_address = ntohl(peer.sin_addr.s_addr);
      // At the total cap, the connection waiting longest for its request is ended to make room:
      // shutting it down wakes its thread, which then drops it.
      auto slot = admission_->admit(peer_address, [fd = conn.fd()] { ::shutdown(fd, SHUT_RDWR); });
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
  // Usual gateways of home, office and phone-tethering networks, then a public address.
  static constexpr std::array<const char*, 7> kProbes = {"192.168.1.1", "192.168.0.1", "192.168.137.1", "192.168.43.1",
                                                         "10.0.0.1",    "172.16.0.1",  "8.8.8.8"};
  for (const char* probe : kProbes) {
    Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!s.valid()) continue;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) continue;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(80);
    ::inet_pton(AF_INET, probe, &remote.sin_addr);
    // Connecting a UDP socket only chooses the route; no packet leaves the machine.
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) continue;
    sockaddr_in chosen{};
    socklen_t len = sizeof chosen;
    if (::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&chosen), &len) != 0 || chosen.sin_family != AF_INET)
      continue;
    if (!is_usable_local_address(ntohl(chosen.sin_addr.s_addr))) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &chosen.sin_addr, text, sizeof text) != nullptr) return text;
  }
  return "127.0.0.1";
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
    auto attempt = listen_on(static_cast<std::uint16_t>(port));
    if (auto* s = std::get_if<Socket>(&attempt)) listener = std::move(*s);
  }
  if (!listener.valid()) {
    auto attempt = listen_on(0);
    if (auto* err = std::get_if<int>(&attempt)) return "Impossible d'ouvrir le port Wi-Fi local : " + describe(*err);
    listener = std::move(std::get<Socket>(attempt));
  }
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  if (::getsockname(listener.fd(), reinterpret_cast<sockaddr*>(&bound), &len) != 0)
    return "Adresse locale indisponible : " + describe(errno);
  const int flags = ::fcntl(listener.fd(), F_GETFL);
  if (flags < 0 || ::fcntl(listener.fd(), F_SETFL, flags | O_NONBLOCK) != 0)
    return "Configuration socket impossible : " + describe(errno);
  const std::string ip = find_local_address();
  {
    const std::lock_guard<std::mutex> guard(*runtime.lock);
    runtime.state->ip = ip;
    runtime.state->port = ntohs(bound.sin_port);
  }

  const std::uint64_t generation = runtime.generation->fetch_add(1) + 1;
  runtime.running->store(true);
  const auto run = std::make_shared<ServerRun>(std::move(listener), runtime, &assets, generation);
  if (!run->add_thread()) {
    runtime.running->store(false);
    return "Impossible d'ouvrir le port Wi-Fi local : " + describe(EAGAIN);
  }
  const std::lock_guard<std::mutex> guard(*runtime.lock);
  return server_status(*runtime.state, true);
}

void stop_server(WifiRuntime& runtime) { runtime.running->store(false); }

}  // namespace tekvor::wifi
