/*
 * Saves a file sent as Base64 under the user's documents, and opens addresses from a fixed list.
 * Both handlers screen the page's text before acting on it: names go through safe_name, contents
 * through the strict decoder, addresses through is_allowed. Both hand over to the system through
 * ctx.services.open_external, but a failure there matters only to the address command.
 */
#include "commands/file_commands.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "commands/base64.h"
#include "commands/external_addresses.h"
#include "commands/safe_name.h"

namespace tekvor {

namespace fs = std::filesystem;

namespace {

// These stand in when safe_name has nothing usable left from the page's text, so a save still gets
// a folder and a file name.
constexpr std::string_view kDefaultFolder = "TEKVOR";
constexpr std::string_view kDefaultFile = "document-tekvor.pdf";

CommandResult enregistrer_fichier_local(const Json& args, CommandContext& ctx) {
  // Separators become "_", so each name is a single path component and the file lands exactly one
  // folder below the documents base.
  const std::string folder = safe_name(args["dossierApp"].get<std::string>(), kDefaultFolder);
  const std::string file = safe_name(args["nomFichier"].get<std::string>(), kDefaultFile);

  // Decoded before anything is created, so invalid text leaves neither a folder nor an empty file
  // behind.
  const auto bytes = decode_base64_strict(args["contenuBase64"].get<std::string>());
  if (!bytes) return CommandResult::fail("Caractère base64 invalide");

  const fs::path dir =
      platform::documents_base_folder(ctx.services.env, ctx.services.working_dir()) / platform::path_from_utf8(folder);
  std::error_code ec;
  // An existing folder is not an error, so later saves go through the same path.
  fs::create_directories(dir, ec);
  if (ec) return CommandResult::fail("Création dossier impossible : " + ec.message());

  const fs::path target = dir / platform::path_from_utf8(file);
  {
    // Binary mode keeps line-end bytes unchanged on Windows, and trunc replaces an earlier file of
    // the same name. The enclosing block closes the stream before the file is handed to another
    // program.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
      return CommandResult::fail("Écriture fichier impossible : " +
                                 std::error_code(errno, std::generic_category()).message());
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Pushes buffered bytes out so the test below sees a write error such as a full disk; the
    // destructor would hide it.
    out.flush();
    if (!out)
      return CommandResult::fail("Écriture fichier impossible : " +
                                 std::error_code(errno, std::generic_category()).message());
  }

  // Opening is a courtesy: the file is saved either way, so a failure to start is ignored.
  if (args["ouvrirApres"].get<bool>()) (void)ctx.services.open_external(platform::path_to_handler_text(target));
  // The answer is the path really used, which can differ from the requested names after cleaning.
  return CommandResult::ok(platform::path_to_text(target));
}

CommandResult ouvrir_url_externe(const Json& args, CommandContext& ctx) {
  const std::string url = args["url"].get<std::string>();
  // The check must precede the opening, since open_external takes files as well as addresses.
  if (!external_addresses::is_allowed(url)) return CommandResult::fail(std::string(external_addresses::kRefusal));
  // Here opening is the whole purpose, so its failure is reported, unlike after a save.
  if (const auto error = ctx.services.open_external(url))
    return CommandResult::fail("Ouverture externe impossible : " + *error);
  return CommandResult::ok();
}

}  // namespace

void register_file_commands(CommandRegistry& registry) {
  registry.add({"enregistrer_fichier_local",
                {{"dossierApp", ArgType::Text},
                 {"nomFichier", ArgType::Text},
                 {"contenuBase64", ArgType::Text},
                 {"ouvrirApres", ArgType::Boolean}},
                enregistrer_fichier_local});
  registry.add({"ouvrir_url_externe", {{"url", ArgType::Text}}, ouvrir_url_externe});
}

}  // namespace tekvor
