# Warnings as an interface target that every project target links.
add_library(tekvor_warnings INTERFACE)
add_library(tekvor::warnings ALIAS tekvor_warnings)
target_compile_options(tekvor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast)
