/*
 * Plays a scenario to TCP clients. One thread runs the asio loop and alone touches sockets,
 * sessions and write queues; the world, the counters and the request log are shared with callers'
 * threads under one mutex. A request goes from read through the frame decoder to handle, which
 * asks the scenario for replies, and then by send and flush to the socket. Callers' pushes and
 * those of timed rules enter the loop through toEveryone. send and drop lock the mutex themselves,
 * so neither may be called while it is held; toEveryone may.
 */
#include "tools/localserver/localserver.hpp"

#include <array>
#include <asio.hpp>
#include <atomic>
#include <charconv>
#include <deque>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/format.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "native/wirecodec.hpp"

namespace localserver {

using asio::ip::tcp;

namespace {

std::string noRuleLine(int number, bool noneHeld) {
  const std::string_view name = native::msgName(number);
  std::string line = "localserver: no rule for ";
  line += name.empty() ? "message " + std::to_string(number)
                       : core::strprintf("%s (%d)", std::string(name).c_str(), number);
  if (noneHeld) line += ": none of its rules held";
  return line;
}

struct Outgoing {
  std::string bytes;
  // Set on the last entry a session will take: its bytes are written, then the sending side is
  // shut.
  bool closeAfter = false;
  // Frames in bytes, for traffic().
  std::size_t frames = 1;
};

// One client connection; lives on the server thread.
struct Session {
  Session(tcp::socket s, std::int64_t id) : socket(std::move(s)), id(id) {}
  tcp::socket socket;
  std::int64_t id;
  // Keeps an incomplete frame between reads, so each connection needs its own.
  native::wire::FrameDecoder decoder;
  std::array<char, 64 * 1024> readBuffer;
  // The front entry is the one being written and must stay in place until that write completes;
  // appending to a deque does not move it.
  std::deque<Outgoing> writes;
  bool writing = false;
  // After a close request nothing more is written or answered.
  bool closing = false;
};

}  // namespace

struct LocalServer::Impl {
  // Declared first and so destroyed last: the acceptor, the sockets and the timers below are all
  // bound to it.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread thread;
  Scenario scenario;
  std::function<void(const std::string&)> log;
  // Used under the mutex.
  std::shared_ptr<BattleSide> referee;
  // Server thread only.
  std::set<std::shared_ptr<Session>> sessions;
  std::int64_t nextSessionId = 1;
  std::set<std::shared_ptr<asio::steady_timer>> timers;
  std::uint16_t port = 0;

  std::shared_ptr<asio::steady_timer> clockTick;

  // Shared with the callers' threads.
  mutable std::mutex mutex;
  World world;
  // Added to the wall clock while "now" is not fixed.
  std::int64_t clockOffset = 0;
  std::chrono::milliseconds delay{0};
  std::set<int> dropped;
  std::vector<std::string> bugReports;
  std::vector<core::Ref<native::QelNetMsg>> received;
  std::size_t accepted = 0;
  std::size_t open = 0;
  // traffic(): requests whose answer is queued, frames queued to sessions,
  // pushes posted to the server thread but not yet queued (counted outside
  // the mutex: the timed rules post under it).
  std::size_t handled = 0;
  // Counted per session: one push to three open sessions adds 3.
  std::size_t queued = 0;
  std::atomic<std::size_t> posting{0};

  // Runs on the server thread or on a caller's thread (setVar fires timed rules), and at times
  // with the mutex held. The log function must therefore not call back into methods that lock it.
  void say(const std::string& line) {
    if (log) log(line);
  }

