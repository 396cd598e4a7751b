// The soldier scene and its detail: back or no back, paging round the race
// list, the upgrade buttons and their dots, reset refusals, the seen mark,
// jumps to kinds outside the list and the item unlock.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/views/base/baseservices.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UISoldier;
using soldier::UISoldierMain;
namespace tag = native::MSG_TAG;

// Opens the soldier scene on one kind of a race list and checks what its main view shows and which
// requests, toasts and popups it gives rise to. The rows of soldiers, items and barracks are
// written before open(), since the view draws from them as it is made; a test then calls the
// view's own methods and reads nodes by name. A reply is played by hand through wire.serverSends,
// after the row the server would have pushed. Changing the shown kind is animated, so settle() has
// to run before the new kind is read.
class SoldierDetail : public soldierviewtest::SoldierViewsFixture {
 protected:
  // The scene over the race list entry of the kind.
  UISoldierMain& open(double tmplId, int race) {
    // Stays null when the race list has no such kind; the check below then names the kind that was
    // asked for.
    core::Ref<app::MergedRecord> entry;
    for (const auto& e : soldiers().GetRaceSoldiers(race))
      if (e->get("tmplId").numberOr(0) == tmplId) entry = e;
    EXPECT_TRUE(entry) << tmplId;
    scene_ = &make<UISoldier>(UISoldier::kViewName, {core::Value(core::Ref<core::HostObject>(entry))});
    engine::Director::instance().getRunningScene()->addChild(core::Ref<engine::Node>(scene_));
    return *scene_->mainView();
  }
  // The change animation runs out: the new entry shows at its middle.
  void settle() { frames(20); }
  static double shownKind(const UISoldierMain& m) { return m.soldierData()->get("tmplId").numberOr(0); }
  // Hides the fixture's own scene_, which the other test classes use as the parent for popups. It
  // points at the soldier scene opened last, so after a second open() the checks through it look
  // at the newer one.
  UISoldier* scene_ = nullptr;
};

TEST_F(SoldierDetail, TheBackButtonShowsOnlyWithSomewhereToGoBack) {
  soldierRow(1, 1101);
  open(1101, 1);
  EXPECT_FALSE(visible(at(*scene_, "btBack")));
  EXPECT_TRUE(visible(at(*scene_, "iconNoBack")));
  // One entry on the view stack is enough to have somewhere to go back to; its callback does
  // nothing because the button is not pressed here.
  app::ViewStack::pushView(core::function([](core::Args) {}));
  open(1101, 1);
  EXPECT_TRUE(visible(at(*scene_, "btBack")));
  EXPECT_FALSE(visible(at(*scene_, "iconNoBack")));
}

TEST_F(SoldierDetail, PagingWrapsBothWaysAndOneEntryHidesIt) {
  soldierRow(1, 1101);
  UISoldierMain& human = open(1101, 1);  // 1101, 1102
  EXPECT_TRUE(visible(at(human, "btSwapLeft")));
  struct Step {
    int d;
    double kind;
  } steps[] = {{1, 1102}, {1, 1101}, {-1, 1102}, {-1, 1101}};
  // From 1101 a step forward gives 1102 and the next wraps to 1101; a step back wraps to 1102 and
  // the next returns to 1101. The list holds two kinds, so each step must change the shown one.
  for (const Step& s : steps) {
    human.page(s.d);
    settle();
    EXPECT_EQ(shownKind(human), s.kind) << s.d;
  }
  // A second page while the first still runs: both steps count.
  const engine::Vec2 home = human.getPosition();
  // Four frames are too few for the change to end. Two steps over two entries lead back to 1101,
  // while a dropped second step would leave 1102 on show. Position and opacity are compared
  // afterwards because an interrupted animation could leave the view shifted or faded.
  human.page(1);
  frames(4);
  human.page(1);
  settle();
  EXPECT_EQ(shownKind(human), 1101);
  EXPECT_EQ(human.getPosition().x, home.x) << "back at rest";
  EXPECT_EQ(human.getOpacity(), 255);
  soldierRow(2, 2101);
  UISoldierMain& undead = open(2101, 2);
  EXPECT_FALSE(visible(at(undead, "btSwapLeft")));
  EXPECT_FALSE(visible(at(undead, "btSwapRight")));
}

