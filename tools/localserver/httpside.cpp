#include "tools/localserver/httpside.hpp"

#include <stdexcept>
#include <string>

namespace localserver {

HttpSide::~HttpSide() {
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

void HttpSide::start(std::uint16_t port) {
  if (thread_.joinable()) throw std::runtime_error("the HTTP side is already serving");
  // One request per connection, so stopping never waits on an idle client.
  server_.set_keep_alive_max_count(1);
  // Address reuse only: with the library's default port sharing a second
  // server would bind a port already served and never see a request.
  server_.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  const int bound =
      port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot bind the HTTP side to port " + std::to_string(port));
  port_ = static_cast<std::uint16_t>(bound);
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

}  // namespace localserver
