// A host command: its name, its typed arguments and its handler. Expected failures are values
// (one French error text), never exceptions across the bridge.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "assets/asset_table.h"
#include "core/json.h"
#include "platform/platform.h"

namespace tekvor {

enum class ArgType {
  Text,     ///< a JSON string
  Boolean,  ///< a JSON true/false
  Port,     ///< a JSON integer from 0 to 65535
};

struct ArgSpec {
  std::string name;
  ArgType type;
};

/// What a command answers: a JSON result (null for "nothing") or one error text.
class CommandResult {
 public:
  static CommandResult ok(Json value = nullptr) { return CommandResult(std::move(value)); }
  static CommandResult fail(std::string error) { return CommandResult(std::move(error)); }

  bool is_ok() const { return std::holds_alternative<Json>(value_); }
  const Json& value() const { return std::get<Json>(value_); }
  const std::string& error() const { return std::get<std::string>(value_); }

 private:
  explicit CommandResult(Json v) : value_(std::move(v)) {}
  explicit CommandResult(std::string e) : value_(std::move(e)) {}
  std::variant<Json, std::string> value_;
};

/// OS-facing services a command may use; tests replace them.
struct HostServices {
  platform::EnvLookup env = platform::process_environment();
  std::function<std::filesystem::path()> working_dir = [] { return std::filesystem::current_path(); };
  /// Hands a file or an address to the default handler; returns the system's description on failure.
  std::function<std::optional<std::string>(const std::string&)> open_external = platform::open_with_default_handler;
};

/// What every handler receives.
struct CommandContext {
  const AssetTable& assets;
  const HostServices& services;
};

using CommandHandler = std::function<CommandResult(const Json& args, CommandContext& ctx)>;

struct Command {
  std::string name;
  std::vector<ArgSpec> args;
  CommandHandler handler;
};

}  // namespace tekvor
