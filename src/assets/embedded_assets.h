// The interface's build output embedded in this executable (the table is generated at build time).
#pragma once

#include "assets/asset_table.h"

namespace tekvor {

/// The embedded front end; lives as long as the process.
const AssetTable& embedded_assets();

}  // namespace tekvor
