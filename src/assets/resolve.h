// Resolve embedded path: how a request path of the window or of the team server is mapped to
// one embedded file, and the content type a served file gets from its extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_table.h"

namespace tekvor {

struct ResolvedAsset {
  std::string path;        ///< the embedded file found (no leading "/")
  std::string_view bytes;  ///< its decompressed bytes, valid as long as the table
  std::string_view content_type;
};

/// How a "+" reads: itself in a path, a space in a form-encoded value.
enum class PlusSign { Literal, Space };

/// "%" followed by two hexadecimal digits becomes that byte; the result is read as UTF-8 and
/// invalid sequences are replaced by U+FFFD. A "%" without two hex digits stays as it is.
std::string percent_decode(std::string_view text, PlusSign plus = PlusSign::Literal);

/// Content type by file-name extension, compared without regard to case; a path shorter than
/// three characters or an unknown extension gives application/octet-stream.
std::string_view content_type_for(std::string_view path);

/// Drops one trailing "/", decodes percent escapes, drops one leading "/" (empty → index.html),
/// then tries the name, name + ".html", name + "/index.html" and index.html. Nothing only when
/// even index.html is missing.
std::optional<ResolvedAsset> resolve_embedded_path(const AssetTable& table, std::string_view request_path);

/// The same for a path already decoded (the team server decodes each path once, when it reads
/// the request): "%" in it is a plain character.
std::optional<ResolvedAsset> resolve_decoded_path(const AssetTable& table, std::string_view decoded_path);

}  // namespace tekvor
