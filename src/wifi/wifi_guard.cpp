/*
 * Keeps per-key failure records in maps and turns them into refusals with a waiting time. The
 * const checks read a record without creating or changing one; the failure calls write it, and a
 * success or a lift erases it, so a check has to come before the attempt and its result has to be
 * reported afterwards. Time comes in only as `now_ms`, which must be on the same clock in every
 * call. Salt requests reuse the record type but count requests in a window instead of failures.
 */
#include "wifi/wifi_guard.h"

#include <algorithm>

#include "app/limits.h"

namespace tekvor::wifi {

namespace {

// Replaces the first "<n>" only; a text without one comes back unchanged.
std::string with_number(std::string_view text, std::int64_t n) {
  std::string out(text);
  const std::size_t at = out.find("<n>");
  if (at != std::string::npos) out.replace(at, 3, std::to_string(n));
  return out;
}

// Rounds up so that a client is not told to return too early: 1500 ms gives 2 s, and anything
// under a second still gives 1.
std::int64_t seconds_up(std::int64_t ms) { return std::max<std::int64_t>(1, (ms + 999) / 1000); }
std::int64_t minutes_up(std::int64_t ms) { return std::max<std::int64_t>(1, (ms + 59'999) / 60'000); }

// Wait after `count` failures: none for the first few, then doubling from one second.
std::int64_t backoff_ms(std::uint32_t count) {
  if (count < limits::kWifiGuessFreeFailures) return 0;
  // The cap on doublings keeps the shift small however high the count climbs. Three failures past
  // the free ones give 1000 << 3 = 8000 ms, unless the configured maximum is lower.
  const std::uint32_t doublings = std::min<std::uint32_t>(count - limits::kWifiGuessFreeFailures, 16);
  return std::min<std::int64_t>(std::int64_t{1000} << doublings, limits::kWifiGuessBackoffMaxMs);
}

}  // namespace

std::optional<GuessRefusal> GuessGuard::refusal(const Table& table, std::string_view key, std::string_view lock_message,
                                                bool backs_off, std::int64_t now_ms) {
  const auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  const Failures& f = it->second;
  if (f.locked_until_ms > now_ms) {
    const std::int64_t left = f.locked_until_ms - now_ms;
    // The text speaks in minutes and the retry field in seconds: 90,000 ms left gives 2 min and 90
    // s.
    return GuessRefusal{with_number(lock_message, minutes_up(left)), seconds_up(left)};
  }
  // A non-zero lock time here belongs to a lock that has run out, so its old count no longer
  // imposes a wait.
  if (!backs_off || f.locked_until_ms != 0 || now_ms - f.last_ms > limits::kWifiGuessForgetMs) return std::nullopt;
  const std::int64_t wait_until = f.last_ms + backoff_ms(f.count);
  if (wait_until <= now_ms) return std::nullopt;
  const std::int64_t left = wait_until - now_ms;
  return GuessRefusal{with_number(kTooManyAttempts, seconds_up(left)), seconds_up(left)};
}

namespace {

// Bounded: a flood of distinct keys cannot grow a table for ever.
template <typename Table>
auto entry_for(Table& table, std::string_view key) {
  auto it = table.find(key);
  if (it != table.end()) return it;
  if (table.size() >= limits::kWifiGuessKeysKept) {
    // A linear scan, run only when a new key meets a full table; the entry with the smallest
    // `last_ms` goes.
    auto oldest = std::min_element(table.begin(), table.end(),
                                   [](const auto& a, const auto& b) { return a.second.last_ms < b.second.last_ms; });
    table.erase(oldest);
  }
  return table.emplace(std::string(key), typename Table::mapped_type{}).first;
}

}  // namespace

void GuessGuard::failed(Table& table, std::string_view key, std::uint32_t lock_after, std::int64_t now_ms) {
  Failures& f = entry_for(table, key)->second;
  // A lock that ran out, or failures long forgotten, start the count again.
  if ((f.locked_until_ms != 0 && f.locked_until_ms <= now_ms) || now_ms - f.last_ms > limits::kWifiGuessForgetMs)
    f = Failures{};
  ++f.count;
  f.last_ms = now_ms;
  // A failure recorded while the lock still runs moves its end forward, since the count is already
  // at the threshold.
  if (f.count >= lock_after) f.locked_until_ms = now_ms + limits::kWifiGuessLockMs;
}

std::optional<GuessRefusal> GuessGuard::sign_in_refusal(std::string_view identifiant, std::string_view address,
                                                        std::int64_t now_ms) const {
  // The address comes first, so its message wins when both are locked. It passes false for
  // `backs_off`: failures short of the lock put no delay on the address.
  if (auto r = refusal(addresses_, address, kAddressLocked, false, now_ms)) return r;
  if (identifiant.empty()) return std::nullopt;
  return refusal(accounts_, identifiant, kAccountLocked, true, now_ms);
}

void GuessGuard::sign_in_failed(std::string_view identifiant, std::string_view address, std::int64_t now_ms) {
  failed(addresses_, address, limits::kWifiAddressLockFailures, now_ms);
  if (!identifiant.empty()) failed(accounts_, identifiant, limits::kWifiAccountLockFailures, now_ms);
}

void GuessGuard::sign_in_succeeded(std::string_view identifiant, std::string_view address) {
  if (const auto it = accounts_.find(identifiant); it != accounts_.end()) accounts_.erase(it);
  if (const auto it = addresses_.find(address); it != addresses_.end()) addresses_.erase(it);
}

std::optional<GuessRefusal> GuessGuard::code_refusal(std::string_view address, std::int64_t now_ms) const {
  return refusal(code_addresses_, address, kCodesLocked, true, now_ms);
}

void GuessGuard::code_failed(std::string_view address, std::int64_t now_ms) {
  failed(code_addresses_, address, limits::kWifiCodeLockFailures, now_ms);
}

void GuessGuard::code_succeeded(std::string_view address) {
  if (const auto it = code_addresses_.find(address); it != code_addresses_.end()) code_addresses_.erase(it);
}

std::optional<GuessRefusal> GuessGuard::salt_request(std::string_view address, std::int64_t now_ms) {
  Failures& f = entry_for(salt_addresses_, address)->second;
  // A fresh entry has count 0 and so opens its window here; a clock that went backwards also opens
  // a new one.
  if (f.count == 0 || now_ms - f.last_ms >= limits::kWifiSaltWindowMs || now_ms < f.last_ms) f = Failures{0, now_ms, 0};
  if (f.count >= limits::kWifiSaltRequestsPerWindow) {
    // Always positive, because a window that has run out was restarted above. Refused requests are
    // not counted and do not prolong the window.
    const std::int64_t left = f.last_ms + limits::kWifiSaltWindowMs - now_ms;
    return GuessRefusal{with_number(kTooManySaltRequests, seconds_up(left)), seconds_up(left)};
  }
  ++f.count;
  return std::nullopt;
}

Json GuessGuard::locks_json(std::int64_t now_ms) const {
  Json out = Json::array();
  const auto add = [&](const Table& table, std::string_view type) {
    // Same strict comparison as in `refusal`, so a lock is listed exactly as long as it refuses;
    // keys that are merely backing off are left out.
    for (const auto& [key, f] : table)
      if (f.locked_until_ms > now_ms)
        out.push_back(
            Json{{"type", type}, {"cle", key}, {"echecs", f.count}, {"bloque_jusqu_au_ms", f.locked_until_ms}});
  };
  add(accounts_, "compte");
  add(addresses_, "adresse");
  add(code_addresses_, "code_invitation");
  return out;
}

bool GuessGuard::lift(std::string_view key) {
  bool lifted = false;
  // No early exit: one address can have entries in both address tables. Salt windows are not
  // touched.
  for (Table* table : {&accounts_, &addresses_, &code_addresses_}) {
    if (const auto it = table->find(key); it != table->end()) {
      table->erase(it);
      lifted = true;
    }
  }
  return lifted;
}

}  // namespace tekvor::wifi
