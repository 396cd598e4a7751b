// The social-network rewards: which claims the "facebookreward" record
// allows, on the server's calendar days.

#include <gtest/gtest.h>

#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/channel/facebookmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace {

using channel::FacebookManager;
using core::Value;

// 2026-03-10 12:00:00 UTC.
constexpr double kNoon = 1773144000;
constexpr double kDay = 86400;

// Runs the reward manager against a server clock held in now and gathers in claims the first
// number of each message sent, so a test tells an allowed claim from a refused one by whether a
// number arrived. The network and time hooks capture this, and TearDown resets both before the
// fixture goes away.
class FacebookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::MessageDelegate::resetAll();
    native::NetWork::instance().reset();
    native::NetWork::instance().setSendHook([this](const core::Ref<native::QelNetMsg>& m) {
      auto copy = m->copy();
      claims.push_back(copy->ReadNumber());
    });
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    // The lambda reads now at each call, so a test moves the server clock by assigning the field,
    // without registering a new source.
    app::setServerTimeSource([this] { return now; });
    playerdata::registerPlayerDataMgr();
    channel::registerFacebookManager();
    app_ = app::MyApp::create();
  }
  void TearDown() override {
    native::NetWork::instance().reset();
    app::MessageDelegate::resetAll();
    app::setServerTimeSource({});
    testsupport::dropApp(app_);
  }
  FacebookManager& fb() { return *app_->manager<FacebookManager>(); }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  // The values are positional. As the cases below show, recommond governs the like and share
  // governs the share; the fourth value stays 0.
  void record(double refreshTime, double recommond, double share) {
    testsupport::syncRows(data(), "facebookreward",
                          {{1, {Value(refreshTime), Value(recommond), Value(share), Value(0)}}});
  }
  // Claims one kind; the delegate's wait for it is cleared again.
  void claim(int type) {
    fb().GetReward(type);
    app::MessageDelegate::resetAll();
  }

  double now = kNoon;
  std::vector<double> claims;
  core::Ref<app::MyApp> app_;
};

TEST_F(FacebookTest, WithoutARecordLikeAndShareAreClaimedAndInvitesNever) {
  claim(FacebookManager::TYPE::LIKE);
  claim(FacebookManager::TYPE::SHARE);
  claim(FacebookManager::TYPE::INVITE);
  EXPECT_EQ(claims, (std::vector<double>{1, 2}));
}

TEST_F(FacebookTest, ClaimsByTheRecordAndTheServerDay) {
  struct Case {
    const char* what;
    double refreshTime, recommond, share;
    int type;
    bool claimed;
  };
  // The share is compared by calendar date, year included, not by hours gone by. Noon less 12 h
  // and 1 s is 23:59:59 on 9 March, so that claim belongs to yesterday though it is little more
  // than 12 h old. Noon less 365 days is 10 March 2025, which a comparison of month and day alone
  // would take for today.
  const Case cases[] = {
      {"like never claimed", kNoon - 10 * kDay, 0, 0, FacebookManager::TYPE::LIKE, true},
      {"like claimed once, any day", kNoon - 400 * kDay, 1, 0, FacebookManager::TYPE::LIKE, false},
      {"share claimed earlier today", kNoon - 3600, 0, 1, FacebookManager::TYPE::SHARE, false},
      {"share claimed yesterday", kNoon - kDay, 0, 1, FacebookManager::TYPE::SHARE, true},
      {"share claimed just before midnight", kNoon - 12 * 3600 - 1, 0, 1, FacebookManager::TYPE::SHARE, true},
      {"same day of the year, last year", kNoon - 365 * kDay, 0, 1, FacebookManager::TYPE::SHARE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    claims.clear();
    record(c.refreshTime, c.recommond, c.share);
    claim(c.type);
    EXPECT_EQ(claims.size(), c.claimed ? 1u : 0u);
  }
}

TEST_F(FacebookTest, TheNextServerDayAllowsTheShareAgain) {
  record(kNoon, 0, 1);
  claim(FacebookManager::TYPE::SHARE);
  EXPECT_TRUE(claims.empty());
  // Exactly 00:00:00 on 11 March, the first second of the new day. The record is left as it was,
  // so the change of answer comes from the clock alone.
  now = kNoon + 12 * 3600;  // past midnight
  claim(FacebookManager::TYPE::SHARE);
  EXPECT_EQ(claims, (std::vector<double>{2}));
}

}  // namespace