  void accept() {
    acceptor.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
      if (ec) {
        if (ec != asio::error::operation_aborted) say("localserver: accept failed: " + ec.message());
        // Each accept arms the next one, so other errors must re-arm here or no client could
        // connect again; an aborted accept means the acceptor was closed.
        if (acceptor.is_open() && ec != asio::error::operation_aborted) accept();
        return;
      }
      asio::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      auto s = std::make_shared<Session>(std::move(socket), nextSessionId++);
      sessions.insert(s);
      {
        // Held for the counters only, since send below takes the same mutex.
        std::lock_guard lock(mutex);
        ++accepted;
        ++open;
      }
      say(core::strprintf("localserver: session %lld connected", static_cast<long long>(s->id)));
      // The handshake: the session id is the first frame of every connection.
      auto hello = native::QelNetMsg::create();
      hello->WriteType(native::MSG_TAG::MsgTpSessionConnect);
      hello->WriteNumber(static_cast<double>(s->id));
      // Queued in the same handler that adds the session, so no push posted to the loop can get
      // ahead of it.
      send(s, {native::wire::encodeFrame(*hello), false});
      read(s);
      accept();
    });
  }

  void read(const std::shared_ptr<Session>& s) {
    s->socket.async_read_some(asio::buffer(s->readBuffer), [this, s](const asio::error_code& ec, std::size_t n) {
      if (ec) return drop(s, ec == asio::error::eof ? "closed by the client" : ec.message());
      // A closing session goes on reading and discards the bytes, because the read is what notices
      // the client's end and drops the session.
      if (!s->closing) {
        s->decoder.feed(s->readBuffer.data(), n);
        core::Ref<native::QelNetMsg> msg;
        // One read may bring several frames or only part of one: all complete ones are handled,
        // the rest waits in the decoder.
        for (;;) {
          auto status = s->decoder.next(msg);
          if (status == native::wire::FrameDecoder::Status::NeedMore) break;
          if (status == native::wire::FrameDecoder::Status::Error) return drop(s, "bad frame: " + s->decoder.error());
          handle(s, *msg);
        }
      }
      read(s);
    });
  }

  // Callers hold the mutex.
  Clock clock(std::int64_t sessionId = 0) const {
    Clock c;
    c.sessionId = sessionId;
    // A "now" among the variables replaces the wall clock and stands still until it is set or
    // advanced; clockOffset then has no effect.
    auto fixed = world.vars.find(kVarNow);
    if (fixed != world.vars.end()) {
      if (auto* i = std::get_if<std::int64_t>(&fixed->second))
        c.now = *i;
      else if (auto* d = std::get_if<double>(&fixed->second))
        c.now = core::clampWhole<std::int64_t>(*d, 0);
      return c;
    }
    c.now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
        clockOffset;
    return c;
  }

  // Fires the due timed rules; their pushes go to every open connection.
  // Callers hold the mutex.
  void runTimers() {
    std::vector<std::string> errors;
    // A failing rule is reported through errors and logged; the pushes tick returned still go out.
    auto pushes = scenario.tick(world, clock(), errors);
    for (const auto& e : errors) say("localserver: timed rule failed: " + e);
    if (referee)
      for (const auto& m : pushes) referee->sent(*m);
    for (const auto& m : pushes) toEveryone({native::wire::encodeFrame(*m), false});
  }

  // With a running clock timed rules are looked at every second.
  void scheduleTick() {
    clockTick = std::make_shared<asio::steady_timer>(io, std::chrono::seconds(1));
    // The handler holds its own reference to the timer, because scheduleTick replaces clockTick
    // while the handler is still running.
    clockTick->async_wait([this, t = clockTick](const asio::error_code& ec) {
      if (ec) return;
      {
        std::lock_guard lock(mutex);
        runTimers();
      }
      // Armed again only after the rules have run and the mutex is free, so ticks never overlap; a
      // cancelled tick returns above and ends the chain.
      scheduleTick();
    });
  }

  void handle(const std::shared_ptr<Session>& s, const native::QelNetMsg& msg) {
    // Counted once its answer is queued, whichever way it leaves.
    struct Handled {
      Impl& impl;
      // Takes the mutex, so the object has to be declared outside the locked block: on an early
      // return the lock is released first, then this runs.
      ~Handled() {
        std::lock_guard lock(impl.mutex);
        ++impl.handled;
      }
    } counted{*this};
    std::chrono::milliseconds wait;
    std::string bytes;
    std::size_t frames = 0;
    {
      std::lock_guard lock(mutex);
      // Recorded before the dropped check, so a dropped message still shows in requestLog,
      // received and bugReports.
      received.push_back(msg.copy());
      if (msg.type() == native::MSG_TAG::BugReport && !msg.fields().empty())
        if (auto* text = std::get_if<std::string>(&msg.fields().front())) bugReports.push_back(*text);
      // A dropped message reaches neither the referee nor the scenario, so it leaves the world
      // unchanged.
      if (dropped.count(msg.type())) return;
      // Copied under the mutex because setReplyDelay may change it from another thread; the copy
      // is used after the lock is gone.
      wait = delay;
      Scenario::Match match = Scenario::Match::Ran;
      try {
        std::vector<core::Ref<native::QelNetMsg>> ahead;
        if (referee) {
          referee->before(msg, world.vars);
          ahead = referee->ahead(msg);
        }
        std::vector<core::Ref<native::QelNetMsg>> replies = scenario.answer(msg, world, clock(s->id), &match);
        // The referee is shown the scenario's replies first, and what it returns is added behind
        // them. On the wire the order is: ahead, the scenario's replies, the referee's additions.
        if (referee) {
          for (const auto& reply : replies) referee->sent(*reply);
          for (auto& pushed : referee->received(msg, replies)) replies.push_back(std::move(pushed));
        }
        replies.insert(replies.begin(), ahead.begin(), ahead.end());
        // All replies share one buffer and leave as one entry: one message ahead and two replies
        // give a single write with frames = 3.
        for (const auto& reply : replies) {
          native::wire::appendFrame(bytes, *reply);
          ++frames;
        }
      } catch (const std::exception& e) {
        // Frames encoded before the failure are discarded with bytes, so the client gets no
        // partial answer.
        say(core::strprintf("localserver: no reply to message %d: %s", msg.type(), e.what()));
        return;
      }
      // A client waiting for this reply would wait for ever: say which.
      if (match != Scenario::Match::Ran) say(noRuleLine(msg.type(), match == Scenario::Match::NoneHeld));
    }
    if (bytes.empty()) return;
    if (wait.count() == 0) return send(s, {std::move(bytes), false, frames});
    auto timer = std::make_shared<asio::steady_timer>(io, wait);
    // Registered so that the destructor can cancel it; the handler removes it again, cancelled or
    // not.
    timers.insert(timer);
    // Holding s keeps the session object alive during the wait; if it has closed meanwhile, send
    // discards the answer.
    timer->async_wait([this, s, timer, frames, bytes = std::move(bytes)](const asio::error_code& ec) mutable {
      timers.erase(timer);
      if (!ec) send(s, {std::move(bytes), false, frames});
    });
  }

  void send(const std::shared_ptr<Session>& s, Outgoing out) {
    if (s->closing || !s->socket.is_open()) return;
    {
      std::lock_guard lock(mutex);
      queued += out.frames;
    }
    // Set before the entry is written, so nothing can be queued behind it, while entries already
    // waiting still go out in order.
    if (out.closeAfter) s->closing = true;
    s->writes.push_back(std::move(out));
    flush(s);
  }

  void flush(const std::shared_ptr<Session>& s) {
    // Only one write per socket at a time: async_write may need several steps, and a second one
    // could mix its bytes into the first.
    if (s->writing || s->writes.empty() || !s->socket.is_open()) return;
    s->writing = true;
    asio::async_write(s->socket, asio::buffer(s->writes.front().bytes),
                      [this, s](const asio::error_code& ec, std::size_t) {
                        s->writing = false;
                        if (ec) return drop(s, "cannot send: " + ec.message());
                        // Read before pop_front, which destroys the entry.
                        const bool closeAfter = s->writes.front().closeAfter;
                        s->writes.pop_front();
                        if (closeAfter) {
                          // Half-close: the client reads what was sent, then the end.
                          asio::error_code ignored;
                          s->socket.shutdown(tcp::socket::shutdown_send, ignored);
                          return;
                        }
                        flush(s);
                      });
  }

  void drop(const std::shared_ptr<Session>& s, const std::string& why) {
    // A failed read and a failed write may both report the same session; only the first finds it
    // in the set, so open falls by one.
    if (!sessions.erase(s)) return;
    asio::error_code ignored;
    s->socket.close(ignored);
    {
      std::lock_guard lock(mutex);
      --open;
    }
    say(core::strprintf("localserver: session %lld ended: %s", static_cast<long long>(s->id), why.c_str()));
  }

  // Callers may hold the mutex (timed rules run under it).
  void toEveryone(Outgoing out) {
    // Raised before the post and lowered once every session has its entry, so traffic() sees a
    // push in flight throughout.
    ++posting;
    // asio::post never runs the handler inside the call, so send cannot meet a mutex its caller
    // still holds.
    asio::post(io, [this, out = std::move(out)] {
      auto all = sessions;
      for (const auto& s : all) send(s, out);
      --posting;
    });
  }
};

