#pragma once
// Channel HTTP requests: POSTs over libcurl's multi interface, driven by
// poll() from the main thread's frame, so no request has a thread of its
// own and every completion runs on the main thread.
//
// A reply of content type kWireContentType holds one wire payload
// (wirecodec.hpp) and its reader reads that message's fields; any other
// reply is read as one text, the whole body. A request that fails to
// connect, runs past its time limit, answers more than kMaxReplyBytes or
// whose wire payload does not decode completes with status 0 and an empty
// reader. Redirects are not followed: their status is the reply's.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "native/qelnetmsg.hpp"

namespace native {

class HttpRequest {
 public:
  using Completion = std::function<void(int status, const core::Ref<QelNetMsg>& reader)>;

  static constexpr const char* kWireContentType = "application/x-qelnetmsg";
  static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
  static constexpr double kDefaultTimeoutSeconds = 30;

  static HttpRequest& instance();

  // POSTs body to url (http or https only). header, when not empty, is one
  // extra header line, "Name:value". The time limit is counted on the
  // process clock (engine::processSeconds), so tests move it by hand; 0 or
  // less means the default.
  void Request(const std::string& url, Completion completion, const std::string& body, const std::string& header = {},
               double timeoutSeconds = kDefaultTimeoutSeconds);

  // Main thread, once per frame: moves the transfers on and calls the
  // completion of each one that ended.
  void poll();
  std::size_t pending() const;
  // Drops every transfer without calling its completion (tests).
  void reset();

  // The reader of a reply body by its content type.
  static core::Ref<QelNetMsg> readerFor(const std::string& contentType, const std::string& body);

  ~HttpRequest();

 private:
  HttpRequest();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace native
