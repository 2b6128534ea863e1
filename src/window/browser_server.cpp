/*
 * Serves the embedded files and the command bridge to the browser window over loopback HTTP.
 * start() opens the listener, fills an Impl and hands it to a detached accept thread, which gives
 * each accepted loopback connection a thread of its own. There serve() reads one whole request,
 * asks decide() for the route and sends at most one answer. The threads share Impl through
 * shared_ptr, so it stays alive until the last of them ends, even after the BrowserServer is gone.
 * Connection threads write the page's signals as atomics, and the owner reads them through
 * signals().
 */
#include "window/browser_server.h"

#include <array>
#include <chrono>
#include <future>
#include <thread>

#include "app/limits.h"
#include "assets/resolve.h"
#include "core/json.h"
#include "wifi/http_request.h"
#include "wifi/net_socket.h"
#include "window/browser_request.h"

namespace tekvor::browser {

namespace net = wifi::net;

std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string describe_error(int err) { return net::describe(err); }

struct BrowserServer::Impl {
  ServerSettings settings;
  const AssetTable* assets;
  BridgeHandler bridge;
  net::Socket listener;
  std::atomic<bool> running{true};
  PageSignals signals;

  void accept_loop(const std::shared_ptr<Impl>& self) {
    const auto wait = net::make_listener_wait(listener);
    while (running.load()) {
      if (!wait || wait->wait(limits::kWifiAcceptPollMs) <= 0) {
        if (!wait) std::this_thread::sleep_for(std::chrono::milliseconds(limits::kWifiAcceptPollMs));
        continue;
      }
      std::uint32_t peer = 0;
      net::AcceptFailure failure = net::AcceptFailure::None;
      net::Socket conn = net::accept_connection(listener, peer, failure);
      if (!conn.valid()) continue;
      // Bound to loopback: only this machine can connect; the page's own checks follow.
      if ((peer >> 24) != 127) continue;
      // The lambda holds `self`, so Impl outlives this connection's work. The catch is needed
      // because an exception leaving a thread's function ends the whole process through
      // std::terminate.
      std::thread([self, c = std::move(conn)]() mutable {
        try {
          self->serve(c);
        } catch (...) {
          // A connection that went wrong closes; the window goes on.
        }
      }).detach();
    }
  }

  void send(const net::Socket& conn, const std::string& bytes) {
    // One deadline covers the whole answer and grows by 1 ms for each 1000 bytes: 5,000,000 bytes
    // add 5 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits::kWifiWriteTimeoutSeconds) +
                          std::chrono::milliseconds(bytes.size() / 1000);
    std::string_view left = bytes;
    while (!left.empty()) {
      const net::Transfer t = net::send_some(conn, left, {});
      if (t.closed) return;
      if (t.again) {
        if (!net::wait_ready(conn, net::Readiness::Write, deadline, 1000)) return;
        continue;
      }
      left.remove_prefix(t.bytes);
    }
    net::shutdown_send(conn);
  }

  void answer(const net::Socket& conn, int status, std::string_view type, std::string_view body) {
    send(conn, response_text(status, type, body, settings.content_security_policy));
  }

  void answer_json(const net::Socket& conn, int status, const Json& value) {
    answer(conn, status, "application/json; charset=utf-8", value.dump());
  }

