// The war activities page over the shipped activity table: which rows run
// under which war activity bits, in and off season, the dot, the reloads
// and the info buttons.

#include "app/views/liveness/uimapactiveinfo.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil_detail.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/services.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/liveness/registration.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/liveness/registration.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/liveness/liveness_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/touches.hpp"

namespace {

using app::nodebits::bound;
using campaignmaptest::kNoon;
using core::Value;
using liveness::UILivenessActivity;
using liveness::UIMapActiveInfo;

// A window the holy-city button opens: counts its openings.
struct Opened : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "Opened"; }
  // Static and shared by the two window names registered below, so it adds up openings of either;
  // registerViews sets it back to 0 for each test.
  static inline int count = 0;
  void onCreate(core::Args) override { ++count; }
};

// Fixture for the activities page: season() pushes the tables that decide which rows run, page()
// draws the list, and row() and open() read the drawn cells back.
class Activities : public livenesstest::LivenessViews {
 protected:
  void registerViews(testsupport::StandIns& s) override {
    Opened::count = 0;
    s.view<Opened>("war.warholyactivity.uiwarholyactivity").view<Opened>("war.warcampainfight.uiwarcampaignfight");
  }
  // A running season has its seasonTime at kNoon, after the startTime an hour earlier; otherwise
  // seasonTime lies an hour before startTime. Without bits no activity row is pushed, which is a
  // different input from a row whose bits are 0.
  void season(bool running, std::optional<double> bits) {
    push("wartime", {{1,
                      {{"warTmplId", Value(1)},
                       {"startTime", Value(kNoon - 3600)},
                       {"seasonTime", Value(running ? kNoon : kNoon - 7200)}}}});
    if (bits) push("waractivity", {{1, {{"activityType", Value(*bits)}}}});
  }
  UIMapActiveInfo& page() {
    core::Ref<app::ViewBase> v = app_->createView(UIMapActiveInfo::kViewName);
    scene_->addChild(v);
    // The list needs some frames to build its cells; row() reads them straight afterwards and
    // expects each one to be there.
    frames(5);
    return *dynamic_cast<UIMapActiveInfo*>(v.get());
  }
  // The row of table index i (from 1).
  UILivenessActivity& row(UIMapActiveInfo& p, std::size_t i) {
    // cellAtIndex counts from 0 while the activity table counts from 1. The row's view is the
    // first child of its cell.
    engine::ui::TableViewCell* cell = p.list()->cellAtIndex(i - 1);
    EXPECT_TRUE(cell);
    return *dynamic_cast<UILivenessActivity*>(cell->getChildren().front().get());
  }
  // Which of the rows (monster, frontier, holy city, patrol) show isOpen.
  std::vector<bool> open(UIMapActiveInfo& p) {
    std::vector<bool> out;
    for (std::size_t i = 1; i <= 4; ++i) {
      UILivenessActivity& r = row(p, i);
      // The two labels exclude each other, so a row that showed both or neither would fail here
      // before its state is recorded.
      EXPECT_NE(bound(r, "isOpen")->isVisible(), bound(r, "notOpen")->isVisible());
      out.push_back(bound(r, "isOpen")->isVisible());
    }
    return out;
  }
};

TEST_F(Activities, TheRowsRunByTheWarActivityBitsInSeasonOnly) {
  // Bit 1 runs the holy city, 2 the monsters and 8 the frontier, so 1 | 8 = 9 opens rows 2 and 3
  // beside the patrol. The dot goes by the bits alone: off season, 11 still lights it although no
  // row runs.
  struct Case {
    bool season;
    std::optional<double> bits;
    std::vector<bool> open;
    bool dot;
  } cases[] = {
      {true, std::nullopt, {false, false, false, true}, false},  // no activity: the patrol alone
      {true, 0, {false, false, false, true}, false},
      {true, 1 | 8, {false, true, true, true}, true},  // holy city and frontier
      {true, 4, {false, false, false, true}, true},    // the lost-city bit lights the dot, no row
      {true, 2, {true, false, false, true}, true},
      {false, 1 | 2 | 8, {false, false, false, false}, true},  // off season: not even the patrol
  };
  for (const Case& c : cases) {
    // Drops the activity row of the round before. Without this, a case with no bits would inherit
    // the last ones, since season() then pushes no activity.
    data().DeletePlayerData("waractivity", 1);
    season(c.season, c.bits);
    UIMapActiveInfo& p = page();
    EXPECT_EQ(open(p), c.open) << c.season << " " << c.bits.value_or(-1);
    EXPECT_EQ(UIMapActiveInfo::IsHaveDot(), c.dot);
    // The window's tab finds the page's dot through this registered class, so the function has to
    // be there and not only callable from C++.
    const app::Tab::PageClass* cls = app::Tab::pageClass(UIMapActiveInfo::kViewName);
    ASSERT_TRUE(cls && cls->IsHaveDot);
    EXPECT_FALSE(cls->ListenTag) << "the window works this dot out once";
    p.removeFromParent();
  }
}

