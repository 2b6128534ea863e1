// One HTTP answer of the team server and its exact wire form: a status line, exactly four header
// lines (type, length, no-store, close), an empty line, the body.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"

namespace tekvor::wifi {

class HttpResponse {
 public:
  /// An answer owning its body.
  HttpResponse(int status, std::string content_type, std::string body)
      : status_(status), content_type_(std::move(content_type)), owned_(std::move(body)) {}
  /// An answer whose body is borrowed from storage that outlives it (the embedded files).
  static HttpResponse borrowing(int status, std::string content_type, std::string_view body) {
    HttpResponse r(status, std::move(content_type), std::string());
    r.borrowed_ = body;
    return r;
  }
  /// Compact JSON (keys in ascending byte order), `application/json; charset=utf-8`.
  static HttpResponse json(int status, const Json& value);
  /// A short plain-text answer.
  static HttpResponse text(int status, std::string body) { return {status, "text/plain", std::move(body)}; }

  int status() const { return status_; }
  const std::string& content_type() const { return content_type_; }
  std::string_view body() const { return borrowed_ ? *borrowed_ : std::string_view(owned_); }

 private:
  int status_;
  std::string content_type_;
  std::string owned_;
  std::optional<std::string_view> borrowed_;
};

/// Reason phrase of `status`; any code without its own is "Internal Server Error".
std::string_view reason_phrase(int status);

/// The status line and header lines, the empty line included.
std::string response_head(const HttpResponse& response);

}  // namespace tekvor::wifi
