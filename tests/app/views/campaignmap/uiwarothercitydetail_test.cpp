// The short detail of another war city over sample map 1: durability only
// for a city that has one, the owner or the dark legion, a big city's fief
// rows winning over an activity, the blessing with its reward and minutes
// past the hour, the redraw after a good public-building reply and none
// after one that does not read, and the hint a fief row opens.

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/campaignmap/hintcityfarm.hpp"
#include "app/views/war/uiwarothercitydetail.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace warcitytest {
namespace {

using war::UIWarOtherCityDetail;

// Fixture for the detail panel of any city on the sample map. Tests push the city's record first
// and then open the panel by id; later pushes and server replies reach the panel while it is open.
class OtherCityDetail : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    // `open()` creates the view by its name, so the view has to be registered before that.
    war::registerUIWarOtherCityDetail();
  }
  void SetUp() override {
    WarCityMarkers::SetUp();
    // The names the owner label is expected to show for countries 1 and 2. Country 0 has no entry
    // here, and its cities show the dark legion.
    file("config/place/pkplace", "{[1] = {name = \"东方\"}, [2] = {name = \"西方\"}}");
  }
  core::Ref<UIWarOtherCityDetail> open(double id) {
    const Value args[] = {Value(scene_), Value(id)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarOtherCityDetail::kViewName, core::Args(args, 2));
    frames(30);
    return core::Ref<UIWarOtherCityDetail>(dynamic_cast<UIWarOtherCityDetail*>(v.get()));
  }
};

TEST_F(OtherCityDetail, KindsOfCityAndTheirBlocks) {
  // `holy` says whether the blessing record belongs to this city; `durable`, `farms` and
  // `blessing` are the blocks expected to show. The two cases of 1203 differ only in `holy`, so
  // the blessing line depends on that record and not on the activity alone.
  struct Case {
    double city, country, activity;
    bool holy, durable, farms, blessing;
    const char* owner;
  };
  const Case cases[] = {
      {201, 2, 1, true, true, true, false, "西方"},  // a big city: its fiefs win over the activity
      {1203, 0, 1, true, true, false, true, "黑暗军团"},
      {1203, 0, 1, false, true, false, false, "黑暗军团"},  // the activity block without its blessing line
      {1202, 2, 0, false, true, false, false, "西方"},
  };
  for (const Case& c : cases) {
    city(c.city, {{"countryId", Value(c.country)},
                  {"activityType", Value(c.activity)},
                  {"durable", Value(500)},
                  {"teamAmt", Value(4)}});
    // 3725 s is 62 minutes and 5 seconds, chosen to be longer than an hour so that minutes past 59
    // are tested.
    const double holyEnd = static_cast<double>(app::SyncTimer::GetServerTime().first) + 3725;
    // Both branches write record 1. Pointing it at city 9999 takes away the blessing a previous
    // pass left behind.
    if (c.holy)
      push("holycity", {{1,
                         {{"cityId", Value(c.city)},
                          {"rwdParam", Value(2)},
                          {"rwdAmount", Value(12000)},
                          {"endTime", Value(holyEnd)}}}});
    else
      push("holycity", {{1, {{"cityId", Value(9999)}}}});
    frame();
    auto p = open(c.city);
    ASSERT_TRUE(p);
    EXPECT_EQ(textOf(nodeOf(*p, "lbCountryName")), c.owner) << c.city;
    EXPECT_EQ(shown(*p, "ndDurable"), c.durable);
    EXPECT_EQ(textOf(nodeOf(*p, "lbPlayerArmyAmt")), "城内部队 4");
    EXPECT_EQ(shown(*p, "lyBigCity"), c.farms) << c.city;
    // City 201 has an activity too, but as a big city it shows its fief rows instead.
    EXPECT_EQ(shown(*p, "lyActivity"), c.activity > 0 && !c.farms) << c.city;
    if (c.farms) {
      ASSERT_TRUE(app::nodebits::bound(*p, "lyFarm", 4));
      EXPECT_TRUE(app::nodebits::bound(*p, "lyFarm", 1)->isVisible());
      EXPECT_FALSE(app::nodebits::bound(*p, "lyFarm", 4)->isVisible()) << "201 has three fief buildings";
    }
    engine::Node* holy = nodeOf(*p, "lbHoly");
    ASSERT_TRUE(holy);
    // For the big city the activity block is hidden, so the state of the line is left unchecked
    // there.
    if (c.activity > 0 && !c.farms) {
      EXPECT_EQ(holy->isVisible(), c.blessing);
    }
    if (c.blessing) {
      // 3725 s at the push: 62 minutes past the hour, not 02.
      const double left = holyEnd - static_cast<double>(app::SyncTimer::GetServerTime().first);
      // The time left is taken again because opening the panel runs frames. The "62:" below holds
      // while at least 3720 s remain, so up to 5 s may pass.
      EXPECT_GT(left, 3600);
      EXPECT_EQ(textOf(nodeOf(*p, "lbHolyTime")), "剩余时间 " + app::TimeUtil::FormatTime("%.2mm:%.2ss", left));
      EXPECT_EQ(textOf(nodeOf(*p, "lbHolyTime")).substr(std::string("剩余时间 ").size(), 3), "62:");
      // Amounts are shortened: 12000 is written as 12.0K.
      EXPECT_EQ(textOf(nodeOf(*p, "lbHolyRwdVal")), "12.0K");
    }
    p->removeFromParent(true);
    app::MessageDelegate::resetAll();
  }
}

