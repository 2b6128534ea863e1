/*
 * Gives the team-server tests blocking TCP client sockets, a few facts about files and the
 * process, and a child program driven through two pipes. A test creates a socket, may bind it to a
 * source address, connects it, exchanges bytes and closes it itself, since descriptors are plain
 * ints without an owner. The child is different: start_child hands the pid and the parent's pipe
 * ends to a PosixChild, which kills the process, reaps it and closes the pipes when destroyed.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "test_system.h"

extern char** environ;

namespace tekvor::wifi::test {

int tcp_socket() { return ::socket(AF_INET, SOCK_STREAM, 0); }
void close_socket(int fd) { ::close(fd); }

// The port stays 0 from the zeroed structure, so the system picks a free source port. Call it
// before connecting.
bool bind_to(int fd, const char* from) {
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &source.sin_addr);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0;
}

bool connect_loopback(int fd, std::uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  return ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

bool listen_any(int fd, std::uint16_t port, bool like_the_server) {
  const int yes = 1;
  // Lets the bind succeed while old connections on the port are still in TIME_WAIT.
  if (like_the_server) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(port);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 1) == 0;
}

// Tells which port the system chose after a bind to port 0.
std::uint16_t port_of(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

void set_receive_buffer(int fd, int bytes) { ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes); }

void set_receive_timeout(int fd, int seconds) {
  const timeval guard{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
}

long send_bytes(int fd, std::string_view bytes) { return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

long receive_bytes(int fd, char* buffer, std::size_t size) { return ::recv(fd, buffer, size, 0); }

// MSG_DONTWAIT applies to this one call and leaves the socket blocking. A closed peer gives 0 and
// so false. A byte that has arrived is consumed by the check.
bool nothing_to_read_yet(int fd) {
  char byte = 0;
  return ::recv(fd, &byte, 1, MSG_DONTWAIT) == -1 && errno == EAGAIN;
}

// poll gives 0 on time-out and -1 on failure, both false here. A hang-up or error counts as
// readable although only POLLIN is requested.
bool readable_within(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) == 1;
}

void shutdown_sending(int fd) { ::shutdown(fd, SHUT_WR); }

int process_id() { return static_cast<int>(::getpid()); }

bool readable_by_owner_only(const std::filesystem::path& file) {
  struct stat info {};
  // The mask drops the file-type bits: a regular file's 0100600 becomes 0600 and passes, while
  // 0640 fails.
  return ::stat(file.c_str(), &info) == 0 && (info.st_mode & 0777) == 0600;
}

std::size_t resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  // Reads the first word of a line, then skips the rest unless it is the wanted key. The kernel
  // gives the value in KiB, so 2048 returns 2,097,152 bytes.
  while (status >> key) {
    if (key == "VmRSS:") {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

namespace {

class PosixChild final : public ChildProcess {
 public:
  PosixChild(pid_t pid, int to_child, int from_child) : pid_(pid), to_child_(to_child), from_child_(from_child) {}
  ~PosixChild() override {
    // Kills before closing the pipes, so the child is ended hard and not by seeing its input
    // close.
    kill_hard();
    ::close(to_child_);
    ::close(from_child_);
  }
  // Reads one byte at a time because nothing is buffered between calls: bytes taken past the line
  // end would be lost to the next call. Blocks until a line end or the end of output, and returns
  // an unfinished last line as it is.
  std::string read_line() override {
    std::string line;
    char c = 0;
    while (::read(from_child_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  bool write_line(const std::string& line) override {
    const std::string text = line + "\n";
    return ::write(to_child_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  void kill_hard() override {
    // A pid of 0 marks a child already reaped. Without this check the destructor's second call
    // would pass 0 to kill, which signals the caller's whole process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // SIGKILL only requests the end. Waiting confirms it and removes the zombie entry.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_;
  int to_child_;
  int from_child_;
};

}  // namespace

std::unique_ptr<ChildProcess> start_child(const std::string& program, const std::string& argument) {
  int to_child[2], from_child[2];
  if (::pipe(to_child) != 0) return nullptr;
  if (::pipe(from_child) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the read end of one pipe becomes standard input and the write end of the other
  // becomes standard output. Standard error stays shared with the test.
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t child = 0;
  const int rc = ::posix_spawn(&child, program.c_str(), &actions, nullptr, args, environ);
  // The parent then drops the child's two ends. If it kept the write end of the output pipe,
  // read_line would never see the end after the child exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  // posix_spawn returns the error number itself, so any value but 0 means no child was started.
  if (rc != 0) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    return nullptr;
  }
  return std::make_unique<PosixChild>(child, to_child[1], from_child[0]);
}

}  // namespace tekvor::wifi::test
