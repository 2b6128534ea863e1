#include "core/bridge.h"

namespace tekvor {

BridgeReply handle_bridge_message(const CommandRegistry& registry, CommandContext& ctx, std::string_view message) {
  const Json parsed = Json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object() || !parsed.contains("name") || !parsed["name"].is_string())
    return {false, std::string(bridge_text::kBadMessage)};
  const Json args = parsed.contains("args") ? parsed["args"] : Json::object();
  const CommandResult result = registry.invoke(parsed["name"].get<std::string>(), args, ctx);
  if (!result.is_ok()) return {false, result.error()};
  // Strings the command produced may hold bytes that are not UTF-8 (paths); replace, never throw.
  return {true, result.value().dump(-1, ' ', false, Json::error_handler_t::replace)};
}

}  // namespace tekvor
