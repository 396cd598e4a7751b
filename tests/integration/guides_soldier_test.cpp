// The soldier steps of the shipped guides on the real soldier list and
// soldier screen: the all-races tab while another is selected, a card, the
// level-up or star-up button, and the close buttons once the quest is
// finished; each hole over its real control.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/tab.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/views/guide/datamodules.hpp"
#include "app/views/soldier/uisoldier.hpp"
#include "app/views/soldier/uisoldierlist.hpp"
#include "app/views/soldier/uisoldierupgrade.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace {

using core::Value;
using soldier::UISoldier;
using soldier::UISoldierList;

// Checks the soldier guides by writing a quest row, opening a real soldier view and asking the
// matcher which step of that guide now applies. The step call also leaves its match in match_, so
// it has to run before match_.matched is read; the hole is then compared with the real button or
// cell. The views read the data as it stands, so quest, barracks and soldier rows are written
// before a view is opened. Quest and soldier rows are reused from case to case, not added.
class SoldierGuides : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    guide::defineGuideDataModules();
    // The soldier world's records with the quest rows.
    data().setDataStruct(native::playerdata::parseSchema(guidestest::withQuestRows(soldierviewtest::kSchema),
                                                         "soldier and quest schema"));
    // The reset and the rows below come after the schema change, because the quest and soldier
    // rows have to be stored under the combined schema.
    data().resetData();
    data().m_nPlayerID = Value(501);
    barracks(2);
    soldierRow(1, 1101);
    soldierRow(2, 2101);
  }
  // Uses task row 1 each time, so a call replaces the previous case's quest. The values go by
  // position and must keep the order of the schema's task columns: quest(50122, true) sends 50122,
  // -1, 50122, while an open quest sends 50122, 0, 0.
  void quest(double id, bool finished) {
    sync("task", {{1, {Value(id), Value(finished ? -1 : 0), Value(finished ? id : 0)}}});
  }
  // Asks the director for the scene at each call, because list() enters a new scene and an earlier
  // pointer would then be out of date.
  int step(double guideId) { return match_.step(guideId, *engine::Director::instance().getRunningScene()); }
  UISoldierList& list(int tab) {
    app_->enterScene(UISoldierList::kViewName);
    UISoldierList* l = shown<UISoldierList>();
    EXPECT_NE(l, nullptr);
    l->tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(*l, "btTab", tab)));
    frames(3);
    return *l;
  }
  // Looks the soldier up among the merged records of the race, so the screen gets the same kind of
  // entry the manager hands out. An entry not found stays null. The caller removes the returned
  // screen from the running scene.
  UISoldier& detail(double tmplId, int race) {
    core::Ref<app::MergedRecord> entry;
    for (const auto& e : soldiers().GetRaceSoldiers(race))
      if (e->get("tmplId").numberOr(0) == tmplId) entry = e;
    auto& v = make<UISoldier>(UISoldier::kViewName, {Value(core::Ref<core::HostObject>(entry))});
    engine::Director::instance().getRunningScene()->addChild(core::Ref<engine::Node>(&v));
    frames(20);
    return v;
  }
  guidestest::FileMatch match_;
};

