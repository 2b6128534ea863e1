/*
 * Stores commands by name and runs them on request. Registration rejects a duplicate name by
 * throwing; invoke, in contrast, turns an unknown name, bad arguments and exceptions from a
 * handler into error results. It checks the declared arguments first, so handlers read them
 * directly without testing presence or type.
 */
#include "core/command_registry.h"

#include <exception>
#include <stdexcept>

namespace tekvor {

namespace {

std::string_view type_label(ArgType t) {
  switch (t) {
    case ArgType::Text: return "texte attendu";
    case ArgType::Boolean: return "booléen attendu";
    case ArgType::Port: return "entier de 0 à 65535 attendu";
  }
  return "";
}

bool has_type(const Json& v, ArgType t) {
  switch (t) {
    case ArgType::Text: return v.is_string();
    case ArgType::Boolean: return v.is_boolean();
    case ArgType::Port:
      // The JSON parser stores non-negative integers as unsigned, so 8080 is decided here. A
      // parsed -1 reaches the next test and fails its lower bound; 80.0 is a floating-point number
      // and is refused.
      if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 65535;
      if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 65535;
      return false;
  }
  return false;
}

}  // namespace

void CommandRegistry::add(Command command) {
  // Copied first because `command` is moved from in the next statement, while its name is still
  // needed as the key and in the message.
  const std::string name = command.name;
  // emplace never replaces an existing entry, so the first registration stays in place when this
  // throws.
  if (!commands_.emplace(name, std::move(command)).second)
    throw std::logic_error("host command registered twice: " + name);
}

bool CommandRegistry::contains(std::string_view name) const { return commands_.find(name) != commands_.end(); }

CommandResult CommandRegistry::invoke(std::string_view name, const Json& args, CommandContext& ctx) const {
  const auto it = commands_.find(name);
  if (it == commands_.end()) return CommandResult::fail(std::string(bridge_text::kUnknownCommand) + std::string(name));
  if (!args.is_object()) return CommandResult::fail(std::string(bridge_text::kArgsNotObject));
  // Stops at the first problem, in declaration order. Arguments that were not declared are passed
  // to the handler unreported.
  for (const auto& expected : it->second.args) {
    const auto found = args.find(expected.name);
    // An explicit null counts as missing, so it gets that message and not the wrong-type one.
    if (found == args.end() || found->is_null())
      return CommandResult::fail(std::string(bridge_text::kMissingArg) + expected.name);
    if (!has_type(*found, expected.type))
      return CommandResult::fail(std::string(bridge_text::kWrongType) + expected.name + " (" +
                                 std::string(type_label(expected.type)) + ")");
  }
  // Exceptions end here as error results, whatever their type, so one failing handler does not
  // break the bridge.
  try {
    return it->second.handler(args, ctx);
  } catch (const std::exception& e) {
    return CommandResult::fail(std::string(bridge_text::kInternal) + e.what());
  } catch (...) {
    return CommandResult::fail(std::string(bridge_text::kInternal) + "inconnue");
  }
}

}  // namespace tekvor
