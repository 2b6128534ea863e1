// Windows implementation of the platform services. Every text crosses to the system as UTF-16
// and comes back as UTF-8: the C runtime's narrow functions would read UTF-8 in the ANSI code
// page and break accented names.
#include <windows.h>

#include <bcrypt.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "app/identity.h"
#include "platform/platform.h"
#include "platform/windows_text.h"

namespace tekvor::platform {

namespace fs = std::filesystem;

EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const std::wstring wide_name = wide_from_utf8(name);
    const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (needed <= 1) return std::nullopt;  // unset (0) or empty (1: the terminating zero)
    std::wstring value(needed, L'\0');
    const DWORD got = GetEnvironmentVariableW(wide_name.c_str(), value.data(), needed);
    if (got == 0 || got >= needed) return std::nullopt;
    value.resize(got);
    return utf8_from_wide(value);
  };
}

namespace {

std::optional<fs::path> known_documents_folder() {
  PWSTR folder = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &folder);
  std::optional<fs::path> result;
  if (SUCCEEDED(hr) && folder != nullptr && *folder != L'\0') result = fs::path(std::wstring(folder));
  CoTaskMemFree(folder);
  return result;
}

std::string describe_error(DWORD err) {
  LPWSTR text = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, err, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) return "erreur système " + std::to_string(err);
  return utf8_from_wide(message);
}

}  // namespace

fs::path documents_base_folder(const EnvLookup& env, const fs::path& working_dir) {
  // The user's Documents as the shell knows it (it may have been moved, or be redirected).
  if (const auto known = known_documents_folder()) return *known;
  if (const auto profile = env("USERPROFILE")) return path_from_utf8(*profile) / "Documents";
  if (const auto local = env("LOCALAPPDATA")) return path_from_utf8(*local);
  return working_dir;
}

std::optional<fs::path> local_app_data_folder(const EnvLookup& env) {
  if (const auto local = env("LOCALAPPDATA")) return path_from_utf8(*local);
  if (const auto profile = env("USERPROFILE")) return path_from_utf8(*profile) / "AppData" / "Local";
  return std::nullopt;
}

fs::path web_data_folder(const EnvLookup& env) {
  const fs::path base = local_app_data_folder(env).value_or(fs::current_path());
  return base / std::string(identity::kApplicationId);
}

std::optional<std::string> open_with_default_handler(const std::string& target) {
  // The shell's "open" verb with the target as its one argument: no command interpreter ever
  // reads it, so "&" or "|" in a file name stay part of the name.
  const std::wstring wide = wide_from_utf8(target);
  const auto code =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (code > 32) return std::nullopt;
  return describe_error(static_cast<DWORD>(code == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : code));
}

void secure_random_bytes(std::span<unsigned char> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const auto chunk = static_cast<ULONG>(std::min<std::size_t>(out.size() - done, 1U << 30));
    const NTSTATUS status = BCryptGenRandom(nullptr, out.data() + done, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) throw std::runtime_error("BCryptGenRandom: " + std::to_string(status));
    done += chunk;
  }
}

std::optional<std::string> write_file_atomically_owner_only(const fs::path& target, std::string_view bytes) {
  const fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::exists(folder, ec)) {
    // Under the user's profile, new folders inherit an access list that only the user (and the
    // system) can read.
    fs::create_directories(folder, ec);
    if (ec) return ec.message();
  }
  // A name no one else holds: the target's name, the process and a random suffix.
  unsigned char random[8];
  secure_random_bytes(random);
  std::wstring suffix = L"." + std::to_wstring(GetCurrentProcessId()) + L".";
  for (const unsigned char b : random) suffix += L"0123456789abcdef"[b & 0xF];
  const fs::path temp = folder / (L"." + target.filename().wstring() + suffix + L".tmp");

  // CREATE_NEW never opens a file left by someone else; no sharing while it is written.
  const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return describe_error(GetLastError());
  const auto fail = [&](DWORD err) {
    CloseHandle(file);
    DeleteFileW(temp.c_str());
    return describe_error(err);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1U << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return fail(GetLastError());
    done += written;
  }
  if (!FlushFileBuffers(file)) return fail(GetLastError());
  if (!CloseHandle(file)) {
    const DWORD err = GetLastError();
    DeleteFileW(temp.c_str());
    return describe_error(err);
  }
  // Replaces in one step, and returns only once the rename is on disk.
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD err = GetLastError();
    DeleteFileW(temp.c_str());
    return describe_error(err);
  }
  return std::nullopt;
}

std::string path_to_text(const fs::path& p) { return utf8_from_wide(p.wstring()); }

std::string path_to_handler_text(const fs::path& p) { return utf8_from_wide(p.wstring()); }

void use_parent_console_for_output() {
  // Output already redirected (a pipe, a file): keep it.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) (void)std::freopen("CONOUT$", "w", stdout);
}

ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  struct Job {
    const std::function<void()>* work;
    bool failed = false;
  } job{&work};
  const auto run = [](LPVOID arg) -> DWORD {
    auto* j = static_cast<Job*>(arg);
    try {
      (*j->work)();
    } catch (...) {
      j->failed = true;
    }
    return 0;
  };
  // The size is reserved, not committed: the thread takes pages as it needs them.
  const HANDLE thread = CreateThread(nullptr, stack_bytes, run, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return ThreadOutcome::NotCreated;
  const DWORD waited = WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (waited != WAIT_OBJECT_0) return ThreadOutcome::Failed;
  return job.failed ? ThreadOutcome::Failed : ThreadOutcome::Finished;
}

}  // namespace tekvor::platform
