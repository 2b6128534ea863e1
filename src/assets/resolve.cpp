/*
 * Turns a request path into an embedded file and its content type. The path is percent-decoded,
 * stripped of its outer slashes and tried under four names, the last being index.html, so an
 * unknown path gets the start page when the table holds one. resolve_decoded_path leaves out the
 * decoding, because a second pass would change the name: %2541 becomes %41, then A.
 */
#include "assets/resolve.h"

#include "core/utf8.h"

#include <array>
#include <cctype>
#include <utility>

namespace tekvor {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view text, PlusSign plus) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters after the sign: in "a%4" the test is 3 < 3, so the % is kept
    // as it stands, as it is in "%zz".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    bytes += text[i] == '+' && plus == PlusSign::Space ? ' ' : text[i];
  }
  // Done on the whole text, since one character may span several escapes: %C3%A9 is a single é.
  return to_valid_utf8(bytes);
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".mjs", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".json", "application/json; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".ico", "image/x-icon"},
  }};
  static constexpr std::string_view kDefault = "application/octet-stream";
  if (path.size() < 3) return kDefault;
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return kDefault;
  std::string ext;
  // The cast matters: tolower is undefined for negative values, which bytes above 127 give where
  // char is signed.
  for (const char c : path.substr(dot)) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, type] : kTypes)
    if (ext == e) return type;
  return kDefault;
}

std::optional<ResolvedAsset> resolve_embedded_path(const AssetTable& table, std::string_view request_path) {
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  return resolve_decoded_path(table, percent_decode(request_path));
}

std::optional<ResolvedAsset> resolve_decoded_path(const AssetTable& table, std::string_view decoded_path) {
  if (!decoded_path.empty() && decoded_path.back() == '/') decoded_path.remove_suffix(1);
  std::string name(decoded_path);
  if (!name.empty() && name.front() == '/') name.erase(0, 1);
  if (name.empty()) name = "index.html";

  // "/aide" tries aide, aide.html, aide/index.html, then index.html.
  for (std::string candidate : {name, name + ".html", name + "/index.html", std::string("index.html")}) {
    if (auto bytes = table.read(candidate)) {
      // The type follows the name found, not the one asked, and is worked out before candidate is
      // moved from.
      const auto type = content_type_for(candidate);
      return ResolvedAsset{std::move(candidate), *bytes, type};
    }
  }
  return std::nullopt;
}

}  // namespace tekvor
