/*
 * Serves the files of one folder over HTTP under /update/ and can spoil chosen downloads on
 * demand, so a client's retry and resume paths can be exercised. Text commands set per-path counts
 * and a speed limit; each GET uses up at most one count and takes its faults from that. Commands
 * and requests share this state under one mutex. The handler captures this, so the object must
 * outlive the server's use of it.
 */
#include "tools/localserver/updatefiles.hpp"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "core/log.hpp"
#include "native/assetsupdater.hpp"

namespace localserver {

UpdateFiles::UpdateFiles(std::string folder, Controls controls)
    : folder_(std::move(folder)), controls_(std::move(controls)) {}

// Uses up one count for path, if any is left. It does no locking, so the caller must hold mutex_.
bool UpdateFiles::take(std::map<std::string, int>& counts, const std::string& path) {
  auto it = counts.find(path);
  if (it == counts.end() || it->second <= 0) return false;
  --it->second;
  return true;
}

std::string UpdateFiles::control(const std::string& line) {
  std::istringstream in(line);
  std::string verb, path;
  in >> verb;
  std::lock_guard lock(mutex_);
  if (verb == "throttle") {
    std::size_t n = 0;
    if (!(in >> n)) return "throttle takes bytes a second";
    controls_.throttle = n;
    return {};
  }
  int n = 0;
  // A new count replaces the old one, and 0 switches the fault off.
  if (!(in >> path >> n) || n < 0) return verb + " takes a path and a count";
  if (verb == "fail")
    controls_.fail[path] = n;
  else if (verb == "cut")
    controls_.cut[path] = n;
  else if (verb == "corrupt")
    controls_.corrupt[path] = n;
  else
    return "unknown update control \"" + verb + "\"";
  return {};
}

void UpdateFiles::mount(httplib::Server& server) {
  server.Get(R"(/update/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    if (!native::isSafeAssetPath(path)) {
      res.status = 404;
      return;
    }
    bool fail, cut, corrupt;
    std::size_t throttle;
    {
      // Held just for the decision, so slow sends don't block commands or other requests. The
      // short circuits spend one count at most: fail first, then cut, then corrupt.
      std::lock_guard lock(mutex_);
      fail = take(controls_.fail, path);
      cut = !fail && take(controls_.cut, path);
      corrupt = !fail && !cut && take(controls_.corrupt, path);
      throttle = controls_.throttle;
    }
    core::printInfo("localserver: update GET %s%s%s", path.c_str(), req.has_header("Range") ? " (range)" : "",
                    fail      ? " failed on purpose"
                    : cut     ? " cut on purpose"
                    : corrupt ? " corrupted on purpose"
                              : "");
    if (fail) {
      res.status = 503;
      return;
    }
    std::ifstream in(std::filesystem::path(folder_) / path, std::ios::binary);
    if (!in) {
      res.status = 404;
      return;
    }
    // Shared because the content provider runs after this handler has returned.
    auto bytes = std::make_shared<std::string>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (corrupt)
      for (char& c : *bytes) c = static_cast<char>(c ^ 0x5a);
    // The library answers byte ranges itself (206 and Content-Range) from
    // the whole file; a cut stops half way through what was asked.
    std::size_t from = 0;
    if (!req.ranges.empty() && req.ranges.front().first > 0)
      from = std::min(static_cast<std::size_t>(req.ranges.front().first), bytes->size());
    // For 1000 bytes, a full request stops at 500 and one from byte 400 stops at 700.
    const std::size_t stopAt = cut ? from + (bytes->size() - from) / 2 : bytes->size();
    res.set_content_provider(
        bytes->size(), "application/octet-stream",
        [bytes, stopAt, throttle](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          if (offset >= stopAt) return false;  // breaks the connection off
          // Ten steps a second: a throttle of 50000 sends up to 5000 bytes per 100 ms. The minimum
          // of 1 keeps throttles below 10 moving.
          const std::size_t step = throttle ? std::max<std::size_t>(throttle / 10, 1) : 64 * 1024;
          const std::size_t n = std::min({stopAt - offset, length, step});
          if (throttle) std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return sink.write(bytes->data() + offset, n);
        });
  });
}

}  // namespace localserver
