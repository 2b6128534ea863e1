/*
 * Gathers the pieces of one file in memory and writes them out with the last one, holding a mutex
 * for the whole call, the disk write included. The name kept from the first piece ties later
 * pieces to it. A refusal, a failed write and a finished write each clear name and text, so the
 * next call has to bring a first piece.
 */
#include "commands/backup_assembly.h"

#include "app/limits.h"
#include "platform/platform.h"

namespace tekvor {

BackupAssembly::Outcome BackupAssembly::add(const std::filesystem::path& folder, std::string_view name,
                                            std::string_view piece, bool first, bool last) {
  std::lock_guard lock(mutex_);
  auto refuse = [this](std::string text) {
    pending_name_.reset();
    // Swapping with an empty string hands the buffer's memory back, where clear() could keep the
    // capacity of a large backup.
    std::string().swap(pending_);
    return Outcome{std::move(text), std::nullopt};
  };
  if (first) {
    pending_name_ = std::string(name);
    pending_.clear();
  } else if (pending_name_ != name) {
    // An empty pending_name_ also differs from any name, so a later piece arriving after a refusal
    // ends here too.
    return refuse("Sauvegarde interrompue : un morceau est arrivé sans son début. Relancez la sauvegarde.");
  }
  // Tested before appending, so the gathered text never grows past the limit.
  if (pending_.size() + piece.size() > limits::kBackupFileMaxBytes)
    return refuse("Sauvegarde trop volumineuse pour être écrite.");
  pending_.append(piece);
  if (!last) return {};

  const std::filesystem::path target = folder / platform::path_from_utf8(name);
  const auto error = platform::write_file_atomically_owner_only(target, pending_);
  if (error) return refuse("Écriture de la sauvegarde impossible : " + *error);
  pending_name_.reset();
  std::string().swap(pending_);
  return {std::nullopt, target};
}

}  // namespace tekvor
