#include "wifi/wifi_dispatch.h"

#include <mutex>

#include "wifi/front_end.h"
#include "wifi/wifi_api.h"

namespace tekvor::wifi {

void serve_request(const HttpRequest& request, WifiRuntime& runtime, const AssetTable& assets,
                   const ResponseWriter& write) {
  if (request.method == "OPTIONS") {
    write(HttpResponse(204, "text/plain", std::string()));
    return;
  }
  if (const auto route = api_route_for(request.method, request.path)) {
    // Held while the answer is written, so that answers leave in the order the state changed.
    const std::lock_guard<std::mutex> guard(*runtime.lock);
    write(handle_api(*route, request, *runtime.state));
    return;
  }
  if (request.method == "GET" || request.method == "HEAD") {
    write(serve_front_end(request.path, assets));
    return;
  }
  write(HttpResponse::text(405, "Method Not Allowed"));
}

}  // namespace tekvor::wifi
