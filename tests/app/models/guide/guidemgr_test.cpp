#include <gtest/gtest.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/models/player/registration.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/models/guide/guide_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using guidetest::GuideFixture;
using guidetest::PlotStandIn;
using guidetest::StepViewStandIn;

class GuideMgrTest : public GuideFixture {
 protected:
  void SetUp() override {
    GuideFixture::SetUp();
    // Quest 101 is the open quest that later tests fall back to once 102 or another guide is out
    // of the way.
    row(1, 101, 0);  // a data set is in
    guide();
    // Runs out a pass that the data or the new manager may have asked for, so that it does not mix
    // with the test's own requests.
    frames(2);
  }
};

// A view that stays through passes until it closes itself.
class LastingView final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "LastingView"; }
  core::Value member(std::string_view name) override {
    // The answer false is what lets the view outlive a pass; other names keep the base behaviour.
    return name == std::string_view("ForceClose") ? core::Value(false) : ViewBase::member(name);
  }
};

TEST_F(GuideMgrTest, RequestsOfOneFrameFoldIntoOnePassOnTheNextFrame) {
  show("probe.screen");
  const std::size_t before = StepViewStandIn::made.size();
  for (int i = 0; i < 10; ++i) guide().Trigger();
  EXPECT_TRUE(guide().isTriggerScheduled());
  EXPECT_EQ(StepViewStandIn::made.size(), before) << "not in the asking tick";
  frames(1);
  EXPECT_EQ(StepViewStandIn::made.size(), before + 1);
  EXPECT_FALSE(guide().isTriggerScheduled());
  ASSERT_NE(guide().guideView(), nullptr);
  EXPECT_EQ(guide().guideView()->getName(), "guide.uiguidetask");
  EXPECT_EQ(guide().taskTmpl(), 101);
}

TEST_F(GuideMgrTest, PauseTagsDropRequestsAndTheLastReleaseAsksOnce) {
  show("probe.screen");
  auto owner = engine::Node::create();
  scene_->addChild(owner);
  guide().PauseTrigger(true, "a", nullptr);
  guide().PauseTrigger(true, "b", owner.get());
  // The same tag and owner a second time must not count as a second hold: one removal of the owner
  // below has to free it.
  guide().PauseTrigger(true, "b", owner.get());
  EXPECT_FALSE(app::ViewUtil::BoundField(*owner, "guidePauseCleanUp_b").isNil());
  guide().Trigger();
  EXPECT_FALSE(guide().isTriggerScheduled()) << "a request while paused is dropped";
  // Releasing a tag that nobody holds must neither end the pause nor ask for a pass.
  guide().PauseTrigger(false, "unheld", nullptr);
  EXPECT_TRUE(guide().isPause());
  guide().PauseTrigger(false, "a", nullptr);
  EXPECT_TRUE(guide().isPause()) << "b is still held";
  EXPECT_FALSE(guide().isTriggerScheduled());
  // Destroying the holder releases its tag and asks for the pass.
  owner->removeFromParent(true);
  // The local reference still keeps the node alive, so it is the removal with clean-up that
  // releases the tag, not the end of the node's life.
  EXPECT_FALSE(guide().isPause());
  // The request made while paused was dropped, so this one can only come from the last release.
  EXPECT_TRUE(guide().isTriggerScheduled());
  frames(1);
  EXPECT_NE(guide().guideView(), nullptr);
  // The tag falls back to the node's name.
  core::Ref<app::ViewBase> popup = show("probe.popup");
  guide().PauseTrigger(true, "", popup.get());
  EXPECT_TRUE(guide().isPause());
  // Released by name and without the owner, which works only if the empty tag was stored as
  // "probe.popup".
  guide().PauseTrigger(false, "probe.popup", nullptr);
  EXPECT_FALSE(guide().isPause());
}

TEST_F(GuideMgrTest, TheSameStepKeepsTheVeryViewAndTheSpareOneSendsNothing) {
  show("probe.screen");
  guide().Trigger();
  frames(1);
  engine::Node* first = guide().guideView();
  ASSERT_NE(first, nullptr);
  guide().Trigger();
  frames(1);
  EXPECT_EQ(guide().guideView(), first) << "put back, not made again";
  EXPECT_EQ(first->getParent(), scene_.get());
  // A pass makes its view before it can tell that the step is unchanged, so two passes make two
  // views and the second is the spare.
  ASSERT_EQ(StepViewStandIn::made.size(), 2u);
  EXPECT_TRUE(StepViewStandIn::droppedQuietly[1]) << "the spare view goes without Guide_Complete";
  EXPECT_EQ(StepViewStandIn::completes, 0);
  // The screen changes: the step goes, with its clean-up.
  scene_->removeAllChildren();
  show("probe.other");
  guide().Trigger();
  frames(1);
  EXPECT_EQ(guide().guideView(), nullptr);
  // The completion belongs to the step that left with its screen; the spare dropped earlier added
  // nothing.
  EXPECT_EQ(StepViewStandIn::completes, 1);
}

