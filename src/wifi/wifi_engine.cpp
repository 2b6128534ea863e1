#include "wifi/wifi_engine.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/limits.h"
#include "wifi/http_request.h"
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

ssize_t read_some(int fd, char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::recv(fd, buffer, size, 0);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

void write_all(int fd, std::string_view head, std::string_view body) {
  std::array<iovec, 2> parts{{{const_cast<char*>(head.data()), head.size()},
                              {const_cast<char*>(body.data()), body.size()}}};
  std::size_t first = 0;
  while (first < parts.size()) {
    msghdr msg{};
    msg.msg_iov = parts.data() + first;
    msg.msg_iovlen = parts.size() - first;
    const ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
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

// Closing with unread bytes pending would reset the connection and could destroy the answer in
// flight; so the sending side is shut first and what the client still sends is read away
// briefly.
void close_gracefully(Socket& conn) {
  ::shutdown(conn.fd(), SHUT_WR);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits::kWifiLingeringCloseMs);
  std::array<char, limits::kWifiReadChunkBytes> sink{};
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{conn.fd(), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    if (::recv(conn.fd(), sink.data(), sink.size(), MSG_DONTWAIT) <= 0) break;
  }
  conn.reset();
}

void handle_connection(Socket conn, WifiRuntime runtime, const AssetTable* assets) {
  const int fd = conn.fd();
  const timeval read_timeout{limits::kWifiReadTimeoutSeconds, 0};
  const timeval write_timeout{limits::kWifiWriteTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &read_timeout, sizeof read_timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &write_timeout, sizeof write_timeout);
  const int no_delay = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay);

  std::array<char, limits::kWifiReadChunkBytes> chunk{};
  std::string buffer;
  std::optional<std::size_t> header_end;
  std::size_t searched = 0;
  while (!(header_end = find_header_end(buffer, searched))) {
    if (buffer.size() >= limits::kWifiHeaderBlockMaxBytes) return;  // dropped, unanswered
    searched = buffer.size() >= 3 ? buffer.size() - 3 : 0;
    const ssize_t n = read_some(fd, chunk.data(), chunk.size());
    if (n <= 0) return;  // closed, failed or timed out before the header ended
    buffer.append(chunk.data(), static_cast<std::size_t>(n));
  }
  auto request = parse_head(std::string_view(buffer).substr(0, *header_end));
  if (!request) return;

  std::string body = buffer.substr(*header_end);
  while (body.size() < request->content_length) {
    const ssize_t n = read_some(fd, chunk.data(), chunk.size());
    if (n <= 0) break;  // a short body is handled as received
    body.append(chunk.data(), static_cast<std::size_t>(n));
  }
  if (body.size() > request->content_length) body.resize(static_cast<std::size_t>(request->content_length));
  request->body = std::move(body);

  serve_request(*request, runtime, *assets,
                [fd](const HttpResponse& response) { write_all(fd, response_head(response), response.body()); });
  close_gracefully(conn);
}

// --- The server's threads ---------------------------------------------------------------------

/// One run of the server, from start to stop: its listener and the threads that take turns
/// waiting on it. The thread whose turn it is accepts the next connection, passes the turn on
/// (to a waiting thread, else to a new one) and serves the connection itself, so that no hand-off
/// between threads delays an answer and every connection is served at once.
class ServerRun : public std::enable_shared_from_this<ServerRun> {
 public:
  ServerRun(Socket listener, WifiRuntime runtime, const AssetTable* assets, std::uint64_t generation)
      : listener_(std::move(listener)), runtime_(std::move(runtime)), assets_(assets), generation_(generation) {}

  /// Starts one more thread of this run; false when the system has none to give.
  bool add_thread() {
    try {
      std::thread([run = shared_from_this()] { run->work(); }).detach();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

 private:
  bool keep_running() const {
    return runtime_.running->load() && runtime_.generation->load() == generation_;
  }

  void work() {
    std::unique_lock<std::mutex> guard(mutex_);
    while (true) {
      ++waiting_;
      // A thread left without a turn for a while is not needed any more.
      const bool my_turn = turn_.wait_for(guard, std::chrono::seconds(limits::kWifiWorkerIdleSeconds),
                                          [this] { return over_ || !turn_taken_; });
      --waiting_;
      if (over_ || !my_turn) return;
      turn_taken_ = true;
      guard.unlock();
      Socket conn = accept_next();
      guard.lock();
      turn_taken_ = false;
      if (!conn.valid()) {
        over_ = true;
        listener_.reset();  // frees the port now, even while connections are still being served
        turn_.notify_all();
        return;
      }
      if (waiting_ > 0) {
        turn_.notify_one();
      } else if (!add_thread()) {
        // No thread to be had: the listener waits until this one has served its connection.
      }
      guard.unlock();
      handle_connection(std::move(conn), runtime_, assets_);
      guard.lock();
    }
  }

  /// The next connection, or none once the server is to stop. Waits on the listener rather than
  /// sleeping: a new connection is taken at once, and the running flag is still looked at every
  /// pause.
  Socket accept_next() {
    while (keep_running()) {
      pollfd p{listener_.fd(), POLLIN, 0};
      const int ready = ::poll(&p, 1, limits::kWifiAcceptPollMs);
      if (ready == 0) continue;
      if (ready < 0) {
        if (errno != EINTR) pause_ms(limits::kWifiAcceptErrorPauseMs);
        continue;
      }
      // Accepted sockets do not inherit the listener's O_NONBLOCK on Linux: reads and writes
      // block, bounded by the connection's time-outs.
      Socket conn(::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
      if (conn.valid()) return conn;
      if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED)
        pause_ms(limits::kWifiAcceptErrorPauseMs);  // out of descriptors, say: the next may fare better
    }
    return Socket();
  }

  Socket listener_;
  const WifiRuntime runtime_;
  const AssetTable* const assets_;
  const std::uint64_t generation_;
  std::mutex mutex_;
  std::condition_variable turn_;
  bool turn_taken_ = false;  // a thread is waiting on the listener
  bool over_ = false;        // the run has stopped; its listener is closed
  std::size_t waiting_ = 0;  // threads waiting for their turn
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
  static constexpr std::array<const char*, 7> kProbes = {"192.168.1.1",  "192.168.0.1", "192.168.137.1",
                                                         "192.168.43.1", "10.0.0.1",    "172.16.0.1",
                                                         "8.8.8.8"};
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
