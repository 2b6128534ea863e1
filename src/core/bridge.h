// The bridge's message format, independent of the web view: the page sends
// {"name": <command>, "args": {...}} as JSON text and receives either the result as JSON text
// or one error text.
#pragma once

#include <string>
#include <string_view>

#include "core/command_registry.h"

namespace tekvor {

struct BridgeReply {
  bool ok;
  /// On success, the command's result as JSON text ("null" for nothing); otherwise the error text.
  std::string payload;
};

/// Decodes one bridge message, runs the command and encodes its answer. Never throws.
BridgeReply handle_bridge_message(const CommandRegistry& registry, CommandContext& ctx, std::string_view message);

}  // namespace tekvor
