/*
 * Connects the page's backup commands to the folder, name and assembly code. Each handler turns
 * the folder setting into a path first or right after checking the file name, and passes an error
 * text on as a failed result. Writing goes through the shared BackupAssembly, which keeps the
 * unfinished file between calls; the other handlers keep no state. Argument types are not tested
 * here because the registry has checked them before a handler runs.
 */
#include "commands/backup_commands.h"

#include "app/limits.h"
#include "commands/backup_folder.h"
#include "commands/backup_name.h"

namespace tekvor {

namespace {

// Resolves the "dossier" argument. With an empty setting this also creates the default folder, so
// even a command that just asks for the path or the list can create it.
FolderOrError folder_of(const Json& args, CommandContext& ctx) {
  return resolve_backup_folder(args["dossier"].get<std::string>(),
                               platform::documents_base_folder(ctx.services.env, ctx.services.working_dir()));
}

// The name comes from the page and can be of any length, so the message shows just its beginning.
std::string refused_name(const std::string& name) {
  return "Nom de fichier de sauvegarde refusé : " + name.substr(0, limits::kBackupNameShownChars);
}

// Answers the resolved path as text, which lets the page show where an empty setting leads.
CommandResult dossier_sauvegardes(const Json& args, CommandContext& ctx) {
  const auto folder = folder_of(args, ctx);
  if (const auto* error = std::get_if<std::string>(&folder)) return CommandResult::fail(*error);
  return CommandResult::ok(platform::path_to_text(std::get<std::filesystem::path>(folder)));
}

CommandResult ecrire_sauvegarde(const Json& args, CommandContext& ctx, BackupAssembly& assembly) {
  const std::string name = args["nomFichier"].get<std::string>();
  // Checked before the folder is resolved, so a refused name does not create the default folder,
  // and before the name is joined to a path.
  if (!backup_name::is_backup_file_name(name)) return CommandResult::fail(refused_name(name));
  const auto folder = folder_of(args, ctx);
  if (const auto* error = std::get_if<std::string>(&folder)) return CommandResult::fail(*error);
  // The piece is taken by reference to spare a copy of a large text; it stays valid because args
  // outlives the call. A middle piece has both flags false, and a backup small enough for one
  // message has both true.
  const auto outcome =
      assembly.add(std::get<std::filesystem::path>(folder), name, args["morceau"].get_ref<const std::string&>(),
                   args["premier"].get<bool>(), args["dernier"].get<bool>());
  if (outcome.error) return CommandResult::fail(*outcome.error);
  if (outcome.written) return CommandResult::ok(platform::path_to_text(*outcome.written));
  // Neither an error nor a path means the piece was stored and more are expected, so the answer is
  // null.
  return CommandResult::ok();
}

CommandResult lister_sauvegardes(const Json& args, CommandContext& ctx) {
  const auto folder = folder_of(args, ctx);
  if (const auto* error = std::get_if<std::string>(&folder)) return CommandResult::fail(*error);
  const auto& path = std::get<std::filesystem::path>(folder);
  const auto listed = list_backup_files(path);
  if (const auto* error = std::get_if<std::string>(&listed)) return CommandResult::fail(*error);
  // Starts as an explicit array so that a folder without backups answers [] and not null.
  Json files = Json::array();
  for (const auto& f : std::get<std::vector<BackupFileInfo>>(listed))
    files.push_back({{"nom", f.name}, {"octets", f.bytes}, {"modifie_ms", f.modified_ms}});
  // The resolved path goes along with the files, since an empty setting does not tell the page
  // which folder was read.
  return CommandResult::ok(Json{{"chemin", platform::path_to_text(path)}, {"fichiers", std::move(files)}});
}

CommandResult supprimer_sauvegarde(const Json& args, CommandContext& ctx) {
  const std::string name = args["nomFichier"].get<std::string>();
  if (!backup_name::is_backup_file_name(name)) return CommandResult::fail(refused_name(name));
  const auto folder = folder_of(args, ctx);
  if (const auto* error = std::get_if<std::string>(&folder)) return CommandResult::fail(*error);
  // A file that no longer exists gives no error here, so asking twice for the same removal
  // succeeds both times.
  if (const auto error = remove_backup_file(std::get<std::filesystem::path>(folder), name))
    return CommandResult::fail(*error);
  return CommandResult::ok();
}

}  // namespace

// Call once per registry, since adding a name twice throws. The write handler holds a reference to
// `assembly`, which must therefore outlive the registry.
void register_backup_commands(CommandRegistry& registry, BackupAssembly& assembly) {
  registry.add({"dossier_sauvegardes", {{"dossier", ArgType::Text}}, dossier_sauvegardes});
  registry.add({"ecrire_sauvegarde",
                {{"dossier", ArgType::Text},
                 {"nomFichier", ArgType::Text},
                 {"morceau", ArgType::Text},
                 {"premier", ArgType::Boolean},
                 {"dernier", ArgType::Boolean}},
                [&assembly](const Json& args, CommandContext& ctx) { return ecrire_sauvegarde(args, ctx, assembly); }});
  registry.add({"lister_sauvegardes", {{"dossier", ArgType::Text}}, lister_sauvegardes});
  registry.add(
      {"supprimer_sauvegarde", {{"dossier", ArgType::Text}, {"nomFichier", ArgType::Text}}, supprimer_sauvegarde});
}

}  // namespace tekvor
