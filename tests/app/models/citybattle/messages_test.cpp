// The battle's requests: their numbers and fields, which wait, and what the
// raid queue's reply does.

#include "app/models/citybattle/messages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace tag = native::MSG_TAG;

TEST(CityBattleMessages, NumbersFieldsAndWaits) {
  // The function pointers take no captures, so the ids are written into each lambda. The expected
  // text is the message number followed by its fields in sending order.
  const struct {
    const char* name;
    void (*send)();
    int number;
    std::string sent;
    bool waits;
  } cases[] = {
      {"auto raid", [] { citybattle::reqAutoBattle(501, 201); }, tag::War_ReqAutoBattle, "424[501,201]", true},
      {"raid queue", [] { citybattle::reqInBattleList(501, 201, 701); }, tag::War_ReqInBattleList, "425[501,201,701]",
       false},
      {"tutorial start", [] { citybattle::warGuideStart(); }, tag::WarGuide_Start, "426[]", true},
      {"tutorial end", [] { citybattle::warGuideEnd(); }, tag::WarGuide_End, "427[]", true},
  };
  // No reply is sent in this loop, so a waiting request is still waiting at the second send and
  // the count stays at 1. The raid queue does not wait, and its second send goes out as well.
  for (const auto& c : cases) {
    testsupport::Wire wire;
    c.send();
    EXPECT_EQ(wire.sent(c.number), std::vector<std::string>{c.sent}) << c.name;
    EXPECT_EQ(app::MessageDelegate::isWaiting(c.number), c.waits) << c.name;
    // A waited request is sent once until its reply comes.
    c.send();
    EXPECT_EQ(wire.sent(c.number).size(), c.waits ? 1u : 2u) << c.name;
  }
}

// An empty text means success and calls nobody. Both requests write to the same list, so a single
// entry after two replies shows that the error was delivered once.
TEST(CityBattleMessages, TheRaidQueuesErrorTextReachesTheCaller) {
  testsupport::Wire wire;
  std::vector<std::string> errors;
  citybattle::reqInBattleList(501, 201, 701, [&](const std::string& e) { errors.push_back(e); });
  citybattle::reqInBattleList(501, 201, 702, [&](const std::string& e) { errors.push_back(e); });
  wire.serverSends(tag::War_ReqInBattleList, "");
  wire.serverSends(tag::War_ReqInBattleList, "队伍已出征");
  EXPECT_EQ(errors, std::vector<std::string>{"队伍已出征"});
  // A reply without its text is logged, not read past its end.
  citybattle::reqInBattleList(501, 201, 703, [&](const std::string& e) { errors.push_back(e); });
  // This message carries its type and no fields. The handler has to notice that before reading the
  // text; the caller's list stays at one entry and the log tells why.
  auto bare = native::QelNetMsg::create();
  bare->WriteType(tag::War_ReqInBattleList);
  wire.serverSends(bare);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"[citybattle] War_ReqInBattleList: the reply holds no error text"});
}

}  // namespace
