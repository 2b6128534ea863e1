// The interface served to collaborators' browsers: entry routes get the entry page marked as
// coming from a team server; file paths get the embedded file; ".." in a file path is refused.
#pragma once

#include <string_view>

#include "assets/asset_table.h"
#include "wifi/http_response.h"

namespace tekvor::wifi {

/// The tag that tells the interface it was loaded from a team server.
inline constexpr std::string_view kTeamServerMarker = R"(<meta name="tekvor-wifi-host" content="1" />)";

/// `page` with the marker before every "</head>", or in front of the page when it has none.
std::string mark_entry_page(std::string_view page);

/// The answer to GET or HEAD of the decoded `path`.
HttpResponse serve_front_end(std::string_view path, const AssetTable& assets);

}  // namespace tekvor::wifi
