/*
 * Checks how EventHandler issues listener keys, keeps its listeners and runs them. The registry is
 * static state shared by the tests, so the fixture resets it around each one and puts a settable
 * clock in place of the server time source. Handlers built by recorder() append a line per call to
 * the fixture's list, which a test compares with the expected calls and their order after Execute.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/eventhandler.hpp"
#include "core/callable.hpp"

namespace {

using app::EventHandler;

class EventHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventHandler::Reset();
    // The lambda captures this and reads now on each call, so a test moves the clock by assigning
    // to now. TearDown has to clear the source because the fixture is destroyed afterwards.
    app::setServerTimeSource([this] { return now; });
  }
  void TearDown() override {
    EventHandler::Reset();
    app::setServerTimeSource(nullptr);
  }

  // The name is copied into the closure, while calls is reached through this. A handler named
  // "first" that is executed with 1 and "x" adds the line "first 1 x".
  core::Ref<core::Callable> recorder(std::string name) {
    return core::function([this, name](core::Args args) {
      std::string line = name;
      for (const auto& a : args) line += " " + core::toDisplayText(a);
      calls.push_back(line);
    });
  }

  double now = 1700000000.75;
  std::vector<std::string> calls;
};

TEST_F(EventHandlerTest, KeysAreWholeServerSecondsAndAWrappingSequence) {
  auto fn = recorder("h");
  EXPECT_EQ(EventHandler::RegisterListener("e", fn), "1700000000_1");
  EXPECT_EQ(EventHandler::RegisterListener("e", fn), "1700000000_2");
  // Run the 16-bit sequence through: ..., 65535, 0, 1.
  std::string key;
  // Each round removes its entry again, so just the counter moves on: it stands at 2 before the
  // loop and the last round receives 65535.
  for (int seq = 3; seq <= 65535; ++seq) {
    key = EventHandler::RegisterListener("e", fn);
    EventHandler::UnRegisterListener("e", key);
  }
  EXPECT_EQ(key, "1700000000_65535");
  // The counter belongs neither to an event nor to a second: with both of them new, the first key
  // after 65535 still ends in 0.
  now = 1700000001;
  EXPECT_EQ(EventHandler::RegisterListener("other", fn), "1700000001_0");
  EXPECT_EQ(EventHandler::RegisterListener("other", fn), "1700000001_1");
}

TEST_F(EventHandlerTest, AKeySeenAgainAfterTheWrapTakesOverItsEntryInPlace) {
  EXPECT_EQ(EventHandler::RegisterListener("e", recorder("a")), "1700000000_1");
  EventHandler::RegisterListener("e", recorder("b"));
  auto other = recorder("x");
  // These rounds use up the numbers 3 to 65535 and then 0, so the next registration in the same
  // frozen second gets number 1 again, the key that "a" already holds.
  for (int seq = 3; seq <= 65536; ++seq)
    EventHandler::UnRegisterListener("e", EventHandler::RegisterListener("e", other));
  EXPECT_EQ(EventHandler::RegisterListener("e", recorder("c")), "1700000000_1");
  EventHandler::Execute("e");
  // Had "c" been appended instead of replacing "a" in its slot, the order would be "b", "c".
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "b"}));
  EventHandler::UnRegisterListener("e", "1700000000_1");
  EventHandler::Execute("e");
  EXPECT_EQ(calls.back(), "b");
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EventHandlerTest, ExecuteCallsHandlersInRegistrationOrderWithTheArguments) {
  EventHandler::RegisterListener("e", recorder("first"));
  EventHandler::RegisterListener("e", recorder("second"));
  EventHandler::RegisterListener("other", recorder("other"));
  EventHandler::Execute("e", 1, "x");
  // Executing an event that has no listeners does nothing and raises no error.
  EventHandler::Execute("nobody");
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1 x", "second 1 x"}));
}

TEST_F(EventHandlerTest, UnRegisterListenerRemovesOnlyThatKey) {
  std::string a = EventHandler::RegisterListener("e", recorder("a"));
  EventHandler::RegisterListener("e", recorder("b"));
  EventHandler::UnRegisterListener("e", a);
  EventHandler::UnRegisterListener("e", "no_such_key");
  // The key is valid but the event is not, so nothing is removed and no error is raised.
  EventHandler::UnRegisterListener("no_such_event", a);
  EventHandler::Execute("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(EventHandlerTest, UnRegisterListenerByHandlerRemovesEveryEntryOfThatEventOnly) {
  auto shared = recorder("shared");
  EventHandler::RegisterListener("e", shared);
  EventHandler::RegisterListener("e", recorder("own"));
  EventHandler::RegisterListener("e", shared);
  EventHandler::RegisterListener("other", shared);
  EventHandler::UnRegisterListenerByHandler("e", shared);
  EventHandler::Execute("e");
  EventHandler::Execute("other");
  EXPECT_EQ(calls, (std::vector<std::string>{"own", "shared"}));
}

TEST_F(EventHandlerTest, HandlersChangingTheRegistryDuringExecute) {
  std::string laterKey;
  auto added = recorder("added");
  EventHandler::RegisterListener("e", core::function([&](core::Args) {
                                   calls.push_back("first");
                                   // laterKey is captured by reference because it is assigned
                                   // after this handler is registered; a copy would still be empty
                                   // when the handler runs.
                                   EventHandler::UnRegisterListener("e", laterKey);
                                   EventHandler::RegisterListener("e", added);
                                 }));
  laterKey = EventHandler::RegisterListener("e", recorder("removed"));
  EventHandler::Execute("e");
  // The removed handler is skipped although Execute had already begun, and the added one does not
  // run within the same Execute.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

}  // namespace
