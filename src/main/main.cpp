// tekvor_atelix: start-up of the desktop host.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <thread>

#include "app/identity.h"
#include "app/limits.h"
#include "commands/backup_commands.h"
#include "commands/closing_commands.h"
#include "commands/file_commands.h"
#include "core/bridge.h"
#include "core/command_registry.h"
#include "main/host_context.h"
#include "platform/platform.h"
#include "wifi/wifi_commands.h"
#include "wifi/wifi_runtime.h"
#include "window/window.h"

namespace {

struct Options {
  bool version = false;
  bool automation = false;
};

Options read_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--version")
      o.version = true;
    else if (a == "--automation")
      o.automation = true;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tekvor;
  const Options options = read_options(argc, argv);
  if (options.version) {
    platform::use_parent_console_for_output();
    std::cout << identity::kProductName << ' ' << identity::kVersion << '\n';
    return 0;
  }

  // 1. The team server's runtime: flag off, state with its defaults. Nothing listens yet.
  static WifiRuntime wifi;

  // 2. The application context, built on a thread with a generous stack.
  const platform::EnvLookup env = platform::process_environment();
  HostContext context;
  const auto outcome = platform::run_on_thread_with_stack(
      limits::kContextThreadStackBytes, [&] { context = build_host_context(env, options.automation); });
  if (outcome == platform::ThreadOutcome::NotCreated) {
    std::cerr << "unable to create thread with 8MiB stack\n";
    return EXIT_FAILURE;
  }
  if (outcome == platform::ThreadOutcome::Failed) {
    std::cerr << "Erreur au démarrage de l'application TEKVOR : contexte de l'application invalide\n";
    return EXIT_FAILURE;
  }

  // 3. The host commands, then the window and its event loop.
  static CommandRegistry registry;
  register_file_commands(registry);
  static BackupAssembly backup_assembly;
  register_backup_commands(registry, backup_assembly);
  register_closing_commands(registry, page_ready_to_close);
  register_wifi_commands(registry, wifi);
  static const HostServices services;
  const AssetTable& assets = *context.assets;

  // Commands may block (file writes, the server lock): each runs off the window thread.
  BridgeHandler bridge = [&assets](std::string message, std::function<void(BridgeReply)> reply) {
    std::thread([&assets, message = std::move(message), reply = std::move(reply)] {
      CommandContext ctx{assets, services};
      reply(handle_bridge_message(registry, ctx, message));
    }).detach();
  };

  const WindowRun run = run_window(context.window, assets, std::move(bridge));
  if (!run.started) {
    std::cerr << "Erreur au démarrage de l'application TEKVOR : " << run.error << '\n';
    return EXIT_FAILURE;
  }
  // Closing the window ends the process; a running team server ends with it, unwaited.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}
