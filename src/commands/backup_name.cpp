/*
 * Extracts the number from a backup file name, and by succeeding or failing decides whether the
 * name is accepted.
 */
#include "commands/backup_name.h"

#include "app/limits.h"

namespace tekvor::backup_name {

std::optional<std::int64_t> milliseconds_of(std::string_view name) {
  // Prefix and suffix take 28 characters, so "<=" demands at least one digit and keeps the length
  // computed below positive.
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
    return std::nullopt;
  const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // The cap on digits keeps the multiplication below from overflowing 64 bits.
  if (digits.size() > limits::kBackupNameMaxDigits) return std::nullopt;
  std::int64_t ms = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    ms = ms * 10 + (c - '0');
  }
  return ms;
}

}  // namespace tekvor::backup_name
