// The table of host commands the interface may call, and the one entry point that checks a
// call's arguments and runs its handler inside a guard.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/command.h"

namespace tekvor {

class CommandRegistry {
 public:
  /// Adds a command; a second command with the same name is a programming error (throws).
  void add(Command command);

  bool contains(std::string_view name) const;
  std::size_t size() const { return commands_.size(); }

  /// Runs command `name` with `args`. Unknown names, arguments that are not an object, and
  /// missing or mistyped arguments are refused with the bridge's own text before the handler
  /// runs; an exception escaping the handler becomes an error text too.
  CommandResult invoke(std::string_view name, const Json& args, CommandContext& ctx) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

/// The bridge's own refusal texts.
namespace bridge_text {
inline constexpr std::string_view kUnknownCommand = "Commande inconnue : ";
inline constexpr std::string_view kArgsNotObject = "Arguments invalides : un objet JSON est attendu";
inline constexpr std::string_view kMissingArg = "Argument manquant : ";
inline constexpr std::string_view kWrongType = "Argument invalide : ";
inline constexpr std::string_view kInternal = "Erreur interne de la commande : ";
inline constexpr std::string_view kBadMessage = "Message du pont invalide";
}  // namespace bridge_text

}  // namespace tekvor
