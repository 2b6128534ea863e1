// WebKitGTK version workarounds, each in its own named place.
#pragma once

#include <webkit2/webkit2.h>

namespace tekvor::webkit_compat {

// Software-only drawing (policy NEVER) saves about 100 MB of memory, which modest machines need.
// WebKitGTK 2.50 (checked on 2.50.6): in that mode the WebDriver screenshot command never
// answers when no repaint is pending, so automated runs keep the default policy.
// Remove the automation branch once a WebKitGTK release answers screenshots without compositing.
inline WebKitHardwareAccelerationPolicy hardware_acceleration_policy(bool automation) {
  return automation ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

}  // namespace tekvor::webkit_compat
