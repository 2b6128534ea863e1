// Every fixed limit of the host in one place, each with its unit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tekvor::limits {

// --- Start-up -----------------------------------------------------------------------------
/// Stack of the auxiliary thread that builds the application context, in bytes (8 MiB).
inline constexpr std::size_t kContextThreadStackBytes = 8'388'608;

// --- Window (logical pixels) --------------------------------------------------------------
inline constexpr int kWindowWidthPx = 1200;
inline constexpr int kWindowHeightPx = 800;
inline constexpr int kWindowMinWidthPx = 360;
inline constexpr int kWindowMinHeightPx = 560;

// --- Team server ----------------------------------------------------------------------------
/// Port used when the interface asks for port 0.
inline constexpr std::uint16_t kWifiDefaultPort = 47820;

}  // namespace tekvor::limits