// The frontier row has three rewards: panel 3 is shown and panel 4 is hidden.
TEST_F(Activities, RowsShowTheTableTextsAndTheRewardIconsOnly) {
  season(true, 0);
  UIMapActiveInfo& p = page();
  ASSERT_EQ(p.list()->cellDataAry.size(), 4u);
  UILivenessActivity& frontier = row(p, 2);
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(bound(frontier, "actvityName"))->getString(), "开疆扩土");
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(bound(frontier, "activityTime"))->getString(), "时间：每日13：00-14：00");
  EXPECT_TRUE(bound(frontier, "panel", 3)->isVisible());
  EXPECT_FALSE(bound(frontier, "panel", 4)->isVisible());
  EXPECT_FALSE(bound(*bound(frontier, "panel", 1), "lbamount")->isVisible()) << "amount 0: icons only";
}

// Counts from the reloads the page has already done while opening. Three tables give three
// reloads, and a change of the activities adds none, so a new set of bits alone does not redraw
// the list.
TEST_F(Activities, TheListReloadsOnTheSeasonAndCityTablesNotOnTheActivities) {
  season(true, 0);
  UIMapActiveInfo& p = page();
  const int before = p.reloads();
  for (const char* tag : {"wartime", "holycity", "monstercity"}) app::ViewUtil::DispatchPlayerDataChange(tag);
  frames(2);
  EXPECT_EQ(p.reloads() - before, 3);
  app::ViewUtil::DispatchPlayerDataChange("waractivity");
  frames(2);
  EXPECT_EQ(p.reloads() - before, 3);
}

// Only the frontier's bit 8 is set, yet the holy city's button works: the info buttons don't
// depend on whether the row runs. The frontier's button sends a request first, and its window
// opens when the reply arrives, so the count goes from 2 to 4.
TEST_F(Activities, InfoButtonsShowTheTextOrRunTheFunctionOnEveryTap) {
  season(true, 8);
  UIMapActiveInfo& p = page();
  row(p, 3).tapInfo();
  row(p, 3).tapInfo();
  EXPECT_EQ(Opened::count, 2) << "the holy-city window, once a tap";
  row(p, 2).tapInfo();
  row(p, 2).tapInfo();
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_ViewActivityScore).size(), 2u) << "not waiting: each tap sends";
  for (int i = 0; i < 2; ++i) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_ViewActivityScore);
    wire.serverSends(m);
  }
  frames(2);
  EXPECT_EQ(Opened::count, 4) << "one country-fight window per reply";
  row(p, 1).tapInfo();
  frames(2);
  EXPECT_TRUE(scene_->getChildByTag(app::HintBase::kHintTag)) << "a text: its tooltip";
}

// The row's icon by its activity type: a type that is no whole int names no
// icon (and converts nothing past int).
TEST_F(Activities, ATypePastAWholeIntShowsNoIcon) {
  season(true, 0);
  // -4294967298 is -2^32 - 2 and would turn into -2 if it were cut to 32 bits; 1e300 is far
  // outside int, 1.5 has a fraction and NaN equals no number. Only the plain 1 may name a picture.
  struct Case {
    double type;
    std::optional<std::string> icon;
  } cases[] = {
      {1e300, std::nullopt},
      {-4294967298, std::nullopt},
      {1.5, std::nullopt},
      {std::nan(""), std::nullopt},
      {1, "icon/liveness/guaiwugongcheng.png"},
  };
  for (const Case& c : cases) {
    core::Ref<app::ViewBase> v = app_->createView(UILivenessActivity::kViewName);
    scene_->addChild(v);
    auto& row = *dynamic_cast<UILivenessActivity*>(v.get());
    // The row is fed by hand with a table that holds nothing but the type, so no other column can
    // influence the icon.
    row.onUpdate(Value(core::Table::map({{Value("acType"), Value(c.type)}})));
    const app::PortraitUtil::detail::PortraitState* icon =
        app::PortraitUtil::detail::findState(bound(row, "ndimgicon"));
    // A node without any portrait state and a state without a name both count as no icon.
    EXPECT_EQ(icon ? icon->portraitName : std::nullopt, c.icon) << c.type;
    v->removeFromParent();
  }
}

TEST_F(Activities, APictureOfThePage) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  season(true, 1);
  UIMapActiveInfo& p = page();
  p.setPosition({183, 78});
  frames(5);
  const engine::render::Image shot = testsupport::shootPicture(made, "season_activities.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *p.list()));
}

}  // namespace
