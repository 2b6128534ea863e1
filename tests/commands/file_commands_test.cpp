// enregistrer_fichier_local and ouvrir_url_externe against a temporary documents folder and a
// recording stand-in for the system's default handler.
#include "commands/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tekvor {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the commands through the registry with replaced services: the environment is a map, and
// opening a file or address only records the request and returns the result the test has chosen.
struct FileCommands : ::testing::Test {
  // The process id and test name keep parallel runs apart. This member must stay before env, whose
  // initializer reads root.
  fs::path root = fs::temp_directory_path() / ("tekvor-files-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::map<std::string, std::string> env{{"USERPROFILE", root.string()}};
  std::vector<std::string> opened;
  // What the opener reports: empty means it started, a text is its failure. The lambda reads it at
  // call time, so a test may set it after SetUp.
  std::optional<std::string> open_error;
  std::unique_ptr<AssetTable> assets = AssetTable::from_contents({{"index.html", "x"}});
  HostServices services;
  CommandRegistry registry;

  void SetUp() override {
    fs::remove_all(root);
    services.env = [this](std::string_view n) -> std::optional<std::string> {
      const auto it = env.find(std::string(n));
      return it == env.end() ? std::nullopt : std::optional(it->second);
    };
    services.working_dir = [this] { return root / "cwd"; };
    services.open_external = [this](const std::string& t) {
      opened.push_back(t);
      return open_error;
    };
    register_file_commands(registry);
  }
  void TearDown() override { fs::remove_all(root); }

  CommandResult call(std::string_view name, const Json& args) {
    CommandContext ctx{*assets, services};
    return registry.invoke(name, args, ctx);
  }
  CommandResult save(const std::string& folder, const std::string& file, const std::string& b64, bool open = false) {
    return call("enregistrer_fichier_local",
                {{"dossierApp", folder}, {"nomFichier", file}, {"contenuBase64", b64}, {"ouvrirApres", open}});
  }
};

// Characters outside the accepted set become "_" instead of failing the save: the slash in
// "12/2024" no longer makes a subfolder, and the two UTF-8 bytes of é give a single "_".
TEST_F(FileCommands, SavesUnderDocumentsWithSafeNamesAndAnswersThePath) {
  const auto r = save("TEKVOR Atelix Pro", "Facture 12/2024 é.pdf", "QUJD");
  ASSERT_TRUE(r.is_ok()) << r.error();
  const fs::path expected = root / "Documents" / "TEKVOR Atelix Pro" / "Facture 12_2024 _.pdf";
  EXPECT_EQ(r.value(), expected.string());
  EXPECT_EQ(read(expected), "ABC");
  EXPECT_TRUE(opened.empty());
}

// Names that try to climb out are replaced whole by the defaults, not cleaned up character by
// character: ".." becomes TEKVOR and "../../secret.pdf" becomes document-tekvor.pdf.
TEST_F(FileCommands, UnsafeNamesFallBackToDefaultsInsideTheDocumentsFolder) {
  const auto r = save("..", "../../secret.pdf", "QUI=");
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), (root / "Documents" / "TEKVOR" / "document-tekvor.pdf").string());
  EXPECT_EQ(read(root / "Documents" / "TEKVOR" / "document-tekvor.pdf"), "AB");
}

// Empty content is a valid file, not an error, and saving it must leave none of the earlier "ABC"
// behind.
TEST_F(FileCommands, ReplacesAnExistingFileAndWritesEmptyContent) {
  ASSERT_TRUE(save("T", "a.txt", "QUJD").is_ok());
  ASSERT_TRUE(save("T", "a.txt", "").is_ok());
  EXPECT_EQ(read(root / "Documents" / "T" / "a.txt"), "");
}

// Decoding comes before any disk work, so bad content does not even create the Documents folder.
TEST_F(FileCommands, InvalidBase64WritesNothing) {
  const auto r = save("T", "a.pdf", "QU\nJD");
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error(), "Caractère base64 invalide");
  EXPECT_FALSE(fs::exists(root / "Documents"));
}

// The file is already saved when the opener fails, so the command still succeeds; the opener
// receives the same full path that was written.
TEST_F(FileCommands, OpensAfterSavingWhenAskedAndIgnoresAFailureToOpen) {
  open_error = "xdg-open absent";
  const auto r = save("T", "a.pdf", "QUJD", true);
  ASSERT_TRUE(r.is_ok());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (root / "Documents" / "T" / "a.pdf").string());
}

TEST_F(FileCommands, ReportsAFolderThatCannotBeCreated) {
  // SetUp removes root without making it again, so a test that plants an obstacle must create it
  // first.
  fs::create_directories(root);
  std::ofstream(root / "Documents") << "un fichier, pas un dossier";
  const auto r = save("T", "a.pdf", "QUJD");
  ASSERT_FALSE(r.is_ok());
  // rfind with position 0 tests for a prefix; the rest of the message comes from the system and
  // varies.
  EXPECT_EQ(r.error().rfind("Création dossier impossible : ", 0), 0u) << r.error();
}

TEST_F(FileCommands, ReportsAFileThatCannotBeWritten) {
  fs::create_directories(root / "Documents" / "T" / "a.pdf");  // a folder stands where the file goes
  const auto r = save("T", "a.pdf", "QUJD");
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error().rfind("Écriture fichier impossible : ", 0), 0u) << r.error();
}

TEST_F(FileCommands, OpensOnlyAllowedAddresses) {
  struct Case {
    std::string url;
    bool allowed;
  };
  const std::vector<Case> cases{
      {"https://wa.me/242061234567?text=Bonjour%20%26%20merci", true},
      {"https://wa.me/", false},
      {"http://wa.me/242061234567?text=x", false},
      {"https://exemple.com/wa.me/1", false},
      {"https://wa.me.exemple.com/1", false},
      {"https://www.tekvor.com/aide", true},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Cleared for each row so that the count below speaks of this address alone.
    opened.clear();
    const auto r = call("ouvrir_url_externe", {{"url", c.url}});
    EXPECT_EQ(r.is_ok(), c.allowed) << c.url;
    if (c.allowed) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], c.url);  // handed over whole, as one argument
    } else {
      EXPECT_TRUE(opened.empty()) << c.url;
      EXPECT_EQ(
          r.error(),
          "Adresse refusée : seule l'ouverture volontaire de WhatsApp ou des pages officielles TEKVOR est autorisée");
    }
  }
}

// Here opening is the whole task, so the failure reaches the caller with the system's text, unlike
// a save that opens its file afterwards.
TEST_F(FileCommands, ReportsAHandlerThatCannotStart) {
  open_error = "No such file or directory";
  const auto r = call("ouvrir_url_externe", {{"url", "https://wa.me/1"}});
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error(), "Ouverture externe impossible : No such file or directory");
}

}  // namespace
}  // namespace tekvor