TEST_F(SoldierGuides, TheSoldierListLeadsToATabACardAndTheClose) {
  struct Case {
    const char* what;
    double guide;
    int tab;
    bool finished;
    int step;
    const char* control;  // "tab1", "cellN" (the list's cell N from 0), "close"
  };
  const Case cases[] = {
      {"another tab selected", 50122, 2, false, 1, "tab1"},
      {"the all-races tab", 50122, 1, false, 2, "cell2"},
      {"finished: the close", 50122, 1, true, 3, "close"},
      {"two cells further left", 50141, 1, false, 2, "cell0"},
      {"another tab selected, star quest", 50223, 3, false, 1, "tab1"},
      {"the all-races tab, star quest", 50223, 1, false, 2, "cell3"},
      {"another tab selected, soldier level", 50023, 2, false, 1, "tab1"},
      {"the all-races tab, soldier level", 50023, 1, false, 2, "cell0"},
      {"finished: the close, soldier level", 50023, 1, true, 3, "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + ": " + c.what);
    quest(c.guide, c.finished);
    UISoldierList& l = list(c.tab);
    EXPECT_EQ(step(c.guide), c.step);
    // A case without a match has already failed at the step check, as every row expects step 1 or
    // higher; going on spares the remaining cases.
    if (!match_.matched) continue;
    const std::string what = c.control;
    // Tabs count from 1 but cells from 0: "cell2" gives '2' - '0' = 2, the third cell. Only the
    // last character is read, so a cell number must have one digit.
    engine::Node* control = what == "tab1"    ? at(l, "btTab", 1)
                            : what == "close" ? at(l, "btClose")
                                              : l.cellAt(static_cast<std::size_t>(what.back() - '0'));
    ASSERT_NE(control, nullptr) << what;
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << what;
  }
}

TEST_F(SoldierGuides, TheSoldierScreenLeadsToLevelUpStarUpAndTheClose) {
  struct Case {
    double guide;
    bool finished;
    int step;
    const char* control;
  };
  const Case cases[] = {
      {50122, false, 1, "btnUpLv"},
      {50122, true, 2, "btClose"},
      {50141, false, 1, "btnUpLv"},
      {50223, false, 1, "btnUpStar"},
      {50023, false, 1, "btnUpLv"},
      {50023, true, 2, "btClose"},
      // The drill yard's guide only closes the soldier screen.
      {50017, false, 1, "btClose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + (c.finished ? " finished" : ""));
    quest(c.guide, c.finished);
    UISoldier& v = detail(1101, 1);
    EXPECT_EQ(step(c.guide), c.step);
    ASSERT_TRUE(match_.matched);
    // The level-up, star-up and close buttons need not hang on the same node, so the main view is
    // searched first and the screen itself second.
    engine::Node* control = at(*v.mainView(), c.control);
    if (!control) control = at(v, c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
    // The cases share one running scene; a screen left in it would still be there when the next
    // case is matched.
    v.removeFromParent();
  }
}

TEST_F(SoldierGuides, TheLevelUpWindowPointsAtItsButtonWhileTheBarracksAllowTheLevel) {
  struct Case {
    const char* what;
    double barracks;  // level; soldier 1101 stands at level 2
    int step;
  };
  soldier::registerUISoldierUpgrade();
  // The barracks at 2 allow soldiers up to level 4, at 1 up to level 2.
  const Case cases[] = {{"the barracks allow the next level", 2, 1}, {"the barracks are too low", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the level 2 set by SetUp. The soldier's next level is 3: barracks at 2 allow 4, so
    // step 1 is due, while barracks at 1 stop at 2 and no step applies.
    barracks(c.barracks);
    soldierRow(1, 1101, 2);
    quest(50023, false);
    UISoldier& v = detail(1101, 1);
    core::Ref<core::HostObject> record = data().GetPlayerData("soldier", 1);
    const Value info(core::Ref<core::HostObject>(app::MergeInfo(Value(record), soldiers().GetSoldierTemplate(1101))));
    const Value args[] = {Value(core::Ref<engine::Node>(engine::Director::instance().getRunningScene())), info};
    core::Ref<app::ViewBase> popup = app_->createView(soldier::UISoldierUpLv::kViewName, core::Args(args, 2));
    frames(30);  // its opening scale
    EXPECT_EQ(step(50023), c.step);
    if (match_.matched) {
      // The soldier screen beneath has a step 1 for quest 50023 too, so the number alone would not
      // show which view matched; the name does.
      EXPECT_EQ(match_.matched->name, soldier::UISoldierUpLv::kViewName);
      engine::Node* button = at(*popup, "btUpgrade");
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *button));
    }
    popup->removeFromParent();
    v.removeFromParent();
  }
}

}  // namespace