LocalServer::LocalServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->scenario = std::move(options.scenario);
  impl_->world = impl_->scenario.start();
  impl_->log = std::move(options.log);
  impl_->referee = std::move(options.battles);
  impl_->nextSessionId = options.firstSessionId;
  tcp::endpoint at(asio::ip::make_address(options.host), options.port);
  impl_->acceptor.open(at.protocol());
  // Lets a restarted server bind its port while old connections are still in TIME_WAIT.
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(at);
  impl_->acceptor.listen();
  // With port 0 the system chooses one, so the real number is read back.
  impl_->port = impl_->acceptor.local_endpoint().port();
  // Armed before the thread starts: io.run() returns at once when it has nothing to wait for.
  impl_->accept();
  if (impl_->scenario.hasTimedRules()) impl_->scheduleTick();
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

LocalServer::~LocalServer() {
  // Posted, because acceptor, timers and sessions belong to the server thread.
  asio::post(impl_->io, [impl = impl_.get()] {
    asio::error_code ignored;
    impl->acceptor.close(ignored);
    for (const auto& t : impl->timers) t->cancel();
    if (impl->clockTick) impl->clockTick->cancel();
    // A copy, since drop erases from the set being walked.
    auto all = impl->sessions;
    for (const auto& s : all) impl->drop(s, "server stopped");
    // A tick or timer already due when cancelled still runs and may arm
    // itself again, so the loop need not run dry: it stops once what the
    // closing queued has run.
    asio::post(impl->io, [impl] { impl->io.stop(); });
  });
  // The handlers use impl by plain pointer, so the thread must have ended before impl_ is
  // destroyed.
  impl_->thread.join();
}

