/*
 * Every send goes through SendMsg, which checks locks, the connection and duplicate waits before
 * it records anything, then hands the message to NetWork. Replies come back through
 * routeToDelegate to OnReceiveMsg, which ends the wait, serves the oldest kept callback and then
 * the number's handler. Refusals, resets and lost connections empty the same maps but call drop
 * notices instead. Those notices run after the maps are updated, so they may send again.
 */
#include "app/controls/message/messagedelegate.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/controls/common/staticresets.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "native/network.hpp"

namespace app {

std::map<int, core::Ref<core::Callable>> MessageDelegate::m_tHandlers;
std::map<int, bool> MessageDelegate::m_tWaiting;
std::map<int, MessageDelegate::CallbackRecord> MessageDelegate::m_tCallBack;
std::map<int, MessageDelegate::MappingRecord> MessageDelegate::s_mapping;
std::map<std::string, std::string> MessageDelegate::lockMap;
int MessageDelegate::lockAmt = 0;
std::function<void()> MessageDelegate::s_startWait;
std::function<void()> MessageDelegate::s_stopWait;

namespace {

std::string placeText(const core::SourcePlace& where) {
  std::string_view file = where.file;
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file) + ":" + std::to_string(where.line) + " in " + where.function;
}

void routeToDelegate(const MessageDelegate::Message& msg) { MessageDelegate::OnReceiveMsg(msg); }

}  // namespace

const char* MessageDelegate::dropName(Drop why) {
  switch (why) {
    case Drop::Locked: return "locked";
    case Drop::AlreadyAwaited: return "already awaited";
    case Drop::NoConnection: return "no connection";
    case Drop::Refused: return "refused";
    case Drop::Reset: return "reset";
    case Drop::ConnectionLost: return "connection lost";
  }
  return "dropped";
}

// An empty notice is skipped; the guard lets forgetAll go on to the remaining notices after one
// fails.
void MessageDelegate::notify(const DropNotice& dropped, Drop why) {
  if (dropped) core::guarded([&] { dropped(why); });
}

void MessageDelegate::SendMsg(const Message& msg, bool waiting, core::Value callback, DropNotice dropped) {
  if (!msg) core::raise("MsgDelegate:SendMsg expects a message");
  // Every held lock is printed with the place that took it, so the log shows who is blocking the
  // send.
  if (lockAmt > 0) {
    for (const auto& [tag, stack] : lockMap)
      core::printInfo("lock send msg tag %s stack %s", tag.c_str(), stack.c_str());
    notify(dropped, Drop::Locked);
    return;
  }
  const int n = msg->ReadType();
  // Marking it awaited would lock touches for a reply that cannot come.
  if (!native::NetWork::instance().canSend()) {
    core::printInfo("msg %d dropped: no connection", n);
    notify(dropped, Drop::NoConnection);
    return;
  }
  if (waiting) {
    // Only waiting sends are held to one per number. While 7 is awaited, a second waiting send of
    // 7 is dropped, but a plain send of 7 still goes out and may queue its own callback.
    if (m_tWaiting.count(n)) {
      core::printInfo("msg %d is waiting!!!!", n);
      notify(dropped, Drop::AlreadyAwaited);
      return;
    }
    core::printInfo("open waiting at msg %d", n);
    // Runs once for each number that becomes awaited, while s_stopWait runs only when none is
    // left: waiting for 7 and then 8 gives two starts, and the reply to the second of them gives
    // the stop.
    if (s_startWait) s_startWait();
    m_tWaiting[n] = true;
  }
  // A drop notice alone also makes an entry, with a nil callback that holds its place in the
  // queue.
  if (!callback.isNil() || dropped) {
    CallbackRecord& rec = m_tCallBack[n];
    rec.callBack.push_back(Pending{std::move(callback), std::move(dropped)});
    // amt must stay equal to the length of callBack; clearWaitAndTakeCallback relies on it before
    // it takes the front.
    ++rec.amt;
    core::printInfo("msg %d wait callback amt %d", n, rec.amt);
  }
  native::NetWork::instance().SendMsg(msg);
}

// Looks up one step only: with 5 mapped to 6 and 6 mapped to 7, sending 5 gives 6.
int MessageDelegate::remapped(int number) {
  auto it = s_mapping.find(number);
  return it == s_mapping.end() ? number : it->second.msgType;
}

