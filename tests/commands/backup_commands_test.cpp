// The backup commands against real folders: the name rule, which folder a setting names, a file
// written in pieces, the listing that sees only backup files, and the removal of one. Runs on
// Linux and, cross-built, under wine (accented folder names included).
#include "commands/backup_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "commands/backup_name.h"
#include "platform/platform.h"

namespace tekvor {
namespace {

namespace fs = std::filesystem;
using platform::path_from_utf8;
using platform::path_to_text;

// Binary mode keeps line ends untouched, so sizes and contents compare byte for byte on Windows
// too.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller's next line.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A valid name is the fixed prefix, 1 to 15 digits and the fixed suffix, matched whole and with
// case respected; the digits come back as a number. Anything before or after the pattern, such as
// "../", a subfolder or ".tmp", gives nullopt, so an accepted name cannot lead out of the chosen
// folder.
TEST(BackupName, OnlyTheBackupPatternWithDigitsPasses) {
  const std::map<std::string, std::optional<std::int64_t>> cases{
      {"atlx-sauvegarde-1734000000000.tekvor.json", 1734000000000},
      {"atlx-sauvegarde-0.tekvor.json", 0},
      {"atlx-sauvegarde-999999999999999.tekvor.json", 999999999999999},
      {"atlx-sauvegarde-1000000000000000.tekvor.json", std::nullopt},  // 16 digits
      {"atlx-sauvegarde-.tekvor.json", std::nullopt},
      {"atlx-sauvegarde-12a.tekvor.json", std::nullopt},
      {"atlx-sauvegarde--12.tekvor.json", std::nullopt},
      {"atlx-sauvegarde-12.tekvor.json.tmp", std::nullopt},
      {"ATLX-SAUVEGARDE-12.TEKVOR.JSON", std::nullopt},
      {"../atlx-sauvegarde-12.tekvor.json", std::nullopt},
      {"atlx-sauvegarde-12.tekvor.json/..", std::nullopt},
      {"sous/atlx-sauvegarde-12.tekvor.json", std::nullopt},
      {"sous\\atlx-sauvegarde-12.tekvor.json", std::nullopt},
      {"atlx-sauvegarde-1 2.tekvor.json", std::nullopt},
      {"atlx-sauvegarde-12.tekvor.json", 12},
      {"atlx-sauvegarde-", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [name, ms] : cases) EXPECT_EQ(backup_name::milliseconds_of(name), ms) << name;
}

// Each test gets its own root folder, with the chosen backup folder one level below it. That extra
// level lets a test see whether something was written beside the chosen folder instead of inside
// it.
struct BackupCommands : ::testing::Test {
  // The clock value and the test's name keep runs and tests apart; the accent makes each path in
  // these tests go through the UTF-8 conversion.
  fs::path root = fs::temp_directory_path() /
                  path_from_utf8("tekvor-sauvegardes-é-" +
                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path key = root / path_from_utf8("Clé USB");
  std::map<std::string, std::string> env;
  std::unique_ptr<AssetTable> assets = AssetTable::from_contents({{"index.html", "x"}});
  HostServices services;
  CommandRegistry registry;
  // Handed over once at registration and kept across calls, because a backup arrives over several
  // separate commands.
  BackupAssembly assembly;

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(key);
    // The profile lies under the temporary root, so a default folder derived from it goes away in
    // TearDown.
    env["USERPROFILE"] = path_to_text(root / "profil");
    // Looks names up in the map at call time and answers nullopt for the others, so the real
    // environment does not reach the commands through this service.
    services.env = [this](std::string_view n) -> std::optional<std::string> {
      const auto it = env.find(std::string(n));
      return it == env.end() ? std::nullopt : std::optional(it->second);
    };
    services.working_dir = [this] { return root / "cwd"; };
    register_backup_commands(registry, assembly);
  }
  void TearDown() override { fs::remove_all(root); }

  std::string folder() const { return path_to_text(key); }
  // The context is rebuilt for each call; what must last from one command to the next lives in the
  // registry, the assembly or on disk.
  CommandResult call(std::string_view name, const Json& args) {
    CommandContext ctx{*assets, services};
    return registry.invoke(name, args, ctx);
  }
  // Sends one piece of a file. The first flag starts a new file and the last one completes it; a
  // backup small enough for one piece sets both.
  CommandResult piece(const std::string& dir, const std::string& name, const std::string& text, bool first, bool last) {
    return call("ecrire_sauvegarde",
                {{"dossier", dir}, {"nomFichier", name}, {"morceau", text}, {"premier", first}, {"dernier", last}});
  }
};

// An empty setting means the default folder, which is created on demand. A typed folder is taken
// as given and must already exist, because a missing one may be a drive that is not plugged in.
TEST_F(BackupCommands, TheDefaultFolderIsCreatedUnderDocumentsAndATypedOneMustExist) {
  const auto r = call("dossier_sauvegardes", {{"dossier", ""}});
  ASSERT_TRUE(r.is_ok()) << r.error();
  const fs::path made = path_from_utf8(r.value().get<std::string>());
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(path_to_text(made.filename()), "Sauvegardes");
  EXPECT_EQ(path_to_text(made.parent_path().filename()), "TEKVOR Atelix Pro");

  const auto typed = call("dossier_sauvegardes", {{"dossier", folder()}});
  ASSERT_TRUE(typed.is_ok()) << typed.error();
  EXPECT_EQ(typed.value().get<std::string>(), folder());

  write(key / "fichier.txt", "x");
  // Each refusal is recognised by a fragment of its message. The 2000-letter entry is also a
  // relative path, so its "trop long" shows that the length is checked before the demand for a
  // full path.
  const std::vector<std::pair<std::string, std::string>> refused{
      {"Sauvegardes", "chemin complet"},
      {"./Clé", "chemin complet"},
      {path_to_text(key / "absente"), "introuvable"},
      {path_to_text(key / "fichier.txt"), "n'est pas un dossier"},
      {std::string(2000, 'a'), "trop long"},
  };
  for (const auto& [typed_folder, expected] : refused) {
    const auto e = call("dossier_sauvegardes", {{"dossier", typed_folder}});
    ASSERT_FALSE(e.is_ok()) << typed_folder;
    EXPECT_NE(e.error().find(expected), std::string::npos) << e.error();
  }
  // A missing key is reported, never silently recreated on the PC.
  EXPECT_FALSE(fs::exists(key / "absente"));
}

TEST_F(BackupCommands, AFileWrittenInPiecesIsListedAndRemovedWhileOtherFilesAreLeftAlone) {
  const std::string name = "atlx-sauvegarde-1734000000000.tekvor.json";
  EXPECT_TRUE(piece(folder(), name, "{\n  \"version\": 1,", true, false).is_ok());
  // Nothing under the backup's name until the last piece.
  EXPECT_FALSE(fs::exists(key / name));
  EXPECT_TRUE(piece(folder(), name, "\n  \"é\": 2", false, false).is_ok());
  const auto done = piece(folder(), name, "\n}", false, true);
  ASSERT_TRUE(done.is_ok()) << done.error();
  EXPECT_EQ(path_from_utf8(done.value().get<std::string>()), key / name);
  EXPECT_EQ(read(key / name), "{\n  \"version\": 1,\n  \"é\": 2\n}");

  // These four entries set up the listing: one more valid backup, then a foreign file, a leftover
  // ".tmp" and a folder bearing a valid backup name, none of which may be listed.
  ASSERT_TRUE(piece(folder(), "atlx-sauvegarde-999.tekvor.json", "x", true, true).is_ok());
  write(key / "notes.txt", "garder");
  write(key / "atlx-sauvegarde-5.tekvor.json.tmp", "garder");
  fs::create_directories(key / "atlx-sauvegarde-7.tekvor.json");

  const auto listed = call("lister_sauvegardes", {{"dossier", folder()}});
  ASSERT_TRUE(listed.is_ok()) << listed.error();
  EXPECT_EQ(listed.value()["chemin"], folder());
  const Json& files = listed.value()["fichiers"];
  ASSERT_EQ(files.size(), 2U) << files.dump();
  // The times are compared as numbers: as text, "1734000000000" would sort before "999".
  EXPECT_EQ(files[0]["nom"], "atlx-sauvegarde-999.tekvor.json");  // oldest first, by the name's time
  EXPECT_EQ(files[1]["nom"], name);
  // The size is in bytes, not characters: the é takes two bytes in UTF-8, so this text of 28
  // characters counts 29.
  EXPECT_EQ(files[1]["octets"], read(key / name).size());
  const auto now_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The modification time comes from the file system, so it is only required to be within two
  // minutes of the present.
  EXPECT_LT(std::abs(files[1]["modifie_ms"].get<std::int64_t>() - now_ms), 120'000);

  // Removal applies the same name rule as writing, so a file that really exists in the folder,
  // like notes.txt, is refused too.
  for (const std::string bad :
       {"notes.txt", "../notes.txt", "atlx-sauvegarde-5.tekvor.json.tmp", "Clé USB/atlx-sauvegarde-999.tekvor.json"}) {
    const auto e = call("supprimer_sauvegarde", {{"dossier", folder()}, {"nomFichier", bad}});
    ASSERT_FALSE(e.is_ok()) << bad;
    EXPECT_NE(e.error().find("refusé"), std::string::npos) << e.error();
  }
  EXPECT_TRUE(call("supprimer_sauvegarde", {{"dossier", folder()}, {"nomFichier", name}}).is_ok());
  EXPECT_FALSE(fs::exists(key / name));
  // Already gone counts as done: two cleanups may meet.
  EXPECT_TRUE(call("supprimer_sauvegarde", {{"dossier", folder()}, {"nomFichier", name}}).is_ok());
  EXPECT_TRUE(fs::exists(key / "notes.txt"));
  EXPECT_TRUE(fs::exists(key / "atlx-sauvegarde-5.tekvor.json.tmp"));
  EXPECT_TRUE(fs::is_directory(key / "atlx-sauvegarde-7.tekvor.json"));
}

// The assembly accepts a following piece only for the file it has open. Each refusal below must
// also leave it without a half-written file that a later piece could continue.
TEST_F(BackupCommands, PiecesOutOfOrderBadNamesAndAVanishedFolderAreRefusedAndLeaveNothing) {
  const std::string name = "atlx-sauvegarde-20.tekvor.json";
  // A piece without its start (the page reloaded halfway), then one of another file.
  auto r = piece(folder(), name, "suite", false, true);
  ASSERT_FALSE(r.is_ok());
  EXPECT_NE(r.error().find("interrompue"), std::string::npos) << r.error();
  ASSERT_TRUE(piece(folder(), name, "début", true, false).is_ok());
  // File 20 is open here, so a piece for file 21 has nothing to continue, even though it claims to
  // be the last.
  r = piece(folder(), "atlx-sauvegarde-21.tekvor.json", "autre", false, true);
  EXPECT_FALSE(r.is_ok());
  // The refusal dropped the unfinished file: its own end is refused too.
  EXPECT_FALSE(piece(folder(), name, "fin", false, true).is_ok());

  // From the chosen folder, the first name would land directly in root, which the check after the
  // loop looks at; the empty name is refused like any other mismatch.
  for (const std::string bad : {"../atlx-sauvegarde-1.tekvor.json", "rapport.pdf", ""}) {
    r = piece(folder(), bad, "x", true, true);
    ASSERT_FALSE(r.is_ok()) << bad;
    EXPECT_NE(r.error().find("refusé"), std::string::npos) << r.error();
  }
  EXPECT_FALSE(fs::exists(root / "atlx-sauvegarde-1.tekvor.json"));

  // The key is pulled out between two backups.
  ASSERT_TRUE(piece(folder(), name, "début", true, false).is_ok());
  // Takes the folder away together with the unfinished file. The final piece must then fail and
  // must not recreate the folder to finish its work.
  fs::remove_all(key);
  r = piece(folder(), name, "fin", false, true);
  ASSERT_FALSE(r.is_ok());
  EXPECT_NE(r.error().find("introuvable"), std::string::npos) << r.error();
  EXPECT_FALSE(fs::exists(key));
  r = call("lister_sauvegardes", {{"dossier", folder()}});
  EXPECT_FALSE(r.is_ok());
  // A fresh iterator equal to the end iterator means root is empty, so no default folder was made
  // under the profile as a substitute either.
  EXPECT_EQ(fs::directory_iterator(root), fs::directory_iterator()) << "nothing written elsewhere";
}

}  // namespace
}  // namespace tekvor
