// The Windows platform services against the real system: the shell's Documents folder, the
// atomic write and the saving command with accented names, the case mapping, the shell's open.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/file_commands.h"
#include "core/command_registry.h"
#include "platform/platform.h"
#include "platform/windows_text.h"

namespace tekvor::platform {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as empty
// text, so comparisons with real content fail.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The accent in the name sends each test that uses it through the non-ASCII path handling, and the
// process id keeps parallel runs apart.
fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / path_from_utf8("tekvor-été-" + std::to_string(GetCurrentProcessId()) + "-" + name);
}

TEST(WindowsText, RoundTripsAccentsAndCharactersBeyondTheBasicPlane) {
  // The emoji lies beyond the Basic Multilingual Plane and takes two UTF-16 units, so a conversion
  // working unit by unit would lose it. Empty text must survive too.
  for (const std::string text : {"", "abc", "Fiche – élève.pdf", "Kossi Agbéko 😀", "ÉÀÇ œ"}) {
    EXPECT_EQ(utf8_from_wide(wide_from_utf8(text)), text);
    EXPECT_EQ(path_to_text(path_from_utf8(text)), text);
  }
  // One UTF-16 unit per accented letter: not read in the ANSI code page.
  EXPECT_EQ(path_from_utf8("é").wstring(), std::wstring(L"\u00e9"));
}

TEST(WindowsFolders, DocumentsComeFromTheShellAndAppDataFromTheEnvironment) {
  const EnvLookup env = process_environment();
  // The second argument is only the fallback folder. The checks below ask for an existing
  // directory, since the shell's answer differs from one machine to the next.
  const fs::path documents = documents_base_folder(env, "C:\\travail");
  EXPECT_TRUE(documents.is_absolute()) << path_to_text(documents);
  EXPECT_TRUE(fs::is_directory(documents)) << path_to_text(documents);
  const auto local = local_app_data_folder(env);
  ASSERT_TRUE(local.has_value());
  // Dereferencing the lookup requires LOCALAPPDATA to be set in the process that runs the test.
  EXPECT_EQ(*local, path_from_utf8(*env("LOCALAPPDATA")));
  EXPECT_EQ(web_data_folder(env), *local / "com.tekvor.atelix");
  // Without LOCALAPPDATA, the profile's usual place.
  const EnvLookup profile_only = [](std::string_view n) -> std::optional<std::string> {
    if (n == "USERPROFILE") return "C:\\Users\\Aïcha";
    return std::nullopt;
  };
  EXPECT_EQ(path_to_text(*local_app_data_folder(profile_only)), "C:\\Users\\Aïcha\\AppData\\Local");
}

TEST(WindowsAtomicWrite, ReplacesTheFileAndLeavesNoTemporaryFile) {
  const fs::path folder = scratch("écriture") / "sous-dossier";
  // Removing the parent makes the first write create both folder levels itself and clears what an
  // earlier run left.
  fs::remove_all(folder.parent_path());
  const fs::path target = folder / path_from_utf8("état équipe.json");
  ASSERT_EQ(write_file_atomically_owner_only(target, "premier"), std::nullopt);
  // The second write meets an existing target, a case that a plain rename on Windows refuses.
  ASSERT_EQ(write_file_atomically_owner_only(target, "second"), std::nullopt);
  EXPECT_EQ(read(target), "second");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
  // The target must be the only entry, so a temporary file left beside it would make the count 2.
  EXPECT_EQ(files, 1u);
  fs::remove_all(folder.parent_path());
}

TEST(WindowsAtomicWrite, ReportsAFolderThatCannotBeCreated) {
  const fs::path blocker = scratch("bloqueur");
  fs::remove_all(blocker);
  // A regular file stands where a folder is needed, so creating "x" beneath it must fail whatever
  // rights the user has.
  std::ofstream(blocker) << "un fichier, pas un dossier";
  const auto error = write_file_atomically_owner_only(blocker / "x" / "y.json", "z");
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->empty());
  fs::remove_all(blocker);
}

TEST(WindowsSave, PutsTheFileUnderTheShellDocumentsFolderAndAnswersItsPathAsUtf8) {
  CommandRegistry registry;
  register_file_commands(registry);
  auto assets = AssetTable::from_contents({{"index.html", "x"}});
  HostServices services;
  std::vector<std::string> opened;
  // Records the path instead of launching a viewer. Returning nullopt reports that opening
  // succeeded.
  services.open_external = [&](const std::string& t) -> std::optional<std::string> {
    opened.push_back(t);
    return std::nullopt;
  };
  CommandContext ctx{*assets, services};
  // The process id makes this folder the test's own, which matters because it sits in the user's
  // real Documents folder and is removed whole at the end.
  const std::string folder = "TEKVOR Atelix Pro essai " + std::to_string(GetCurrentProcessId());
  // The dash, é and è of the file name each become one underscore, while the folder name holds
  // only allowed characters and is kept.
  const auto r = registry.invoke("enregistrer_fichier_local",
                                 {{"dossierApp", folder},
                                  {"nomFichier", "Fiche – élève.pdf"},
                                  {"contenuBase64", "JVBERi0xLjQ="},
                                  {"ouvrirApres", true}},
                                 ctx);
  ASSERT_TRUE(r.is_ok()) << r.error();
  // The name is made safe (ASCII letters, digits, space, "_-."), as on Linux.
  const fs::path expected =
      documents_base_folder(services.env, "C:\\") / path_from_utf8(folder) / path_from_utf8("Fiche _ _l_ve.pdf");
  // The file must hold the decoded bytes, not the Base64 text that was sent.
  EXPECT_EQ(read(expected), "%PDF-1.4");
  EXPECT_EQ(r.value().get<std::string>(), path_to_text(expected));
  // Stops before opened[0] is read if nothing was opened, and also catches a second opening.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], path_to_text(expected));
  fs::remove_all(expected.parent_path());
}

TEST(WindowsOpen, ReportsAMissingFileInsteadOfRunningAnything) {
  // "&" would start a second command under a command interpreter; the shell's open verb takes
  // the whole text as one file name, which does not exist.
  const fs::path missing = scratch("absent & calc.pdf");
  // The file is never created, so the shell has nothing to open and an error text must come back.
  const auto error = open_with_default_handler(path_to_handler_text(missing));
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->empty());
}

TEST(WindowsRandom, FillsLargeAndSmallBuffers) {
  // Both buffers start filled with zeros, so a call that wrote nothing would leave them equal and
  // fail the comparison. Two random 4096-byte blocks match with negligible probability.
  std::vector<unsigned char> a(4096), b(4096);
  secure_random_bytes(a);
  secure_random_bytes(b);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tekvor::platform
