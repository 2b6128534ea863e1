#include "wifi/wifi_admission.h"

namespace tekvor::wifi {

ConnectionSlot::~ConnectionSlot() {
  if (admission_) admission_->release_connection(peer_);
}

BodyReservation::~BodyReservation() {
  if (admission_ && bytes_ > 0) admission_->release_body(bytes_);
}

std::optional<ConnectionSlot> Admission::admit(std::uint32_t peer) {
  const std::lock_guard<std::mutex> guard(lock_);
  if (live_ >= max_connections_) return std::nullopt;
  std::size_t& mine = per_peer_[peer];
  if (mine >= max_per_peer_) return std::nullopt;
  ++mine;
  ++live_;
  return ConnectionSlot(shared_from_this(), peer);
}

std::optional<BodyReservation> Admission::reserve_body(std::uint64_t bytes) {
  const std::lock_guard<std::mutex> guard(lock_);
  if (bytes > body_budget_left_) return std::nullopt;
  body_budget_left_ -= bytes;
  return BodyReservation(shared_from_this(), bytes);
}

std::size_t Admission::live_connections() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return live_;
}

void Admission::release_connection(std::uint32_t peer) {
  const std::lock_guard<std::mutex> guard(lock_);
  --live_;
  const auto it = per_peer_.find(peer);
  if (it != per_peer_.end() && --it->second == 0) per_peer_.erase(it);
}

void Admission::release_body(std::uint64_t bytes) {
  const std::lock_guard<std::mutex> guard(lock_);
  body_budget_left_ += bytes;
}

}  // namespace tekvor::wifi
