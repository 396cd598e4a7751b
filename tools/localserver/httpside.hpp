#pragma once
// localserver's HTTP side: one cpp-httplib listener on 127.0.0.1, serving on
// its own thread. Features mount their routes before start(); the channel
// backend and the update files share it.

#include <httplib.h>

#include <cstdint>
#include <thread>

namespace localserver {

class HttpSide {
 public:
  HttpSide() = default;
  ~HttpSide();
  HttpSide(const HttpSide&) = delete;
  HttpSide& operator=(const HttpSide&) = delete;

  // Routes are added here before start().
  httplib::Server& server() { return server_; }
  // Binds 127.0.0.1:port (0 picks a free one) and serves; throws
  // std::runtime_error when it cannot bind.
  void start(std::uint16_t port);
  std::uint16_t port() const { return port_; }
  bool running() const { return thread_.joinable(); }

 private:
  httplib::Server server_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace localserver
