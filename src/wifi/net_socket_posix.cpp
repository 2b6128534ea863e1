// Linux sockets of the team server: epoll for the listener, poll for one connection.
#include "wifi/net_socket.h"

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

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tekvor::wifi::net {

namespace {
int fd_of(const Socket& s) { return static_cast<int>(s.handle()); }
}  // namespace

void Socket::reset() {
  if (h_ != kInvalidHandle) ::close(static_cast<int>(h_));
  h_ = kInvalidHandle;
}

int last_error() { return errno; }
std::string describe(int err) { return std::strerror(err); }
int resource_shortage_error() { return EAGAIN; }

std::variant<Socket, int> listen_on(std::uint16_t port, bool loopback_only) {
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (s.handle() < 0) return errno;
  // Lets a restart take the port back while old connections linger in TIME_WAIT; a port with
  // a live listener still refuses the bind.
  const int yes = 1;
  ::setsockopt(fd_of(s), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // Accepted connections inherit it on Linux: answers leave as soon as they are written, without
  // one more call per connection.
  ::setsockopt(fd_of(s), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(loopback_only ? INADDR_LOOPBACK : INADDR_ANY);
  addr.sin_port = htons(port);
  if (::bind(fd_of(s), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return errno;
  if (::listen(fd_of(s), SOMAXCONN) != 0) return errno;
  return s;
}

std::variant<std::uint16_t, int> bound_port(const Socket& listener) {
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  if (::getsockname(fd_of(listener), reinterpret_cast<sockaddr*>(&bound), &len) != 0) return errno;
  return static_cast<std::uint16_t>(ntohs(bound.sin_port));
}

int set_non_blocking(const Socket& listener) {
  const int flags = ::fcntl(fd_of(listener), F_GETFL);
  if (flags < 0 || ::fcntl(fd_of(listener), F_SETFL, flags | O_NONBLOCK) != 0) return errno;
  return 0;
}

void offer_connections_with_data(const Socket& listener, int seconds) {
  // Refused by an old kernel: connections are then offered as soon as they open, as elsewhere.
  ::setsockopt(fd_of(listener), IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
}

Socket accept_connection(const Socket& listener, std::uint32_t& peer, AcceptFailure& failure) {
  // Accepted sockets do not inherit the listener's O_NONBLOCK on Linux: reads and writes
  // block, bounded by the connection's time-outs.
  sockaddr_in from{};
  socklen_t from_len = sizeof from;
  Socket conn(::accept4(fd_of(listener), reinterpret_cast<sockaddr*>(&from), &from_len, SOCK_CLOEXEC));
  if (conn.handle() < 0) {
    conn = Socket();
    // Taken by another thread (EAGAIN), or out of descriptors: the next may fare better.
    const bool passing = errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED;
    failure = passing ? AcceptFailure::TryAgain : AcceptFailure::Pause;
    return conn;
  }
  failure = AcceptFailure::None;
  peer = ntohl(from.sin_addr.s_addr);
  return conn;
}

bool wait_ready(const Socket& s, Readiness what, Clock::time_point deadline, int cap_ms) {
  const short events = what == Readiness::Read ? POLLIN : POLLOUT;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_of(s), events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, cap_ms)));
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

Transfer send_some(const Socket& s, std::string_view first, std::string_view second) {
  std::array<iovec, 2> parts{
      {{const_cast<char*>(first.data()), first.size()}, {const_cast<char*>(second.data()), second.size()}}};
  msghdr msg{};
  msg.msg_iov = first.empty() ? parts.data() + 1 : parts.data();
  msg.msg_iovlen = first.empty() ? 1 : 2;
  while (true) {
    const ssize_t n = ::sendmsg(fd_of(s), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return {static_cast<std::size_t>(n), false, false};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {0, true, false};
    return {0, false, true};
  }
}

Transfer receive_some(const Socket& s, char* buffer, std::size_t size) {
  const ssize_t n = ::recv(fd_of(s), buffer, size, MSG_DONTWAIT);
  if (n > 0) return {static_cast<std::size_t>(n), false, false};
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return {0, true, false};
  return {0, false, true};
}

bool bytes_waiting(const Socket& s) {
  int pending = 0;
  return ::ioctl(fd_of(s), FIONREAD, &pending) == 0 && pending > 0;
}

void shutdown_send(const Socket& s) { ::shutdown(fd_of(s), SHUT_WR); }

void interrupt(Handle h) { ::shutdown(static_cast<int>(h), SHUT_RDWR); }

namespace {

class EpollWait final : public ListenerWait {
 public:
  explicit EpollWait(Socket set) : set_(std::move(set)) {}
  int wait(int timeout_ms) override {
    epoll_event ready{};
    const int n = ::epoll_wait(fd_of(set_), &ready, 1, timeout_ms);
    if (n > 0) return 1;
    return n < 0 && errno != EINTR ? -1 : 0;
  }

 private:
  Socket set_;
};

}  // namespace

std::unique_ptr<ListenerWait> make_listener_wait(const Socket& listener) {
  Socket set(::epoll_create1(EPOLL_CLOEXEC));
  if (set.handle() < 0) return nullptr;
  epoll_event interest{};
  interest.events = EPOLLIN | EPOLLEXCLUSIVE;
  if (::epoll_ctl(fd_of(set), EPOLL_CTL_ADD, fd_of(listener), &interest) != 0) return nullptr;
  return std::make_unique<EpollWait>(std::move(set));
}

std::uint32_t local_network_address(bool (*usable)(std::uint32_t)) {
  // Usual gateways of home, office and phone-tethering networks, then a public address.
  static constexpr std::array<const char*, 7> kProbes = {"192.168.1.1", "192.168.0.1", "192.168.137.1", "192.168.43.1",
                                                         "10.0.0.1",    "172.16.0.1",  "8.8.8.8"};
  for (const char* probe : kProbes) {
    Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (s.handle() < 0) continue;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd_of(s), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) continue;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(80);
    ::inet_pton(AF_INET, probe, &remote.sin_addr);
    // Connecting a UDP socket only chooses the route; no packet leaves the machine.
    if (::connect(fd_of(s), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) continue;
    sockaddr_in chosen{};
    socklen_t len = sizeof chosen;
    if (::getsockname(fd_of(s), reinterpret_cast<sockaddr*>(&chosen), &len) != 0 || chosen.sin_family != AF_INET)
      continue;
    const std::uint32_t address = ntohl(chosen.sin_addr.s_addr);
    if (usable(address)) return address;
  }
  return 0;
}

}  // namespace tekvor::wifi::net
