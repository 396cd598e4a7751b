/*
 * Runs HTTP POSTs without blocking the caller. Request sets up a curl handle and adds it to a
 * list; poll lets libcurl move the transfers on, gathers those that ended and then calls their
 * completions. A request that cannot be sent joins the same list, so its completion also comes
 * from poll and not from inside Request. Nothing advances unless poll is called.
 */
#include "native/httprequest.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/clock.hpp"
#include "native/wirecodec.hpp"

namespace native {

namespace {

// Held by unique_ptr so that its address stays put while the list grows and shrinks: libcurl keeps
// a raw pointer to it for onData.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest::Completion completion;
  std::string reply;
  bool tooLarge = false;
  bool refused = false;  // never started: the caller's input cannot be sent
  double deadline = 0;
};

// The sum is tested before the append, so reply can't outgrow the limit: 1,048,576 bytes in all
// are accepted, one more ends the transfer. This also covers replies that announce no length,
// which CURLOPT_MAXFILESIZE_LARGE can't stop up front.
size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->reply.size() + n > HttpRequest::kMaxReplyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->reply.append(data, n);
  return n;
}

bool isHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

struct HttpRequest::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;

  Impl() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~Impl() {
    dropAll();
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }
  // The handle leaves the multi before its cleanup, and the header list goes last because libcurl
  // uses it without copying. Cleared pointers let a second call do nothing.
  void release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }
  void dropAll() {
    for (auto& t : transfers) release(*t);
    transfers.clear();
  }
};

HttpRequest& HttpRequest::instance() {
  static HttpRequest request;
  return request;
}

HttpRequest::HttpRequest() : impl_(std::make_unique<Impl>()) {}
HttpRequest::~HttpRequest() = default;

void HttpRequest::Request(const std::string& url, Completion completion, const std::string& body,
                          const std::string& header, double timeoutSeconds) {
  auto t = std::make_unique<Transfer>();
  t->completion = std::move(completion);
  // With the clock at 100 and a timeout of 0, the deadline is 130; the first poll at or after that
  // ends the transfer.
  t->deadline = engine::processSeconds() + (timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds);
  // A line break in the header would let its value add headers of its own.
  const bool badHeader =
      header.find_first_of("\r\n") != std::string::npos || (!header.empty() && header.find(':') == std::string::npos);
  if (!isHttpUrl(url) || badHeader || !(t->easy = curl_easy_init())) {
    t->refused = true;
    impl_->transfers.push_back(std::move(t));
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  // Set before the body: CURLOPT_COPYPOSTFIELDS then copies exactly this many bytes, so a body
  // containing zero bytes is sent whole.
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // No "Expect: 100-continue" round trip for larger bodies.
  t->headers = curl_slist_append(t->headers, "Expect:");
  if (!header.empty()) t->headers = curl_slist_append(t->headers, header.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(impl_->multi, e);
  impl_->transfers.push_back(std::move(t));
}

core::Ref<QelNetMsg> HttpRequest::readerFor(const std::string& contentType, const std::string& body) {
  // Parameters are cut off: "text/plain; charset=utf-8" compares as "text/plain". The comparison
  // is exact, including case.
  const std::string type = contentType.substr(0, contentType.find(';'));
  if (type == kWireContentType) {
    std::string error;
    if (auto msg = wire::decodePayload(body, error)) return msg;
    // A null reader marks a failed decode; poll turns it into status 0.
    return {};
  }
  auto msg = QelNetMsg::create();
  msg->WriteString(body);
  return msg;
}

void HttpRequest::poll() {
  if (impl_->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);

  struct Done {
    Completion completion;
    int status;
    core::Ref<QelNetMsg> reader;
  };
  std::vector<Done> done;
  // Erasing shifts the later entries and invalidates iterators, so a caller must be done with its
  // own before calling. A null reader becomes an empty message, so completions always get one.
  auto finish = [&](std::size_t i, int status, core::Ref<QelNetMsg> reader) {
    auto t = std::move(impl_->transfers[i]);
    impl_->transfers.erase(impl_->transfers.begin() + static_cast<std::ptrdiff_t>(i));
    impl_->release(*t);
    if (!reader) reader = QelNetMsg::create();
    done.push_back({std::move(t->completion), status, std::move(reader)});
  };

  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(impl_->transfers.begin(), impl_->transfers.end(),
                           [&](const auto& t) { return t->easy == m->easy_handle; });
    if (it == impl_->transfers.end()) continue;
    Transfer& t = **it;
    long code = 0;
    core::Ref<QelNetMsg> reader;
    if (m->data.result == CURLE_OK && !t.tooLarge) {
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
      const char* ct = nullptr;
      curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &ct);
      reader = readerFor(ct ? ct : "", t.reply);
      if (!reader) code = 0;  // a wire reply that does not decode
    } else {
      core::printError("http request failed: %s", t.tooLarge ? "reply too large" : curl_easy_strerror(m->data.result));
    }
    // The last use of m, whose data does not survive the removal of its handle from the multi.
    finish(static_cast<std::size_t>(it - impl_->transfers.begin()), static_cast<int>(code), reader);
  }

  const double now = engine::processSeconds();
  // Runs backwards because finish erases entry i, leaving the indexes still to visit unchanged.
  // Transfers that ended above are already gone, so a reply completed in this same poll wins over
  // its deadline.
  for (std::size_t i = impl_->transfers.size(); i-- > 0;) {
    const Transfer& t = *impl_->transfers[i];
    if (t.refused) {
      core::printError("http request refused: not an http(s) address or a bad header line");
      finish(i, 0, {});
    } else if (now >= t.deadline) {
      core::printError("http request timed out");
      finish(i, 0, {});
    }
  }

  // Completions last: one may start a new request.
  for (Done& d : done)
    if (d.completion) core::guarded([&] { d.completion(d.status, d.reader); });
}

std::size_t HttpRequest::pending() const { return impl_->transfers.size(); }

void HttpRequest::reset() { impl_->dropAll(); }

}  // namespace native