// Needs no lock: it is written once, before the server thread exists.
std::uint16_t LocalServer::port() const { return impl_->port; }

void LocalServer::setVar(const std::string& name, VarValue value) {
  std::lock_guard lock(impl_->mutex);
  impl_->world.vars[name] = std::move(value);
  // Under the same lock as the change, so rules that it makes due have fired, and their pushes are
  // posted, on return.
  impl_->runTimers();
}

void LocalServer::advanceClock(std::int64_t seconds) {
  std::lock_guard lock(impl_->mutex);
  // A fixed clock is moved and stays fixed: 1000 advanced by 60 gives 1060. A running one gets the
  // seconds added to its offset and runs on.
  auto fixed = impl_->world.vars.find(kVarNow);
  if (fixed != impl_->world.vars.end())
    fixed->second = impl_->clock().now + seconds;
  else
    impl_->clockOffset += seconds;
  impl_->runTimers();
}

std::int64_t LocalServer::now() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->clock().now;
}

PlayerTables LocalServer::playerTables() const {
  std::lock_guard lock(impl_->mutex);
  // The tables are built in a copy, so asking for them does not alter the world the rules work on;
  // a ScenarioError gives empty tables.
  World w = impl_->world;
  try {
    impl_->scenario.buildTables(w, impl_->clock());
  } catch (const ScenarioError&) {
    return {};
  }
  return w.tables;
}

std::vector<std::string> LocalServer::requestLog() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> out;
  for (const auto& m : impl_->received) out.push_back(describe(*m));
  return out;
}

void LocalServer::setReplyDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(impl_->mutex);
  // Applies to requests handled from now on; answers already waiting on a timer keep their old
  // delay.
  impl_->delay = delay;
}

void LocalServer::setDropped(int number, bool dropped) {
  std::lock_guard lock(impl_->mutex);
  if (dropped)
    impl_->dropped.insert(number);
  else
    impl_->dropped.erase(number);
}

void LocalServer::push(const native::QelNetMsg& msg) {
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->referee) impl_->referee->sent(msg);
  }
  impl_->toEveryone({native::wire::encodeFrame(msg), false});
}

// Counts as 0 frames, so traffic() does not show it as queued, and the referee is not told.
void LocalServer::sendRaw(std::string bytes) { impl_->toEveryone({std::move(bytes), false, 0}); }

// An empty write that closes: whatever was queued before it is still sent.
void LocalServer::closeConnections() { impl_->toEveryone({std::string(), true, 0}); }

void LocalServer::closeMidFrame(const native::QelNetMsg& msg) {
  std::string frame = native::wire::encodeFrame(msg);
  // Half a frame, then the end of the stream: of 20 bytes the client gets 10 and waits in vain for
  // the rest.
  frame.resize(frame.size() / 2);
  impl_->toEveryone({std::move(frame), true, 0});
}

std::vector<std::string> LocalServer::bugReports() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->bugReports;
}

std::vector<core::Ref<native::QelNetMsg>> LocalServer::received() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<core::Ref<native::QelNetMsg>> out;
  for (const auto& m : impl_->received) out.push_back(m->copy());
  return out;
}

std::size_t LocalServer::openConnections() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->open;
}

std::size_t LocalServer::acceptedConnections() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accepted;
}

