// The table of the interface's files carried in the executable, each stored Brotli-compressed.
// Shared by the window (custom scheme) and the team server: both read files through here.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tekvor {

/// One embedded file: its path relative to the build output (no leading "/", "/" separators)
/// and its slice of the compressed blob. `size` is the decompressed length.
struct EmbeddedFile {
  std::string_view path;
  std::size_t offset;
  std::size_t compressed_size;
  std::size_t size;
};

class AssetTable {
 public:
  /// A table over a generated list and the blob it slices; both must outlive the table.
  AssetTable(std::span<const EmbeddedFile> files, const unsigned char* blob);

  /// A table that owns its files, compressed here from plain contents (tests, tools).
  static std::unique_ptr<AssetTable> from_contents(const std::map<std::string, std::string>& contents);

  AssetTable(const AssetTable&) = delete;
  AssetTable& operator=(const AssetTable&) = delete;
  ~AssetTable();

  bool contains(std::string_view path) const;

  /// The decompressed bytes of `path`, or nothing when no such file is embedded or its data is
  /// corrupt. Each file is decompressed once; the view stays valid as long as the table.
  std::optional<std::string_view> read(std::string_view path) const;

 private:
  struct Entry {
    std::string_view path;
    std::string_view compressed;
    std::size_t size;
    mutable std::once_flag decompressed_once;
    mutable std::optional<std::string> decompressed;
  };
  AssetTable() = default;
  const Entry* find(std::string_view path) const;

  std::vector<std::unique_ptr<Entry>> entries_;  // sorted by path
  std::vector<std::string> owned_;               // storage when built from contents
};

}  // namespace tekvor
