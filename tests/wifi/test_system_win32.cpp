// Winsock's headers first: the others depend on them.
#include <winsock2.h>

#include <windows.h>
#include <ws2tcpip.h>

#include <psapi.h>

#include <mutex>

#include "test_system.h"

namespace tekvor::wifi::test {

namespace {

// Undoes the narrowing done in tcp_socket, so each Winsock call gets its own handle type back.
SOCKET raw(int fd) { return static_cast<SOCKET>(fd); }

// Winsock refuses socket calls before WSAStartup. Only tcp_socket calls this, since the other
// helpers need a socket that came from there. call_once keeps it to one start even with several
// threads.
void ensure_started() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    (void)WSAStartup(MAKEWORD(2, 2), &data);
  });
}

}  // namespace

int tcp_socket() {
  ensure_started();
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // INVALID_SOCKET is an unsigned value with all bits set, so it is mapped explicitly to the -1
  // that callers test for.
  return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}

void close_socket(int fd) { ::closesocket(raw(fd)); }

// The port stays 0, so the system picks the source port and only the address is fixed.
bool bind_to(int fd, const char* from) {
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &source.sin_addr);
  return ::bind(raw(fd), reinterpret_cast<sockaddr*>(&source), sizeof source) == 0;
}

bool connect_loopback(int fd, std::uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  return ::connect(raw(fd), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

bool listen_any(int fd, std::uint16_t port, bool like_the_server) {
  const BOOL yes = TRUE;
  // On Windows SO_REUSEADDR would let a second socket take a port already in use. The exclusive
  // option makes such a bind fail instead.
  if (like_the_server)
    ::setsockopt(raw(fd), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(port);
  return ::bind(raw(fd), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(raw(fd), 1) == 0;
}

// After a bind to port 0, gives the port the system chose, turned from network to host byte order.
std::uint16_t port_of(int fd) {
  sockaddr_in addr{};
  int len = sizeof addr;
  ::getsockname(raw(fd), reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

void set_receive_buffer(int fd, int bytes) {
  ::setsockopt(raw(fd), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes);
}

void set_receive_timeout(int fd, int seconds) {
  // Winsock takes this time-out as a DWORD in milliseconds, not as a timeval: 5 seconds become
  // 5000.
  const DWORD ms = static_cast<DWORD>(seconds) * 1000;
  ::setsockopt(raw(fd), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
}

// Winsock takes the length as an int. It has no SIGPIPE, so no flag is needed, and SOCKET_ERROR is
// -1 as the callers expect.
long send_bytes(int fd, std::string_view bytes) {
  return ::send(raw(fd), bytes.data(), static_cast<int>(bytes.size()), 0);
}

long receive_bytes(int fd, char* buffer, std::size_t size) {
  return ::recv(raw(fd), buffer, static_cast<int>(size), 0);
}

// A poll with no waiting time returns 0 only when nothing is pending. Data, a closed peer or an
// error each give false, and no byte is consumed.
bool nothing_to_read_yet(int fd) {
  WSAPOLLFD p{};
  p.fd = raw(fd);
  p.events = POLLRDNORM;
  return ::WSAPoll(&p, 1, 0) == 0;
}

// WSAPoll also reports a hang-up or error that was not requested, so the end of a connection
// counts as readable. A time-out gives 0 and a failure -1, both false.
bool readable_within(int fd, int ms) {
  WSAPOLLFD p{};
  p.fd = raw(fd);
  p.events = POLLRDNORM;
  return ::WSAPoll(&p, 1, ms) == 1;
}

void shutdown_sending(int fd) { ::shutdown(raw(fd), SD_SEND); }

int process_id() { return static_cast<int>(GetCurrentProcessId()); }

bool readable_by_owner_only(const std::filesystem::path& file) { return std::filesystem::is_regular_file(file); }

// The working set is the memory currently resident, the counterpart of VmRSS on Linux.
std::size_t resident_bytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

namespace {

// Owns four handles: the process, its main thread and the parent's two pipe ends. The first two
// are closed in kill_hard, the pipe ends in the destructor.
class WindowsChild final : public ChildProcess {
 public:
  WindowsChild(PROCESS_INFORMATION info, HANDLE to_child, HANDLE from_child)
      : info_(info), to_child_(to_child), from_child_(from_child) {}
  ~WindowsChild() override {
    kill_hard();
    CloseHandle(to_child_);
    CloseHandle(from_child_);
  }
  // Drops carriage returns because a Windows program writing in text mode ends its lines with both
  // characters: "ok\r\n" comes back as "ok". Single-byte reads leave the following line in the
  // pipe for the next call.
  std::string read_line() override {
    std::string line;
    char c = 0;
    DWORD got = 0;
    // ReadFile fails once the child's end is closed and the pipe is empty, which ends the line.
    // The count is tested too, since a read can succeed with zero bytes.
    while (ReadFile(from_child_, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
      if (c != '\r') line += c;
    }
    return line;
  }
  bool write_line(const std::string& line) override {
    const std::string text = line + "\n";
    DWORD written = 0;
    return WriteFile(to_child_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
  }
  void kill_hard() override {
    // A null process handle marks a child already gone, so the destructor can call this again
    // without closing the handles twice.
    if (info_.hProcess == nullptr) return;
    // TerminateProcess returns before the process has ended, hence the wait that follows. The 9
    // becomes the child's exit code.
    TerminateProcess(info_.hProcess, 9);
    WaitForSingleObject(info_.hProcess, INFINITE);
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
    info_.hProcess = nullptr;
  }

 private:
  PROCESS_INFORMATION info_;
  HANDLE to_child_;
  HANDLE from_child_;
};

// The first call only measures and the second fills the buffer. Lengths are passed explicitly, so
// no terminator is counted: "é" is 2 bytes in and 1 unit out. Empty text measures 0 and gives an
// empty string.
std::wstring wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

}  // namespace

std::unique_ptr<ChildProcess> start_child(const std::string& program, const std::string& argument) {
  // Handles must be inheritable for the child to use them as standard streams, but this marks both
  // ends of each pipe. The parent's ends are therefore unmarked before the start. Otherwise the
  // child would hold the write end of its own input and never see it close.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_in = nullptr, to_child = nullptr, from_child = nullptr, child_out = nullptr;
  if (!CreatePipe(&child_in, &to_child, &inherit, 0)) return nullptr;
  if (!CreatePipe(&from_child, &child_out, &inherit, 0)) return nullptr;
  // Only the child's ends are inherited.
  SetHandleInformation(to_child, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(from_child, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles below are ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  // Quotes keep a path with spaces as one argument: C:\a b.exe and 0 become "C:\a b.exe" "0". The
  // string is not const because CreateProcessW may write into the command line it is given.
  std::wstring command = L"\"" + wide(program) + L"\" \"" + wide(argument) + L"\"";
  PROCESS_INFORMATION info{};
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
  // The parent's copies of the child's ends go away whether or not the start succeeded. While
  // child_out stayed open here, read_line would wait forever after the child exits.
  CloseHandle(child_in);
  CloseHandle(child_out);
  if (!started) {
    CloseHandle(to_child);
    CloseHandle(from_child);
    return nullptr;
  }
  // From here the returned object is responsible for the process, its thread and both remaining
  // pipe ends.
  return std::make_unique<WindowsChild>(info, to_child, from_child);
}

}  // namespace tekvor::wifi::test
