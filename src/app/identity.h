// The product's fixed identity, compiled in: the host keeps no configuration file of its own.
#pragma once

#include <string_view>

#include "app/version.h"

namespace tekvor::identity {

inline constexpr std::string_view kProductName = "TEKVOR Atelix Pro";
/// Reverse-domain identifier: names the per-user data folder of the web view.
inline constexpr std::string_view kApplicationId = "com.tekvor.atelix";
inline constexpr std::string_view kExecutable = "tekvor_atelix";
/// Label of the one window.
inline constexpr std::string_view kMainWindowLabel = "main";

}  // namespace tekvor::identity
