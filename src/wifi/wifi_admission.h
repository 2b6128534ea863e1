// Admission of connections and of request bodies: a cap on live connections in all and per peer
// address, and one budget for the memory that bodies being read may hold. A neighbour who opens
// many connections, or sends large bodies slowly, reaches a cap and is refused; the others are
// still served. At the total cap a newcomer is not refused: room is made by closing the
// connection that has waited longest without sending a complete request, so that several
// neighbours together, each under its own cap, cannot shut everyone else out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tekvor::wifi {

class Admission;

/// One admitted connection as the admission sees it.
struct LiveConnection {
  std::uint32_t peer = 0;
  /// Still waiting for its complete request: it may be interrupted to make room.
  bool waiting = true;
  std::function<void()> interrupt;
};

/// A place among the live connections; frees it when destroyed.
class ConnectionSlot {
 public:
  ConnectionSlot(std::shared_ptr<Admission> admission, std::uint64_t id) : admission_(std::move(admission)), id_(id) {}
  ConnectionSlot(ConnectionSlot&& other) noexcept : admission_(std::move(other.admission_)), id_(other.id_) {}
  ConnectionSlot& operator=(ConnectionSlot&&) = delete;
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ~ConnectionSlot();

  /// The request is read (or given up): from now on the connection is never closed to make room.
  /// Must be called before the connection is closed, since making room interrupts it.
  void stop_waiting();

 private:
  std::shared_ptr<Admission> admission_;
  std::uint64_t id_;
};

/// Bytes of the body budget held by one request; given back when destroyed.
class BodyReservation {
 public:
  BodyReservation() = default;
  BodyReservation(std::shared_ptr<Admission> admission, std::uint64_t bytes)
      : admission_(std::move(admission)), bytes_(bytes) {}
  BodyReservation(BodyReservation&& other) noexcept : admission_(std::move(other.admission_)), bytes_(other.bytes_) {
    other.bytes_ = 0;
  }
  BodyReservation& operator=(BodyReservation&&) = delete;
  BodyReservation(const BodyReservation&) = delete;
  BodyReservation& operator=(const BodyReservation&) = delete;
  ~BodyReservation();

 private:
  std::shared_ptr<Admission> admission_;
  std::uint64_t bytes_ = 0;
};

class Admission : public std::enable_shared_from_this<Admission> {
 public:
  Admission(std::size_t max_connections, std::size_t max_per_peer, std::uint64_t body_budget_bytes)
      : max_connections_(max_connections), max_per_peer_(max_per_peer), body_budget_left_(body_budget_bytes) {}

  /// A place for a new connection from `peer` (IPv4, host byte order); nothing past the peer's
  /// cap. At the total cap the connection waiting longest for its request is interrupted (its
  /// `interrupt` is called, under this object's lock, and its place freed at once) to make room;
  /// nothing only when every connection is already being answered. `interrupt` must be safe to
  /// call until the slot stops waiting or is destroyed.
  std::optional<ConnectionSlot> admit(std::uint32_t peer, std::function<void()> interrupt);

  /// `bytes` of the body budget; nothing when the budget cannot hold them now.
  std::optional<BodyReservation> reserve_body(std::uint64_t bytes);

  /// Live connections in all (for tests and the status).
  std::size_t live_connections() const;

 private:
  friend class ConnectionSlot;
  friend class BodyReservation;
  void release_connection(std::uint64_t id);
  void stop_waiting(std::uint64_t id);
  void release_body(std::uint64_t bytes);
  /// Forgets a live connection (the lock held).
  void forget(std::map<std::uint64_t, LiveConnection>::iterator it);

  const std::size_t max_connections_;
  const std::size_t max_per_peer_;
  mutable std::mutex lock_;
  /// Live connections by admission order: the first waiting one has waited longest.
  std::map<std::uint64_t, LiveConnection> live_;
  std::uint64_t next_id_ = 0;
  std::map<std::uint32_t, std::size_t> per_peer_;
  std::uint64_t body_budget_left_;
};

}  // namespace tekvor::wifi
