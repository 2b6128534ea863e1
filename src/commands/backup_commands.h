// The automatic backup's host commands: which folder, write one backup file (in pieces), list
// the backup files, remove one. Every command names the folder as the setting holds it ("" for
// the default under the user's documents) and touches only files of the backup's name pattern.
#pragma once

#include "commands/backup_assembly.h"
#include "core/command_registry.h"

namespace tekvor {

/// Adds `dossier_sauvegardes`, `ecrire_sauvegarde`, `lister_sauvegardes` and
/// `supprimer_sauvegarde` to `registry`; pieces of a file are gathered in `assembly`.
void register_backup_commands(CommandRegistry& registry, BackupAssembly& assembly);

}  // namespace tekvor
