// OS services the host needs, behind one small interface: environment, well-known folders,
// handing a file or address to the system's default handler, secure random bytes.
// platform_posix.cpp implements it for Linux; a Windows file can implement the same functions.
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

/// Text form of a path for the interface; characters the path cannot show as text are replaced.
std::string path_to_text(const std::filesystem::path& p);

}  // namespace tekvor::platform

namespace tekvor::platform {

/// How running work on a dedicated thread ended.
enum class ThreadOutcome { Finished, NotCreated, Failed };

/// Runs `work` on a new thread with a stack of `stack_bytes` and waits for it. `Failed` when the
/// work threw.
ThreadOutcome run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace tekvor::platform