TEST_F(SoldierDetail, UpgradeButtonsAndTheirDots) {
  // Five of each item cover the costs in all the cases, so the dots differ by level, star and
  // barracks and not by what is held.
  itemRow(1, 9001, 5);
  itemRow(2, 9002, 5);
  struct Case {
    double level, star;
    int barracks;
    bool lvBright, lvDot, starBright, starDot;
  } cases[] = {
      {1, 0, 2, true, true, true, true},
      // Every cost held, the barracks below the next level: no dot, still enabled.
      {2, 0, 1, true, false, true, true},
      // The top level and the top star: both dimmed, no dots.
      {4, 1, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    barracks(c.barracks);
    soldierRow(1, 1101, c.level, c.star);
    UISoldierMain& m = open(1101, 1);
    auto* lv = dynamic_cast<engine::ui::Button*>(at(m, "btnUpLv"));
    auto* st = dynamic_cast<engine::ui::Button*>(at(m, "btnUpStar"));
    ASSERT_TRUE(lv && st);
    // Brightness and the enabled state are checked apart from the dot, as the second case needs a
    // button that can be pressed but has no dot.
    EXPECT_EQ(lv->isBright(), c.lvBright) << c.level;
    EXPECT_EQ(lv->isEnabled(), c.lvBright) << c.level;
    EXPECT_EQ(visible(at(m, "sprDotUpLv")), c.lvDot) << c.level;
    EXPECT_EQ(st->isBright(), c.starBright) << c.level;
    EXPECT_EQ(visible(at(m, "sprDotUpStar")), c.starDot) << c.level;
  }
}

TEST_F(SoldierDetail, TheLevelUpAndStarUpPopupsGetTheKindOverItsTemplate) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  soldierRow(1, 1101, 1, 0);
  UISoldierMain& m = open(1101, 1);
  m.pressUpLv();
  m.pressUpStar();
  ASSERT_EQ(soldierviewtest::MadeView::made.size(), 2u);
  EXPECT_EQ(soldierviewtest::MadeView::made[0].name, "soldier.uisoldieruplv");
  EXPECT_EQ(soldierviewtest::MadeView::made[1].name, "soldier.uisoldierupstar");
  // Argument 0 is the scene the popup belongs to and argument 1 the record. dataId comes from the
  // owned row and the name from the template, so finding both shows that the two were merged.
  const core::Value& info = soldierviewtest::MadeView::made[0].args.at(1);
  EXPECT_EQ(info.asHost().member("dataId").numberOr(0), 1);
  EXPECT_EQ(core::toDisplayText(info.asHost().member("name")), "s1101");
}

TEST_F(SoldierDetail, ResetIsRefusedUntilTheKindIsRaisedAndTheFunctionOpen) {
  // The second case fails both conditions and still expects kNoReset: the check on the raised kind
  // comes before the one on the open function.
  struct Case {
    double level;
    bool open;
    const char* toast;  // none: the reset popup opens
  } cases[] = {
      {1, true, UISoldierMain::kNoReset},
      {1, false, UISoldierMain::kNoReset},
      {2, false, UISoldierMain::kFuncClosed},
      {2, true, nullptr},
  };
  for (const Case& c : cases) {
    toasts.shown.clear();
    soldierviewtest::MadeView::made.clear();
    // Set before open(), because the grey state of the reset node is read from the freshly opened
    // view.
    soldierviewtest::GuideStandIn::open =
        c.open ? std::set<double>{UISoldierMain::kFuncSoldierReset} : std::set<double>{};
    soldierRow(1, 1101, c.level, 0);
    UISoldierMain& m = open(1101, 1);
    EXPECT_EQ(app::ColorUtil::isGray(*at(m, "nodeReset")), c.toast != nullptr) << c.level << c.open;
    m.pressReset();
    // A refusal gives one toast and no popup, an allowed press one popup and no toast, so both
    // lists are checked in both branches.
    if (c.toast) {
      ASSERT_EQ(toasts.shown.size(), 1u);
      EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(c.toast), false));
      EXPECT_TRUE(soldierviewtest::MadeView::made.empty());
    } else {
      EXPECT_TRUE(toasts.shown.empty());
      ASSERT_EQ(soldierviewtest::MadeView::made.size(), 1u);
      EXPECT_EQ(soldierviewtest::MadeView::made[0].name, "soldier.uisoldierreset");
    }
  }
}

TEST_F(SoldierDetail, ANewKindIsMarkedSeenOnce) {
  // The last argument marks the record as new, which makes opening the detail send the seen
  // request.
  soldierRow(1, 1101, 1, 0, 1);
  UISoldierMain& m = open(1101, 1);
  // The redraw and the pushed reserve row each give the view another chance to send; the single
  // request expected below shows that neither repeats it.
  m.onUpdate();
  reserveRow(11, 1101, 1, 5);
  frames(2);
  EXPECT_EQ(sent(tag::Item_ViewItem), std::vector<std::string>{"801[soldier,1]"});
}