TEST_F(GuideMgrTest, ALastingViewHoldsTheChainUntilItsCloseReport) {
  show("probe.screen");
  testsupport::StandIns more;
  more.view<LastingView>("probe.lasting");
  core::Ref<app::ViewBase> lasting = app_->createView("probe.lasting");
  scene_->addChild(core::Ref<engine::Node>(lasting.get()), 3);
  // The plot's answer comes before the quest step in the chain, so the step that fits probe.screen
  // is not made.
  PlotStandIn::answer = core::Ref<engine::Node>(lasting.get());
  guide().Trigger();
  frames(1);
  EXPECT_EQ(guide().guideView(), lasting.get());
  // The answer is static: left in place, it would be given again by the pass after the close
  // report.
  PlotStandIn::answer = nullptr;
  const int asked = PlotStandIn::asked;
  guide().Trigger();
  frames(1);
  EXPECT_EQ(guide().guideView(), lasting.get()) << "survives the pass";
  EXPECT_EQ(PlotStandIn::asked, asked) << "no chain while it lasts";
  EXPECT_EQ(StepViewStandIn::made.size(), 0u);
  // Its close report asks for the next pass, which shows the step.
  guide().OnGuideViewClose(lasting.get());
  lasting->removeFromParent();
  frames(1);
  EXPECT_EQ(StepViewStandIn::made.size(), 1u);
  // A report from a view that is not current changes nothing.
  guide().OnGuideViewClose(lasting.get());
  EXPECT_NE(guide().guideView(), nullptr);
}

TEST_F(GuideMgrTest, QuestSearchOrderAndItsEnds) {
  show("probe.screen");
  // 102 (sort 1) first; its first step's filter fails, the second matches.
  row(2, 102, 0);
  frames(2);
  ASSERT_FALSE(StepViewStandIn::made.empty());
  EXPECT_EQ(guide().taskTmpl(), 102);
  // The direction tells the two steps of 102 apart, since taskTmpl is the same for both.
  EXPECT_EQ(StepViewStandIn::made.back()->tmpl.asTable().get("direction").textOr(""), "DOWN");
  // Equal sort: the lower template id first (101 before 103).
  testsupport::syncRecord(data(), "task", 2, {{"tmplId", core::Value(103)}, {"value", core::Value(-1)}});
  row(3, 103, 0);
  frames(2);
  EXPECT_EQ(guide().guideView(), nullptr) << "102 left with delayTask: the next guide waits";
  // At 60 frames a second, 62 frames are about 1.03 s, just past the one second wait.
  frames(62);
  EXPECT_EQ(guide().taskTmpl(), 101);
  // A "guide" record ends 101's guide for good; 103 is next.
  testsupport::syncRecord(data(), "guide", 1, {{"tmplId", core::Value(9001)}});
  guide().Trigger();
  frames(2);
  EXPECT_EQ(guide().taskTmpl(), 103);
  // A finished quest without a waiting reward is not guided.
  row(3, 103, 2);
  frames(2);
  EXPECT_EQ(guide().guideView(), nullptr);
  // A waiting reward keeps it open.
  row(3, 103, 2, 103);
  frames(2);
  EXPECT_NE(guide().guideView(), nullptr);
}

TEST_F(GuideMgrTest, AFinishedDelayQuestHoldsTheNextStepOneSecond) {
  show("probe.screen");
  row(2, 102, 0);
  frames(2);
  ASSERT_EQ(guide().taskTmpl(), 102);
  // 102 reaches its target: the next guide waits 1 s after the pass.
  row(2, 102, 1);
  frames(2);
  EXPECT_TRUE(guide().delayTask());
  EXPECT_EQ(guide().guideView(), nullptr);
  frames(30);
  guide().Trigger();  // a pass within the second restarts the wait
  // 30 + 40 frames are more than a second since the first pass, so a guide that is still absent
  // shows that the wait was restarted.
  frames(40);
  EXPECT_EQ(guide().guideView(), nullptr) << "0.66 s after the last pass";
  // Now about 65 frames have gone by since the restarting pass, which is over the 60 needed.
  frames(25);
  EXPECT_NE(guide().guideView(), nullptr);
  EXPECT_FALSE(guide().delayTask());
  EXPECT_EQ(guide().taskTmpl(), 101);
}

