// The team server's socket and wait calls, the only part of the engine that differs between
// operating systems: net_socket_posix.cpp (Linux: epoll) and net_socket_win32.cpp (Winsock:
// WSAPoll). Addresses are IPv4 in host byte order; errors are the system's numbers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tekvor::wifi::net {

/// The system's handle of a socket (a descriptor on Linux, a SOCKET on Windows).
using Handle = std::intptr_t;
inline constexpr Handle kInvalidHandle = -1;

/// Owns one socket.
class Socket {
 public:
  explicit Socket(Handle h = kInvalidHandle) : h_(h) {}
  Socket(Socket&& other) noexcept : h_(std::exchange(other.h_, kInvalidHandle)) {}
  Socket& operator=(Socket&& other) noexcept {
    if (this != &other) {
      reset();
      h_ = std::exchange(other.h_, kInvalidHandle);
    }
    return *this;
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { reset(); }
  Handle handle() const { return h_; }
  bool valid() const { return h_ != kInvalidHandle; }
  void reset();

 private:
  Handle h_;
};

/// The last socket error of this thread.
int last_error();
/// The system's description of an error number.
std::string describe(int err);
/// The error number that means "no thread or resource to give" (for a start that failed).
int resource_shortage_error();

/// A listening IPv4 socket on 0.0.0.0:port, or 127.0.0.1:port with `loopback_only` (0: the
/// system picks), not yet non-blocking; or the error number. A port another listener holds is
/// refused; connections of an earlier run lingering on it are not in the way.
std::variant<Socket, int> listen_on(std::uint16_t port, bool loopback_only = false);
/// The port `listener` is bound to, or the error number.
std::variant<std::uint16_t, int> bound_port(const Socket& listener);
/// Makes accepts on `listener` return at once when nobody waits; 0 or the error number.
int set_non_blocking(const Socket& listener);
/// Where the system allows it (Linux), `listener` offers a connection only once its first bytes
/// have arrived, at most `seconds` after it opened: the thread that takes it reads at once
/// instead of going back to sleep until the request comes, and a connection that sends nothing
/// holds no thread meanwhile. Elsewhere nothing changes.
void offer_connections_with_data(const Socket& listener, int seconds);

/// How an accept ended when it gave no connection.
enum class AcceptFailure { None, TryAgain, Pause };
/// Accepts one connection; its reads and writes block (bounded by the caller's waits), and what
/// is written on it leaves at once (no Nagle delay). The peer's address is set on success; else
/// `failure` says whether to pause before the next try.
Socket accept_connection(const Socket& listener, std::uint32_t& peer, AcceptFailure& failure);

using Clock = std::chrono::steady_clock;
enum class Readiness { Read, Write };
/// Waits until `s` is ready, at most `cap_ms` and never past `deadline`; false on time-out or
/// error. A hung-up peer counts as ready: the next read or write tells which.
bool wait_ready(const Socket& s, Readiness what, Clock::time_point deadline, int cap_ms);

/// What one send or receive gave: bytes moved, or 0 with `again` (nothing possible now, try after
/// a wait) or `closed` (the peer closed, or an error).
struct Transfer {
  std::size_t bytes = 0;
  bool again = false;
  bool closed = false;
};
/// Sends as much of `first` then `second` as the system takes now, without raising a signal.
Transfer send_some(const Socket& s, std::string_view first, std::string_view second);
/// Receives what is there now into `buffer`.
Transfer receive_some(const Socket& s, char* buffer, std::size_t size);
/// True when received bytes wait to be read.
bool bytes_waiting(const Socket& s);
/// Ends the sending side (the peer sees the end of the answer).
void shutdown_send(const Socket& s);
/// Shuts both directions of a socket another thread owns, which wakes that thread's wait on it.
void interrupt(Handle h);

/// One thread's wait for connections on a listener, at most a few tens of milliseconds at a time.
/// On Linux each thread's own epoll set holds the listener as exclusive, so that one waiting thread
/// is woken per connection; on Windows each thread polls the listener.
class ListenerWait {
 public:
  virtual ~ListenerWait() = default;
  /// 1: a connection may be waiting; 0: time-out or interrupted; -1: an error worth a pause.
  virtual int wait(int timeout_ms) = 0;
};
/// The wait set of one thread; nothing when the system refuses one.
std::unique_ptr<ListenerWait> make_listener_wait(const Socket& listener);

/// This machine's address on the local network that `usable` accepts, or 0 when none: on Linux
/// the address the system routes to the usual home and office gateways through (found by
/// connecting UDP sockets, which sends nothing); on Windows the first adapter that is up,
/// preferring one with a gateway.
std::uint32_t local_network_address(bool (*usable)(std::uint32_t));

}  // namespace tekvor::wifi::net
