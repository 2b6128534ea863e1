// OS services the host needs, behind one small interface: environment, well-known folders,
// handing a file or address to the system's default handler, secure random bytes.
// platform_posix.cpp implements it for Linux, platform_win32.cpp for Windows. Text given to or
// returned by these functions is UTF-8 on both.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tekvor::platform {

/// Reads one environment variable; empty values count as unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The process environment.
EnvLookup process_environment();

/// Folder under which saved files go: USERPROFILE/Documents when USERPROFILE is set, else the
/// user's XDG documents folder (user-dirs.dirs, else HOME/Documents), else LOCALAPPDATA,
/// else `working_dir`.
std::filesystem::path documents_base_folder(const EnvLookup& env, const std::filesystem::path& working_dir);

/// Per-user application data: LOCALAPPDATA when set, else XDG_DATA_HOME, else HOME/.local/share;
/// nothing when none of them is known.
std::optional<std::filesystem::path> local_app_data_folder(const EnvLookup& env);

/// The web view's persistent data folder for this application (IndexedDB, local storage).
std::filesystem::path web_data_folder(const EnvLookup& env);

/// Hands a file path or an address to the system's default handler, detached, without waiting
/// and without a command interpreter. Returns the system's description when it cannot start.
std::optional<std::string> open_with_default_handler(const std::string& target);

/// Fills `out` from the operating system's secure random source; throws if it is unavailable.
void secure_random_bytes(std::span<unsigned char> out);

/// Replaces `target` with `bytes` so that a reader finds the old content or the new, never a
/// part: missing folders are created (owner-only), a temporary file readable and writable by the
/// owner only is written beside it, flushed to disk and renamed over `target`, and the folder is
/// flushed so that the rename survives a crash. Returns the
/// system's description when any step fails; the temporary file is then removed.
std::optional<std::string> write_file_atomically_owner_only(const std::filesystem::path& target,
                                                            std::string_view bytes);

/// Lets `--version` print where the program was started from: a Windows window program has no
/// standard output of its own and borrows the console of its parent; nothing to do on Linux.
void use_parent_console_for_output();

/// Text form of a path for the interface; characters the path cannot show as text are replaced.
std::string path_to_text(const std::filesystem::path& p);

/// The path as `open_with_default_handler` takes it: its own bytes on Linux, UTF-8 on Windows.
std::string path_to_handler_text(const std::filesystem::path& p);

/// A path from UTF-8 text. Building one from a std::string would read the text in the ANSI code
/// page on Windows and break accented names; on Linux both give the same bytes.
inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace tekvor::platform

namespace tekvor::platform {

/// How running work on a dedicated thread ended.
enum class ThreadOutcome { Finished, NotCreated, Failed };

/// Runs `work` on a new thread with a stack of `stack_bytes` and waits for it. `Failed` when the
/// work threw.
ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace tekvor::platform
