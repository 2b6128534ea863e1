// Windows backend of the window: the system browser (Microsoft Edge) in application mode, with
// a profile of its own, showing the interface that the host serves on 127.0.0.1 at a fixed port
// (browser_server.h). The launch secret reaches the page in the address's fragment, which no
// request carries. The host ends when the browser process ends, or when the page stops giving
// signs of life (a browser the host cannot wait on, or a window closed while another window of
// the same browser lives on).
#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/identity.h"
#include "app/limits.h"
#include "platform/platform.h"
#include "platform/windows_text.h"
#include "window/browser_server.h"
#include "window/window.h"

namespace tekvor {

namespace {

using platform::utf8_from_wide;
using platform::wide_from_utf8;

constexpr const wchar_t* kInstanceMutex = L"Local\\com.tekvor.atelix.fenetre";

std::wstring hex(const unsigned char* bytes, std::size_t n) {
  std::wstring out;
  for (std::size_t i = 0; i < n; ++i) {
    out += L"0123456789abcdef"[bytes[i] >> 4];
    out += L"0123456789abcdef"[bytes[i] & 0xF];
  }
  return out;
}

void show_message(const std::wstring& text, UINT icon) {
  MessageBoxW(nullptr, text.c_str(), L"TEKVOR Atelix Pro", MB_OK | icon | MB_SETFOREGROUND);
}

std::optional<std::wstring> environment(const wchar_t* name) {
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n <= 1) return std::nullopt;
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(name, value.data(), n);
  if (got == 0 || got >= n) return std::nullopt;
  value.resize(got);
  return value;
}

bool is_file(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::wstring> app_path_from_registry(HKEY root) {
  wchar_t value[MAX_PATH * 2] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe", nullptr, RRF_RT_REG_SZ,
                   nullptr, value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::wstring path(value);
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
  return is_file(path) ? std::optional(path) : std::nullopt;
}

/// The browser to run: TEKVOR_NAVIGATEUR when set (tests use Debian's Chromium), else Edge from
/// its App Paths entry, else from its usual install folders.
std::optional<std::wstring> find_browser() {
  if (const auto chosen = environment(L"TEKVOR_NAVIGATEUR")) return chosen;
  if (const auto p = app_path_from_registry(HKEY_CURRENT_USER)) return p;
  if (const auto p = app_path_from_registry(HKEY_LOCAL_MACHINE)) return p;
  for (const wchar_t* base : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
    if (const auto folder = environment(base)) {
      const std::wstring path = *folder + L"\\Microsoft\\Edge\\Application\\msedge.exe";
      if (is_file(path)) return path;
    }
  }
  return std::nullopt;
}

/// One argument for a command line, quoted by the rules the C runtime reads it back with.
std::wstring quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      out.append(backslashes * 2 + 1, L'\\');
    else
      out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::wstring command_line(const std::wstring& browser, const std::vector<std::wstring>& args) {
  std::wstring line = quoted(browser);
  for (const auto& a : args) line += L" " + quoted(a);
  return line;
}

/// Extra switches for the browser from TEKVOR_NAVIGATEUR_OPTIONS, separated by spaces (tests:
/// remote debugging, headless).
std::vector<std::wstring> extra_switches() {
  std::vector<std::wstring> out;
  const auto text = environment(L"TEKVOR_NAVIGATEUR_OPTIONS");
  if (!text) return out;
  std::size_t at = 0;
  while (at < text->size()) {
    const auto end = text->find(L' ', at);
    const std::wstring part = text->substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (!part.empty()) out.push_back(part);
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return out;
}

/// A window of a running copy, brought forward; false when none is found.
bool bring_running_window_forward(const std::string& title) {
  const HWND window = FindWindowW(nullptr, wide_from_utf8(title).c_str());
  if (window == nullptr) return false;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
  return true;
}

/// True while the window counts as open: the browser process lives and the page has not said
/// goodbye (a reload says hello again within the grace); without a process to wait on (a browser
/// started through a launcher, or a Linux one under wine), the page's signals alone decide.
bool still_open(HANDLE browser, const browser::PageSignals& signals, std::int64_t started_ms) {
  if (browser != nullptr && WaitForSingleObject(browser, 0) == WAIT_OBJECT_0) return false;
  const std::int64_t now = browser::steady_ms();
  const std::int64_t beat = signals.last_beat_ms.load();
  const std::int64_t closing = signals.closing_ms.load();
  if (closing != 0 && now - closing > limits::kDesktopClosingGraceMs) return false;
  if (browser != nullptr) return true;
  if (beat == 0) return now - started_ms < limits::kDesktopFirstContactTimeoutMs;
  return now - beat < limits::kDesktopHeartbeatTimeoutMs;
}

}  // namespace

// The system browser closes its window itself, without asking the host: nothing waits here.
void page_ready_to_close() {}

WindowRun run_window(const WindowConfig& config, const AssetTable& assets, BridgeHandler bridge) {
  // 1. One copy at a time: a second start brings the first forward, or says it runs.
  const HANDLE instance = CreateMutexW(nullptr, TRUE, kInstanceMutex);
  if (instance != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    if (!bring_running_window_forward(config.title))
      show_message(
          L"TEKVOR Atelix Pro est déjà ouvert sur cet ordinateur.\n\n"
          L"Cherchez sa fenêtre dans la barre des tâches.",
          MB_ICONINFORMATION);
    return {true, {}};
  }

  // 2. The server on the fixed port: the browser keeps the shop's data per address, so another
  // port would show an empty application. A busy port stops everything, with nothing created.
  unsigned char secret_bytes[32];
  platform::secure_random_bytes(secret_bytes);
  const std::wstring secret = hex(secret_bytes, sizeof secret_bytes);
  browser::ServerSettings settings{limits::kDesktopPort, utf8_from_wide(secret), config.content_security_policy};
  auto started = browser::BrowserServer::start(settings, assets, std::move(bridge));
  if (const int* err = std::get_if<int>(&started)) {
    const std::wstring port = std::to_wstring(limits::kDesktopPort);
    show_message(L"TEKVOR Atelix Pro ne peut pas démarrer : le port " + port +
                     L" de cet ordinateur est déjà utilisé par un autre programme.\n\n"
                     L"L'application a besoin de ce port pour retrouver vos données. Fermez l'autre programme "
                     L"ou redémarrez l'ordinateur, puis relancez TEKVOR Atelix Pro.\n\n"
                     L"Vos données n'ont pas été touchées.",
                 MB_ICONERROR);
    return {false, "port " + std::to_string(limits::kDesktopPort) + " occupé : " + browser::describe_error(*err)};
  }
  const auto server = std::move(std::get<std::unique_ptr<browser::BrowserServer>>(started));

  // 3. The browser in application mode, with its own profile beside the host's data.
  const auto browser_path = find_browser();
  if (!browser_path) {
    show_message(
        L"TEKVOR Atelix Pro a besoin de Microsoft Edge, qui est introuvable sur cet ordinateur.\n\n"
        L"Installez ou réparez Microsoft Edge (Paramètres > Applications), puis relancez l'application.",
        MB_ICONERROR);
    return {false, "navigateur introuvable"};
  }
  const std::filesystem::path profile = config.data_dir / "navigateur";
  std::error_code ec;
  std::filesystem::create_directories(profile, ec);
  const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(limits::kDesktopPort) + L"/#cle=" + secret;
  std::vector<std::wstring> args{
      L"--app=" + address,
      L"--user-data-dir=" + profile.wstring(),
      L"--window-size=" + std::to_wstring(config.width) + L"," + std::to_wstring(config.height),
      L"--no-first-run",
      L"--no-default-browser-check",
      L"--disable-background-networking",
      L"--disable-component-update",
      L"--disable-sync",
      L"--disable-default-apps"};
  for (auto& s : extra_switches()) args.push_back(std::move(s));
  std::wstring line = command_line(*browser_path, args);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    const DWORD err = GetLastError();
    show_message(
        L"TEKVOR Atelix Pro ne peut pas ouvrir sa fenêtre (Microsoft Edge ne démarre pas).\n\n"
        L"Redémarrez l'ordinateur, puis relancez l'application.",
        MB_ICONERROR);
    return {false, "le navigateur ne démarre pas (erreur " + std::to_string(err) + ")"};
  }
  if (process.hThread != nullptr) CloseHandle(process.hThread);

  // 4. Until the window closes.
  const std::int64_t started_ms = browser::steady_ms();
  while (still_open(process.hProcess, server->signals(), started_ms))
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  return {true, {}};
}

}  // namespace tekvor
