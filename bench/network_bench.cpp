// Messages per second through the client's network path (encode on the main
// thread, loopback TCP, decode on the network thread, main-thread queue and
// handler) against the physical floor: the same bytes written and read back
// on a raw loopback socket. Both talk to the same echo peer, which sends the
// session report first and then returns every byte it gets.

#include <benchmark/benchmark.h>

#include "bench/bench_summary.hpp"

#include <asio.hpp>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/log.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/wirecodec.hpp"

namespace {

using asio::ip::tcp;
constexpr int kBatch = 32;  // messages in flight per iteration

// A typical sync push: many small numbers, ids and short texts (~1.3 KB).
core::Ref<native::QelNetMsg> syncPush() {
  auto m = native::QelNetMsg::create();
  m->WriteType(native::MSG_TAG::MsgTpLogicSyncData);
  for (int i = 0; i < 20; ++i) {
    m->WriteNumber(i * 1.25);
    m->WriteLLong(10000000000LL + i);
    m->WriteString("record field text number " + std::to_string(1000 + i) + " ....");
  }
  return m;
}

class EchoPeer {
 public:
  EchoPeer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    thread_ = std::thread([this] { serve(); });
  }
  ~EchoPeer() {
    stop_ = true;
    asio::error_code ignored;
    // Wakes the accept; the open connection ends when its client closes.
    tcp::socket poke(io_);
    poke.connect(acceptor_.local_endpoint(), ignored);
    thread_.join();
  }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  void serve() {
    while (!stop_) {
      tcp::socket s(io_);
      asio::error_code ec;
      acceptor_.accept(s, ec);
      if (ec || stop_) return;
      s.set_option(tcp::no_delay(true));
      auto hello = native::QelNetMsg::create();
      hello->WriteType(native::MSG_TAG::MsgTpSessionConnect);
      hello->WriteNumber(1);
      asio::write(s, asio::buffer(native::wire::encodeFrame(*hello)), ec);
      std::vector<char> buf(256 * 1024);
      while (!ec) {
        std::size_t n = s.read_some(asio::buffer(buf), ec);
        if (!ec) asio::write(s, asio::buffer(buf.data(), n), ec);
      }
    }
  }

  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void ours(benchmark::State& state) {
  core::setConsoleLogging(false);
  EchoPeer peer;
  auto& net = native::NetWork::instance();
  net.reset();
  std::int64_t got = 0;
  bool session = false;
  net.RegService(native::MSG_TAG::MsgTpSessionConnect, [&](const core::Ref<native::QelNetMsg>&) { session = true; });
  net.RegService(native::MSG_TAG::MsgTpLogicSyncData,
                 [&](const core::Ref<native::QelNetMsg>& m) { got += m->fields().size() == 60; });
  net.Connect("127.0.0.1", peer.port());
  while (!session) net.poll();
  auto msg = syncPush();
  const std::size_t frameBytes = native::wire::encodeFrame(*msg).size();
  for (auto _ : state) {
    const std::int64_t want = got + kBatch;
    for (int i = 0; i < kBatch; ++i) net.SendMsg(msg);
    while (got < want) net.poll();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<std::int64_t>(frameBytes));
  net.reset();
}

void raw(benchmark::State& state) {
  EchoPeer peer;
  asio::io_context io;
  tcp::socket s(io);
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), peer.port()));
  s.set_option(tcp::no_delay(true));
  std::string hello(17, '\0');
  asio::read(s, asio::buffer(hello));
  const std::string frame = native::wire::encodeFrame(*syncPush());
  std::vector<char> back(frame.size() * kBatch);
  // A batch fits the socket buffers, so writing all before reading is safe.
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) asio::write(s, asio::buffer(frame));
    asio::read(s, asio::buffer(back));
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<std::int64_t>(frame.size()));
}

// The codec alone, to tell its share from the transport's.
void codec(benchmark::State& state) {
  auto msg = syncPush();
  native::wire::FrameDecoder d;
  std::string bytes;
  for (auto _ : state) {
    bytes.clear();
    native::wire::appendFrame(bytes, *msg);
    d.feed(bytes.data(), bytes.size());
    core::Ref<native::QelNetMsg> back;
    d.next(back);
    benchmark::DoNotOptimize(back);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(ours)->Name("ours/sync_push_echo")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(codec)->Name("codec/sync_push_encode_decode");
BENCHMARK(raw)->Name("raw/sync_push_echo")->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double ours = reporter.counter("ours/sync_push_echo", "items_per_second");
  const double raw = reporter.counter("raw/sync_push_echo", "items_per_second");
  if (ours > 0 && raw > 0)
    std::printf("\nsync push echo: ours %.0f msg/s, raw socket %.0f msg/s, raw/ours %.2f\n", ours, raw, raw / ours);
  benchmark::Shutdown();
  return 0;
}
