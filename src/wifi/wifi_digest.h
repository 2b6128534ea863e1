// Hash functions of the team server: SHA-256 (the digest under which session tokens are kept in
// the state file) and SipHash-1-3 (the keyed hash that session tokens are made of).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tekvor::wifi {

/// SHA-256 of `data`.
std::array<std::uint8_t, 32> sha256(std::string_view data);

/// SHA-256 of `data` as 64 lower-case hexadecimal characters.
std::string sha256_hex(std::string_view data);

/// 64-bit SipHash with one compression and three finalisation rounds, under `key`.
std::uint64_t siphash13(const std::array<std::uint8_t, 16>& key, std::span<const std::uint8_t> data);

}  // namespace tekvor::wifi
