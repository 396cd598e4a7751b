// The gathering markers: the gather bar over a resource point's title stays
// transparent and keeps the title whole while the point changes hands; the
// map hero head follows its team's gather on the server clock (idle,
// gathering, finished between checks, exactly due, busy without records)
// and its tap collects with a fly-in of the certain currencies only, or
// opens the hero; its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/services/herotemplates.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/worldmap/respoint/uigatherbar.hpp"
#include "app/views/worldmap/respoint/uiherohead.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/worldmap/respoint/respoint_views_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/reward_stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::GatherState;
using worldmap::UIHeroHead;

// Drives two map markers through pushed records, a movable clock and simulated taps, then reads
// back their nodes, the log and the message trace. The gather bar is looked up on a building the
// scene has already made, while the hero head is made by the fixture and attached to the root.
// Records and start times go in before the view is made, and frames have to run before its state
// is read, because the head works its state out on a periodic check. Heroes supplies hero
// templates and Entries writes down scene changes, so a tap shows up either as a sent message or
// as an entered scene.
class GatherBarTest : public respointtest::ResPointViews {
 protected:
  // Gives null when the building is not on the ground layer, is not a Building or has no gather
  // bar, so the caller's ASSERT_NE covers all three.
  worldmap::UIGatherBar* bar(const char* id) {
    auto& b = scene_->m_groundLayer()->m_tBuilding;
    auto it = b.find(id);
    auto* node = it == b.end() ? nullptr : dynamic_cast<worldmap::Building*>(it->second.get());
    return node ? dynamic_cast<worldmap::UIGatherBar*>(node->gatherBar()) : nullptr;
  }
};

