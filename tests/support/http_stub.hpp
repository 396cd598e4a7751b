#pragma once
// A loopback HTTP stand-in for the channel backends: a cpp-httplib server
// on 127.0.0.1 and a port of its own choosing, serving on its own thread.
// Each route answers with a fixed status, content type and body; a held
// route answers only once release() is called, so a test can keep a
// request in flight.

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class HttpStub {
 public:
  struct Reply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    bool hold = false;
  };
  struct Seen {
    std::string path, body, header;
  };

  HttpStub() {
    server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Reply reply;
      {
        std::unique_lock lock(mutex_);
        seen_.push_back({req.path, req.body, req.get_header_value(headerName_)});
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
          res.status = 404;
          return;
        }
        reply = it->second;
        if (reply.hold) released_.wait(lock, [this] { return released; });
      }
      res.status = reply.status;
      res.set_content(reply.body, reply.contentType);
    });
    // One request per connection, so stopping never waits on an idle one.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~HttpStub() {
    release();
    server_.stop();
    thread_.join();
  }
  HttpStub(const HttpStub&) = delete;
  HttpStub& operator=(const HttpStub&) = delete;

  void route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
  }
  // The name of the request header recorded with each request.
  void recordHeader(const std::string& name) {
    std::lock_guard lock(mutex_);
    headerName_ = name;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released = true;
    }
    released_.notify_all();
  }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool released = false;
  std::map<std::string, Reply> routes_;
  std::vector<Seen> seen_;
  std::string headerName_ = "Authorization";
};

}  // namespace test
