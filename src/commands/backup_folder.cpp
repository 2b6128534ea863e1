/*
 * Turns the folder setting into a usable path, lists the backups in it and removes one by name.
 * Filesystem calls use their error_code forms, so a disk problem comes back as a French text for
 * the page. Listing and removal both test names with is_backup_file_name, and the listing relies
 * on that test again when it sorts by the number in the name.
 */
#include "commands/backup_folder.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "app/identity.h"
#include "app/limits.h"
#include "commands/backup_name.h"
#include "platform/platform.h"

namespace tekvor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaultSubfolder = "Sauvegardes";

// A file written 5 s ago gives t - now = -5 s, hence system time minus 5 s. The two clocks are
// read one after the other, so repeated calls for the same file can differ slightly.
std::int64_t to_unix_ms(fs::file_time_type t) {
  // The file clock's epoch differs by system: shift through "now" on both clocks.
  const auto system_time = std::chrono::system_clock::now() + (t - fs::file_time_type::clock::now());
  return std::chrono::duration_cast<std::chrono::milliseconds>(system_time.time_since_epoch()).count();
}

}  // namespace

FolderOrError resolve_backup_folder(std::string_view requested, const fs::path& documents_base) {
  std::error_code ec;
  if (requested.empty()) {
    const fs::path folder =
        documents_base / platform::path_from_utf8(identity::kProductName) / platform::path_from_utf8(kDefaultSubfolder);
    fs::create_directories(folder, ec);
    // The directory test runs when creation reported no error and can set ec itself; the system's
    // message is added when there is one.
    if (ec || !fs::is_directory(folder, ec))
      return "Création du dossier de sauvegarde impossible : " + platform::path_to_text(folder) +
             (ec ? " (" + ec.message() + ")" : "");
    return folder;
  }
  // This text leaves out the typed path, unlike the ones below, because the path is too long to
  // show.
  if (requested.size() > limits::kBackupFolderMaxBytes)
    return std::string("Chemin du dossier de sauvegarde trop long.");
  const fs::path folder = platform::path_from_utf8(requested);
  // A relative path would depend on the process's working directory, so the same setting could
  // name different folders.
  if (!folder.is_absolute())
    return "Le dossier de sauvegarde doit être un chemin complet, par exemple « D:\\Sauvegardes » ou "
           "« /media/cle/Sauvegardes » : " +
           std::string(requested);
  // exists() also gives false when the query itself fails, so an unreadable location gets this
  // same text.
  if (!fs::exists(folder, ec))
    return "Dossier de sauvegarde introuvable : " + std::string(requested) +
           ". Vérifiez que la clé USB ou le disque est branché.";
  if (!fs::is_directory(folder, ec)) return "Ce chemin n'est pas un dossier : " + std::string(requested);
  return folder;
}

std::variant<std::vector<BackupFileInfo>, std::string> list_backup_files(const fs::path& folder) {
  std::vector<BackupFileInfo> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return "Lecture du dossier de sauvegarde impossible : " + ec.message();
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return "Lecture du dossier de sauvegarde impossible : " + ec.message();
    const std::string name = platform::path_to_text(it->path().filename());
    // A separate error code per entry: a file that vanishes during the scan is skipped and does
    // not fail the whole listing.
    std::error_code entry_ec;
    // The name is tested first, which spares a file status query for unrelated entries.
    if (!backup_name::is_backup_file_name(name) || !it->is_regular_file(entry_ec)) continue;
    BackupFileInfo info{name, it->file_size(entry_ec), 0};
    if (entry_ec) continue;  // removed meanwhile
    info.modified_ms = to_unix_ms(it->last_write_time(entry_ec));
    if (entry_ec) continue;
    files.push_back(std::move(info));
  }
  // Oldest first, by the time in the name: when more are present than are listed, the ones an
  // old-file cleanup would remove come first.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    // Compares numbers, not text: 9 comes before 10, whereas text order would put "10" first. Each
    // listed name passed the pattern test, so both sides hold a value.
    return backup_name::milliseconds_of(a.name) < backup_name::milliseconds_of(b.name);
  });
  // The cut must follow the sort, since a directory is read in no particular order.
  if (files.size() > limits::kBackupListMaxEntries) files.resize(limits::kBackupListMaxEntries);
  return files;
}

std::optional<std::string> remove_backup_file(const fs::path& folder, std::string_view name) {
  // Tested here as well as in the command, so the rule holds for whichever caller reaches the
  // removal.
  if (!backup_name::is_backup_file_name(name))
    return "Nom de fichier de sauvegarde refusé : " + std::string(name.substr(0, limits::kBackupNameShownChars));
  std::error_code ec;
  // remove() reports a missing file by returning false and leaves ec clear, which is why that case
  // ends as a success.
  fs::remove(folder / platform::path_from_utf8(name), ec);
  if (ec) return "Suppression de l'ancienne sauvegarde impossible : " + ec.message();
  return std::nullopt;
}

}  // namespace tekvor