MessageDelegate::Message MessageDelegate::build(int number, core::Args values, std::string* logText) {
  Message msg = native::QelNetMsg::create();
  msg->WriteType(number);
  for (std::size_t i = 0; i < values.size(); ++i) {
    core::Value v = values[i];
    // Values 3, nil, 4 write just the 3.
    if (v.isNil()) break;
    if (logText) *logText += core::strprintf("param_%zu=%s", i + 1, core::toDisplayText(v).c_str());
    // Booleans travel as 1 or 0; the log text above was made before this, so it shows the original
    // value.
    if (v.isBool()) v = core::Value(v.asBool() ? 1 : 0);
    if (!v.isText() && !v.isNumber()) core::raise("assertion failed!");
    msg->Write(v);
  }
  return msg;
}

void MessageDelegate::SendSimpleMsg(int number, core::Args values) {
  // Mapped first, so that the log line shows the number really sent.
  number = remapped(number);
  std::string line = core::strprintf("SendSimpleMsg type=%d", number);
  Message msg = build(number, values, &line);
  core::printInfo("%s", line.c_str());
  SendMsg(msg);
}

void MessageDelegate::SendSimpleWaitingMsg(int number, core::Args values, bool waiting, core::Value callback,
                                           DropNotice dropped) {
  // Waits and callbacks are filed under the mapped number: with 5 mapped to 9, isWaiting(9) is
  // true and a reply numbered 9 ends the wait.
  Message msg = build(remapped(number), values, nullptr);
  SendMsg(msg, waiting, std::move(callback), std::move(dropped));
}

// A later call for the same number replaces the handler. A null handler is stored but skipped on
// receipt and left out of handledNumbers.
void MessageDelegate::AddMsgHandle(int number, core::Ref<core::Callable> handler) {
  m_tHandlers[number] = std::move(handler);
  native::NetWork::instance().RegService(number, routeToDelegate);
}

void MessageDelegate::AddDefaultHandler() {
  native::NetWork::instance().RegService(native::NetWork::kAnyNumber, routeToDelegate);
}

// Ends the wait whether or not callbacks remain. With two entries kept for 7, the first call
// returns the older and leaves amt 1, the second returns the other and erases the record, and a
// third returns an empty Pending.
MessageDelegate::Pending MessageDelegate::clearWaitAndTakeCallback(int n) {
  m_tWaiting.erase(n);
  auto it = m_tCallBack.find(n);
  if (it == m_tCallBack.end() || it->second.amt <= 0) return {};
  CallbackRecord& rec = it->second;
  Pending cb = std::move(rec.callBack.front());
  rec.callBack.pop_front();
  --rec.amt;
  if (rec.amt == 0) {
    m_tCallBack.erase(it);
    core::printInfo("msg %d wait callback complete", n);
  } else {
    core::printInfo("msg %d still wait callback amt %d", n, rec.amt);
  }
  return cb;
}

// The stop hook also runs when nothing was awaited to begin with, so it must accept calls without
// a matching start.
void MessageDelegate::afterReceive() {
  if (!m_tWaiting.empty()) {
    core::printInfo("still wait msg %d", m_tWaiting.begin()->first);
    return;
  }
  core::printInfo("stop waiting");
  if (s_stopWait) s_stopWait();
}

void MessageDelegate::OnReceiveMsg(const Message& msg) {
  const int n = msg->ReadType();
  core::printInfo("receive msg %d", n);
  // Answered: its drop notice is not called.
  core::Value cb = clearWaitAndTakeCallback(n).callback;
  if (cb.isCallable()) {
    cb.asCallable().invoke(msg);
    msg->ReadType();
  }
  // Comes after the callback: if that began a new wait, the stop hook is not called in between.
  afterReceive();
  auto h = m_tHandlers.find(n);
  if (h == m_tHandlers.end() || !h->second) return;
  // A copy: the handler may replace its own registration.
  core::Ref<core::Callable> handler = h->second;
  handler->invoke(msg);
}

// The reply callback taken here is discarded uncalled; just its drop notice hears of the refusal.
void MessageDelegate::UnWaitMsg(int number) {
  Pending refused = clearWaitAndTakeCallback(number);
  afterReceive();
  // Last, so that a request it sends again starts from the state left here.
  notify(refused.dropped, Drop::Refused);
}

