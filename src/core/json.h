// One JSON library for the host. Its default object type is an ordered map, so every object is
// written with its keys in ascending byte order at every depth.
#pragma once

#include <nlohmann/json.hpp>

namespace tekvor {
using Json = nlohmann::json;
}
