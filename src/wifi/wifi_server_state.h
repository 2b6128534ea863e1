// The team server's state: the principal's latest snapshot with the collaborators' accepted
// changes laid over it, the sessions, the queue of changes the principal has not pulled yet, the
// applied operation ids and the revision. One instance per process, behind the one lock of the
// WifiRuntime; every operation below expects that lock to be held by its caller.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json.h"
#include "platform/platform.h"
#include "wifi/wifi_guard.h"

namespace tekvor {

/// What the state takes from the outside world; tests replace each one.
struct WifiServices {
  /// Current time, milliseconds since 1970-01-01 UTC.
  std::function<std::int64_t()> now_ms;
  /// Fills its argument with unpredictable bytes (the key of the session tokens).
  std::function<void(std::span<unsigned char>)> random_bytes;
  /// Base folder of the state file, or nothing when there is none (everything stays in memory).
  std::function<std::optional<std::filesystem::path>()> data_folder;

  /// The system clock, the system's secure random source and the per-user data folder.
  /// Inline so that anything holding a runtime needs only the core library.
  static WifiServices system() {
    WifiServices s;
    s.now_ms = [] {
      using namespace std::chrono;
      return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    s.random_bytes = [](std::span<unsigned char> out) { platform::secure_random_bytes(out); };
    s.data_folder = [] { return platform::local_app_data_folder(platform::process_environment()); };
    return s;
  }
};

/// One collaborator's session.
struct WifiSession {
  /// The bearer token in clear, 64 lower-case hex characters; empty for a session restored from
  /// the state file, which keeps only its digest.
  std::string token;
  /// SHA-256 of the token, 64 lower-case hex characters; always set. Presented tokens are
  /// matched against it.
  std::string token_digest;
  std::string compte_id;
  std::string identifiant;
  std::string nom_complet;
  std::string role;
  std::string device_label;
  std::int64_t cree_le_ms = 0;
  std::int64_t derniere_activite_ms = 0;
  std::int64_t expire_le_ms = 0;
  bool revoquee = false;

  /// How the principal names the session: the token when known, else its digest.
  const std::string& handle() const { return token.empty() ? token_digest : token; }
  /// True when `presented` is this session's token (never for an empty text).
  bool matches_token(std::string_view presented) const;
  /// Still usable at `now_ms`: not ended, younger than its limit, used recently enough.
  bool is_active(std::int64_t now_ms) const;
  /// The session as the principal sees it, `token` being its handle.
  Json to_json() const;
};

/// One row changed at a revision: the record `id` of `table` was written or removed.
struct RowChange {
  std::uint64_t revision = 0;
  std::string table;
  std::string id;
};

struct WifiServerState {
  std::string app_nom = "TEKVOR";
  std::string app_version = "1.2.0";
  /// Names the state file's folder.
  std::string identifiant_paquet = "com.tekvor.app";
  Json structure = Json::object();
  Json comptes = Json::array();
  Json invitations = Json::array();
  /// Table name → list of records (a snapshot may, wrongly, hold another value; it is kept).
  Json tables = Json::object();
  Json tombstones = Json::array();
  /// Oldest first; ended sessions stay with `revoquee` true.
  std::vector<WifiSession> sessions;
  /// Accepted changes the principal has not pulled yet, oldest first.
  std::vector<Json> mutations;
  /// Rows changed lately, oldest first, at most kWifiRowLogEntries; complete for every revision
  /// from `row_log_base` on (a whole copy or a restart starts it again).
  std::deque<RowChange> row_log;
  std::uint64_t row_log_base = 0;
  /// Changes handed to a principal that confirms what it stored: kept, and handed again at each
  /// pull, until a pull names them as stored. Oldest first.
  std::vector<Json> mutations_remises;
  /// Operation id of every applied change, oldest first.
  std::deque<std::string> applied_op_uuids;
  std::uint64_t revision = 0;
  std::string ip = "127.0.0.1";
  std::uint16_t port = 47820;
  bool comptes_modifies = false;
  bool invitations_modifiees = false;
  /// When the server last changed the accounts / the invitations (milliseconds, strictly rising):
  /// a pull hands the mark with the list, and the principal's confirmation of that mark clears
  /// the flag. A later change gives a new mark, so an older confirmation leaves the flag set.
  std::int64_t comptes_marque = 0;
  std::int64_t invitations_marque = 0;
  /// Rises each time something is queued for the principal (a change, an account or invitation
  /// changed), so that a principal waiting for news knows whether it missed any.
  std::uint64_t nouveautes = 0;
  /// Set once a snapshot carrying its tables was applied: until then the tables are not the
  /// principal's data, and changed rows alone would serve phones a partial copy as if whole.
  bool copie_complete = false;

