#include "native/network.hpp"

#include <array>
#include <asio.hpp>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/error.hpp"
#include "core/log.hpp"
#include "native/msgtag.hpp"
#include "native/wirecodec.hpp"

namespace native {

using asio::ip::tcp;

namespace {

struct Arrival {
  core::Ref<QelNetMsg> msg;
  // The connection it came on (Connection::serial).
  std::uint64_t from = 0;
  // Said on the main thread before delivery: the network thread never logs.
  std::string note;
  // A frame read from the socket (not a notice made here).
  bool framed = false;
};

core::Ref<QelNetMsg> disconnectNotice() {
  auto m = QelNetMsg::create();
  m->WriteType(MSG_TAG::MsgTpSocketDisConnect);
  return m;
}

std::string describe(int number) {
  std::string_view name = msgName(number);
  return name.empty() ? std::to_string(number) : std::to_string(number) + " (" + std::string(name) + ")";
}

// One connection attempt and its socket. Socket work runs on the network
// thread only; `lost` and `established` are guarded by Impl::mutex.
struct Connection {
  Connection(asio::io_context& io, std::uint64_t n) : socket(io), resolver(io), serial(n) {}

  tcp::socket socket;
  tcp::resolver resolver;
  const std::uint64_t serial;
  wire::FrameDecoder decoder;
  std::array<char, 64 * 1024> readBuffer;
  std::vector<std::string> writes;
  // Frames from the main thread not yet taken by the network thread
  // (guarded by Impl::mutex); one wake-up covers a whole burst.
  std::vector<std::string> outbox;
  // The frames of the write in progress.
  std::vector<std::string> inflight;
  bool writing = false;
  bool socketOpen = false;
  bool lost = false;
  bool established = false;
};

}  // namespace

struct NetWork::Impl {
  // Declared first so that it outlives every socket.
  asio::io_context io;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::thread thread;

  // Main thread only.
  std::map<int, std::shared_ptr<const Handler>> handlers;
  std::function<void(const core::Ref<QelNetMsg>&)> sendHook;
  std::shared_ptr<Connection> current;
  unsigned resets = 0;
  // Serial of the latest Connect; what came on an earlier one is stale.
  std::uint64_t serial = 0;
  std::size_t sentFrames = 0;
  std::size_t deliveredFrames = 0;

  // Shared with the network thread.
  mutable std::mutex mutex;
  std::vector<Arrival> queue;
  // Lets an idle poll skip the lock.
  std::atomic<bool> queued{false};

  // With mutex held.
  void enqueue(Arrival a) {
    queue.push_back(std::move(a));
    queued.store(true, std::memory_order_release);
  }

  ~Impl() {
    if (current) dropSilently(current);
    current.reset();
    work.reset();
    if (thread.joinable()) thread.join();
  }

  void ensureThread() {
    if (thread.joinable()) return;
    work.emplace(io.get_executor());
    thread = std::thread([this] { io.run(); });
  }

  // Either thread: the first loss of a connection queues its one notice.
  void lose(const std::shared_ptr<Connection>& c, std::string why) {
    {
      std::lock_guard lock(mutex);
      if (c->lost) return;
      c->lost = true;
      enqueue({disconnectNotice(), c->serial, "NetWork: connection lost: " + why});
    }
    asio::post(io, [c] { shutdown(*c); });
  }

  void dropSilently(const std::shared_ptr<Connection>& c) {
    {
      std::lock_guard lock(mutex);
      c->lost = true;
    }
    asio::post(io, [c] { shutdown(*c); });
  }

  static void shutdown(Connection& c) {
    asio::error_code ignored;
    c.resolver.cancel();
    c.socket.shutdown(tcp::socket::shutdown_both, ignored);
    c.socket.close(ignored);
    c.writes.clear();
  }

  // Network thread: a message from the server, unless the connection is gone.
  void deliver(const std::shared_ptr<Connection>& c, core::Ref<QelNetMsg> msg) {
    std::lock_guard lock(mutex);
    if (c->lost) return;
    if (!c->established) c->established = true;
    enqueue({std::move(msg), c->serial, {}, true});
  }

