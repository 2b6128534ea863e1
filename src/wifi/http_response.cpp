/*
 * Builds the text that goes ahead of an answer's body, taking status, type and length from the
 * answer itself. The body is left out, so it has to follow the head directly.
 */
#include "wifi/http_response.h"

#include "wifi/wifi_text.h"

namespace tekvor::wifi {

HttpResponse HttpResponse::json(int status, const Json& value) {
  return {status, "application/json; charset=utf-8", compact_json(value)};
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    // The number still goes out as given: 502 is sent as "502 Internal Server Error".
    default: return "Internal Server Error";
  }
}

std::string response_head(const HttpResponse& response) {
  std::string head;
  head.reserve(160);
  head += "HTTP/1.1 ";
  head += std::to_string(response.status());
  head += ' ';
  head += reason_phrase(response.status());
  head += "\r\nContent-Type: ";
  head += response.content_type();
  head += "\r\nContent-Length: ";
  // Bytes, not characters, of the body in use, borrowed or owned: "é" in UTF-8 counts 2.
  head += std::to_string(response.body().size());
  head += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  return head;
}

}  // namespace tekvor::wifi
