// The eight host commands that drive the team server from the interface. Each is thin: it takes the
// state's lock for the part that reads or changes the state and hands back a JSON text.
#include "wifi/wifi_commands.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "wifi/wifi_engine.h"
#include "wifi/wifi_server_state.h"
#include "wifi/wifi_text.h"

namespace tekvor {

namespace {

/// Longest wait of attendre_mutations_wifi: each waiting call holds a host thread.
constexpr std::int64_t kLongestWaitMs = 30'000;

/// A result "as JSON text": a text value holding the compact JSON object.
CommandResult json_text(const Json& value) { return CommandResult::ok(Json(wifi::compact_json(value))); }

CommandResult demarrer_serveur_wifi(const Json& args, WifiRuntime& runtime, const AssetTable& assets) {
  const auto port = args["port"].get<std::uint16_t>();
  // A snapshot that does not parse is skipped, not refused: the server still starts.
  const Json snapshot = Json::parse(args["snapshotJson"].get<std::string>(), nullptr, /*allow_exceptions=*/false);
  if (!snapshot.is_discarded()) {
    const std::lock_guard<std::mutex> guard(*runtime.lock);
    apply_snapshot(*runtime.state, snapshot);
    load_state_file(*runtime.state);
    // Keeps the revision on disk as high as in memory, so that it never goes back at a restart.
    (void)save_state_file(*runtime.state);
  }
  auto outcome = wifi::start_server(port, assets, runtime);
  if (auto* error = std::get_if<std::string>(&outcome)) return CommandResult::fail(*error);
  return json_text(std::get<Json>(outcome));
}

CommandResult arreter_serveur_wifi(const Json&, WifiRuntime& runtime) {
  wifi::stop_server(runtime);
  return CommandResult::ok();
}

CommandResult etat_serveur_wifi(const Json& args, WifiRuntime& runtime) {
  const bool running = runtime.running->load();
  const std::lock_guard<std::mutex> guard(*runtime.lock);
  // Optional: an identifier or an address whose sign-in lock the principal lifts.
  if (const auto it = args.find("debloquer"); it != args.end() && it->is_string())
    runtime.state->guesses.lift(wifi::to_lower(wifi::trim(it->get<std::string>())));
  return json_text(server_status(*runtime.state, running));
}

CommandResult maj_snapshot_wifi(const Json& args, WifiRuntime& runtime) {
  Json snapshot;
  try {
    snapshot = Json::parse(args["snapshotJson"].get<std::string>());
  } catch (const Json::parse_error& e) {
    return CommandResult::fail(std::string("Snapshot JSON invalide : ") + e.what());
  }
  const std::lock_guard<std::mutex> guard(*runtime.lock);
  apply_snapshot(*runtime.state, snapshot);
  (void)save_state_file(*runtime.state);
  return json_text(Json{{"ok", true}, {"revision", runtime.state->revision}});
}

// Only the rows changed since the previous copy: with tens of thousands of records, a whole copy
// at every change costs the bridge and this thread about a second.
CommandResult maj_lignes_snapshot_wifi(const Json& args, WifiRuntime& runtime) {
  Json rows;
  try {
    rows = Json::parse(args["lignesJson"].get<std::string>());
  } catch (const Json::parse_error& e) {
    return CommandResult::fail(std::string("Lignes JSON invalides : ") + e.what());
  }
  const std::lock_guard<std::mutex> guard(*runtime.lock);
  if (auto refusal = apply_snapshot_rows(*runtime.state, rows)) return CommandResult::fail(std::move(*refusal));
  (void)save_state_file(*runtime.state);
  return json_text(Json{{"ok", true}, {"revision", runtime.state->revision}});
}

// Optional `confirme`: what the principal stored from the previous pulls. With it the hand-over
// takes two steps and nothing is forgotten before the principal has it on disk.
CommandResult tirer_mutations_wifi(const Json& args, WifiRuntime& runtime) {
  std::optional<PullConfirmation> confirmation;
  if (const auto it = args.find("confirme"); it != args.end() && it->is_object())
    confirmation = read_pull_confirmation(*it);
  const std::lock_guard<std::mutex> guard(*runtime.lock);
  return json_text(pull(*runtime.state, confirmation));
}

// Optional `vu` (the count of news the principal saw last) and `attente_ms`: answers as soon as
// the server has queued something since, or when the wait is over, with `nouveautes`, the count
// now. The principal pulls at once when it changed, instead of at its next period.
CommandResult attendre_mutations_wifi(const Json& args, WifiRuntime& runtime) {
  const auto integer_arg = [&](std::string_view name, std::int64_t fallback) {
    const auto it = args.find(name);
    return it != args.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
  };
  const std::int64_t seen = integer_arg("vu", -1);
  const auto wait =
      std::chrono::milliseconds(std::clamp<std::int64_t>(integer_arg("attente_ms", 0), 0, kLongestWaitMs));
  std::unique_lock<std::mutex> guard(*runtime.lock);
  const auto changed = [&] { return seen < 0 || runtime.state->nouveautes != static_cast<std::uint64_t>(seen); };
  runtime.news->wait_for(guard, wait, changed);
  return json_text(Json{{"nouveautes", runtime.state->nouveautes}});
}

CommandResult revoquer_session_wifi(const Json& args, WifiRuntime& runtime) {
  const std::lock_guard<std::mutex> guard(*runtime.lock);
  // The principal names a session by its token, or by the digest shown for a restored one.
  revoke_sessions(*runtime.state, args["token"].get<std::string>(), /*also_by_handle=*/true);
  return CommandResult::ok();
}

}  // namespace

void register_wifi_commands(CommandRegistry& registry, WifiRuntime& runtime) {
  WifiRuntime* const rt = &runtime;
  registry.add({"demarrer_serveur_wifi",
                {{"port", ArgType::Port}, {"snapshotJson", ArgType::Text}},
                [rt](const Json& args, CommandContext& ctx) { return demarrer_serveur_wifi(args, *rt, ctx.assets); }});
  registry.add({"arreter_serveur_wifi", {}, [rt](const Json& args, CommandContext&) {
                  return arreter_serveur_wifi(args, *rt);
                }});
  registry.add(
      {"etat_serveur_wifi", {}, [rt](const Json& args, CommandContext&) { return etat_serveur_wifi(args, *rt); }});
  registry.add({"maj_snapshot_wifi", {{"snapshotJson", ArgType::Text}}, [rt](const Json& args, CommandContext&) {
                  return maj_snapshot_wifi(args, *rt);
                }});
  registry.add({"maj_lignes_snapshot_wifi", {{"lignesJson", ArgType::Text}}, [rt](const Json& args, CommandContext&) {
                  return maj_lignes_snapshot_wifi(args, *rt);
                }});
  registry.add({"tirer_mutations_wifi", {}, [rt](const Json& args, CommandContext&) {
                  return tirer_mutations_wifi(args, *rt);
                }});
  registry.add({"attendre_mutations_wifi", {}, [rt](const Json& args, CommandContext&) {
                  return attendre_mutations_wifi(args, *rt);
                }});
  registry.add({"revoquer_session_wifi", {{"token", ArgType::Text}}, [rt](const Json& args, CommandContext&) {
                  return revoquer_session_wifi(args, *rt);
                }});
}

}  // namespace tekvor
