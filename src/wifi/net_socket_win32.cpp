// Windows sockets of the team server: Winsock 2, WSAPoll for every wait.
// Winsock's headers first: the others depend on them.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "platform/windows_text.h"
#include "wifi/net_socket.h"

namespace tekvor::wifi::net {

namespace {

SOCKET raw(const Socket& s) { return static_cast<SOCKET>(s.handle()); }
Handle handle_of(SOCKET s) { return s == INVALID_SOCKET ? kInvalidHandle : static_cast<Handle>(s); }

// Winsock must be started once per process before the first socket call; it stays up until exit.
void ensure_started() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    (void)WSAStartup(MAKEWORD(2, 2), &data);
  });
}

}  // namespace

void Socket::reset() {
  if (h_ != kInvalidHandle) ::closesocket(static_cast<SOCKET>(h_));
  h_ = kInvalidHandle;
}

int last_error() { return WSAGetLastError(); }

std::string describe(int err) {
  LPWSTR text = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(err), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) return "erreur réseau " + std::to_string(err);
  return platform::utf8_from_wide(message);
}

int resource_shortage_error() { return WSAENOBUFS; }

std::variant<Socket, int> listen_on(std::uint16_t port, bool loopback_only) {
  ensure_started();
  Socket s(handle_of(::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT)));
  if (!s.valid()) return WSAGetLastError();
  // Exclusive use: on Windows SO_REUSEADDR would let another program take the same port; this
  // makes a port that another listener holds refuse the bind, as on Linux.
  const BOOL yes = TRUE;
  ::setsockopt(raw(s), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(loopback_only ? INADDR_LOOPBACK : INADDR_ANY);
  addr.sin_port = htons(port);
  if (::bind(raw(s), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return WSAGetLastError();
  if (::listen(raw(s), SOMAXCONN) != 0) return WSAGetLastError();
  return s;
}

// Winsock has no such option: each connection is offered as soon as it opens, and its thread
// waits for the request like for any later read.
void offer_connections_with_data(const Socket&, int) {}

std::variant<std::uint16_t, int> bound_port(const Socket& listener) {
  sockaddr_in bound{};
  int len = sizeof bound;
  if (::getsockname(raw(listener), reinterpret_cast<sockaddr*>(&bound), &len) != 0) return WSAGetLastError();
  return static_cast<std::uint16_t>(ntohs(bound.sin_port));
}

int set_non_blocking(const Socket& listener) {
  u_long on = 1;
  return ::ioctlsocket(raw(listener), FIONBIO, &on) == 0 ? 0 : WSAGetLastError();
}

Socket accept_connection(const Socket& listener, std::uint32_t& peer, AcceptFailure& failure) {
  sockaddr_in from{};
  int from_len = sizeof from;
  Socket conn(handle_of(::accept(raw(listener), reinterpret_cast<sockaddr*>(&from), &from_len)));
  if (!conn.valid()) {
    const int err = WSAGetLastError();
    // Taken by another thread, or reset before it was taken: the next may fare better.
    const bool passing = err == WSAEWOULDBLOCK || err == WSAEINTR || err == WSAECONNRESET;
    failure = passing ? AcceptFailure::TryAgain : AcceptFailure::Pause;
    return conn;
  }
  // An accepted socket inherits the listener's non-blocking mode on Windows, which is what the
  // engine wants: a send or receive never blocks past its wait (a large answer to a slow reader
  // is sent in parts).
  // Answers leave as soon as they are written (whether the listener's setting would be inherited
  // is not documented on Windows).
  const BOOL no_delay = TRUE;
  ::setsockopt(raw(conn), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof no_delay);
  failure = AcceptFailure::None;
  peer = ntohl(from.sin_addr.s_addr);
  return conn;
}

bool wait_ready(const Socket& s, Readiness what, Clock::time_point deadline, int cap_ms) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return false;
  WSAPOLLFD p{};
  p.fd = raw(s);
  p.events = what == Readiness::Read ? POLLRDNORM : POLLWRNORM;
  // WSAPoll reports a hung-up or failed peer as POLLHUP/POLLERR: ready, the next call tells which.
  return ::WSAPoll(&p, 1, static_cast<INT>(std::min<long long>(left, cap_ms))) > 0;
}

Transfer send_some(const Socket& s, std::string_view first, std::string_view second) {
  std::array<WSABUF, 2> parts{{{static_cast<ULONG>(first.size()), const_cast<char*>(first.data())},
                               {static_cast<ULONG>(second.size()), const_cast<char*>(second.data())}}};
  DWORD sent = 0;
  WSABUF* from = first.empty() ? parts.data() + 1 : parts.data();
  const DWORD count = first.empty() ? 1 : 2;
  if (::WSASend(raw(s), from, count, &sent, 0, nullptr, nullptr) != 0) {
    const int err = WSAGetLastError();
    if (err == WSAEWOULDBLOCK || err == WSAEINTR) return {0, true, false};
    return {0, false, true};
  }
  return {static_cast<std::size_t>(sent), false, false};
}

Transfer receive_some(const Socket& s, char* buffer, std::size_t size) {
  const int n = ::recv(raw(s), buffer, static_cast<int>(std::min<std::size_t>(size, 1U << 30)), 0);
  if (n > 0) return {static_cast<std::size_t>(n), false, false};
  if (n < 0 && (WSAGetLastError() == WSAEWOULDBLOCK || WSAGetLastError() == WSAEINTR)) return {0, true, false};
  return {0, false, true};
}

bool bytes_waiting(const Socket& s) {
  u_long pending = 0;
  return ::ioctlsocket(raw(s), FIONREAD, &pending) == 0 && pending > 0;
}

void shutdown_send(const Socket& s) { ::shutdown(raw(s), SD_SEND); }

void interrupt(Handle h) { ::shutdown(static_cast<SOCKET>(h), SD_BOTH); }

namespace {

// Windows has no exclusive wake-up: every idle thread polls the listener, and those that lose
// the race for a connection find the non-blocking accept empty and wait again.
class PollWait final : public ListenerWait {
 public:
  explicit PollWait(SOCKET listener) : listener_(listener) {}
  int wait(int timeout_ms) override {
    WSAPOLLFD p{};
    p.fd = listener_;
    p.events = POLLRDNORM;
    const int n = ::WSAPoll(&p, 1, timeout_ms);
    if (n > 0) return (p.revents & (POLLERR | POLLNVAL)) != 0 ? -1 : 1;
    return n < 0 ? -1 : 0;
  }

 private:
  SOCKET listener_;
};

}  // namespace

std::unique_ptr<ListenerWait> make_listener_wait(const Socket& listener) {
  if (!listener.valid()) return nullptr;
  return std::make_unique<PollWait>(raw(listener));
}

std::uint32_t local_network_address(bool (*usable)(std::uint32_t)) {
  ensure_started();
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG rc = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 3 && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.assign(size, 0);
    rc = GetAdaptersAddresses(
        AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_INCLUDE_GATEWAYS,
        nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (rc != NO_ERROR) return 0;
  // An adapter with a gateway is the shop's network; one without (a host-only or a tethering
  // adapter) is a second choice.
  std::uint32_t without_gateway = 0;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a != nullptr; a = a->Next) {
    if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    for (auto* u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
      if (u->Address.lpSockaddr == nullptr || u->Address.lpSockaddr->sa_family != AF_INET) continue;
      const auto* in = reinterpret_cast<const sockaddr_in*>(u->Address.lpSockaddr);
      const std::uint32_t address = ntohl(in->sin_addr.s_addr);
      if (!usable(address)) continue;
      if (a->FirstGatewayAddress != nullptr) return address;
      if (without_gateway == 0) without_gateway = address;
    }
  }
  return without_gateway;
}

}  // namespace tekvor::wifi::net
