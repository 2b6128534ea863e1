// The documents, application-data and web-data folder rules with the variables set and unset.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/platform.h"

namespace tekvor::platform {
namespace {

namespace fs = std::filesystem;

// The lambda keeps its own copy of the map, so the lookup stays valid after the argument is gone.
// A variable that is not in the map reads as unset, not as empty text.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](std::string_view n) -> std::optional<std::string> {
    const auto it = vars.find(std::string(n));
    return it == vars.end() ? std::nullopt : std::optional(it->second);
  };
}

TEST(DocumentsBaseFolder, FollowsTheOrderOfTheVariables) {
  const fs::path cwd = "/travail";
  // A real folder is needed because a settings file is written into it later. The process id keeps
  // parallel runs apart.
  const fs::path home = fs::temp_directory_path() / ("tekvor-home-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  EXPECT_EQ(documents_base_folder(env_of({{"USERPROFILE", "/p"}, {"HOME", home}, {"LOCALAPPDATA", "/l"}}), cwd),
            fs::path("/p/Documents"));
  // Documents was never created under home, so the answer does not depend on the folder existing.
  EXPECT_EQ(documents_base_folder(env_of({{"HOME", home}, {"LOCALAPPDATA", "/l"}}), cwd), home / "Documents");
  EXPECT_EQ(documents_base_folder(env_of({{"LOCALAPPDATA", "/l"}}), cwd), fs::path("/l"));
  EXPECT_EQ(documents_base_folder(env_of({}), cwd), cwd);

  // The user's configured XDG documents folder wins over HOME/Documents.
  fs::create_directories(home / ".config");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next call reads it. $HOME inside the value must be expanded.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "# généré\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n";
  EXPECT_EQ(documents_base_folder(env_of({{"HOME", home}}), cwd), home / "Mes documents");
  fs::remove_all(home);
}

TEST(LocalAppDataFolder, PrefersLocalAppDataThenXdg) {
  EXPECT_EQ(local_app_data_folder(env_of({{"LOCALAPPDATA", "/l"}, {"XDG_DATA_HOME", "/x"}})), fs::path("/l"));
  EXPECT_EQ(local_app_data_folder(env_of({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})), fs::path("/x"));
  EXPECT_EQ(local_app_data_folder(env_of({{"HOME", "/h"}})), fs::path("/h/.local/share"));
  // With nothing set there is no answer, whereas the documents rule falls back to the working
  // directory.
  EXPECT_EQ(local_app_data_folder(env_of({})), std::nullopt);
}

TEST(WebDataFolder, IsFixedPerUserAndApplication) {
  EXPECT_EQ(web_data_folder(env_of({{"XDG_DATA_HOME", "/x"}})), fs::path("/x/com.tekvor.atelix"));
  EXPECT_EQ(web_data_folder(env_of({{"HOME", "/h"}})), fs::path("/h/.local/share/com.tekvor.atelix"));
}

TEST(RunOnThreadWithStack, ReportsFinishedAndFailedWork) {
  int seen = 0;
  // The call returns after the work has ended, which is why seen can be read right away. The stack
  // asked for is 8 MiB.
  EXPECT_EQ(run_on_thread_with_stack(8'388'608, [&] { seen = 1; }), ThreadOutcome::Finished);
  EXPECT_EQ(seen, 1);
  // An int is thrown to show that exceptions not derived from std::exception are also turned into
  // Failed.
  EXPECT_EQ(run_on_thread_with_stack(8'388'608, [] { throw 1; }), ThreadOutcome::Failed);
}

}  // namespace
}  // namespace tekvor::platform