  WifiServices services = WifiServices::system();
  /// Failed sign-ins and invitation codes, for the back-off and the locks.
  wifi::GuessGuard guesses;
  /// Key of the session tokens, drawn on first use.
  std::optional<std::array<std::uint8_t, 16>> token_key;
  /// Key of the salts given for identifiers without an account, drawn on first use.
  std::optional<std::array<std::uint8_t, 16>> decoy_salt_key;
};

// --- Accounts ----------------------------------------------------------------------------------

/// An account is active only when its `actif` is JSON true.
bool is_active_account(const Json& account);

/// `account` without its salt and hashes.
Json public_account(const Json& account);

// --- Snapshot, status, pull ------------------------------------------------------------------

/// Lays the principal's snapshot over the state (fields of the wrong type are skipped one by
/// one); the changes the principal has not pulled stay visible; the revision rises by one.
void apply_snapshot(WifiServerState& state, const Json& snapshot);

/// Lays the principal's changed rows over the copy: the small parts (profile, accounts,
/// invitations, tombstones) as apply_snapshot takes them, each row of `tables` (table name →
/// list) put in place of the row with its `id` or appended, each id of `supprimes` (table name →
/// list of ids) removed; the unpulled changes are laid again over the tables touched, and the
/// revision rises by one. Refused, with nothing changed, while the server holds no complete
/// copy: the refusal text then begins with "Copie complète requise : ".
std::optional<std::string> apply_snapshot_rows(WifiServerState& state, const Json& rows);

/// The active sessions as the principal sees them, in list order.
Json active_sessions_json(const WifiServerState& state, std::int64_t now_ms);

/// `actif`, `ip`, `port`, `url_base` (empty when not running), active `sessions`, `revision`,
/// and `blocages`, the sign-in locks in force.
Json server_status(const WifiServerState& state, bool running);

/// What a principal stored from earlier pulls: the changes by `op_uuid`, and the marks of the
/// account and invitation lists it stored.
struct PullConfirmation {
  std::vector<std::string> op_uuids;
  std::optional<std::int64_t> comptes_marque;
  std::optional<std::int64_t> invitations_marque;
};

/// Reads a pull's `confirme` argument (an object; wrong-typed fields are ignored).
PullConfirmation read_pull_confirmation(const Json& confirme);

/// Without a confirmation: hands over, and empties, the queue; the changed accounts and
/// invitations when the server changed them since the last pull (else null), and their flags are
/// cleared. With one: first forgets what it names as stored (and clears a flag whose mark it
/// names), then hands over every change not confirmed yet, keeping them, and the changed lists
/// with `comptes_marque` / `invitations_marque` while their flags stay set. Either way the
/// active sessions and the revision; the queue file follows before the answer.
Json pull(WifiServerState& state, const std::optional<PullConfirmation>& confirmation = std::nullopt);

/// The server changed an account / an invitation: the flag is set and a new mark taken.
void mark_comptes_changed(WifiServerState& state);
void mark_invitations_changed(WifiServerState& state);

/// Records that the row `id` of `table` changed at the current revision.
void log_row(WifiServerState& state, std::string table, std::string id);

/// Forgets the log: from now on only phones at the current revision or later are sent changes.
void reset_row_log(WifiServerState& state);

/// What a phone at revision `since` lacks: nothing when it is up to date (an empty object with
/// `inchange` true), else `lignes` (table → current records) and `supprimes` (table → ids gone)
/// for the rows changed since; nothing at all (nullopt) when the log cannot tell, and the phone
/// needs the whole copy.
std::optional<Json> rows_since(const WifiServerState& state, std::uint64_t since);

// --- Sessions ----------------------------------------------------------------------------------

/// Opens a session for `account` and returns its token.
std::string open_session(WifiServerState& state, const Json& account, std::string device_label);

/// A session check: the account (a copy) on success, else the refusal text (status 401).
using SessionCheck = std::variant<Json, std::string>;

/// Checks `token`; a session found too old, idle too long or whose account was deactivated is
/// ended on the way. Success records the activity.
SessionCheck check_session(WifiServerState& state, std::string_view token);

/// Ends every session whose token is `token`, or, when `also_by_handle`, whose digest is
/// `token` (the principal's handle of a restored session). Saves the state file.
void revoke_sessions(WifiServerState& state, std::string_view token, bool also_by_handle);

// --- Applied operations --------------------------------------------------------------------

bool is_applied(const WifiServerState& state, std::string_view op_uuid);

// --- State file --------------------------------------------------------------------------------

/// Where the state file lives, or nothing when there is no data folder.
std::optional<std::filesystem::path> state_file_path(const WifiServerState& state);

/// The state file's content: `applied_op_uuids`, `revision`, `sessions` (each keeping the
/// digest of its token, never the token).
std::string state_file_text(const WifiServerState& state);

/// Writes the state file atomically, owner-only. False when there is a location and the write
/// failed (the previous file then stays whole); true when written or when there is no file.
bool save_state_file(const WifiServerState& state);

/// Writes the queue of unpulled and unconfirmed changes, and the accounts and invitations the
/// server changed (while their flags are set, with their marks), to their own file beside the
/// state file, the same way, so that nothing acknowledged is lost in a crash. Same answer as
/// save_state_file.
bool save_mutation_queue(const WifiServerState& state);

/// Removes temporary files that a save interrupted by a crash left beside the state file;
/// restores sessions (still valid ones), applied ids and the revision (never lowered) from the
/// state file, and from the queue file the unpulled changes (laid over the tables), the
/// unconfirmed ones, and the accounts and invitations the principal has not confirmed (flags set
/// again); a missing or unreadable file changes nothing.
void load_state_file(WifiServerState& state);

/// Lays one queued change over `tables` (an upsert replaces or appends its record, a delete
/// removes the record's id; a group, `type` "groupe", lays each of its `mutations` in order).
void lay_mutation(Json& tables, const Json& mutation);

/// Calls `each` with the queued change itself, or, for a group, with each of its record changes.
void for_each_change(const Json& mutation, const std::function<void(const Json&)>& each);

}  // namespace tekvor