TEST_F(OtherCityDetail, NoDurabilityBlockWithoutATemplateDurableAndARedrawAfterAGoodReply) {
  std::string table = *engine::FileUtils::instance().getStringFromFile("config/war/warmap");
  // The search text runs on to the city's name because the durability alone could match another
  // city's entry. Only its first part is then replaced, so the rest of the entry stays as it was.
  const std::size_t at = table.find("durable = 1000, force = 100, honor = 5, level = 1, name = \"西关\"");
  ASSERT_NE(at, std::string::npos);
  table.replace(at, std::string("durable = 1000").size(), "durable = 0");
  // The changed table must be in place before the panel opens.
  file("config/war/warmap", table);
  city(1202, {{"countryId", Value(2)}, {"teamAmt", Value(1)}});
  auto p = open(1202);
  EXPECT_FALSE(shown(*p, "ndDurable"));
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_ReqPublicBuild).back(), "1300[1202]");
  // The record changes while the panel is open, and the label follows before any reply has come.
  city(1202, {{"countryId", Value(2)}, {"teamAmt", Value(3)}});
  EXPECT_EQ(textOf(nodeOf(*p, "lbPlayerArmyAmt")), "城内部队 3") << "the warcity listener";
  auto reply = native::QelNetMsg::create();
  reply->WriteType(native::MSG_TAG::War_ReqPublicBuild);
  reply->WriteString("");
  reply->WriteNumber(2);
  wire.serverSends(reply);
  frame();
  // The reply carries no team count; the label still shows the 3 from the city's record.
  EXPECT_EQ(textOf(nodeOf(*p, "lbPlayerArmyAmt")), "城内部队 3");
}

TEST_F(OtherCityDetail, OnlyAPublicBuildingReplyThatReadsAndAcceptsRedraws) {
  using Fields = std::vector<native::QelNetMsg::Field>;
  // Three outcomes: an accepted reply redraws, a refusal that reads well does nothing and logs
  // nothing, and a reply that cannot be read logs one error and leaves the panel as it was. The
  // field's type decides, not its value, so 1e300 gives the same error as 2.0.
  struct Case {
    const char* what;
    Fields fields;
    const char* error;  // "" when the reply reads
    bool redrawn;
  };
  const Case cases[] = {
      {"accepted", {std::string(), 2.0}, "", true},
      {"refused", {std::string("城池不存在")}, "", false},
      {"no field", {}, "read of field 1 as a string past the end (0 fields)", false},
      {"a number where the error goes", {2.0}, "field 1 is a number, read as a string", false},
      {"a huge number where the error goes", {1e300, 2.0}, "field 1 is a number, read as a string", false},
      {"a 64-bit number where the error goes",
       {std::int64_t{0}},
       "field 1 is a 64-bit number, read as a string",
       false},
  };
  city(1202, {{"countryId", Value(2)}, {"teamAmt", Value(3)}});
  for (const Case& c : cases) {
    auto p = open(1202);
    ASSERT_TRUE(p);
    // A marker text no redraw would write: if it is still there after the reply, the label was not
    // redrawn; if it was, the label reads the record's 3 again.
    app::nodebits::setText(nodeOf(*p, "lbPlayerArmyAmt"), "drawn before");
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::War_ReqPublicBuild, c.fields));
    frame();
    EXPECT_EQ(textOf(nodeOf(*p, "lbPlayerArmyAmt")), c.redrawn ? "城内部队 3" : "drawn before") << c.what;
    // Taking the errors also empties the log, so each case sees only its own.
    const std::vector<std::string> errors = testsupport::takeErrors();
    if (*c.error)
      EXPECT_EQ(errors, std::vector<std::string>{"[war] the city's buildings reply is refused: message " +
                                                 std::to_string(native::MSG_TAG::War_ReqPublicBuild) + ": " + c.error})
          << c.what;
    else
      EXPECT_TRUE(errors.empty()) << c.what;
    p->removeFromParent(true);
  }
}

TEST_F(OtherCityDetail, AFiefRowOpensTheHintOfTheBuildingsHighestLevel) {
  city(201, {{"countryId", Value(2)}, {"durable", Value(500)}});
  auto p = open(201);
  ASSERT_TRUE(app::nodebits::bound(*p, "lyFarm", 1));
  testsupport::tapMiddle(*app::nodebits::bound(*p, "lyFarm", 1));
  frames(2);
  // The tap hands back no hint, so it is looked up by its view name; the cast gives null if none
  // opened or it is of another type.
  auto* hint =
      dynamic_cast<campaignmap::HintCityFarm*>(app::ViewUtil::SearchUINode(campaignmap::HintCityFarm::kViewName));
  ASSERT_TRUE(hint);
  // The hourly yield of 180 is that of the building's highest level.
  EXPECT_EQ(hint->text, "产出资源：铜钱\n每小时产量：180");
  EXPECT_EQ(hint->placedDirection(), app::HintBase::DOWN);
}

}  // namespace
}  // namespace warcitytest
