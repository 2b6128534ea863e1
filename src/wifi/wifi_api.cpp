/*
 * Turns a recognised method and path into an answer: `handle_api` dispatches to one handler per
 * route, and the handlers work directly on the shared state. A device normally asks for the salt
 * or joins with a code, signs in to get a token, then presents that token for snapshots and
 * changes. The salt, join and sign-in handlers consult the guess counters before they look
 * anything up. Sign-in is the one handler here that undoes its changes in memory when a save
 * fails.
 */
#include "wifi/wifi_api.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/limits.h"
#include "wifi/wifi_digest.h"
#include "wifi/wifi_guard.h"
#include "wifi/wifi_mutate.h"
#include "wifi/wifi_text.h"

namespace tekvor::wifi {

namespace {

HttpResponse refuse(int status, std::string_view message) {
  return HttpResponse::json(status, Json{{"ok", false}, {"erreur", message}});
}

// A guess refused for now: the wait, in seconds, goes with the message.
HttpResponse refuse_guess(const GuessRefusal& r) {
  return HttpResponse::json(429, Json{{"ok", false}, {"erreur", r.message}, {"reessayer_dans_s", r.retry_after_s}});
}

// An empty stored hash means the account has no password; `login` reads it the same way and then
// asks for the PIN alone.
bool has_password(const Json& account) { return !text_field(account, "mot_de_passe_hash_hex").empty(); }

// `lowered` must already be lower case, as only the stored side is lowered here. The first match
// wins. The pointer leads into `state.comptes` and is good only until that array is replaced or
// resized.
Json* find_account_by_identifiant(WifiServerState& state, std::string_view lowered) {
  if (!state.comptes.is_array()) return nullptr;
  for (Json& account : state.comptes)
    if (account.is_object() && to_lower(text_field(account, "identifiant")) == lowered) return &account;
  return nullptr;
}

// The decoded value of the first query parameter named `name`, if any.
std::optional<std::string> query_value(std::string_view query, std::string_view name) {
  // Each pass looks at one parameter and then cuts it off. With "a=1&depuis=42" and the name
  // "depuis", the first pass drops "a=1&" and the second finds '=' at 6 and returns "42".
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view param = query.substr(0, amp);
    const std::size_t eq = param.find('=');
    // Names are compared as sent, without decoding. A name with no '=' counts as present with an
    // empty value, which differs from the nullopt of an absent one.
    if (param.substr(0, eq) == name)
      return eq == std::string_view::npos ? std::string() : decode_form_component(param.substr(eq + 1));
    if (amp == std::string_view::npos) return std::nullopt;
    query.remove_prefix(amp + 1);
  }
}

// Trimmed and lowered exactly as `login` does with its own field, so that both routes find the
// same account for the same typing.
std::string salt_query_value(std::string_view query) {
  return to_lower(trim(query_value(query, "identifiant").value_or(std::string())));
}

// `depuis`: the revision a phone holds, when it is a plain unsigned number.
std::optional<std::uint64_t> revision_held(std::string_view query) {
  const auto text = query_value(query, "depuis");
  // 19 digits at most reach 9999999999999999999, which fits in 64 bits, so `stoull` cannot
  // overflow. The digit test also keeps out signs and spaces, which `stoull` would accept.
  // Anything refused here makes `snapshot` send the full copy.
  if (!text || text->empty() || text->size() > 19 || text->find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoull(*text);
}

// --- Routes without a session ------------------------------------------------------------------

HttpResponse info(const WifiServerState& state) {
  return HttpResponse::json(200, Json{{"mode_principal", true},
                                      {"app_nom", state.app_nom},
                                      {"app_version", state.app_version},
                                      {"structure_nom", text_field(state.structure, "nomOrganisme", "Mon Entreprise")},
                                      {"revision", state.revision}});
}

// A salt of a real one's form (16 bytes in hexadecimal) for an identifier without an account,
// the same at every request while the server runs, so that nothing tells it from a real salt.
std::string decoy_salt(WifiServerState& state, std::string_view identifiant) {
  // The key is drawn at the first need and then kept in the state; a fresh key per request would
  // give the same identifier a different salt each time.
  if (!state.decoy_salt_key) {
    std::array<std::uint8_t, 16> key{};
    state.services.random_bytes(std::span<unsigned char>(key.data(), key.size()));
    state.decoy_salt_key = key;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string salt;
  // One hash gives 64 bits, or 16 hexadecimal digits, and a salt needs 32. The appended byte, 0
  // then 1, makes the second half differ from the first.
  for (std::uint8_t half = 0; half < 2; ++half) {
    std::vector<std::uint8_t> input(identifiant.begin(), identifiant.end());
    input.push_back(half);
    const std::uint64_t h = siphash13(*state.decoy_salt_key, input);
    // Highest four bits first: shifts 60, 56, down to 0 give 16 digits, leading zeros included, so
    // the length never varies.
    for (int shift = 60; shift >= 0; shift -= 4) salt += kHex[(h >> shift) & 15];
  }
  return salt;
}

HttpResponse salt(const HttpRequest& request, WifiServerState& state) {
  // Asked before the account lookup, so that a refusal for too many requests says nothing about
  // whether the identifier exists.
  if (const auto wait = state.guesses.salt_request(request.peer, state.services.now_ms())) return refuse_guess(*wait);
  const std::string identifiant = salt_query_value(request.query);
  const Json* account = find_account_by_identifiant(state, identifiant);
  // An unknown identifier is answered as an account with a password would be: the sign-in that
  // follows refuses it, under the guessing limits.
  if (account == nullptr)
    return HttpResponse::json(200, Json{{"ok", true},
                                        {"sel_hex", decoy_salt(state, identifiant)},
                                        {"a_mot_de_passe", true},
                                        {"premier_acces", false}});
  if (!is_active_account(*account)) return refuse(403, "Ce compte a été révoqué par le Propriétaire.");
  return HttpResponse::json(200, Json{{"ok", true},
                                      {"sel_hex", text_field(*account, "sel_hex")},
                                      {"a_mot_de_passe", has_password(*account)},
                                      {"premier_acces", is_true_field(*account, "premier_acces")}});
}

// Checks an invitation code and tells the device which account it belongs to. It opens no session:
// the device must still go through `login`, which can pass the code again to mark it used.
HttpResponse rejoindre(const HttpRequest& request, const Json& body, WifiServerState& state) {
  const auto now = state.services.now_ms();
  if (const auto wait = state.guesses.code_refusal(request.peer, now)) return refuse_guess(*wait);
  const std::string code = trim(text_field(body, "code"));
  Json* invitation = nullptr;
  if (state.invitations.is_array())
    for (Json& inv : state.invitations)
      if (inv.is_object() && text_field(inv, "code") == code) {
        invitation = &inv;
        break;
      }
  // Only a code that matches no invitation is counted as a failed guess; a used, cancelled or
  // expired one is refused without adding to the count.
  if (invitation == nullptr) {
    state.guesses.code_failed(request.peer, now);
    return refuse(404, "Code d'invitation introuvable sur l'appareil maître.");
  }
  // Only these two statuses block the code by themselves. "reservee", set further down, does not,
  // so a device that was cut off can present the same code again before `login` marks it
  // "consommee".
  const std::string statut = text_field(*invitation, "statut");
  if (statut == "consommee") return refuse(400, "Cette invitation a déjà été utilisée.");
  if (statut == "annulee") return refuse(400, "Cette invitation a été annulée.");
  const Json* expiry = field(*invitation, "expire_le_ms");
  // 0, a missing value or another type means "no expiry".
  const std::uint64_t expire_le_ms = expiry ? non_negative_integer(*expiry).value_or(0) : 0;
  // The sign of `now` is tested before the cast, because a negative time would become a huge
  // unsigned number and expire every dated invitation. The limit itself is still accepted: with an
  // expiry of 1000, a `now` of 1000 passes and 1001 is refused.
  if (expire_le_ms != 0 && now >= 0 && expire_le_ms < static_cast<std::uint64_t>(now)) {
    (*invitation)["statut"] = "expiree";
    mark_invitations_changed(state);
    // Kept for the principal; should the disk refuse, the code is still refused.
    (void)save_mutation_queue(state);
    return refuse(400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  }
  const std::string collaborateur_id = text_field(*invitation, "collaborateur_id");
  const std::string identifiant = to_lower(text_field(*invitation, "identifiant"));
  const Json* account = nullptr;
  if (state.comptes.is_array())
    for (const Json& a : state.comptes)
      if (a.is_object() &&
          (text_field(a, "id") == collaborateur_id || to_lower(text_field(a, "identifiant")) == identifiant)) {
        account = &a;
        break;
      }
  // Both account checks come before the reservation, so a missing or revoked account leaves the
  // invitation's status as it was.
  if (account == nullptr) return refuse(404, "Compte collaborateur associé introuvable.");
  if (!is_active_account(*account)) return refuse(403, "Ce compte collaborateur a été révoqué.");
  (*invitation)["statut"] = "reservee";
  mark_invitations_changed(state);
  (void)save_mutation_queue(state);
  state.guesses.code_succeeded(request.peer);
  return HttpResponse::json(200, Json{{"ok", true},
                                      {"identifiant", text_field(*account, "identifiant")},
                                      {"nom_complet", text_field(*account, "nom_complet")},
                                      {"role", text_field(*account, "role", "operateur")},
                                      {"premier_acces", is_true_field(*account, "premier_acces")},
                                      {"a_mot_de_passe", has_password(*account)},
                                      {"sel_hex", text_field(*account, "sel_hex")}});
}

// Runs in a fixed order: guess limits, account, PIN and password, first-access values, then the
// changes in memory and the two saves. Each refusal before `open_session` leaves accounts,
// invitations and sessions untouched.
HttpResponse login(const HttpRequest& request, const Json& body, WifiServerState& state) {
  const std::string identifiant = to_lower(trim(text_field(body, "identifiant")));
  const std::string pin = text_field(body, "pin_hash_hex");
  const std::string password = text_field(body, "mot_de_passe_hash_hex");
  const std::string code_invite = trim(text_field(body, "code_invite"));
  const std::string new_salt = text_field(body, "nouveau_sel_hex");
  const std::string new_pin = text_field(body, "nouveau_pin_hash_hex");
  const std::string new_password = text_field(body, "nouveau_mdp_hash_hex");
  const Json* label = field(body, "device_label");
  // A label that is missing or not text becomes the default, and a long one is cut to the limit
  // before it enters the session.
  std::string device_label = label && label->is_string()
                                 ? first_chars(label->get<std::string>(), limits::kWifiDeviceLabelMaxChars)
                                 : std::string("Appareil collaborateur");

  const std::int64_t now = state.services.now_ms();
  // Comes before the credentials are looked at, so during a wait even the right PIN is refused.
  if (const auto wait = state.guesses.sign_in_refusal(identifiant, request.peer, now)) return refuse_guess(*wait);
  Json* account = find_account_by_identifiant(state, identifiant);
  if (account == nullptr) {
    // Recorded under an empty identifier, so that only the peer address distinguishes failures on
    // unknown names.
    state.guesses.sign_in_failed("", request.peer, now);
    return refuse(401, "Identifiant introuvable sur l'appareil maître.");
  }
  if (!is_active_account(*account)) return refuse(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  // The test for an empty PIN matters when the stored hash is empty or missing: two empty texts
  // would otherwise compare equal and let the sign-in through.
  const bool pin_ok = !pin.empty() && equal_constant_time(pin, text_field(*account, "pin_hash_hex"));
  const std::string stored_password = text_field(*account, "mot_de_passe_hash_hex");
  // An account without a stored password passes here whatever was sent, which leaves the PIN as
  // its only check.
  const bool password_ok = stored_password.empty() || equal_constant_time(password, stored_password);
  if (!pin_ok || !password_ok) {
    state.guesses.sign_in_failed(identifiant, request.peer, now);
    return refuse(401, pin_ok ? "Mot de passe incorrect." : "Code PIN incorrect.");
  }
  // The account as it will stand; applied only once the new session is safely on disk.
  Json updated = *account;
  const bool first_access = is_true_field(*account, "premier_acces");
  // The three new values are required together. An empty PIN hash would lock the account out,
  // since `pin_ok` never accepts one, and an empty password hash would switch the password check
  // off. This refusal comes after a correct PIN, so it is not counted as a failed guess.
  if (first_access) {
    if (new_salt.empty() || new_pin.empty() || new_password.empty())
      return refuse(400,
                    "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et "
                    "votre nouveau PIN à 6 chiffres.");
    updated["sel_hex"] = new_salt;
    updated["pin_hash_hex"] = new_pin;
    updated["mot_de_passe_hash_hex"] = new_password;
    updated["premier_acces"] = false;
  }
  // The session, the personalised account and the used invitation are all on disk before the
  // answer, or none of them is made: a collaborator told "connected" never loses a new PIN.
  const Json comptes_before = state.comptes, invitations_before = state.invitations;
  // Values and change marks are copied before `open_session` and the two mark calls below; copied
  // any later, they would restore the very changes the rollback has to remove.
  const bool comptes_flag = state.comptes_modifies, invitations_flag = state.invitations_modifiees;
  const std::int64_t comptes_mark = state.comptes_marque, invitations_mark = state.invitations_marque;
  // The session is built from `updated`, because `*account` still holds the values from before the
  // first access.
  const std::string token = open_session(state, updated, std::move(device_label));
  if (first_access) {
    *account = updated;
    mark_comptes_changed(state);
  }
  bool invitation_used = false;
  if (!code_invite.empty() && state.invitations.is_array()) {
    // There is no break, so every invitation carrying this code is marked used. A code that
    // matches none does not stop the sign-in; it only leaves `invitation_used` false.
    for (Json& inv : state.invitations)
      if (inv.is_object() && text_field(inv, "code") == code_invite) {
        inv["statut"] = "consommee";
        invitation_used = true;
      }
  }
  if (invitation_used) mark_invitations_changed(state);
  // An ordinary sign-in changes neither accounts nor invitations, so the queue is not written and
  // this is true at once. Otherwise the queue goes first, and if it fails the state file is not
  // attempted.
  const bool queue_saved = !(first_access || invitation_used) || save_mutation_queue(state);
  if (!queue_saved || !save_state_file(state)) {
    // Removes the session just opened, which relies on `open_session` adding it at the end and on
    // the lock being held throughout.
    state.sessions.pop_back();
    // `account` pointed into the array replaced here, so it must not be used again on this path.
    state.comptes = comptes_before;
    state.invitations = invitations_before;
    state.comptes_modifies = comptes_flag;
    state.invitations_modifiees = invitations_flag;
    state.comptes_marque = comptes_mark;
    state.invitations_marque = invitations_mark;
    // When the queue was written but the state file was not, the queue on disk holds changes that
    // memory has just dropped. Saving it again from the restored values brings the two back
    // together.
    if (queue_saved && (first_access || invitation_used)) (void)save_mutation_queue(state);
    return refuse(503, kStateNotSaved);
  }
  // Reported only once both saves have succeeded, so a 503 does not count as a successful sign-in.
  state.guesses.sign_in_succeeded(identifiant, request.peer);
  return HttpResponse::json(200, Json{{"ok", true},
                                      {"token", token},
                                      {"compte", public_account(*account)},
                                      {"structure", state.structure},
                                      {"revision", state.revision}});
}

// --- Routes with a session -----------------------------------------------------------------------

HttpResponse snapshot(const HttpRequest& request, WifiServerState& state) {
  // The result holds either a refusal text or the session's account; the refusal is tested first,
  // so the later `std::get<Json>` calls cannot throw.
  SessionCheck check = check_session(state, request.token);
  if (auto* message = std::get_if<std::string>(&check)) return refuse(401, *message);
  // A phone that says which revision it holds is sent only what changed since, when the log of
  // recent changes can tell: "unchanged" in a few bytes when idle.
  if (const auto held = revision_held(request.query)) {
    // An empty result means the changes since that revision cannot be listed, and control falls
    // through to the full copy below.
    if (auto changes = rows_since(state, *held)) {
      Json answer = std::move(*changes);
      answer["ok"] = true;
      answer["compte"] = public_account(std::get<Json>(check));
      answer["revision"] = state.revision;
      // An unchanged answer stays small, without the structure. Otherwise `depuis` repeats the
      // revision the rows start from, so the device can tell a partial answer from a full one.
      if (!answer.contains("inchange")) {
        answer["depuis"] = *held;
        answer["structure"] = state.structure;
      }
      return HttpResponse::json(200, std::move(answer));
    }
  }
  return HttpResponse::json(200, Json{{"ok", true},
                                      {"compte", public_account(std::get<Json>(check))},
                                      {"structure", state.structure},
                                      {"tables", state.tables},
                                      {"tombstones", state.tombstones},
                                      {"revision", state.revision}});
}

HttpResponse logout(const HttpRequest& request, WifiServerState& state) {
  // The token is not checked first and the outcome is not reported, so a device that repeats its
  // logout gets the same answer.
  revoke_sessions(state, request.token, /*also_by_handle=*/false);
  return HttpResponse::json(200, Json{{"ok", true}});
}

}  // namespace

// Matching is exact, and a known path under the wrong method is treated like an unknown one: GET
// on /api/wifi/login gives nullopt.
std::optional<ApiRoute> api_route_for(std::string_view method, std::string_view path) {
  if (method == "GET") {
    if (path == "/api/wifi/info") return ApiRoute::Info;
    if (path == "/api/wifi/salt") return ApiRoute::Salt;
    if (path == "/api/wifi/snapshot") return ApiRoute::Snapshot;
  } else if (method == "POST") {
    if (path == "/api/wifi/rejoindre") return ApiRoute::Rejoindre;
    if (path == "/api/wifi/login") return ApiRoute::Login;
    if (path == "/api/wifi/mutate") return ApiRoute::Mutate;
    if (path == "/api/wifi/logout") return ApiRoute::Logout;
  }
  return std::nullopt;
}

Json read_api_body(const HttpRequest& request) {
  auto body = parse_json_bounded(request.body, limits::kWifiJsonMaxDepth);
  return body && body->is_object() ? std::move(*body) : Json::object();
}

HttpResponse handle_api(ApiRoute route, const HttpRequest& request, const Json& body, WifiServerState& state) {
  try {
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a new route without a case.
    switch (route) {
      case ApiRoute::Info: return info(state);
      case ApiRoute::Salt: return salt(request, state);
      case ApiRoute::Rejoindre: return rejoindre(request, body, state);
      case ApiRoute::Login: return login(request, body, state);
      case ApiRoute::Snapshot: return snapshot(request, state);
      case ApiRoute::Mutate: return mutate(request, body, state);
      case ApiRoute::Logout: return logout(request, state);
    }
  } catch (...) {
    // The lock is released by its guard either way; the client gets an answer, not silence.
  }
  // Each case returns, so for a valid route this line is reached only after an exception.
  return refuse(500, kInternalError);
}

}  // namespace tekvor::wifi