  void serve(const net::Socket& conn) {
    // Set once for head and body together, so a client that sends slowly cannot extend it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(limits::kDesktopRequestDeadlineMs);
    std::string buffer;
    std::array<char, 65'536> chunk{};
    std::optional<RequestHead> head;
    std::size_t body_start = 0;
    while (true) {
      if (!head) {
        if (const auto end = wifi::find_header_end(buffer)) {
          head = parse_head(std::string_view(buffer).substr(0, *end));
          if (!head) return answer(conn, 400, "text/plain; charset=utf-8", "Requête illisible");
          // Tested before reserve() below, so that a huge announced length costs no memory.
          if (head->content_length > limits::kDesktopBodyMaxBytes)
            return answer(conn, 413, "text/plain; charset=utf-8", "Message trop volumineux");
          body_start = *end;
          buffer.reserve(body_start + static_cast<std::size_t>(head->content_length));
        } else if (buffer.size() > 64 * 1024) {
          return answer(conn, 400, "text/plain; charset=utf-8", "Requête illisible");
        }
      }
      // body_start is at most buffer.size(), so the subtraction cannot wrap. Without a
      // Content-Length header the length is 0 and the loop ends as soon as the head is parsed.
      if (head && buffer.size() - body_start >= head->content_length) break;
      if (!net::wait_ready(conn, net::Readiness::Read, deadline, 1000)) {
        if (std::chrono::steady_clock::now() >= deadline) return;
        continue;
      }
      const net::Transfer got = net::receive_some(conn, chunk.data(), chunk.size());
      if (got.again) continue;
      if (got.bytes == 0) return;  // closed before the request was whole
      buffer.append(chunk.data(), got.bytes);
    }
    const std::string_view body = std::string_view(buffer).substr(body_start, head->content_length);
    const Decision d = decide(*head, settings.port, settings.secret);
    switch (d.route) {
      case Route::Refused: return answer_json(conn, d.status, Json{{"ok", false}, {"erreur", std::string(d.reason)}});
      case Route::File: return serve_file(conn, *head);
      case Route::Heartbeat:
        signals.last_beat_ms.store(steady_ms());
        // Takes back an earlier goodbye: still_open() ignores closing_ms while it is 0, so a page
        // that reloads and beats within the grace period keeps the window open.
        signals.closing_ms.store(0);
        return answer_json(conn, 200, Json{{"ok", true}});
      case Route::Closing:
        if (!body_holds_secret(body, settings.secret))
          return answer_json(conn, 403, Json{{"ok", false}, {"erreur", "Clé de lancement refusée"}});
        signals.closing_ms.store(steady_ms());
        return answer_json(conn, 200, Json{{"ok", true}});
      case Route::Command: return run_command(conn, std::string(body));
    }
  }

  void serve_file(const net::Socket& conn, const RequestHead& head) {
    const auto resolved = resolve_embedded_path(*assets, head.path);
    if (!resolved) return answer(conn, 404, "text/plain; charset=utf-8", "Fichier introuvable");
    const std::string type(resolved->content_type);
    if (head.method == "HEAD") {
      // Builds the full answer and cuts the body off, so that Content-Length still states the size
      // a GET would send: for a 500-byte file the header says 500 and no body follows.
      std::string text = response_text(200, type, resolved->bytes, settings.content_security_policy);
      text.resize(text.size() - resolved->bytes.size());
      return send(conn, text);
    }
    answer(conn, 200, type, resolved->bytes);
  }

  // Blocks this connection's thread until the bridge calls the reply, with no time limit. The
  // promise sits in a shared_ptr because std::function needs a copyable callable and std::promise
  // can only be moved; a second reply would make set_value throw.
  void run_command(const net::Socket& conn, std::string message) {
    // The command runs as in the other window: the bridge answers once, from any thread.
    auto promise = std::make_shared<std::promise<BridgeReply>>();
    auto future = promise->get_future();
    bridge(std::move(message), [promise](BridgeReply reply) { promise->set_value(std::move(reply)); });
    const BridgeReply reply = future.get();
    if (reply.ok) return answer_json(conn, 200, Json{{"ok", true}, {"resultat", reply.payload}});
    answer_json(conn, 200, Json{{"ok", false}, {"erreur", reply.payload}});
  }
};

BrowserServer::BrowserServer(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Does not wait for the threads: the accept loop sees the flag after its current poll, and
// connections in progress finish on their own.
BrowserServer::~BrowserServer() { impl_->running.store(false); }

const PageSignals& BrowserServer::signals() const { return impl_->signals; }

std::uint16_t BrowserServer::port() const { return impl_->settings.port; }

std::variant<std::unique_ptr<BrowserServer>, int> BrowserServer::start(ServerSettings settings,
                                                                       const AssetTable& assets, BridgeHandler bridge) {
  auto listening = net::listen_on(settings.port, true);
  if (const int* err = std::get_if<int>(&listening)) return *err;
  net::Socket listener = std::move(std::get<net::Socket>(listening));
  if (settings.port == 0) {
    const auto bound = net::bound_port(listener);
    if (const int* err = std::get_if<int>(&bound)) return *err;
    settings.port = std::get<std::uint16_t>(bound);
  }
  // A connection can vanish between the wait and the accept; a blocking listener could then hold
  // the loop and keep it from seeing `running`.
  if (const int err = net::set_non_blocking(listener); err != 0) return err;
  auto impl = std::make_shared<Impl>();
  impl->settings = std::move(settings);
  impl->assets = &assets;
  impl->bridge = std::move(bridge);
  impl->listener = std::move(listener);
  // Started last, because the thread reads the fields set above without a lock.
  std::thread([impl] { impl->accept_loop(impl); }).detach();
  return std::unique_ptr<BrowserServer>(new BrowserServer(impl));
}

}  // namespace tekvor::browser
