#pragma once
// The funnel between game code and the server connection: fields written
// from values, named send locks, one outstanding waiting request per
// message number, reply callbacks first in first out per number, one
// handler per number and remapping of sent numbers. One per process: every
// operation is static.
//
// A caller that waits for a reply may also give a drop notice: it is called
// exactly once, instead of any reply, when that reply will never come (the
// request was not sent, the server refused it with MsgError, Reset forgot it
// or the connection went away). A normal reply never calls it.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/source_place.hpp"
#include "native/qelnetmsg.hpp"

namespace app {

class MessageDelegate {
 public:
  using Message = core::Ref<native::QelNetMsg>;

  // Why a request's reply will never come.
  enum class Drop {
    Locked,          // a send lock is held: not sent
    AlreadyAwaited,  // a waiting send of a number still awaited: not sent
    NoConnection,    // no connection to send it on: not sent
    Refused,         // MsgError named its number (UnWaitMsg)
    Reset,           // Reset forgot it
    ConnectionLost,  // the connection it went out on is gone
  };
  static const char* dropName(Drop why);
  // May run before the send call returns (a request that is not sent). An
  // error it raises is reported and goes no further.
  using DropNotice = std::function<void(Drop)>;

  struct Pending {
    core::Value callback;  // nil when only a drop notice was given
    DropNotice dropped;
  };
  struct CallbackRecord {
    std::deque<Pending> callBack;  // oldest first; non-callables are dropped unserved
    int amt = 0;
  };
  struct MappingRecord {
    int msgType;
  };

  // A message built by the caller; never remapped.
  static void SendMsg(const Message& msg, bool waiting = false, core::Value callback = {}, DropNotice dropped = {});
  // Fields from values up to the first nil; no wait, no callback.
  static void SendSimpleMsg(int number, core::Args values);
  static void SendSimpleWaitingMsg(int number, core::Args values, bool waiting = false, core::Value callback = {},
                                   DropNotice dropped = {});

  static void AddMsgHandle(int number, core::Ref<core::Callable> handler);
  static void AddDefaultHandler();
  static void OnReceiveMsg(const Message& msg);
  static void UnWaitMsg(int number);
  // Waits and callbacks only: handlers, locks and remappings stay.
  static void Reset();
  // The connection is gone (lost or closed): every awaited reply and every
  // kept callback is forgotten as by Reset, their drop notices told so.
  // Nothing happens when nothing is outstanding.
  static void ConnectionLost();
  static std::optional<std::string> GetWaitingDesc();

  // The caller's place stands in for its call stack in the drop log.
  static void LockSendMsg(const std::string& tag, core::SourcePlace where = core::SourcePlace::current());
  static void UnLockSendMsg(const std::string& tag);

  static void setMsgTypeMapping(int number, int newNumber);
  static void removeMsgTypeMapping(int number);
  static void clearMsgTypeMapping();

  // The wait lock's default tag: StartWait when a number becomes awaited,
  // StopWait when a routed message leaves nothing awaited and at Reset.
  // The wait lock itself is not here yet; until it installs these, nothing
  // locks touches or shows a spinner.
  static void setWaitLockHooks(std::function<void()> startWait, std::function<void()> stopWait);

  static bool isWaiting(int number) { return m_tWaiting.count(number) != 0; }
  static int callbackCount(int number);
  static int lockCount() { return lockAmt; }
  // The numbers awaited or with a reply callback kept, and the numbers with
  // a handler, sorted: what a caller may look over without taking anything.
  static std::vector<int> awaitedNumbers();
  static std::vector<int> handledNumbers();
  // The number's kept reply callbacks, oldest first, left in place: a
  // caller may send the request again with the same ones.
  static std::vector<Pending> keptCallbacks(int number);

  // Tests: back to the state of a fresh process (hooks included).
  static void resetAll();

 private:
  static int remapped(int number);
  static Message build(int number, core::Args values, std::string* logText);
  // Steps shared by a routed message and UnWaitMsg; gives the callback
  // taken, if any.
  static Pending clearWaitAndTakeCallback(int number);
  static void afterReceive();
  static void notify(const DropNotice& dropped, Drop why);
  static void forgetAll(Drop why);

  static std::map<int, core::Ref<core::Callable>> m_tHandlers;
  static std::map<int, bool> m_tWaiting;
  static std::map<int, CallbackRecord> m_tCallBack;
  static std::map<int, MappingRecord> s_mapping;
  static std::map<std::string, std::string> lockMap;  // tag -> where it was taken
  static int lockAmt;
  static std::function<void()> s_startWait;
  static std::function<void()> s_stopWait;
};

}  // namespace app
