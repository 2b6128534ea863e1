// The content security policy of the embedded pages.
#pragma once

#include <string>
#include <string_view>

namespace tekvor {

/// Scheme and host of the window's own origin for the embedded files.
inline constexpr std::string_view kAssetScheme = "tekvor";
inline constexpr std::string_view kAssetHost = "app";

/// The policy text, directive by directive. connect-src admits the window's own origins (custom
/// scheme, and the http/https forms a Windows web view uses) and plain http to loopback.
inline std::string content_security_policy() {
  return "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; "
         "img-src 'self' data: blob:; "
         "font-src 'self' data:; "
         "connect-src 'self' ipc: http://ipc.localhost tekvor://app http://tekvor.localhost https://tekvor.localhost "
         "http://127.0.0.1:* http://localhost:*";
}

}  // namespace tekvor
