#include "wifi/front_end.h"

#include <string>

#include "assets/resolve.h"
#include "core/utf8.h"

namespace tekvor::wifi {

namespace {

constexpr std::string_view kHtmlType = "text/html; charset=utf-8";

bool is_entry_route(std::string_view path) {
  if (path == "/" || path == "/rejoindre-equipe" || path.rfind("/rejoindre-equipe/", 0) == 0) return true;
  // A last segment without a dot is an interface route, not a file.
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last.find('.') == std::string_view::npos;
}

HttpResponse marked_entry_page(const AssetTable& assets) {
  const auto index = resolve_decoded_path(assets, "index.html");
  if (!index) return HttpResponse::text(404, "index.html introuvable");
  return {200, std::string(kHtmlType), mark_entry_page(to_valid_utf8(index->bytes))};
}

}  // namespace

std::string mark_entry_page(std::string_view page) {
  static constexpr std::string_view kHeadEnd = "</head>";
  if (page.find(kHeadEnd) == std::string_view::npos) return std::string(kTeamServerMarker) + std::string(page);
  std::string out;
  out.reserve(page.size() + 2 * kTeamServerMarker.size());
  std::size_t from = 0;
  for (std::size_t at = page.find(kHeadEnd); at != std::string_view::npos; at = page.find(kHeadEnd, from)) {
    out.append(page.substr(from, at - from));
    out.append(kTeamServerMarker);
    out.append(kHeadEnd);
    from = at + kHeadEnd.size();
  }
  out.append(page.substr(from));
  return out;
}

HttpResponse serve_front_end(std::string_view path, const AssetTable& assets) {
  if (is_entry_route(path)) return marked_entry_page(assets);
  std::string_view file = path;
  while (!file.empty() && file.front() == '/') file.remove_prefix(1);
  if (file.find("..") != std::string_view::npos) return HttpResponse::text(404, "Not Found");
  // `path` was decoded when the request was read; decoding it again would let "%252e%252e"
  // through as "..".
  const auto found = resolve_decoded_path(assets, path);
  if (!found) return HttpResponse::text(404, "index.html introuvable");
  // A missing file falls back to the entry page, sent as found: unmarked.
  return HttpResponse::borrowing(200, std::string(found->content_type), found->bytes);
}

}  // namespace tekvor::wifi
