// The only external addresses the interface may ask the host to open.
#pragma once

#include <array>
#include <string_view>

namespace tekvor::external_addresses {

/// WhatsApp's public click-to-chat service; a chat link needs at least one character after it.
inline constexpr std::string_view kWhatsAppPrefix = "https://wa.me/";
/// The maker's official pages.
inline constexpr std::string_view kMakerPrefix = "https://www.tekvor.com/";

/// Refusal text when an address is not one of the above.
inline constexpr std::string_view kRefusal =
    "Adresse refusée : seule l'ouverture volontaire de WhatsApp ou des pages officielles TEKVOR est autorisée";

/// True when `url` begins with the click-to-chat prefix followed by at least one more character,
/// or with the maker's prefix.
constexpr bool is_allowed(std::string_view url) {
  if (url.starts_with(kWhatsAppPrefix) && url.size() > kWhatsAppPrefix.size()) return true;
  return url.starts_with(kMakerPrefix);
}

}  // namespace tekvor::external_addresses
