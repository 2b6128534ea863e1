// The file and address commands: save a file under the user's documents, open an allowed address.
#pragma once

#include "core/command_registry.h"

namespace tekvor {

/// Adds `enregistrer_fichier_local` and `ouvrir_url_externe` to `registry`.
void register_file_commands(CommandRegistry& registry);

}  // namespace tekvor