void MessageDelegate::forgetAll(Drop why) {
  m_tWaiting = {};
  // Moved out before any notice runs, so requests sent from a notice land in the fresh map and are
  // not forgotten with the old ones. The stop hook runs first for the same reason: it cannot end a
  // wait that a notice begins.
  std::map<int, CallbackRecord> forgotten = std::exchange(m_tCallBack, {});
  if (s_stopWait) s_stopWait();
  for (auto& [number, rec] : forgotten)
    for (Pending& p : rec.callBack) notify(p.dropped, why);
}

void MessageDelegate::Reset() { forgetAll(Drop::Reset); }

// Initialised at program start for its side effect, which puts Reset on the list of static resets;
// the value itself is not read.
[[maybe_unused]] const bool kResetListed = addStaticReset("MessageDelegate", &MessageDelegate::Reset);

void MessageDelegate::ConnectionLost() {
  if (m_tWaiting.empty() && m_tCallBack.empty()) return;
  core::printInfo("connection lost: no reply will come for %zu awaited and %zu called-back numbers", m_tWaiting.size(),
                  m_tCallBack.size());
  forgetAll(Drop::ConnectionLost);
}

std::optional<std::string> MessageDelegate::GetWaitingDesc() {
  if (m_tWaiting.empty()) return std::nullopt;
  // The map is ordered, so this names the lowest awaited number, not the oldest request.
  return "still wait msg " + std::to_string(m_tWaiting.begin()->first);
}

// Locks count per tag, not per call: taking A twice and B once gives lockAmt 2, and one unlock of
// A leaves 1, so sends stay blocked. The first place recorded for a tag is kept.
void MessageDelegate::LockSendMsg(const std::string& tag, core::SourcePlace where) {
  if (lockMap.count(tag)) return;
  lockMap[tag] = placeText(where);
  ++lockAmt;
  core::printInfo("test msg locked");
}

void MessageDelegate::UnLockSendMsg(const std::string& tag) {
  auto it = lockMap.find(tag);
  // An unknown tag changes nothing, which keeps lockAmt equal to the size of lockMap.
  if (it == lockMap.end()) return;
  --lockAmt;
  lockMap.erase(it);
  core::printInfo("test msg unlocked");
}

void MessageDelegate::setMsgTypeMapping(int number, int newNumber) { s_mapping[number] = MappingRecord{newNumber}; }
void MessageDelegate::removeMsgTypeMapping(int number) { s_mapping.erase(number); }
void MessageDelegate::clearMsgTypeMapping() { s_mapping.clear(); }

void MessageDelegate::setWaitLockHooks(std::function<void()> startWait, std::function<void()> stopWait) {
  s_startWait = std::move(startWait);
  s_stopWait = std::move(stopWait);
}

int MessageDelegate::callbackCount(int number) {
  auto it = m_tCallBack.find(number);
  return it == m_tCallBack.end() ? 0 : it->second.amt;
}

// Joins both maps without duplicates: 9 awaited and callbacks kept for 4 and 9 collect as 9, 4 and
// sort to 4, 9.
std::vector<int> MessageDelegate::awaitedNumbers() {
  std::vector<int> out;
  for (const auto& [number, waiting] : m_tWaiting) out.push_back(number);
  for (const auto& [number, rec] : m_tCallBack)
    if (rec.amt > 0 && !m_tWaiting.count(number)) out.push_back(number);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<int> MessageDelegate::handledNumbers() {
  std::vector<int> out;
  for (const auto& [number, handler] : m_tHandlers)
    if (handler) out.push_back(number);
  return out;
}

// Returns copies. To send the requests again after a loss, fetch them before ConnectionLost or
// Reset empties the record.
std::vector<MessageDelegate::Pending> MessageDelegate::keptCallbacks(int number) {
  auto it = m_tCallBack.find(number);
  if (it == m_tCallBack.end()) return {};
  return {it->second.callBack.begin(), it->second.callBack.end()};
}

// Unlike forgetAll, this calls neither drop notices nor the stop hook, and it leaves the
// registrations made with NetWork in place.
void MessageDelegate::resetAll() {
  m_tHandlers.clear();
  m_tWaiting.clear();
  m_tCallBack.clear();
  s_mapping.clear();
  lockMap.clear();
  lockAmt = 0;
  s_startWait = nullptr;
  s_stopWait = nullptr;
}

}  // namespace app
