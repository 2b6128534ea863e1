// What the host's own server for the browser window accepts, as pure rules: a request head read
// into its parts, and the decision for it. Only the application's own page may call the host:
// the Host header must be 127.0.0.1 at the window's port (a DNS-rebinding name is refused), a
// command needs the page's Origin and the launch secret.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tekvor::browser {

/// Header that carries the launch secret on the page's requests.
inline constexpr std::string_view kSecretHeader = "x-tekvor-cle";
/// Routes of the page's own calls.
inline constexpr std::string_view kCommandPath = "/__hote/commande";
inline constexpr std::string_view kHeartbeatPath = "/__hote/battement";
inline constexpr std::string_view kClosingPath = "/__hote/fermeture";

struct RequestHead {
  std::string method;
  /// The target before "?" (not decoded: the embedded files are looked up by their own rules).
  std::string path;
  /// Header names in lower case; a repeated header keeps its last value.
  std::map<std::string, std::string> headers;
  std::uint64_t content_length = 0;
};

/// Reads a complete header block (CR LF CR LF included); nothing when it is malformed.
std::optional<RequestHead> parse_head(std::string_view block);

enum class Route { File, Command, Heartbeat, Closing, Refused };

struct Decision {
  Route route = Route::Refused;
  int status = 200;         ///< for Refused: the status to answer
  std::string_view reason;  ///< for Refused: a short French reason
};

/// The decision for a request head; `secret` is the launch secret, `port` the window's port.
/// A closing signal carries the secret in its body (a beacon cannot set headers): it is routed
/// here and checked with `body_holds_secret` once read.
Decision decide(const RequestHead& head, std::uint16_t port, std::string_view secret);

/// True when `body` is exactly the secret (compared in constant time).
bool body_holds_secret(std::string_view body, std::string_view secret);

/// The answer's bytes: status line, type, length, the policy, no caching, connection closed.
std::string response_text(int status, std::string_view content_type, std::string_view body,
                          std::string_view content_security_policy);

}  // namespace tekvor::browser
