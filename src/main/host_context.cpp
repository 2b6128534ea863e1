/*
 * Checks that the embedded entry page can be read, then gathers the compiled-in settings, the web
 * data folder and the automation flag into one HostContext, which refers to the asset table by
 * pointer.
 */
#include "main/host_context.h"

#include <stdexcept>

#include "app/identity.h"
#include "app/limits.h"
#include "assets/embedded_assets.h"
#include "platform/platform.h"
#include "window/csp.h"

namespace tekvor {

HostContext build_host_context(const platform::EnvLookup& env, bool automation) {
  HostContext ctx;
  ctx.assets = &embedded_assets();
  // Decompress the entry page now: a broken build fails at start, not with a blank window.
  if (!ctx.assets->read("index.html")) throw std::runtime_error("embedded index.html is missing or corrupt");

  WindowConfig& w = ctx.window;
  w.label = identity::kMainWindowLabel;
  w.title = identity::kProductName;
  w.width = limits::kWindowWidthPx;
  w.height = limits::kWindowHeightPx;
  w.min_width = limits::kWindowMinWidthPx;
  w.min_height = limits::kWindowMinHeightPx;
  w.scheme = kAssetScheme;
  // Uses the same kAssetScheme as w.scheme, so the address the window opens cannot drift from the
  // scheme it is given.
  w.entry_url = std::string(kAssetScheme) + "://" + std::string(kAssetHost) + "/";
  w.content_security_policy = content_security_policy();
  w.data_dir = platform::web_data_folder(env);
  w.automation = automation;
  return ctx;
}

}  // namespace tekvor