  void start(const std::shared_ptr<Connection>& c, const std::string& host, std::uint16_t port) {
    c->resolver.async_resolve(
        host, std::to_string(port), [this, c](const asio::error_code& ec, const tcp::resolver::results_type& results) {
          if (isLost(c)) return;
          if (ec) return lose(c, "cannot resolve the server address: " + ec.message());
          asio::async_connect(c->socket, results, [this, c](const asio::error_code& ec2, const tcp::endpoint&) {
            if (isLost(c)) return;
            if (ec2) return lose(c, "cannot connect: " + ec2.message());
            asio::error_code ignored;
            c->socket.set_option(tcp::no_delay(true), ignored);
            c->socketOpen = true;
            read(c);
            flush(c);
          });
        });
  }

  bool isLost(const std::shared_ptr<Connection>& c) const {
    std::lock_guard lock(mutex);
    return c->lost;
  }

  void read(const std::shared_ptr<Connection>& c) {
    c->socket.async_read_some(asio::buffer(c->readBuffer), [this, c](const asio::error_code& ec, std::size_t n) {
      if (isLost(c)) return;
      if (ec) {
        if (ec == asio::error::eof)
          return lose(c, c->decoder.midFrame() ? "the server closed the connection mid-frame"
                                               : "the server closed the connection");
        return lose(c, ec.message());
      }
      c->decoder.feed(c->readBuffer.data(), n);
      core::Ref<QelNetMsg> msg;
      for (;;) {
        auto status = c->decoder.next(msg);
        if (status == wire::FrameDecoder::Status::NeedMore) break;
        if (status == wire::FrameDecoder::Status::Error) return lose(c, "bad frame: " + c->decoder.error());
        if (!hasSession(c) && !isSessionReport(*msg))
          return lose(c, "the first message is " + describe(msg->type()) + ", not a session report");
        deliver(c, std::move(msg));
      }
      read(c);
    });
  }

  bool hasSession(const std::shared_ptr<Connection>& c) const {
    std::lock_guard lock(mutex);
    return c->established;
  }

  static bool isSessionReport(const QelNetMsg& m) {
    return m.type() == MSG_TAG::MsgTpSessionConnect && !m.fields().empty() &&
           std::holds_alternative<double>(m.fields().front());
  }