// The world map's marker, as the map answers it: its own copy, y flipped.
class MapStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  // Static, so it outlives the view and has to be set to 0 by the test that counts.
  static inline int sets = 0;
  std::optional<guide::Point> shown;
  std::string_view typeName() const override { return "MapStandIn"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method == std::string_view("SetPlayerTarget")) {
      ++sets;
      shown = guide::pointOf(core::arg(a, 0));
      return {};
    }
    if (method == std::string_view("GetPlayerTarget")) {
      if (!shown) return {};
      // A point set with y 80 reads back as y 920. Comparing it unconverted with the wanted point
      // would differ on every pass and set the marker again.
      return core::Value(core::Table::map({{"x", shown->x}, {"y", 1000 - shown->y}}));
    }
    return ViewBase::call(method, a);
  }
};

TEST_F(GuideMgrTest, AWorldMapTargetIsSetOnceAndLeavesNoView) {
  testsupport::StandIns more;
  more.view<MapStandIn>("worldmap.mapscene");
  MapStandIn::sets = 0;
  core::Ref<app::ViewBase> map = show("worldmap.mapscene");
  auto& m = dynamic_cast<MapStandIn&>(*map);
  row(2, 102, 0);
  frames(2);
  EXPECT_EQ(guide().guideView(), nullptr);
  ASSERT_TRUE(guide().playerTarget());
  EXPECT_EQ(guide().playerTarget()->x, 120);
  ASSERT_TRUE(m.shown);
  EXPECT_EQ(m.shown->y, 80);
  // Taken after the first pass has placed the marker, so the three passes that follow must add
  // nothing.
  const int sets = MapStandIn::sets;
  for (int i = 0; i < 3; ++i) {
    guide().Trigger();
    frames(1);
  }
  EXPECT_EQ(MapStandIn::sets, sets) << "the map's converted copy is the same point";
  // A marker on the map counts as a guide although guideView is null.
  EXPECT_TRUE(guide().haveRealGuide());
  // A task change clears the target; the next pass sets it again, once.
  row(2, 102, 0);
  frames(2);
  EXPECT_TRUE(guide().playerTarget());
}

// The fields follow the tag in the order template id, count, strings. The poll hands the injected
// message on at once, so callers can check the toasts without running frames.
void pushFloat(std::vector<core::Value> fields) {
  auto m = native::QelNetMsg::create();
  m->WriteType(native::MSG_TAG::Base_PushFloatMsg);
  for (const core::Value& f : fields) m->Write(f);
  native::NetWork::instance().injectReceived(m);
  native::NetWork::instance().poll();
}

TEST_F(GuideMgrTest, FloatMessagesShowTheirTemplateOrNothing) {
  pushFloat({core::Value(1), core::Value(2), core::Value("甲"), core::Value("乙城")});
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "甲占领了乙城");
  EXPECT_TRUE(toasts.shown[0].second);
  const std::vector<std::vector<core::Value>> shownNothing = {
      {core::Value(404), core::Value(0)},                                      // no template
      {core::Value(1), core::Value(-1)},                                       // negative count
      {core::Value(1), core::Value(1.5), core::Value("甲")},                   // not whole
      {core::Value(1), core::Value(3), core::Value("甲"), core::Value("乙")},  // past the strings
      {core::Value(1)},                                                        // no count at all
  };
  for (const auto& fields : shownNothing) pushFloat(fields);
  EXPECT_EQ(toasts.shown.size(), 1u);
  // Four of the five: the unknown template 404 carries a valid count of 0 and is passed over
  // without an error.
  EXPECT_EQ(testsupport::takeErrors().size(), 4u) << "each malformed count is logged";
}

}  // namespace

namespace {

using guidetest::GuideFixture;

// The events' offer view, standing in: made over the scene it is given.
class OfferViewStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "OfferViewStandIn"; }
  core::Value member(std::string_view name) override {
    return name == std::string_view("ForceClose") ? core::Value(false) : ViewBase::member(name);
  }
};

class GuideOfferTest : public GuideFixture {
 protected:
  void SetUp() override {
    GuideFixture::SetUp();
    player::registerPlayerModels();
    offers_.view<OfferViewStandIn>(player::PlayerMgr::kOfferView);
  }
  void level(double lv) {
    testsupport::syncRecord(data(), "player", 1, {{"level", core::Value(lv)}, {"name", core::Value("甲")}});
  }
  testsupport::StandIns offers_;
};

TEST_F(GuideOfferTest, ThePassTakesTheLevelUpOfferLastOverARootScene) {
  // Made before the first level arrives, so that it sees 8 become 12 as a rise.
  app_->manager<player::PlayerMgr>();
  level(8);
  level(12);
  auto city = engine::Node::create();
  city->setName("city.uicity");
  scene_->addChild(city);
  // This fixture sets no quest row, so no quest step takes the pass before the offer is reached.
  guide().Trigger();
  frames(1);
  ASSERT_NE(guide().guideView(), nullptr);
  EXPECT_EQ(guide().guideView()->getName(), player::PlayerMgr::kOfferView);
  EXPECT_FALSE(app_->manager<player::PlayerMgr>()->popViewType) << "shown";
}

}  // namespace
