// The six host commands that drive the team server from the interface. Each is thin: it takes the
// state's lock for the part that reads or changes the state and hands back a JSON text.
#include "wifi/wifi_commands.h"

#include <mutex>

#include "wifi/wifi_engine.h"
#include "wifi/wifi_server_state.h"
#include "wifi/wifi_text.h"

namespace tekvor {

namespace {

/// A result "as JSON text": a text value holding the compact JSON object.
CommandResult json_text(const Json& value) { return CommandResult::ok(Json(wifi::compact_json(value))); }

CommandResult demarrer_serveur_wifi(const Json& args, CommandContext& ctx) {
  const auto port = args["port"].get<std::uint16_t>();
  // A snapshot that does not parse is skipped, not refused: the server still starts.
  const Json snapshot = Json::parse(args["snapshotJson"].get<std::string>(), nullptr, /*allow_exceptions=*/false);
  if (!snapshot.is_discarded()) {
    const std::lock_guard<std::mutex> guard(*ctx.wifi.lock);
    apply_snapshot(*ctx.wifi.state, snapshot);
    load_state_file(*ctx.wifi.state);
  }
  auto outcome = wifi::start_server(port, ctx.assets, ctx.wifi);
  if (auto* error = std::get_if<std::string>(&outcome)) return CommandResult::fail(*error);
  return json_text(std::get<Json>(outcome));
}

CommandResult arreter_serveur_wifi(const Json&, CommandContext& ctx) {
  wifi::stop_server(ctx.wifi);
  return CommandResult::ok();
}

CommandResult etat_serveur_wifi(const Json&, CommandContext& ctx) {
  const bool running = ctx.wifi.running->load();
  const std::lock_guard<std::mutex> guard(*ctx.wifi.lock);
  return json_text(server_status(*ctx.wifi.state, running));
}

CommandResult maj_snapshot_wifi(const Json& args, CommandContext& ctx) {
  Json snapshot;
  try {
    snapshot = Json::parse(args["snapshotJson"].get<std::string>());
  } catch (const Json::parse_error& e) {
    return CommandResult::fail(std::string("Snapshot JSON invalide : ") + e.what());
  }
  const std::lock_guard<std::mutex> guard(*ctx.wifi.lock);
  apply_snapshot(*ctx.wifi.state, snapshot);
  return json_text(Json{{"ok", true}, {"revision", ctx.wifi.state->revision}});
}

CommandResult tirer_mutations_wifi(const Json&, CommandContext& ctx) {
  const std::lock_guard<std::mutex> guard(*ctx.wifi.lock);
  return json_text(pull(*ctx.wifi.state));
}

CommandResult revoquer_session_wifi(const Json& args, CommandContext& ctx) {
  const std::lock_guard<std::mutex> guard(*ctx.wifi.lock);
  // The principal names a session by its token, or by the digest shown for a restored one.
  revoke_sessions(*ctx.wifi.state, args["token"].get<std::string>(), /*also_by_handle=*/true);
  return CommandResult::ok();
}

}  // namespace

void register_wifi_commands(CommandRegistry& registry) {
  registry.add({"demarrer_serveur_wifi",
                {{"port", ArgType::Port}, {"snapshotJson", ArgType::Text}},
                demarrer_serveur_wifi});
  registry.add({"arreter_serveur_wifi", {}, arreter_serveur_wifi});
  registry.add({"etat_serveur_wifi", {}, etat_serveur_wifi});
  registry.add({"maj_snapshot_wifi", {{"snapshotJson", ArgType::Text}}, maj_snapshot_wifi});
  registry.add({"tirer_mutations_wifi", {}, tirer_mutations_wifi});
  registry.add({"revoquer_session_wifi", {{"token", ArgType::Text}}, revoquer_session_wifi});
}

}  // namespace tekvor
