// Admission of connections and of request bodies: a cap on live connections in all and per peer
// address, and one budget for the memory that bodies being read may hold. A neighbour who opens
// many connections, or sends large bodies slowly, reaches a cap and is refused; the others are
// still served.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tekvor::wifi {

class Admission;

/// A place among the live connections; frees it when destroyed.
class ConnectionSlot {
 public:
  ConnectionSlot(std::shared_ptr<Admission> admission, std::uint32_t peer)
      : admission_(std::move(admission)), peer_(peer) {}
  ConnectionSlot(ConnectionSlot&& other) noexcept = default;
  ConnectionSlot& operator=(ConnectionSlot&&) = delete;
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ~ConnectionSlot();

 private:
  std::shared_ptr<Admission> admission_;
  std::uint32_t peer_;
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

  /// A place for a new connection from `peer` (IPv4, host byte order); nothing past a cap.
  std::optional<ConnectionSlot> admit(std::uint32_t peer);

  /// `bytes` of the body budget; nothing when the budget cannot hold them now.
  std::optional<BodyReservation> reserve_body(std::uint64_t bytes);

  /// Live connections in all (for tests and the status).
  std::size_t live_connections() const;

 private:
  friend class ConnectionSlot;
  friend class BodyReservation;
  void release_connection(std::uint32_t peer);
  void release_body(std::uint64_t bytes);

  const std::size_t max_connections_;
  const std::size_t max_per_peer_;
  mutable std::mutex lock_;
  std::size_t live_ = 0;
  std::map<std::uint32_t, std::size_t> per_peer_;
  std::uint64_t body_budget_left_;
};

}  // namespace tekvor::wifi
