/*
 * Talks to a team server the way a network client would: request text is built by hand, sent over
 * a loopback socket, and the raw reply is kept byte for byte. The builders post and get feed
 * http_exchange, which opens its connection with connect_to and drains it with read_to_end, and
 * body_of then drops the headers. RunningServer fills the shared state before it starts listening,
 * and its login follows that same path to get a token.
 */
#include "wifi_test_support.h"

#include <array>
#include <cerrno>
#include <stdexcept>

namespace tekvor::wifi::test {

int connect_to(std::uint16_t port, const char* from) {
  const int fd = tcp_socket();
  // The source address has to be bound before connecting, and from must not be null because it is
  // read as a string.
  if (fd < 0) return -1;
  // The usual client lets the system choose its address, as a phone does.
  if (std::string_view(from) != "127.0.0.1" && !bind_to(fd, from)) {
    close_socket(fd);
    return -1;
  }
  if (!connect_loopback(fd, port)) {
    close_socket(fd);
    return -1;
  }
  return fd;
}

std::string read_to_end(int fd) {
  set_receive_timeout(fd, 20);  // only against a hung test, never reached when the server works
  std::string answer;
  std::array<char, 65'536> chunk{};
  while (true) {
    const long n = receive_bytes(fd, chunk.data(), chunk.size());
    // A close, a reset and a timeout all end the loop, so the caller gets whatever arrived before.
    if (n <= 0) break;
    answer.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return answer;
}

std::string http_exchange(std::uint16_t port, std::string_view request, bool end_input) {
  const int fd = connect_to(port);
  if (fd < 0) throw std::runtime_error("connect failed");
  std::size_t sent = 0;
  // One send may take only part of the text: if 60 of 100 bytes go out, the next send starts at
  // offset 60.
  while (sent < request.size()) {
    const long n = send_bytes(fd, request.substr(sent));
    if (n <= 0) break;  // the server may drop us early; what it answered still counts
    sent += static_cast<std::size_t>(n);
  }
  if (end_input) shutdown_sending(fd);
  std::string answer = read_to_end(fd);
  close_socket(fd);
  return answer;
}

std::string wire(int status, std::string_view reason, std::string_view type, std::string_view body) {
  // The length counts bytes, not letters, so a body of "é" in UTF-8 gives 2.
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\nContent-Type: " + std::string(type) +
         "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + std::string(body);
}

std::string json_wire(int status, std::string_view reason, std::string_view body) {
  return wire(status, reason, "application/json; charset=utf-8", body);
}

std::string body_of(const std::string& raw) {
  const auto at = raw.find("\r\n\r\n");
  // The first blank line ends the headers; skipping its 4 characters keeps later blank lines in
  // the body.
  return at == std::string::npos ? std::string() : raw.substr(at + 4);
}

std::string post(std::string_view path, std::string_view body, std::string_view token) {
  std::string r = "POST " + std::string(path) + " HTTP/1.1\r\nHost: test\r\n";
  if (!token.empty()) r += "Authorization: Bearer " + std::string(token) + "\r\n";
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
  return r;
}

std::string get(std::string_view target, std::string_view token) {
  std::string r = "GET " + std::string(target) + " HTTP/1.1\r\nHost: test\r\n";
  if (!token.empty()) r += "Authorization: Bearer " + std::string(token) + "\r\n";
  return r + "\r\n";
}

RunningServer::RunningServer(const AssetTable& assets, std::optional<std::filesystem::path> folder) {
  {
    // The inner braces release the lock before start_server gets this runtime.
    std::lock_guard<std::mutex> guard(*runtime_.lock);
    runtime_.state->services = test_services(clock, std::move(folder));
    // As the start command does: the principal's snapshot, then what the files kept.
    apply_snapshot(*runtime_.state, small_snapshot());
    load_state_file(*runtime_.state);
  }
  auto outcome = start_server(free_port(), assets, runtime_);
  if (!std::holds_alternative<Json>(outcome)) throw std::runtime_error(std::get<std::string>(outcome));
  port_ = std::get<Json>(outcome)["port"].get<std::uint16_t>();
}

// The clock is declared before runtime_, so it outlives it.
RunningServer::~RunningServer() { stop_server(runtime_); }

std::string RunningServer::login(std::string_view identifiant, std::string_view pin, std::string_view password) {
  const Json body{{"identifiant", identifiant}, {"pin_hash_hex", pin}, {"mot_de_passe_hash_hex", password}};
  const Json answer = Json::parse(body_of(http_exchange(port_, post("/api/wifi/login", body.dump()))));
  // A refused login has no token, so at throws and the test fails here.
  return answer.at("token").get<std::string>();
}

const AssetTable& test_assets() {
  static const auto table = AssetTable::from_contents({
      {"index.html",
       "<!doctype html><html><head><title>Atelix</title></head><body><div id=\"root\"></div></body></html>"},
      {"assets/index-abc123.js", "console.log('atelix');"},
      {"icones/aide.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
      // Names with "%" and "+": a path must be decoded exactly once to reach them.
      {"assets/a%41.js", "'pourcent';"},
      {"assets/a+b.js", "'plus';"},
  });
  return *table;
}

}  // namespace tekvor::wifi::test
