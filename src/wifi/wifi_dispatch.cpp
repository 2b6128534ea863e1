#include "wifi/wifi_dispatch.h"

#include <mutex>

#include "app/limits.h"
#include "wifi/front_end.h"
#include "wifi/wifi_api.h"

namespace tekvor::wifi {

namespace {

HttpResponse json_refusal(int status, std::string_view message) {
  return HttpResponse::json(status, Json{{"ok", false}, {"erreur", message}});
}

}  // namespace

HttpResponse serve_request(const HttpRequest& request, WifiRuntime& runtime, const AssetTable& assets) {
  if (request.method == "OPTIONS") return HttpResponse(204, "text/plain", std::string());
  if (const auto route = api_route_for(request.method, request.path)) {
    // Parsed before the lock: a large body never makes the others wait.
    const Json body = read_api_body(request);
    HttpResponse answer = [&] {
      const std::lock_guard<std::mutex> guard(*runtime.lock);
      return handle_api(*route, request, body, *runtime.state);
    }();
    // The principal waiting for news pulls at once instead of at its next period.
    if (*route == ApiRoute::Mutate || *route == ApiRoute::Login || *route == ApiRoute::Rejoindre)
      runtime.news->notify_all();
    return answer;
  }
  if (request.method == "GET" || request.method == "HEAD") return serve_front_end(request.path, assets);
  return HttpResponse::text(405, "Method Not Allowed");
}

std::optional<HttpResponse> refuse_before_body(const HttpRequest& head) {
  if (head.content_length <= limits::kWifiSessionlessBodyMaxBytes) return std::nullopt;
  // Only a change to the data, which needs a session, carries a large body.
  if (api_route_for(head.method, head.path) == ApiRoute::Mutate) return std::nullopt;
  return json_refusal(413, kBodyTooLarge);
}

HttpResponse server_busy() { return json_refusal(503, kServerBusy); }

}  // namespace tekvor::wifi
