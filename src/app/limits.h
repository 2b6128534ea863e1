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

/// Windows: the window is the system browser in app mode, fed by the host's own server on
/// 127.0.0.1 at this port. Fixed: the browser keeps IndexedDB per origin, so another port would
/// show an empty store.
inline constexpr std::uint16_t kDesktopPort = 47810;
/// Largest bridge message (a saved PDF travels in it, as Base64), in bytes.
inline constexpr std::uint64_t kDesktopBodyMaxBytes = 96ULL * 1024 * 1024;
/// The page signals it is alive every few seconds, but a browser slows the timers of a hidden
/// (minimised) page down to once a minute: only past this long without a signal is the window
/// taken as closed, and only when the host has no browser process to wait on, in milliseconds.
inline constexpr std::int64_t kDesktopHeartbeatTimeoutMs = 150'000;
/// After the page said it was going away (closed or reloading), a reloaded page has this long to
/// signal again before the host ends, in milliseconds.
inline constexpr std::int64_t kDesktopClosingGraceMs = 4'000;
/// The first signal must come within this time of the browser's start (a cold start on a slow
/// PC included), in milliseconds.
inline constexpr std::int64_t kDesktopFirstContactTimeoutMs = 180'000;
/// Deadline to read one request from the browser, in milliseconds.
inline constexpr int kDesktopRequestDeadlineMs = 30'000;

// --- Automatic backups ----------------------------------------------------------------------
/// Largest backup file the host gathers and writes, in bytes (a 20,000-ticket workshop writes
/// under 100 MiB: each encrypted byte is a line of the file).
inline constexpr std::uint64_t kBackupFileMaxBytes = 1024ULL * 1024 * 1024;
/// Digits of the milliseconds in a backup file's name (13 until the year 2286).
inline constexpr std::size_t kBackupNameMaxDigits = 15;
/// Characters of a refused name repeated in the error text.
inline constexpr std::size_t kBackupNameShownChars = 80;
/// Longest folder setting accepted, in bytes of UTF-8.
inline constexpr std::size_t kBackupFolderMaxBytes = 1024;
/// When the window is closed, the page gets this long to finish its automatic backup before the
/// window goes anyway, in milliseconds.
inline constexpr std::int64_t kCloseBackupDeadlineMs = 30'000;
/// Backup files listed at most (the automatic backup keeps about a dozen).
inline constexpr std::size_t kBackupListMaxEntries = 2000;

