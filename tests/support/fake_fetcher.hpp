#pragma once
// An update server in memory for the asset updater: files by address, each
// transfer answered on the next poll(). A file can be made to fail, break
// off after some bytes, arrive with wrong bytes or longer than it is, or
// ignore ranges; every request is recorded with the offset it asked from.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "native/assetsupdater.hpp"

namespace testsupport {

struct FakeServer {
  struct File {
    std::string bytes;
    int fail = 0;              // answer status 0 this many times
    std::size_t cutAfter = 0;  // when set: stop after this many bytes, once
    bool wrongBytes = false;   // every byte flipped
    std::string extra;         // sent after the file's own bytes
    bool ignoreRange = false;  // a range asked for gets the whole file (200)
  };
  std::map<std::string, File> files;
  struct Request {
    std::string url;
    std::uint64_t from;
  };
  std::vector<Request> requests;
  std::size_t requestsFor(const std::string& url) const {
    std::size_t n = 0;
    for (const auto& r : requests) n += r.url == url;
    return n;
  }
};

class FakeFetcher final : public native::Fetcher {
 public:
  explicit FakeFetcher(std::shared_ptr<FakeServer> server) : server_(std::move(server)) {}

  void get(const std::string& url, std::uint64_t from, Chunk chunk, Done done) override {
    server_->requests.push_back({url, from});
    pending_.push_back({url, from, std::move(chunk), std::move(done)});
  }

  void poll() override {
    auto now = std::move(pending_);
    pending_.clear();
    for (Pending& p : now) answer(p);
  }

  void cancelAll() override { pending_.clear(); }

 private:
  struct Pending {
    std::string url;
    std::uint64_t from;
    Chunk chunk;
    Done done;
  };

  void answer(Pending& p) {
    auto it = server_->files.find(p.url);
    if (it == server_->files.end()) return p.done(404, "");
    FakeServer::File& f = it->second;
    if (f.fail > 0) {
      --f.fail;
      return p.done(0, "failed on purpose");
    }
    std::string body = f.bytes;
    if (f.wrongBytes)
      for (char& c : body) c = static_cast<char>(c ^ 0x5a);
    body += f.extra;
    int status = 200;
    if (p.from > 0 && !f.ignoreRange) {
      if (p.from >= body.size()) return p.done(416, "");
      body = body.substr(p.from);
      status = 206;
    }
    bool cut = false;
    if (f.cutAfter > 0 && f.cutAfter < body.size()) {
      body.resize(f.cutAfter);
      f.cutAfter = 0;
      cut = true;
    }
    // Two chunks, so a check between them is seen.
    const std::size_t half = body.size() / 2;
    if (!p.chunk(status, std::string_view(body).substr(0, half)) ||
        !p.chunk(status, std::string_view(body).substr(half)))
      return p.done(0, "stopped");
    p.done(cut ? 0 : status, cut ? "cut on purpose" : "");
  }

  std::shared_ptr<FakeServer> server_;
  std::vector<Pending> pending_;
};

}  // namespace testsupport
