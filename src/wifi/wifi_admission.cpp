/*
 * Keeps connection places and body bytes behind one mutex: `admit` and `reserve_body` hand out
 * movable tokens whose destructors call back to return what they hold. Each token shares ownership
 * of the Admission, which must itself be owned by a shared_ptr and so outlives its tokens. A
 * moved-from token has a null pointer and returns nothing.
 */
#include "wifi/wifi_admission.h"

namespace tekvor::wifi {

ConnectionSlot::~ConnectionSlot() {
  if (admission_) admission_->release_connection(id_);
}

void ConnectionSlot::stop_waiting() {
  if (admission_) admission_->stop_waiting(id_);
}

BodyReservation::~BodyReservation() {
  if (admission_ && bytes_ > 0) admission_->release_body(bytes_);
}

std::optional<ConnectionSlot> Admission::admit(std::uint32_t peer, std::function<void()> interrupt) {
  const std::lock_guard<std::mutex> guard(lock_);
  // The peer's cap is tested first, so a peer already at it is refused without anyone being
  // interrupted.
  if (const auto mine = per_peer_.find(peer); mine != per_peer_.end() && mine->second >= max_per_peer_)
    return std::nullopt;
  if (live_.size() >= max_connections_) {
    auto oldest = live_.begin();
    while (oldest != live_.end() && !oldest->second.waiting) ++oldest;
    if (oldest == live_.end()) return std::nullopt;
    // Its thread sees the connection end and leaves; the place is the newcomer's from now.
    if (oldest->second.interrupt) oldest->second.interrupt();
    forget(oldest);
  }
  // Ids only grow, so an evicted slot's later release finds no entry and cannot lower the peer's
  // count twice.
  const std::uint64_t id = next_id_++;
  live_.emplace(id, LiveConnection{peer, true, std::move(interrupt)});
  ++per_peer_[peer];
  return ConnectionSlot(shared_from_this(), id);
}

std::optional<BodyReservation> Admission::reserve_body(std::uint64_t bytes) {
  const std::lock_guard<std::mutex> guard(lock_);
  // Compared before subtracting, since the unsigned budget would wrap: with 10 left, a request for
  // 12 is refused and 10 remain.
  if (bytes > body_budget_left_) return std::nullopt;
  body_budget_left_ -= bytes;
  return BodyReservation(shared_from_this(), bytes);
}

std::size_t Admission::live_connections() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return live_.size();
}

void Admission::forget(std::map<std::uint64_t, LiveConnection>::iterator it) {
  // The peer is read before its entry is erased; a count reaching 0 is dropped, so the map holds
  // only connected peers.
  const auto peer = per_peer_.find(it->second.peer);
  if (peer != per_peer_.end() && --peer->second == 0) per_peer_.erase(peer);
  live_.erase(it);
}

void Admission::release_connection(std::uint64_t id) {
  const std::lock_guard<std::mutex> guard(lock_);
  // Gone already when it was interrupted to make room.
  if (const auto it = live_.find(id); it != live_.end()) forget(it);
}

void Admission::stop_waiting(std::uint64_t id) {
  const std::lock_guard<std::mutex> guard(lock_);
  if (const auto it = live_.find(id); it != live_.end()) {
    it->second.waiting = false;
    it->second.interrupt = nullptr;
  }
}

void Admission::release_body(std::uint64_t bytes) {
  const std::lock_guard<std::mutex> guard(lock_);
  body_budget_left_ += bytes;
}

}  // namespace tekvor::wifi
