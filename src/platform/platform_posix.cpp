// Linux implementation of the platform services.
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/identity.h"
#include "core/utf8.h"
#include "platform/platform.h"

extern char** environ;

namespace tekvor::platform {

namespace fs = std::filesystem;

EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* v = std::getenv(std::string(name).c_str());
    if (v == nullptr || *v == '\0') return std::nullopt;
    return std::string(v);
  };
}

namespace {

// XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (a line like XDG_DOCUMENTS_DIR="$HOME/Docs").
std::optional<fs::path> xdg_documents_dir(const EnvLookup& env, const fs::path& home) {
  const fs::path config = env("XDG_CONFIG_HOME").value_or((home / ".config").string());
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  static constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Only a leading $HOME is expanded: with home /home/u, "$HOME/Docs" loses its first five
    // characters and becomes /home/u/Docs.
    if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
    // A documents folder equal to HOME means "not configured" for xdg-user-dirs.
    if (value.empty() || fs::path(value) == home) return std::nullopt;
    return fs::path(value);
  }
  return std::nullopt;
}

}  // namespace

// The order of the tests is the priority. Once HOME is set, LOCALAPPDATA and the working folder
// are out of reach, since a missing XDG entry ends in HOME/Documents.
fs::path documents_base_folder(const EnvLookup& env, const fs::path& working_dir) {
  if (const auto profile = env("USERPROFILE")) return fs::path(*profile) / "Documents";
  if (const auto home = env("HOME")) {
    if (const auto xdg = xdg_documents_dir(env, *home)) return *xdg;
    return fs::path(*home) / "Documents";
  }
  if (const auto local = env("LOCALAPPDATA")) return fs::path(*local);
  return working_dir;
}

std::optional<fs::path> local_app_data_folder(const EnvLookup& env) {
  if (const auto local = env("LOCALAPPDATA")) return fs::path(*local);
  if (const auto data = env("XDG_DATA_HOME")) return fs::path(*data);
  if (const auto home = env("HOME")) return fs::path(*home) / ".local" / "share";
  return std::nullopt;
}

fs::path web_data_folder(const EnvLookup& env) {
  fs::path base;
  if (const auto data = env("XDG_DATA_HOME"))
    base = *data;
  else if (const auto home = env("HOME"))
    base = fs::path(*home) / ".local" / "share";
  else
    base = fs::current_path();
  return base / std::string(identity::kApplicationId);
}

std::optional<std::string> open_with_default_handler(const std::string& target) {
  // An argument vector, never a shell: "&", "|" or ";" in an address stay part of the address.
  std::vector<std::string> argv_text{"xdg-open", target};
  std::vector<char*> argv;
  // Pointers are taken only once argv_text is complete; growing it later could move the strings
  // and leave argv dangling. posix_spawnp finds the end of the vector by the null added last.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The handler's chatter must not reach our terminal; it has no console window either way.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A session of its own keeps the handler from receiving signals sent from the host's terminal,
  // such as Ctrl+C.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::string(std::strerror(rc));
  // Reap the child in the background so it never lingers as a zombie; nobody waits for it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

void secure_random_bytes(std::span<unsigned char> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // getrandom may deliver fewer bytes than asked, so each call continues after those already
    // filled; an empty span makes no call.
    const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

std::optional<std::string> write_file_atomically_owner_only(const fs::path& target, std::string_view bytes) {
  const auto describe = [](int err) { return std::string(std::strerror(err)); };
  const fs::path folder = target.parent_path();
  std::error_code ec;
  // Only a folder created here has its permissions changed; an existing one keeps its own. A bare
  // file name has an empty parent and needs no folder.
  if (!folder.empty() && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return ec.message();
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  // The temporary file sits beside the target because a rename cannot cross file systems. mkstemp
  // replaces the six X characters in place, so temp then holds the real name.
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp creates the file with mode 0600 and a name no one else holds.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return describe(errno);
  // Takes the error number as an argument, read before close and unlink can overwrite errno. For
  // use only while fd is still open.
  const auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return describe(err);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the target name on an
  // empty or partial file.
  if (::fsync(fd) != 0) return fail(errno);
  // Linux releases the descriptor even when close reports an error, so this path must not go
  // through fail, which would close it again.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return describe(err);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return describe(err);
  }
  // The rename itself is on disk only once the folder is: until then a crash may bring back the
  // old file.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here on the target already holds the new bytes: an error returned now means the rename
  // may not survive a crash, not that the old file was kept.
  if (dir < 0) return describe(errno);
  const int synced = ::fsync(dir);
  const int err = errno;
  ::close(dir);
  if (synced != 0) return describe(err);
  return std::nullopt;
}

std::string path_to_text(const fs::path& p) {
  // On Linux a path is bytes; show it as UTF-8 with invalid sequences replaced.
  return to_valid_utf8(p.string());
}

std::string path_to_handler_text(const fs::path& p) { return p.string(); }

void use_parent_console_for_output() {}

}  // namespace tekvor::platform

#include <pthread.h>

namespace tekvor::platform {

namespace {
// Carries the work into the thread and the failure flag back. It lives on the caller's stack, so
// the caller must join the thread before returning.
struct ThreadJob {
  const std::function<void()>* work;
  bool failed = false;
};
void* run_job(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  // An exception leaving the thread's start function would end the process, so it is caught here
  // and reduced to a flag.
  try {
    (*job->work)();
  } catch (...) {
    job->failed = true;
  }
  return nullptr;
}
}  // namespace

ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return ThreadOutcome::NotCreated;
  ThreadJob job{&work};
  pthread_t thread;
  // A stack size the system refuses, for instance one below its minimum, skips pthread_create and
  // is reported as NotCreated, like a failed creation.
  const bool created =
      pthread_attr_setstacksize(&attr, stack_bytes) == 0 && pthread_create(&thread, &attr, run_job, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!created) return ThreadOutcome::NotCreated;
  if (pthread_join(thread, nullptr) != 0) return ThreadOutcome::Failed;
  // The flag is read only after the join, which makes the thread's write visible here without a
  // lock.
  return job.failed ? ThreadOutcome::Failed : ThreadOutcome::Finished;
}

}  // namespace tekvor::platform
