// Which file names the backup commands may touch: only the backup's own pattern,
// "atlx-sauvegarde-<milliseconds>.tekvor.json", so nothing else in a folder is listed, replaced
// or removed, and no name can reach outside the folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tekvor::backup_name {

inline constexpr std::string_view kPrefix = "atlx-sauvegarde-";
inline constexpr std::string_view kSuffix = ".tekvor.json";

/// The milliseconds the name carries, or nothing when `name` is not exactly prefix, 1 to 15
/// ASCII digits, suffix (so no separator, no "..", no other character can appear).
std::optional<std::int64_t> milliseconds_of(std::string_view name);

inline bool is_backup_file_name(std::string_view name) { return milliseconds_of(name).has_value(); }

}  // namespace tekvor::backup_name