// --- Team server ----------------------------------------------------------------------------
/// Port used when the interface asks for port 0.
inline constexpr std::uint16_t kWifiDefaultPort = 47820;
/// Ports tried from the requested one (it included) before asking the system for any free port.
inline constexpr std::uint32_t kWifiPortsTried = 10;
/// Longest wait on the listener before the running flag is read again, in milliseconds.
inline constexpr int kWifiAcceptPollMs = 30;
/// On Linux a connection is offered to the server once its first bytes arrive, or once it has
/// sent nothing for this long, in seconds (the system rounds it to one resent handshake, about
/// 1 s); from then on it is judged like any other: caps, then the head deadline.
inline constexpr int kWifiAcceptDeferSeconds = 1;
/// Pause of the accept loop after an accept error other than "nothing waiting", in milliseconds.
inline constexpr int kWifiAcceptErrorPauseMs = 60;
/// Longest wait for one read, and for one write to make progress, on a connection, in seconds.
inline constexpr int kWifiReadTimeoutSeconds = 5;
inline constexpr int kWifiWriteTimeoutSeconds = 5;
/// The whole header block must arrive within this time of the accept, in milliseconds; a phone
/// sends it in one packet, so only a stalling client comes near it.
inline constexpr int kWifiHeadDeadlineMs = 10'000;
/// The whole request, body included, must arrive within this time of the accept, in
/// milliseconds (a 4 MiB body at about 0.6 Mbit/s); what came by then is handled as received.
inline constexpr int kWifiRequestDeadlineMs = 60'000;
/// A whole answer gets the write time-out plus the time to send its body at the slowest reading
/// speed still served, in bytes per second (a 4 MiB snapshot: 5 s + 64 s); a reader slower than
/// that, or one that stops reading, is cut off. It only ever delays itself.
inline constexpr std::uint64_t kWifiSlowestReaderBytesPerSecond = 65'536;
/// Live connections at once, in all and from one address. A phone's browser opens at most 6 to
/// one server; 20 phones need at most 120. Each costs a thread and two descriptors, so the total
/// stays well inside the usual limit of 1024 descriptors.
inline constexpr std::size_t kWifiMaxConnections = 256;
inline constexpr std::size_t kWifiMaxConnectionsPerPeer = 64;
/// Memory that the bodies of requests still being read may hold together, in bytes (16 MiB:
/// four bodies of the largest size at once).
inline constexpr std::uint64_t kWifiBodyBudgetBytes = 16'777'216;
/// Largest body accepted on a route that needs no session (sign-in, invitation code, sign-out)
/// and on any route that ignores its body, in bytes; a sign-in needs under 1 KiB.
inline constexpr std::uint64_t kWifiSessionlessBodyMaxBytes = 16'384;
/// Longest wait, after the answer is sent, for the client to close before the connection is
/// closed anyway, in milliseconds.
inline constexpr int kWifiLingeringCloseMs = 1000;
/// A connection worker with nothing to do for this long ends, in seconds.
inline constexpr int kWifiWorkerIdleSeconds = 10;
/// Size of one read from a connection, in bytes.
inline constexpr std::size_t kWifiReadChunkBytes = 4096;
/// A header block still unfinished once this many bytes are gathered is dropped, unanswered.
inline constexpr std::size_t kWifiHeaderBlockMaxBytes = 65'536;
/// Largest body read; a bigger content-length counts as this, in bytes (4 MiB).
inline constexpr std::uint64_t kWifiBodyMaxBytes = 4'194'304;
/// Deepest nesting of arrays and objects read from a request body; deeper counts as unreadable.
inline constexpr std::size_t kWifiJsonMaxDepth = 128;
/// A session ends this long after sign-in, in milliseconds (24 h).
inline constexpr std::int64_t kWifiSessionLifetimeMs = 86'400'000;
/// A session ends after this long without a successful check, in milliseconds (5 min).
inline constexpr std::int64_t kWifiSessionIdleMs = 300'000;
/// Applied operation ids kept after an upsert (deletes do not cut the list).
inline constexpr std::size_t kWifiAppliedOpsKept = 1000;
/// Record changes in one grouped mutation (one action of a phone applied whole or not at all).
inline constexpr std::size_t kWifiGroupMaxChanges = 64;
/// Characters of the device label kept at sign-in.
inline constexpr std::size_t kWifiDeviceLabelMaxChars = 80;
/// Failed sign-ins (or wrong invitation codes) that cost nothing: typing mistakes.
inline constexpr std::uint32_t kWifiGuessFreeFailures = 3;
/// After those, each attempt waits twice as long as the one before, from 1 s up to this, in
/// milliseconds.
inline constexpr std::int64_t kWifiGuessBackoffMaxMs = 30'000;
/// Failed sign-ins that lock an account's Wi-Fi sign-in, and from one address; wrong
/// invitation codes that lock an address out of presenting codes.
inline constexpr std::uint32_t kWifiAccountLockFailures = 10;
inline constexpr std::uint32_t kWifiAddressLockFailures = 30;
inline constexpr std::uint32_t kWifiCodeLockFailures = 10;
/// How long a lock lasts, and after how long without failure the count starts again, in
/// milliseconds (15 min).
inline constexpr std::int64_t kWifiGuessLockMs = 900'000;
inline constexpr std::int64_t kWifiGuessForgetMs = 900'000;
/// Accounts or addresses whose failures are remembered at once; the oldest is forgotten first.
inline constexpr std::size_t kWifiGuessKeysKept = 4096;
/// Salt requests one address may make per window, and the window, in milliseconds: a phone's
/// sign-in asks once per attempt, a script listing identifiers asks thousands of times.
inline constexpr std::uint32_t kWifiSaltRequestsPerWindow = 20;
inline constexpr std::int64_t kWifiSaltWindowMs = 60'000;
/// Ended sessions remembered, newest first, so that a recently cut-off device is told why; older
/// ones are forgotten (the device then hears its session is unknown).
inline constexpr std::size_t kWifiEndedSessionsKept = 64;
/// Live sessions one account may hold; a new sign-in beyond them ends the one idle longest.
inline constexpr std::size_t kWifiSessionsPerAccount = 16;
/// Rows remembered in the log of recent changes from which a phone that says which revision it
/// holds is sent only the rows changed since; a phone further behind gets the whole copy.
inline constexpr std::size_t kWifiRowLogEntries = 10'000;
/// Length of a session token and of its stored digest, in hexadecimal characters.
inline constexpr std::size_t kWifiTokenHexChars = 64;
// Set by the interface, not the server, and listed for reference: invitations last 15 minutes,
// at most 30 open invitations, at most 2000 tombstones.
inline constexpr std::int64_t kInvitationLifetimeMs = 900'000;
inline constexpr std::size_t kInvitationsMax = 30;
inline constexpr std::size_t kTombstonesMax = 2000;

}  // namespace tekvor::limits
