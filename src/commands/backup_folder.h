// The backup folder on disk: which folder a setting names, the backup files it holds, and the
// removal of one of them. Only names of the backup's own pattern are ever listed or removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tekvor {

/// A folder, or the French text saying why the setting cannot be used.
using FolderOrError = std::variant<std::filesystem::path, std::string>;

/// `requested` empty: `documents_base`/TEKVOR Atelix Pro/Sauvegardes, created when missing.
/// Otherwise the typed folder (a USB key, another disk) as UTF-8: it must be an absolute path to
/// an existing folder; it is never created, so a key that was removed is reported, not replaced
/// by an empty folder on the PC.
FolderOrError resolve_backup_folder(std::string_view requested, const std::filesystem::path& documents_base);

struct BackupFileInfo {
  std::string name;
  std::uintmax_t bytes = 0;
  /// Last write time, in milliseconds since 1970.
  std::int64_t modified_ms = 0;
};

/// The backup files of `folder` (regular files with the backup's name pattern; everything else
/// ignored), oldest first by the time in their name, at most limits::kBackupListMaxEntries. The error text when the
/// folder cannot be read.
std::variant<std::vector<BackupFileInfo>, std::string> list_backup_files(const std::filesystem::path& folder);

/// Removes one backup file of `folder`; refuses any other name. A file already gone counts as
/// removed. The error text otherwise.
std::optional<std::string> remove_backup_file(const std::filesystem::path& folder, std::string_view name);

}  // namespace tekvor
