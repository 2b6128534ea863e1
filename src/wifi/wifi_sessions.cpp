// Collaborators' sessions: tokens, opening, the check of every authenticated request, revocation.
#include <atomic>

#include "app/limits.h"
#include "wifi/wifi_digest.h"
#include "wifi/wifi_server_state.h"
#include "wifi/wifi_text.h"

namespace tekvor {

using wifi::text_field;

// Sessions restored from the state file have no clear token, so the presented text is hashed and
// compared with the digest, which every session has.
bool WifiSession::matches_token(std::string_view presented) const {
  if (presented.empty()) return false;
  return wifi::equal_constant_time(wifi::sha256_hex(presented), token_digest);
}

// The limit is exclusive: a session whose expire_le_ms equals now_ms is already over.
bool WifiSession::is_active(std::int64_t now_ms) const {
  if (revoquee || expire_le_ms <= now_ms) return false;
  // An activity time ahead of the clock, as after the clock was set back, counts as no idle time
  // instead of giving a negative one.
  const std::int64_t idle = derniere_activite_ms > now_ms ? 0 : now_ms - derniere_activite_ms;
  return idle <= limits::kWifiSessionIdleMs;
}

// state_file_text builds its entries from this object, replacing token with the digest, and
// load_state_file reads the same names back, so a renamed key has to change there too.
Json WifiSession::to_json() const {
  return Json{{"token", handle()},
              {"compte_id", compte_id},
              {"identifiant", identifiant},
              {"nom_complet", nom_complet},
              {"role", role},
              {"device_label", device_label},
              {"cree_le_ms", cree_le_ms},
              {"derniere_activite_ms", derniere_activite_ms},
              {"expire_le_ms", expire_le_ms},
              {"revoquee", revoquee}};
}

namespace {

// Four SipHash blocks of (time, process-wide counter, block number) under a secret key.
std::string make_token(WifiServerState& state, std::int64_t now_ms) {
  // Shared by all states in the process and advanced once per block, so tokens drawn within the
  // same millisecond still hash different inputs.
  static std::atomic<std::uint64_t> counter{0};
  if (!state.token_key) {
    std::array<std::uint8_t, 16> key{};
    state.services.random_bytes(std::span<unsigned char>(key.data(), key.size()));
    state.token_key = key;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (std::uint64_t block = 0; block < 4; ++block) {
    const std::uint64_t words[3] = {static_cast<std::uint64_t>(now_ms), counter.fetch_add(1), block};
    std::array<std::uint8_t, 24> input{};
    // Lays the three words out as 24 bytes, lowest byte first: byte b of word w lands at 8 * w +
    // b, so the counter fills bytes 8 to 15.
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 8; ++b) input[8 * w + b] = static_cast<std::uint8_t>(words[w] >> (8 * b));
    const std::uint64_t h = wifi::siphash13(*state.token_key, input);
    // Sixteen hex digits per block, highest four bits first; four blocks give the 64 characters.
    for (int shift = 60; shift >= 0; shift -= 4) token += kHex[(h >> shift) & 15];
  }
  return token;
}

}  // namespace

namespace {

// Keeps the list to what is still needed: active sessions, at most kWifiSessionsPerAccount of them
// per account (the one idle longest ends first), and the newest ended ones, so that a device cut
// off a moment ago is still told why. Without this every sign-in would stay for ever, in memory
// and in the state file written at every change.
void prune_sessions(WifiServerState& state, std::int64_t now, std::string_view new_compte_id) {
  std::size_t same_account = 0;
  for (const WifiSession& s : state.sessions)
    if (s.compte_id == new_compte_id && s.is_active(now)) ++same_account;
  // Runs before the new session is added, hence >=: with a limit of 3 and 3 active sessions, one
  // ends and the newcomer becomes the third. On equal activity times the strict < picks the
  // session earliest in the list.
  while (same_account >= limits::kWifiSessionsPerAccount) {
    WifiSession* idlest = nullptr;
    for (WifiSession& s : state.sessions)
      if (s.compte_id == new_compte_id && s.is_active(now) &&
          (idlest == nullptr || s.derniere_activite_ms < idlest->derniere_activite_ms))
        idlest = &s;
    idlest->revoquee = true;
    --same_account;
  }
  std::size_t ended_kept = 0;
  std::vector<WifiSession> kept;
  kept.reserve(state.sessions.size());
  // Walks from the newest so that the quota of ended sessions goes to the latest ones. Sessions
  // that ran out or idled too long count as ended here even if revoquee is still false.
  for (auto it = state.sessions.rbegin(); it != state.sessions.rend(); ++it) {
    if (it->is_active(now)) {
      kept.push_back(std::move(*it));
    } else if (ended_kept < limits::kWifiEndedSessionsKept) {
      ++ended_kept;
      kept.push_back(std::move(*it));
    }
  }
  // kept is newest first, so it is reversed again to restore the oldest-first order of the list.
  state.sessions.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
}

}  // namespace

// Prunes first, so the new session cannot be the one removed. Nothing is written to disk here; the
// session survives a restart only once save_state_file has run.
std::string open_session(WifiServerState& state, const Json& account, std::string device_label) {
  const std::int64_t now = state.services.now_ms();
  prune_sessions(state, now, text_field(account, "id"));
  WifiSession s;
  s.token = make_token(state, now);
  s.token_digest = wifi::sha256_hex(s.token);
  s.compte_id = text_field(account, "id");
  s.identifiant = text_field(account, "identifiant");
  s.nom_complet = text_field(account, "nom_complet");
  s.role = text_field(account, "role", "operateur");
  s.device_label = std::move(device_label);
  s.cree_le_ms = now;
  s.derniere_activite_ms = now;
  s.expire_le_ms = now + limits::kWifiSessionLifetimeMs;
  // Stored as a copy, because the token is still needed for the return value.
  state.sessions.push_back(s);
  return s.token;
}

// Tests run from the session itself to its account, and the first failure decides the text. The
// activity time moves only at the very end, so a refused request does not prolong a session.
SessionCheck check_session(WifiServerState& state, std::string_view token) {
  if (token.empty()) return std::string("Jeton de session manquant.");
  const std::string digest = wifi::sha256_hex(token);
  WifiSession* found = nullptr;
  for (WifiSession& s : state.sessions) {
    if (wifi::equal_constant_time(digest, s.token_digest)) {
      found = &s;
      break;
    }
  }
  if (found == nullptr) return std::string("Session inconnue ou expirée.");
  WifiSession& s = *found;
  // Comes before the time limits, so a session already ended gets this text whatever the reason it
  // ended.
  if (s.revoquee) return std::string("Session révoquée par le Propriétaire.");
  const std::int64_t now = state.services.now_ms();
  if (s.expire_le_ms < now) {
    s.revoquee = true;
    // The duration is written out in this text, and in the idle one below, so a change to the
    // limits must be carried over by hand.
    return std::string("Session expirée (durée maximale de 24 heures atteinte).");
  }
  const std::int64_t idle = s.derniere_activite_ms > now ? 0 : now - s.derniere_activite_ms;
  if (idle > limits::kWifiSessionIdleMs) {
    s.revoquee = true;
    return std::string("Session expirée après 5 minutes d'inactivité.");
  }
  const Json* account = nullptr;
  if (state.comptes.is_array())
    for (const Json& a : state.comptes)
      if (a.is_object() && text_field(a, "id") == s.compte_id) {
        account = &a;
        break;
      }
  // The session is not ended here: if a later snapshot brings the account back, the same token
  // works again within its time limits.
  if (account == nullptr) return std::string("Compte collaborateur introuvable.");
  if (!is_active_account(*account)) {
    s.revoquee = true;
    return std::string("Ce compte a été révoqué par le Propriétaire.");
  }
  s.derniere_activite_ms = now;
  return *account;
}

// Goes through the whole list without stopping at a match. A digest given as token is hashed again
// and so matches nothing by the first test; the direct comparison is what recognises it. The file
// is saved even when the token is empty or unknown.
void revoke_sessions(WifiServerState& state, std::string_view token, bool also_by_handle) {
  if (!token.empty()) {
    const std::string digest = wifi::sha256_hex(token);
    for (WifiSession& s : state.sessions)
      if (wifi::equal_constant_time(digest, s.token_digest) ||
          (also_by_handle && wifi::equal_constant_time(token, s.token_digest)))
        s.revoquee = true;
  }
  save_state_file(state);
}

}  // namespace tekvor