// The steps run in sequence on one bar: the point is taken, given up and taken again, and the last
// step leaves it held for the check without a record.
TEST_F(GatherBarTest, StaysTransparentWhileThePointChangesHands) {
  enterAt(2600, 1500);
  worldmap::UIGatherBar* b = bar("1030001");
  ASSERT_NE(b, nullptr) << "made with the title";
  struct Step {
    const char* what;
    double status;
    bool record;
  } steps[] = {
      {"taken", 1, true},
      {"given up", 0, false},
      {"taken again", 1, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Neither 200 here nor 90 on the title is an expected result, so reading 0 and 255 afterwards
    // proves that the update ran in this step.
    b->setOpacity(200);
    auto* node = dynamic_cast<worldmap::Building*>(b->getParent());
    ASSERT_NE(node, nullptr);
    engine::Node* plate = node->title();
    ASSERT_NE(plate, nullptr);
    plate->setOpacity(90);
    if (s.record)
      push("respoint", {{1, {{"buildId", core::Value(1030001)}}}});
    else
      data().DeletePlayerData("respoint", 1);
    // The record is put right before the occupation changes, so a bar updating on the new
    // occupation finds the matching record, or finds none once the point is given up.
    occupation(1, 1030001, s.status);
    EXPECT_EQ(b->getOpacity(), 0);
    EXPECT_EQ(plate->getOpacity(), 255);
  }
  // Held without its record: reported, and nothing changes.
  data().DeletePlayerData("respoint", 1);
  // Cleared after the deletion, so the error found below comes from the direct onUpdate call.
  testsupport::clearLog();
  b->setOpacity(200);
  b->onUpdate();
  EXPECT_TRUE(errorsContain("occupied respoint 1030001 no data!!!"));
  // The opacity set just before survives: without a record the update stops before it makes the
  // bar transparent.
  EXPECT_EQ(b->getOpacity(), 200);
}

// Hero templates by id: 1001 is of quality 3.
class Heroes final : public app::HeroTemplates {
 public:
  // An unknown id yields an empty value, not an empty table. The hero record pushed in SetUp names
  // 1001, so the head under test gets quality 3.
  core::Value heroTemplate(double id) override {
    if (id != 1001) return {};
    core::Ref<core::Table> t = core::Table::make();
    t->set("icon", core::Value("hero1001"));
    t->set("quality", core::Value(3));
    return core::Value(t);
  }
};

// Keeps the scene name and first argument of each entry as one string, for example
// "hero.uihero(11)". The list grows until SetUp clears it.
class Entries final : public app::SceneEntry {
 public:
  core::Value enterScene(std::string_view name, core::Args a) override {
    entered.push_back(std::string(name) + "(" + core::toDisplayText(core::arg(a, 0)) + ")");
    return {};
  }
  std::vector<std::string> entered;
};

// Some tests call SetUp and TearDown again for each row of a table, on top of the calls gtest
// makes. Both therefore have to bear running twice in a row, and anything they leave in members or
// static state has to be reset here.
class HeroHeadTest : public respointtest::ResPointViews {
 protected:
  void SetUp() override {
    ResPointViews::SetUp();
    standIns_.service<app::HeroTemplates>(heroes).service<app::SceneEntry>(entries);
    // Gathers last 1800 s; one certain coin entry, one uncertain wood entry, a certain wood entry.
    file("config/worldmap/respoint/1",
         "{id = 1, yieldType = 2, yield = 100, yieldPeriod = 3600, gatherTime = 1800, dropList = {"
         "{type = 1, param = 2, amount = 50, const = 1}, {type = 1, param = 3, amount = 77},"
         "{type = 1, param = 3, amount = 20, const = 1}, {type = 3, param = 501, amount = 1, const = 1}}}");
    file("config/worldmap/respoint/9", "{id = 9, yieldType = 2, yield = 100, yieldPeriod = 3600, gatherTime = 1800}");
    // Building 1039009 points at row 9, which has no dropList: a gather there can finish with
    // nothing to collect.
    building(1039009, "respoint", "param = 9");
    push("hero", {{11, {{"tmplId", core::Value(1001)}}}});
    entries.entered.clear();
    app::AnimationUtil::Reset();
    testsupport::RewardWorld::get().clear();
    app::registerView<testsupport::HudStandIn>(app::AnimationUtil::kCurrencyView);
  }
  // The currency bar the fly-ins land on.
  void hud() {
    core::Ref<app::ViewBase> v = app_->createView(app::AnimationUtil::kCurrencyView);
    auto& bar = dynamic_cast<testsupport::HudStandIn&>(*v);
    bar.offered = {"GetResDestPos", "LockCurrency", "AddCurrency", "UnlockCurrency"};
    bar.targets["GetResDestPos"] = app::AnimationUtil::pointValue({500, 600});
    root_->addChild(v);
  }
  void TearDown() override {
    // Lets go of the head first, so that the fixture's own reference does not keep it alive past
    // the base teardown.
    head_ = nullptr;
    ResPointViews::TearDown();
  }
  void team(double status) { push("team", {{1, {{"heroId", core::Value(11)}, {"status", core::Value(status)}}}}); }
  // Ties the gather to team 1, the row team() pushes. startTime is in seconds on the same clock as
  // now.
  void gatherAt(double buildId, double startTime) {
    push("respoint",
         {{1, {{"buildId", core::Value(buildId)}, {"teamId", core::Value(1)}, {"startTime", core::Value(startTime)}}}});
  }
  // Update(1) names the team that team() and gatherAt() write. The state is still unchecked on
  // return, so callers run a frame before reading it. The reference is good only while head_ holds
  // the view.
  UIHeroHead& make() {
    const core::Value unused[] = {core::Value(7)};
    head_ = app_->createView(UIHeroHead::kViewName, core::Args(unused, 1));
    root_->addChild(head_);
    head_->setPosition(300, 300);
    auto& h = dynamic_cast<UIHeroHead&>(*head_);
    h.Update(1);
    return h;
  }
  bool busy() { return app::ViewUtil::BoundNode(*head_, "panelBusy")->isVisible(); }
  // Looks at direct children of the root only, so the head's own labels, which sit deeper, are not
  // counted as fly-ins.
  std::vector<std::string> flyLabels() {
    std::vector<std::string> out;
    for (const auto& c : root_->getChildren())
      if (auto* t = dynamic_cast<engine::ui::Text*>(c.get())) out.push_back(t->getString());
    return out;
  }
  std::vector<std::string> collects() {
    std::vector<std::string> out;
    const std::string mark = "sent " + std::to_string(native::MSG_TAG::Building_ResPointCollect);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    for (const std::string& s : wire.trace)
      if (s.rfind(mark, 0) == 0) out.push_back(s);
    return out;
  }

  Heroes heroes;
  Entries entries;
  testsupport::StandIns standIns_;
  core::Ref<app::ViewBase> head_;
};

// Against a gatherTime of 1800, a start 100 s ago is still gathering and one exactly 1800 s ago is
// already complete: the bound is inclusive. A busy team without a record shows the busy panel
// although its state is None.
TEST_F(HeroHeadTest, StatesOnTheServerClock) {
  struct Case {
    const char* what;
    double status;
    std::optional<double> startedAgo;  // none: no gather record
    GatherState state;
    bool busy, chest;
  } cases[] = {
      {"idle", 0, std::nullopt, GatherState::None, false, false},
      {"gathering", 1, 100, GatherState::Gathering, true, false},
      {"exactly due", 1, 1800, GatherState::Complete, false, true},
      {"long finished", 1, 5000, GatherState::Complete, false, true},
      {"busy without gather records", 1, std::nullopt, GatherState::None, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    team(c.status);
    if (c.startedAgo) gatherAt(1030001, static_cast<double>(now) - *c.startedAgo);
    UIHeroHead& h = make();
    frames(1);  // the first frame checks
    EXPECT_EQ(h.state(), c.state);
    EXPECT_EQ(busy(), c.busy);
    EXPECT_EQ(h.chest() != nullptr, c.chest);
    if (c.chest) {
      EXPECT_EQ(h.chest()->getParent(), app::ViewUtil::BoundNode(h, "nodeBox"));
      EXPECT_EQ(h.chest()->getPosition(), engine::Vec2(0, 0));
    }
    TearDown();
  }
}

TEST_F(HeroHeadTest, AGatherEndingBetweenChecksShowsAtTheNextCheck) {
  team(1);
  // One second short of the 1800 s gather.
  gatherAt(1030001, static_cast<double>(now) - 1799);
  UIHeroHead& h = make();
  frames(1);
  ASSERT_EQ(h.state(), GatherState::Gathering);
  now += 1;  // due now, but the next check is a second away
  frames(15);
  EXPECT_EQ(h.state(), GatherState::Gathering);
  // Frames 2 to 16 held no check, so the next one falls somewhere in these 20.
  frames(20);
  EXPECT_EQ(h.state(), GatherState::Complete);
  EXPECT_FALSE(busy());
  // Collected: the chest goes at the first check after the team is idle.
  team(0);
  // The two checks above lay at most 35 frames apart, so this run is sure to contain another.
  frames(35);
  EXPECT_EQ(h.state(), GatherState::None);
  EXPECT_EQ(h.chest(), nullptr);
}

// Of the four drop entries, coin 50 and wood 20 fly. Wood 77 is left out because it has no const
// mark, and the last entry because its type is 3 while the currencies here are type 1.
TEST_F(HeroHeadTest, TheChestTapCollectsOnceAndFliesTheCertainCurrencies) {
  team(1);
  gatherAt(1030001, static_cast<double>(now) - 1800);
  UIHeroHead& h = make();
  frames(1);
  ASSERT_EQ(h.state(), GatherState::Complete);
  hud();
  // Drops what was sent while the scene and head were set up, leaving only the taps.
  wire.trace.clear();
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(h, "btnHero"));
  EXPECT_EQ(flyLabels(), (std::vector<std::string>{"50", "20"})) << "certain currencies in list order";
  EXPECT_EQ(collects(), std::vector<std::string>{"sent 312[1030001]"});
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(h, "btnHero"));
  EXPECT_EQ(collects().size(), 1u) << "the wait holds a second send";
  EXPECT_TRUE(entries.entered.empty());
}

