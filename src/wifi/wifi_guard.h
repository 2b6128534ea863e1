// Slowing down guesses: failed PIN or password sign-ins per account and per device address, and
// wrong invitation codes per address. The first few failures cost nothing (a typing mistake);
// after them each attempt on the account (or each code from the address) waits longer, and past
// a count the account's or the address's Wi-Fi sign-in is locked for a while. An address trying
// many accounts is only locked, so that lifting an account's lock is enough for its owner. The principal sees the locks
// in the server status and can lift them. Lives inside the server state, under its lock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"

namespace tekvor::wifi {

/// Why an attempt is refused now, and in how many seconds it may be made again.
struct GuessRefusal {
  std::string message;
  std::int64_t retry_after_s = 0;
};

class GuessGuard {
 public:
  /// A refusal when a sign-in for `identifiant` (lower-cased) from `address` must wait now.
  std::optional<GuessRefusal> sign_in_refusal(std::string_view identifiant, std::string_view address,
                                              std::int64_t now_ms) const;
  /// A wrong PIN or password for a known account (`identifiant` not empty), or an unknown one.
  void sign_in_failed(std::string_view identifiant, std::string_view address, std::int64_t now_ms);
  /// A successful sign-in forgets the account's and the address's failures.
  void sign_in_succeeded(std::string_view identifiant, std::string_view address);

  /// A refusal when `address` must wait before presenting another invitation code.
  std::optional<GuessRefusal> code_refusal(std::string_view address, std::int64_t now_ms) const;
  void code_failed(std::string_view address, std::int64_t now_ms);
  void code_succeeded(std::string_view address);

  /// Counts a salt request from `address`; a refusal when the address asked too often in the
  /// current window.
  std::optional<GuessRefusal> salt_request(std::string_view address, std::int64_t now_ms);

  /// The locks in force: `type` ("compte", "adresse" or "code_invitation"), `cle`, `echecs`,
  /// `bloque_jusqu_au_ms`.
  Json locks_json(std::int64_t now_ms) const;
  /// Lifts every lock and failure count whose key is `key` (an identifier or an address); true
  /// when there was one.
  bool lift(std::string_view key);

 private:
  struct Failures {
    std::uint32_t count = 0;
    std::int64_t last_ms = 0;
    std::int64_t locked_until_ms = 0;
  };
  using Table = std::map<std::string, Failures, std::less<>>;

  static std::optional<GuessRefusal> refusal(const Table& table, std::string_view key, std::string_view lock_message,
                                             bool backs_off, std::int64_t now_ms);
  static void failed(Table& table, std::string_view key, std::uint32_t lock_after, std::int64_t now_ms);

  Table accounts_;
  Table addresses_;
  Table code_addresses_;
  /// Per address: `last_ms` is the start of the window, `count` the requests in it.
  Table salt_addresses_;
};

/// Refusal texts.
inline constexpr std::string_view kTooManyAttempts = "Trop de tentatives : réessayez dans <n> s.";
inline constexpr std::string_view kAccountLocked =
    "Connexion Wi-Fi de ce compte bloquée après trop d'essais : réessayez dans <n> min ou demandez au propriétaire de "
    "la débloquer.";
inline constexpr std::string_view kAddressLocked =
    "Trop d'essais depuis cet appareil : réessayez dans <n> min ou demandez au propriétaire de le débloquer.";
inline constexpr std::string_view kTooManySaltRequests = "Trop de demandes depuis cet appareil : réessayez dans <n> s.";
inline constexpr std::string_view kCodesLocked =
    "Trop de codes d'invitation erronés depuis cet appareil : réessayez dans <n> min.";

}  // namespace tekvor::wifi