  // Everything queued goes out in one gathered write.
  void flush(const std::shared_ptr<Connection>& c) {
    if (c->writing || !c->socketOpen || c->writes.empty()) return;
    c->writing = true;
    c->inflight.clear();
    c->inflight.swap(c->writes);
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(c->inflight.size());
    for (const auto& f : c->inflight) buffers.emplace_back(asio::buffer(f));
    asio::async_write(c->socket, buffers, [this, c](const asio::error_code& ec, std::size_t) {
      c->writing = false;
      c->inflight.clear();
      if (isLost(c)) return;
      if (ec) return lose(c, "cannot send: " + ec.message());
      flush(c);
    });
  }
};

NetWork& NetWork::instance() {
  static NetWork n;
  return n;
}

NetWork::NetWork() : impl_(std::make_unique<Impl>()) {}
NetWork::~NetWork() = default;

void NetWork::Connect(const std::string& host, std::uint16_t port) {
  // A new connect replaces the old connection without a loss notice: the
  // caller asked for it.
  if (impl_->current) impl_->dropSilently(impl_->current);
  impl_->ensureThread();
  auto c = std::make_shared<Connection>(impl_->io, ++impl_->serial);
  impl_->current = c;
  {
    // A session report of the old connection must not pass for the new one's.
    std::lock_guard lock(impl_->mutex);
    std::erase_if(impl_->queue, [&](const Arrival& a) { return a.from != c->serial; });
  }
  asio::post(impl_->io, [impl = impl_.get(), c, host, port] { impl->start(c, host, port); });
}

void NetWork::SendMsg(const core::Ref<QelNetMsg>& msg) {
  if (!msg) core::raise("NetWork:SendMsg expects a message");
  if (impl_->sendHook) {
    impl_->sendHook(msg);
    return;
  }
  auto c = impl_->current;
  if (!c || impl_->isLost(c)) {
    core::printInfo("NetWork: not connected, message %s dropped", describe(msg->type()).c_str());
    return;
  }
  std::string frame = wire::encodeFrame(*msg);
  bool wake;
  {
    std::lock_guard lock(impl_->mutex);
    wake = c->outbox.empty();
    c->outbox.push_back(std::move(frame));
  }
  ++impl_->sentFrames;
  if (!wake) return;
  asio::post(impl_->io, [impl = impl_.get(), c] {
    std::vector<std::string> frames;
    {
      std::lock_guard lock(impl->mutex);
      if (c->lost) return;
      frames.swap(c->outbox);
    }
    for (auto& f : frames) c->writes.push_back(std::move(f));
    impl->flush(c);
  });
}

void NetWork::RegService(int number, Handler handler) {
  impl_->handlers[number] = std::make_shared<const Handler>(std::move(handler));
}

void NetWork::UnRegService(int number) { impl_->handlers.erase(number); }

void NetWork::Close() {
  if (!impl_->current) return;
  impl_->lose(impl_->current, "closed by the client");
  impl_->current.reset();
}

bool NetWork::canSend() const {
  if (impl_->sendHook) return true;
  return impl_->current && !impl_->isLost(impl_->current);
}

bool NetWork::isConnected() const {
  const auto& c = impl_->current;
  if (!c) return false;
  std::lock_guard lock(impl_->mutex);
  return c->established && !c->lost;
}

void NetWork::poll() {
  std::vector<Arrival> batch;
  if (impl_->queued.load(std::memory_order_acquire)) {
    std::lock_guard lock(impl_->mutex);
    batch.swap(impl_->queue);
    impl_->queued.store(false, std::memory_order_relaxed);
  }
  const unsigned resets = impl_->resets;
  for (auto& a : batch) {
    // A handler that resets the connection also drops what was queued.
    if (impl_->resets != resets) break;
    // So does a handler that connects anew.
    if (a.from != impl_->serial) continue;
    if (!a.note.empty()) core::printInfo("%s", a.note.c_str());
    if (a.framed) ++impl_->deliveredFrames;
    const int number = a.msg->ReadType();
    auto it = impl_->handlers.find(number);
    if (it == impl_->handlers.end()) it = impl_->handlers.find(kAnyNumber);
    if (it == impl_->handlers.end()) {
      core::printInfo("NetWork: no handler for message %s, dropped", describe(number).c_str());
      continue;
    }
    // Held: the handler may replace its own registration.
    std::shared_ptr<const Handler> handler = it->second;
    core::guarded([&] { (*handler)(a.msg); });
  }
  if (impl_->current && impl_->isLost(impl_->current)) impl_->current.reset();
}

void NetWork::setSendHook(std::function<void(const core::Ref<QelNetMsg>&)> hook) { impl_->sendHook = std::move(hook); }

void NetWork::injectReceived(const core::Ref<QelNetMsg>& msg) {
  if (!msg) core::raise("NetWork:injectReceived expects a message");
  std::lock_guard lock(impl_->mutex);
  impl_->enqueue({msg, impl_->serial, {}});
}

void NetWork::reset() {
  if (impl_->current) impl_->dropSilently(impl_->current);
  impl_->current.reset();
  impl_->handlers.clear();
  impl_->sendHook = nullptr;
  ++impl_->resets;
  impl_->sentFrames = impl_->deliveredFrames = 0;
  std::lock_guard lock(impl_->mutex);
  impl_->queue.clear();
}

std::size_t NetWork::sentFrames() const { return impl_->sentFrames; }

std::size_t NetWork::deliveredFrames() const { return impl_->deliveredFrames; }

}  // namespace native