// In the idle row the gather record is old enough to be complete, yet the tap opens the hero: the
// team's status decides before the record does.
TEST_F(HeroHeadTest, OtherwiseTheTapOpensTheHero) {
  struct Case {
    const char* what;
    double status;
    double buildId;
    double startedAgo;
  } cases[] = {
      {"gathering", 1, 1030001, 10},
      {"finished without a drop list", 1, 1039009, 1800},
      {"idle", 0, 1030001, 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    team(c.status);
    gatherAt(c.buildId, static_cast<double>(now) - c.startedAgo);
    UIHeroHead& h = make();
    frames(1);
    wire.trace.clear();
    testsupport::tapMiddle(*app::ViewUtil::BoundNode(h, "btnHero"));
    // 11 is the heroId from the team record, not the team's id or the template's.
    EXPECT_EQ(entries.entered, std::vector<std::string>{"hero.uihero(11)"});
    EXPECT_TRUE(collects().empty());
    TearDown();
  }
}

TEST_F(HeroHeadTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  // Without a GL context the test is skipped, not failed; TearDown still runs.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  team(1);
  gatherAt(1030001, static_cast<double>(now) - 1800);
  UIHeroHead& h = make();
  frames(10);
  const engine::render::Image shot = testsupport::shootPicture(made, "map_herohead.png");
  // Confirms that the picture was taken in the finished state, with the chest on the head.
  ASSERT_NE(h.chest(), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(h, "heroQuality")));
}

}  // namespace
