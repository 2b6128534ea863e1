// A backup file arriving in pieces: the interface sends a large backup as several bridge
// messages, so no single message (and no single task of the page) has to carry it whole. The
// pieces are gathered in memory and the file is written once, atomically, with the last one: a
// folder never holds a half-written backup under a backup's name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tekvor {

class BackupAssembly {
 public:
  /// Adds one piece. `first` starts a new file (dropping any unfinished one); a later piece
  /// must name the same file. With `last`, the whole file is written to `folder`/`name` and
  /// the gathered text released. Answers the written path's text when `last`, nothing before;
  /// an error text (and the unfinished file dropped) when a piece is refused or the write fails.
  struct Outcome {
    std::optional<std::string> error;
    std::optional<std::filesystem::path> written;
  };
  Outcome add(const std::filesystem::path& folder, std::string_view name, std::string_view piece, bool first,
              bool last);

 private:
  std::mutex mutex_;
  std::optional<std::string> pending_name_;
  std::string pending_;
};

}  // namespace tekvor