TEST_F(SoldierDetail, AJumpOutsideTheListShowsTheKindAsItIs) {
  soldierRow(1, 1101, 1, 0);
  soldierRow(2, 2101, 2, 1);
  UISoldierMain& m = open(1101, 1);
  // Owned, outside the human list: over its own record.
  m.swapToSoldierTmpl(2101);
  settle();
  // istmpl is 0 for a record the player owns and 1 for an entry built from the template alone.
  EXPECT_EQ(m.soldierData()->get("istmpl").numberOr(-1), 0);
  EXPECT_EQ(m.soldierData()->get("star").numberOr(-1), 1);
  EXPECT_TRUE(visible(at(m, "btnUpLv")));
  // The index counts from 1 and still stands at 1101's place: a jump outside the list leaves the
  // position in the list as it was. The later jump to 1102 moves it to 2.
  EXPECT_EQ(m.curDataIdx(), 1);
  // Not owned: star 0, its first level, offered as it is obtained.
  m.swapToSoldierTmpl(3101);
  settle();
  EXPECT_EQ(m.soldierData()->get("istmpl").numberOr(-1), 1);
  EXPECT_EQ(m.soldierData()->get("star").numberOr(-1), 0);
  EXPECT_FALSE(visible(at(m, "btnUpLv")));
  EXPECT_TRUE(visible(at(m, "nodeSerchDesc")));
  EXPECT_EQ(textOf(at(m, "lbSerchDesc")), "兵营解锁");
  // In the list: paged to it.
  m.swapToSoldierTmpl(1102);
  settle();
  EXPECT_EQ(m.curDataIdx(), 2);
}

TEST_F(SoldierDetail, AnUnlockShowsTheOwnedKind) {
  soldierRow(1, 1101);
  // Two of item 9003 cover the unlock. AnUnlockWithTooFewItemsSendsNothing holds one, which is not
  // enough.
  itemRow(1, 9003, 2);
  UISoldierMain& m = open(5101, 5);
  EXPECT_TRUE(visible(at(m, "nodeUnlock")));
  EXPECT_TRUE(visible(at(m, "sprDotUnlock")));
  EXPECT_FALSE(visible(at(m, "btnUpLv")));
  m.pressUnlock();
  EXPECT_EQ(sent(tag::Soldier_Buy), std::vector<std::string>{"1007[5101]"});
  // The record comes before the reply.
  soldierRow(7, 5101);
  // An empty reply text means success. The view looks up the owned record at this point, so row 7
  // has to be there already or it would find nothing to switch to.
  wire.serverSends(tag::Soldier_Buy, "");
  EXPECT_EQ(m.soldierData()->get("istmpl").numberOr(-1), 0);
  EXPECT_EQ(m.soldierData()->get("dataId").numberOr(0), 7);
  EXPECT_TRUE(visible(at(m, "btnUpLv")));
  EXPECT_FALSE(visible(at(m, "nodeUnlock")));
}

TEST_F(SoldierDetail, AnUnlockFromAKindOutsideTheListPagesItsOwnRace) {
  soldierRow(1, 1101);
  itemRow(1, 9003, 2);
  UISoldierMain& m = open(1101, 1);
  // Race 5 is not the list the scene was opened on, so 5101 is shown outside the list until the
  // unlock.
  m.swapToSoldierTmpl(5101);
  settle();
  m.pressUnlock();
  soldierRow(7, 5101);
  wire.serverSends(tag::Soldier_Buy, "");
  EXPECT_EQ(m.soldierData()->get("dataId").numberOr(0), 7);
  // The view has moved from the human list to the list of the unlocked kind's race, and paging
  // goes on from there.
  EXPECT_EQ(m.soldierData()->get("raceId").numberOr(0), 5);
  EXPECT_EQ(m.listSize(), 1u) << "the rare race's list: 5102 waits for a higher barracks";
}

TEST_F(SoldierDetail, AttributeEntriesExplainThemselves) {
  soldierRow(1, 1101);
  UISoldierMain& m = open(1101, 1);
  // Entry 5 has no tag, as it is the feature entry, whose tooltip shows a text of the kind itself.
  // Entry 6 takes its word from the kind's type and entry 8 from its race.
  const std::pair<int, std::string> tags[] = {{1, "兵种生命"}, {2, "兵种攻击"}, {3, "兵种防御"}, {4, "兵种伤害"},
                                              {5, ""},         {6, "兵种步兵"}, {7, "兵种速度"}, {8, "种族人族"}};
  for (const auto& [entry, tag] : tags) EXPECT_EQ(m.attrTag(entry), tag) << entry;
  m.pressAttr(2);
  ASSERT_EQ(soldierviewtest::MadeView::made.size(), 1u);
  EXPECT_EQ(soldierviewtest::MadeView::made[0].name, "hint.hintheroattrbrief");
  EXPECT_EQ(core::toDisplayText(soldierviewtest::MadeView::made[0].args.at(0)), "兵种攻击");
}

TEST_F(SoldierDetail, AnUnlockWithTooFewItemsSendsNothing) {
  // One item short: the dot is hidden, and the press checks the stock itself before it sends
  // anything.
  itemRow(1, 9003, 1);
  UISoldierMain& m = open(5101, 5);
  EXPECT_FALSE(visible(at(m, "sprDotUnlock")));
  m.pressUnlock();
  EXPECT_TRUE(sent(tag::Soldier_Buy).empty());
}

}  // namespace
