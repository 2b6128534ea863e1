// The system calls the team-server tests make as a client, the same on Linux
// (test_system_posix.cpp) and Windows (test_system_win32.cpp): a socket is an int here (Winsock's
// handles are small numbers too), addresses are dotted IPv4 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tekvor::wifi::test {

/// A new TCP socket, or -1.
int tcp_socket();
void close_socket(int fd);
/// Binds `fd` to the loopback address `from` (another neighbour for the server's limits).
bool bind_to(int fd, const char* from);
bool connect_loopback(int fd, std::uint16_t port);
/// Listens on 0.0.0.0:port; with `like_the_server`, with the server's own binding options.
bool listen_any(int fd, std::uint16_t port, bool like_the_server);
/// The port `fd` is bound to.
std::uint16_t port_of(int fd);
void set_receive_buffer(int fd, int bytes);
/// A receive that waits longer than `seconds` fails (against a hung test only).
void set_receive_timeout(int fd, int seconds);
/// Sends what the system takes now (raising no signal on a closed peer); -1 on error.
long send_bytes(int fd, std::string_view bytes);
/// Receives into `buffer`; 0 at the end, -1 on error or time-out.
long receive_bytes(int fd, char* buffer, std::size_t size);
/// True when a read would wait: the connection is open and nothing arrived.
bool nothing_to_read_yet(int fd);
/// True when `fd` becomes readable (data, end or error) within `ms`.
bool readable_within(int fd, int ms);
void shutdown_sending(int fd);

int process_id();
/// True when only the owner may read and write `file`: mode 0600 on Linux; on Windows a file
/// under the user's profile has the profile's access list (the user and the system), which
/// is all this can check, so there it only says the file exists.
bool readable_by_owner_only(const std::filesystem::path& file);
/// Resident memory of this process, in bytes; 0 when unknown.
std::size_t resident_bytes();

/// A program started with one argument, its standard input and output as pipes.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  /// One line of its output, without the end of line; empty at the end.
  virtual std::string read_line() = 0;
  /// Writes `line` and an end of line to its input; false when it cannot take it.
  virtual bool write_line(const std::string& line) = 0;
  /// Ends it at once, as a power cut or a kill -9 would, and waits until it is gone.
  virtual void kill_hard() = 0;
};
std::unique_ptr<ChildProcess> start_child(const std::string& program, const std::string& argument);

}  // namespace tekvor::wifi::test