void LocalServer::plantBattleDifference(int rounds) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->referee) impl_->referee->plantDifference(rounds);
}

LocalServer::Traffic LocalServer::traffic() const {
  std::lock_guard lock(impl_->mutex);
  // Each push adds to queued before it lowers posting, so posting = false here means that the
  // pushes already made are in queued.
  return {impl_->handled, impl_->queued, impl_->posting.load() != 0};
}

std::string LocalServer::control(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  std::string rest;
  // "set gold 5" splits into the command "set" and the rest "gold 5"; the value may thus contain
  // spaces.
  std::getline(in >> std::ws, rest);
  try {
    if (command == "set") {
      // set NAME VALUE, the value as in a scenario: 5, 1.5, "text".
      const auto space = rest.find(' ');
      if (space == std::string::npos) return "error: set wants a name and a value\n";
      const std::string name = rest.substr(0, space);
      const auto value = nlohmann::json::parse(rest.substr(space + 1));
      // Asked first because is_number also holds for whole numbers: 5 is stored whole, 1.5 as a
      // double. An unquoted word makes parse throw and ends in the catch below.
      if (value.is_number_integer())
        setVar(name, value.get<std::int64_t>());
      else if (value.is_number())
        setVar(name, value.get<double>());
      else if (value.is_string())
        setVar(name, value.get<std::string>());
      else
        return "error: a value is a number or a quoted text\n";
      return "ok\n";
    }
    if (command == "clock") {
      // clock +N / clock -N moves it; clock N fixes it at N.
      const bool move = !rest.empty() && (rest[0] == '+' || rest[0] == '-');
      // from_chars takes a minus sign but no plus, so a leading '+' is stepped over: "+60" is read
      // as 60, "-60" as it stands.
      const char* first = rest.data() + (!rest.empty() && rest[0] == '+');
      std::int64_t n = 0;
      auto [end, ec] = std::from_chars(first, rest.data() + rest.size(), n);
      // The whole rest must be used up, so "60s" is refused.
      if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size())
        return "error: clock wants a whole number\n";
      if (move)
        advanceClock(n);
      else
        setVar(std::string(kVarNow), n);
      return "ok\n";
    }
    if (command == "plant") {
      // plant N: the next N rounds the server fights draw one number off.
      int n = 0;
      auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
      if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || n < 0)
        return "error: plant wants a count of rounds\n";
      plantBattleDifference(n);
      return "ok\n";
    }
    if (command == "now" && rest.empty()) return std::to_string(now()) + "\nok\n";
    if (command == "traffic" && rest.empty()) {
      const Traffic t = traffic();
      return core::strprintf("handled %zu queued %zu posting %d\nok\n", t.handled, t.queued, t.posting ? 1 : 0);
    }
    if (command == "log" && rest.empty()) {
      std::string out;
      // Successful answers end with an "ok" line, which tells the reader where a list of any
      // length stops.
      for (const auto& l : requestLog()) out += l + "\n";
      return out + "ok\n";
    }
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what() + "\n";
  }
  return "error: unknown command; set NAME VALUE, clock [+-]N, plant N, now, log, traffic\n";
}

std::string describe(const native::QelNetMsg& msg) {
  const std::string_view name = native::msgName(msg.type());
  std::string out = name.empty() ? std::to_string(msg.type()) : std::string(name);
  out += "(";
  for (std::size_t i = 0; i < msg.fields().size(); ++i) {
    if (i) out += ", ";
    const auto& f = msg.fields()[i];
    if (auto* d = std::get_if<double>(&f)) {
      // The shortest form that reads back as the same number.
      std::string t;
      // 0.1 already reads back from 15 digits, while 0.1 + 0.2 needs 17: 0.30000000000000004.
      // Seventeen are enough for every finite double.
      for (int digits = 15; digits <= 17; ++digits) {
        t = core::strprintf("%.*g", digits, *d);
        if (std::strtod(t.c_str(), nullptr) == *d) break;
      }
      out += t;
    } else if (auto* l = std::get_if<std::int64_t>(&f)) {
      // The L tells a 64-bit whole field from a double: 5L against 5.
      out += std::to_string(*l) + "L";
    } else {
      // Quoted and escaped as JSON, so a text with commas or line breaks stays one field on one
      // line; invalid UTF-8 is replaced where dump would otherwise throw.
      out += nlohmann::json(std::get<std::string>(f)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  return out + ")";
}

}  // namespace localserver
