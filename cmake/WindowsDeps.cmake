# The third-party pieces of the Windows cross build, which Debian ships for Linux only:
# - nlohmann/json is header-only: its Debian headers are reached through a folder of their own, so
#   the rest of /usr/include (Linux headers) stays off the Windows include path;
# - Brotli is compiled from its Debian source package (scripts/build-windows.sh fetches it) into a
#   static library, under the imported name the Linux build gets from pkg-config.
set(ATELIX_BROTLI_SOURCE_DIR "" CACHE PATH "Brotli's source tree (Debian source package)")
if(NOT EXISTS "${ATELIX_BROTLI_SOURCE_DIR}/c/include/brotli/decode.h")
  message(FATAL_ERROR "ATELIX_BROTLI_SOURCE_DIR must name Brotli's source tree: scripts/build-windows.sh fetches it.")
endif()

set(_json_root "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${_json_root}")
file(CREATE_LINK /usr/include/nlohmann "${_json_root}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_json_root}")

file(GLOB _brotli_sources "${ATELIX_BROTLI_SOURCE_DIR}/c/common/*.c" "${ATELIX_BROTLI_SOURCE_DIR}/c/dec/*.c"
     "${ATELIX_BROTLI_SOURCE_DIR}/c/enc/*.c")
add_library(tekvor_brotli STATIC ${_brotli_sources})
target_include_directories(tekvor_brotli SYSTEM PUBLIC "${ATELIX_BROTLI_SOURCE_DIR}/c/include")
target_compile_options(tekvor_brotli PRIVATE -w)
add_library(PkgConfig::BROTLI INTERFACE IMPORTED)
set_target_properties(PkgConfig::BROTLI PROPERTIES INTERFACE_LINK_LIBRARIES tekvor_brotli)
