/*
 * Drives the static MessageDelegate through a Wire, which records sends, wait changes and
 * callbacks as lines of one trace, and lets a test play the server. Most behaviour is written as
 * tables of cases, each a function to run and the exact trace it must leave, so the order of
 * events is checked along with the events. A second table runs every case with and without drop
 * notices, the calls that tell a sender why its reply will not come. The remaining tests read the
 * log lines, counts and lists that the delegate offers. The expected traces assume that nothing is
 * awaited, kept, locked or remapped at the start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::MessageDelegate;
using core::Value;
using testsupport::Wire;

// The order matters: kReq is below kOther, and the tests of sorted lists and of Reset send kOther
// first to tell order by number from order of sending.
constexpr int kReq = 9100;
constexpr int kOther = 9101;
constexpr int kMapped = 9200;

void note(Wire& w, const std::string& text) { w.trace.push_back(text); }
// Puts the state into the trace instead of asserting it, so the moment at which the wait ended is
// compared too.
void noteWaiting(Wire& w, int n) { note(w, MessageDelegate::isWaiting(n) ? "awaited" : "not awaited"); }

struct DelegateCase {
  const char* name;
  std::function<void(Wire&)> run;
  std::vector<std::string> trace;
};

// GoogleTest prints a parameter with this operator; without it a failing case would show up as raw
// bytes instead of its name.
std::ostream& operator<<(std::ostream& os, const DelegateCase& c) { return os << c.name; }

const DelegateCase kCases[] = {
    {"second waiting send of an awaited number is neither sent nor keeps its callback",
     [](Wire& w) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("first"));
       // Dropped because the number is still awaited: no second "sent" line, and "second" is not
       // kept. So r1 goes to "first", while r2 finds no callback and leaves just a StopWait.
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("second"));
       w.serverSends(kReq, "r1");
       w.serverSends(kReq, "r2");
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("third"));
       w.serverSends(kReq, "r3");
     },
     {"StartWait", "sent 9100[]", "first(r1)", "StopWait", "StopWait", "StartWait", "sent 9100[]", "third(r3)",
      "StopWait"}},
    {"callbacks of one number are served first in first out; the wait ends at the first reply",
     [](Wire& w) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, w.reader("plain"));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("waiting"));
       // Replies are matched to callbacks by age, not by the send that asked for them. r1 goes to
       // "plain", which did not wait, yet it ends the wait opened by the later send.
       w.serverSends(kReq, "r1");
       noteWaiting(w, kReq);
       w.serverSends(kReq, "r2");
     },
     {"sent 9100[]", "StartWait", "sent 9100[]", "plain(r1)", "StopWait", "not awaited", "waiting(r2)", "StopWait"}},
    {"a pushed message serves the waiting callback, then the handler, both from the first field",
     [](Wire& w) {
       MessageDelegate::AddMsgHandle(kReq, w.reader("handler"));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("callback"));
       // The callback runs first, then the wait ends, then the handler runs. Both read "push", so
       // reading in the callback must not use up the field for the handler.
       w.serverSends(kReq, "push");
     },
     {"StartWait", "sent 9100[]", "callback(push)", "StopWait", "handler(push)"}},
    {"lock login drops every send until it is released; unlocking a tag never locked changes nothing",
     [](Wire& w) {
       MessageDelegate::LockSendMsg("login");
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("dropped"));
       MessageDelegate::SendSimpleMsg(kReq, {});
       noteWaiting(w, kReq);
       // An unknown tag must not lower the lock count; if it did, the next send would go out and
       // add a "sent" line before the lock on "login" is released.
       MessageDelegate::UnLockSendMsg("never");
       MessageDelegate::SendSimpleMsg(kReq, {});
       MessageDelegate::UnLockSendMsg("login");
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("kept"));
       w.serverSends(kReq, "r");
     },
     {"not awaited", "StartWait", "sent 9100[]", "kept(r)", "StopWait"}},
    {"a remapped number is sent, awaited and answered as the new number",
     [](Wire& w) {
       MessageDelegate::setMsgTypeMapping(kReq, kMapped);
       const Value five[] = {5};
       MessageDelegate::SendSimpleWaitingMsg(kReq, five, true, w.reader("cb"));
       noteWaiting(w, kMapped);
       // The reply arrives under the new number, 9200, so the wait and the callback have to be
       // filed there and not under 9100.
       w.serverSends(kMapped, "r");
       MessageDelegate::SendSimpleMsg(kReq, {});
       // A message that carries its own number is not remapped: this one goes out as 9100 while
       // the mapping to 9200 is still in force. The last "sent 9100[]" comes from the send after
       // the mapping is removed.
       auto own = native::QelNetMsg::create();
       own->WriteType(kReq);
       MessageDelegate::SendMsg(own);
       MessageDelegate::removeMsgTypeMapping(kReq);
       MessageDelegate::SendSimpleMsg(kReq, {});
     },
     {"StartWait", "sent 9200[5]", "awaited", "cb(r)", "StopWait", "sent 9200[]", "sent 9100[]", "sent 9100[]"}},
    {"clearMsgTypeMapping ends every remapping",
     [](Wire&) {
       MessageDelegate::setMsgTypeMapping(kReq, kMapped);
       MessageDelegate::setMsgTypeMapping(kOther, kMapped);
       MessageDelegate::clearMsgTypeMapping();
       MessageDelegate::SendSimpleMsg(kReq, {});
       MessageDelegate::SendSimpleMsg(kOther, {});
     },
     {"sent 9100[]", "sent 9101[]"}},
    {"Reset stops the wait; the late reply calls no callback but still reaches the handler",
     [](Wire& w) {
       MessageDelegate::AddMsgHandle(kReq, w.reader("handler"));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("callback"));
       // Reset forgets the wait and the callback but not the handler. The first StopWait is
       // written here, the second by the late reply, which then still reaches the handler.
       MessageDelegate::Reset();
       noteWaiting(w, kReq);
       w.serverSends(kReq, "late");
     },
     {"StartWait", "sent 9100[]", "StopWait", "not awaited", "StopWait", "handler(late)"}},
    {"UnWaitMsg ends the wait and discards the oldest callback uncalled; no handler runs",
     [](Wire& w) {
       MessageDelegate::AddMsgHandle(kReq, w.reader("handler"));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("failed"));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, w.reader("next"));
       // Discarding the oldest callback keeps the queue in step with the replies: the refused
       // request gets none, so the next reply must go to "next" and not to "failed".
       MessageDelegate::UnWaitMsg(kReq);
       noteWaiting(w, kReq);
       w.serverSends(kReq, "r");
     },
     {"StartWait", "sent 9100[]", "sent 9100[]", "StopWait", "not awaited", "next(r)", "StopWait", "handler(r)"}},
    {"a callback that is not a function is taken off its list uncalled",
     [](Wire& w) {
       // The number 5 holds a place in the queue although it cannot be called. r1 uses up that
       // place and leaves only a StopWait, so "fn" gets r2, the reply to its own request.
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, Value(5));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, w.reader("fn"));
       w.serverSends(kReq, "r1");
       w.serverSends(kReq, "r2");
     },
     {"sent 9100[]", "sent 9100[]", "StopWait", "fn(r2)", "StopWait"}},
    {"a send without waiting goes out while its number is awaited",
     [](Wire&) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true);
       MessageDelegate::SendSimpleMsg(kReq, {});
     },
     {"StartWait", "sent 9100[]", "sent 9100[]"}},
    {"a reply of one number leaves another awaited and the wait lock on",
     [](Wire& w) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true);
       MessageDelegate::SendSimpleWaitingMsg(kOther, {}, true);
       // StartWait is written for each waiting send, but StopWait only once nothing is awaited any
       // more. This reply therefore adds no line, because 9101 is still open.
       w.serverSends(kReq, "r");
       noteWaiting(w, kOther);
       w.serverSends(kOther, "r");
     },
     {"StartWait", "sent 9100[]", "StartWait", "sent 9101[]", "awaited", "StopWait"}},
    {"a number with a handler of its own reaches the delegate only through AddMsgHandle",
     [](Wire& w) {
       MessageDelegate::AddMsgHandle(kReq, w.reader("old"));
       // A second handler for the same number replaces the first, so the reply yields new(r) and
       // no old(r).
       MessageDelegate::AddMsgHandle(kReq, w.reader("new"));
       // A receiver registered directly with the network takes the reply past the delegate. The
       // callback "never" is not called and the wait on 9101 stays open, which also keeps StopWait
       // out of the trace.
       native::NetWork::instance().RegService(kOther, [&w](const MessageDelegate::Message&) { note(w, "direct"); });
       MessageDelegate::SendSimpleWaitingMsg(kOther, {}, true, w.reader("never"));
       w.serverSends(kReq, "r");
       w.serverSends(kOther, "r");
       noteWaiting(w, kOther);
     },
     {"StartWait", "sent 9101[]", "new(r)", "direct", "awaited"}},
};

class DelegateCases : public ::testing::TestWithParam<DelegateCase> {};

TEST_P(DelegateCases, Trace) {
  Wire wire;
  GetParam().run(wire);
  EXPECT_EQ(wire.trace, GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(MessageDelegate, DelegateCases, ::testing::ValuesIn(kCases));

// Drop notices: each case runs once with notices and once without; without
// them the trace is the same minus the notices' own lines.
using NoticeOf = std::function<MessageDelegate::DropNotice(const std::string&)>;

// The function gets a maker of notices rather than a notice, so the same steps can run with
// recording notices and with empty ones.
struct DropCase {
  const char* name;
  std::function<void(Wire&, const NoticeOf&)> run;
  std::vector<std::string> trace;  // with notices
};

std::ostream& operator<<(std::ostream& os, const DropCase& c) { return os << c.name; }

const DropCase kDropCases[] = {
    {"a normal reply never calls it, nor does a later Reset",
     [](Wire& w, const NoticeOf& n) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("cb"), n("req"));
       // The reply settles the request and takes its notice away with the callback, so the Reset
       // after it has nothing left to tell and adds just a StopWait.
       w.serverSends(kReq, "r");
       MessageDelegate::Reset();
     },
     {"StartWait", "sent 9100[]", "cb(r)", "StopWait", "StopWait"}},
    {"MsgError of its number calls it once instead of the callback",
     [](Wire& w, const NoticeOf& n) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("cb"), n("req"));
       // The wait ends before the notice is called. The late reply and the second UnWaitMsg find
       // nothing kept and add one StopWait each.
       MessageDelegate::UnWaitMsg(kReq);
       w.serverSends(kReq, "late");
       MessageDelegate::UnWaitMsg(kReq);
     },
     {"StartWait", "sent 9100[]", "StopWait", "req dropped: refused", "StopWait", "StopWait"}},
    {"Reset calls every kept one once, by number and then oldest first",
     [](Wire& w, const NoticeOf& n) {
       MessageDelegate::SendSimpleWaitingMsg(kOther, {}, true, w.reader("x"), n("other"));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("a"), n("first"));
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, w.reader("b"), n("second"));
       // Notices follow the number, not the time of sending: both of 9100 come before the one of
       // 9101, which was sent first. The second Reset calls none of them again.
       MessageDelegate::Reset();
       MessageDelegate::Reset();
     },
     {"StartWait", "sent 9101[]", "StartWait", "sent 9100[]", "sent 9100[]", "StopWait", "first dropped: reset",
      "second dropped: reset", "other dropped: reset", "StopWait"}},
    {"a send lock calls it at once; nothing is kept",
     [](Wire& w, const NoticeOf& n) {
       MessageDelegate::LockSendMsg("login");
       // Under a lock the notice is called during the send itself, and no wait is opened. The
       // closing Reset would show a second notice if the request had been kept after all.
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("cb"), n("req"));
       noteWaiting(w, kReq);
       MessageDelegate::UnLockSendMsg("login");
       MessageDelegate::Reset();
     },
     {"req dropped: locked", "not awaited", "StopWait"}},
    {"a lost connection calls every kept one once",
     [](Wire& w, const NoticeOf& n) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("cb"), n("req"));
       MessageDelegate::ConnectionLost();
       noteWaiting(w, kReq);
       // A repeated loss adds no line at all; the StopWait at the end of the trace belongs to the
       // late reply.
       MessageDelegate::ConnectionLost();
       w.serverSends(kReq, "late");
     },
     {"StartWait", "sent 9100[]", "StopWait", "req dropped: connection lost", "not awaited", "StopWait"}},
    {"no connection to send on calls it at once; nothing is awaited",
     [](Wire& w, const NoticeOf& n) {
       // Without a send hook there is nothing to send on. The notice must come before any wait is
       // opened, or the player would be left waiting for a reply to an unsent request; hence no
       // StartWait.
       native::NetWork::instance().setSendHook(nullptr);
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("cb"), n("req"));
       noteWaiting(w, kReq);
     },
     {"req dropped: no connection", "not awaited"}},
    {"a waiting send of an awaited number calls it at once; the first request keeps its reply",
     [](Wire& w, const NoticeOf& n) {
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("first"), n("first"));
       // Only the refused send is told. The request already under way keeps its callback and its
       // notice, and r is served to "first".
       MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, w.reader("second"), n("second"));
       w.serverSends(kReq, "r");
     },
     {"StartWait", "sent 9100[]", "second dropped: already awaited", "first(r)", "StopWait"}},
};

class DropNotices : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropNotices, CalledOnceWhenTheReplyWillNeverCome) {
  {
    // The inner block destroys the first Wire before the second one is built, so the two runs do
    // not overlap.
    Wire wire;
    GetParam().run(wire, [&wire](const std::string& name) -> MessageDelegate::DropNotice {
      // The name is copied because the cases pass literals, and the temporary string made from one
      // is gone when the notice runs. The wire may be held by reference, as the notice writes to
      // it within the same block.
      return [&wire, name](MessageDelegate::Drop why) {
        wire.trace.push_back(name + " dropped: " + MessageDelegate::dropName(why));
      };
    });
    EXPECT_EQ(wire.trace, GetParam().trace) << "with notices";
  }
  Wire wire;
  GetParam().run(wire, [](const std::string&) { return MessageDelegate::DropNotice(); });
  // Leaving out a notice must change nothing else, so the expected trace is derived. For the
  // locked case, three lines shrink to "not awaited" and "StopWait".
  std::vector<std::string> expected;
  for (const auto& line : GetParam().trace)
    if (line.find(" dropped: ") == std::string::npos) expected.push_back(line);
  EXPECT_EQ(wire.trace, expected) << "without notices";
}

INSTANTIATE_TEST_SUITE_P(MessageDelegate, DropNotices, ::testing::ValuesIn(kDropCases));

TEST(DropNoticeErrors, ARaisingNoticeIsReportedAndTheOthersAreStillCalled) {
  Wire wire;
  std::vector<std::string> reported;
  core::setErrorHook([&](const std::string& e) { reported.push_back(e); });
  // 9100 comes first in a Reset, so the raising notice runs before the one of 9101. Only in this
  // order does "told" prove that the error did not stop the round.
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, {}, [](MessageDelegate::Drop) { core::raise("boom"); });
  MessageDelegate::SendSimpleWaitingMsg(kOther, {}, true, {}, [&](MessageDelegate::Drop) { note(wire, "told"); });
  MessageDelegate::Reset();
  // The hook refers to a local vector, so it is taken away before that vector goes out of scope.
  core::setErrorHook(nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"boom"});
  EXPECT_EQ(wire.trace,
            (std::vector<std::string>{"StartWait", "sent 9100[]", "StartWait", "sent 9101[]", "StopWait", "told"}));
}

class DelegateLog : public ::testing::Test {
 protected:
  Wire wire;
};

TEST_F(DelegateLog, SendSimpleMsgWritesValuesUpToTheFirstNilAndLogsThemOnOneLine) {
  // Booleans are sent as numbers but logged as words: true goes out as 1 and appears in the log as
  // param_2=true.
  const Value values[] = {5, true, "a"};
  MessageDelegate::SendSimpleMsg(12, values);
  // The empty value ends the list, so 7 is neither sent nor logged. False is not empty and goes
  // out as 0.
  const Value gap[] = {5, Value(), 7};
  MessageDelegate::SendSimpleMsg(12, gap);
  const Value no[] = {false};
  MessageDelegate::SendSimpleWaitingMsg(12, no);

  EXPECT_EQ(wire.trace, (std::vector<std::string>{"sent 12[5,1,a]", "sent 12[5]", "sent 12[0]"}));
  EXPECT_TRUE(testsupport::loggedInfo("SendSimpleMsg type=12param_1=5param_2=trueparam_3=a"));
  EXPECT_TRUE(testsupport::loggedInfo("SendSimpleMsg type=12param_1=5"));
}

TEST_F(DelegateLog, ValueThatIsNeitherNumberTextNorBooleanFailsTheAssertionAndSendsNothing) {
  // The first value is fine and only the second fails. As nothing may be sent or awaited, the
  // failure has to come before the wait is opened and the message leaves.
  const Value values[] = {1, Value(core::Table::make())};
  EXPECT_EQ(testsupport::errorOf([&] { MessageDelegate::SendSimpleMsg(12, values); }), "assertion failed!");
  EXPECT_EQ(testsupport::errorOf([&] { MessageDelegate::SendSimpleWaitingMsg(12, values, true); }),
            "assertion failed!");
  EXPECT_TRUE(wire.trace.empty());
  EXPECT_FALSE(MessageDelegate::isWaiting(12));
}

TEST_F(DelegateLog, WaitsAndCallbacksAreLoggedWithTheirCounts) {
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("a"));
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, wire.reader("b"));
  // Dropped, since 9100 is already awaited, so two callbacks are kept: the first reply leaves 1
  // and the second completes the list. 9101 is reported as open after both.
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("c"));
  MessageDelegate::SendSimpleWaitingMsg(kOther, {}, true);
  testsupport::clearLog();
  wire.serverSends(kReq, "r");
  wire.serverSends(kReq, "r");
  EXPECT_EQ(testsupport::infoLines(),
            (std::vector<std::string>{"receive msg 9100", "msg 9100 still wait callback amt 1", "still wait msg 9101",
                                      "receive msg 9100", "msg 9100 wait callback complete", "still wait msg 9101"}));
}

TEST_F(DelegateLog, SendsLogTheirWaitAndCallback) {
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("a"));
  // A refused send logs that the number is waiting and adds no callback, so the count goes from 1
  // to 2 with the third send.
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("b"));
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, wire.reader("c"));
  EXPECT_EQ(testsupport::infoLines(),
            (std::vector<std::string>{"open waiting at msg 9100", "msg 9100 wait callback amt 1",
                                      "msg 9100 is waiting!!!!", "msg 9100 wait callback amt 2"}));
  EXPECT_EQ(MessageDelegate::callbackCount(kReq), 2);
}

TEST_F(DelegateLog, LockIsCountedOncePerTagAndDropsAreLoggedWithWhereTheLockWasTaken) {
  MessageDelegate::LockSendMsg("login");
  // The same tag does not lock twice: the count stays 1, one unlock frees it and the second unlock
  // does nothing. Neither repeat logs a line, which leaves three in all.
  MessageDelegate::LockSendMsg("login");
  EXPECT_EQ(MessageDelegate::lockCount(), 1);
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("a"));
  MessageDelegate::UnLockSendMsg("login");
  MessageDelegate::UnLockSendMsg("login");
  EXPECT_EQ(MessageDelegate::lockCount(), 0);

  const auto lines = testsupport::infoLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "test msg locked");
  // Compares only the beginning, because the line number after the colon changes whenever this
  // file is edited.
  EXPECT_EQ(lines[1].rfind("lock send msg tag login stack messagedelegate_test.cpp:", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "test msg unlocked");
  EXPECT_EQ(MessageDelegate::callbackCount(kReq), 0);
}

TEST_F(DelegateLog, WaitingDescNamesAnAwaitedNumberOrNothing) {
  EXPECT_EQ(MessageDelegate::GetWaitingDesc(), std::nullopt);
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true);
  EXPECT_EQ(MessageDelegate::GetWaitingDesc(), "still wait msg 9100");
  MessageDelegate::Reset();
  EXPECT_EQ(MessageDelegate::GetWaitingDesc(), std::nullopt);
}

// Awaited: waited for, or with a reply callback kept without a wait; the
// last callback taken ends it. Looking takes nothing.
TEST_F(DelegateLog, AwaitedAndHandledNumbersAreListedSortedAndOnce) {
  MessageDelegate::SendSimpleWaitingMsg(kOther, {}, true, wire.reader("a"));
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, wire.reader("b"));
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, wire.reader("c"));
  // Handlers alone do not make a number awaited: 9106 and 9105 appear in the handled list only,
  // sorted although they were added the other way round.
  MessageDelegate::AddMsgHandle(kOther + 5, core::function([](core::Args) { return Value(); }));
  MessageDelegate::AddMsgHandle(kReq + 5, core::function([](core::Args) { return Value(); }));
  EXPECT_EQ(MessageDelegate::awaitedNumbers(), (std::vector<int>{kReq, kOther}));
  EXPECT_EQ(MessageDelegate::awaitedNumbers(), (std::vector<int>{kReq, kOther}));
  EXPECT_EQ(MessageDelegate::handledNumbers(), (std::vector<int>{kReq + 5, kOther + 5}));
  wire.serverSends(kOther, "r");
  wire.serverSends(kReq, "r");
  EXPECT_EQ(MessageDelegate::awaitedNumbers(), std::vector<int>{kReq}) << "one callback left";
  wire.serverSends(kReq, "r");
  EXPECT_TRUE(MessageDelegate::awaitedNumbers().empty());
}

// The kept callbacks are listed oldest first and stay kept; sent again
// with one, the request awaits it anew and its reply reaches it.
TEST_F(DelegateLog, KeptCallbacksAreListedInOrderAndServeASecondSend) {
  int drops = 0;
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("a"), [&drops](MessageDelegate::Drop) { ++drops; });
  MessageDelegate::SendSimpleWaitingMsg(kReq, {}, false, wire.reader("b"));
  EXPECT_TRUE(MessageDelegate::keptCallbacks(kOther).empty());
  // The list is a copy, so its callbacks can still be used below after both replies have taken
  // theirs from the delegate.
  const std::vector<MessageDelegate::Pending> kept = MessageDelegate::keptCallbacks(kReq);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(static_cast<bool>(kept[0].dropped));
  EXPECT_FALSE(static_cast<bool>(kept[1].dropped));
  EXPECT_EQ(MessageDelegate::callbackCount(kReq), 2) << "looking takes nothing";
  wire.trace.clear();
  wire.serverSends(kReq, "1");
  wire.serverSends(kReq, "2");
  auto again = native::QelNetMsg::create();
  again->WriteType(kReq);
  // Callback and notice are handed back together, as a fresh waiting request. Reply 3 must reach
  // "a" and leave the drop count at 0.
  MessageDelegate::SendMsg(again, true, kept[0].callback, kept[0].dropped);
  EXPECT_TRUE(MessageDelegate::isWaiting(kReq));
  wire.serverSends(kReq, "3");
  std::vector<std::string> read;
  // Keeps the callback lines and skips the wait and send lines: with one-letter readers, "a(1)"
  // has its bracket in second place and "sent 9100[]" does not.
  for (const std::string& t : wire.trace)
    if (t.size() > 2 && t[1] == '(') read.push_back(t);
  EXPECT_EQ(read, (std::vector<std::string>{"a(1)", "b(2)", "a(3)"}));
  EXPECT_EQ(drops, 0) << "every reply came";
}

}  // namespace
