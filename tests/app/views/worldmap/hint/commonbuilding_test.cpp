// The occupiable-building hint and its two kinds: the state blocks and
// buttons per occupation, guards and go mode; the actions; the camp's
// stock line and restock count-down; the school's attribute lines.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/worldmap/hint/hintattrschool.hpp"
#include "app/views/worldmap/hint/hintbootcamp.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"

namespace {

using hinttest::EnterViewStandIn;
using worldmap::HintAttrSchool;
using worldmap::HintBootcamp;

// A kind naming its own enter view, and one deriving from it that names
// nothing: a parent's settings do not carry over.
class HintParentKind : public worldmap::HintBuilding<HintParentKind> {
 public:
  // HintChildKind inherits this static member, so plain lookup finds it there too. The type
  // argument records whose settings they are, which lets the base tell a class's own settings from
  // inherited ones.
  static inline const worldmap::OwnHintSettings<HintParentKind> kHintSettings{{.ENTER_VIEWNAME = "test.enter"}};
  using HintBuilding::HintBuilding;
};
class HintChildKind final : public worldmap::HintBuilding<HintChildKind, HintParentKind> {
 public:
  using HintBuilding::HintBuilding;
};

class CommonBuilding : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    app::registerView<HintParentKind>("test.hintparent");
    app::registerView<HintChildKind>("test.hintchild");
  }
  // Camp record 31: soldier 7, full stock 10, restocking every `time` s.
  void camp(const std::string& time = "600") {
    // An empty time leaves the field out of the record, which is how the tests reach the default
    // restock period of one day.
    file("config/worldmap/bootcamp/31",
         "{id = 31, amount = 10, soldierTmplId = 7" + (time.empty() ? "" : ", time = " + time) + "}");
    camps().init();
  }
  // Camp building 2001 (camp record 31) guarded by 901 when guarded.
  void campBuilding(bool guards = true) {
    building(2001, "bootcamp",
             std::string("param = 31, enemyDesc = \"新兵营地\"") + (guards ? ", monsterId = 901" : ""));
  }
};

TEST_F(CommonBuilding, BlocksAndButtonsFollowOccupationGuardsAndGoMode) {
  // The guards flag says whether the template names a guard, and guardRecord whether monster 901
  // can be found; the two are separate because they steer different parts of the hint. The enemy
  // block needs the record, while the combat title follows the template: with the record absent
  // the block is hidden but the title stays 进 攻.
  struct Case {
    const char* what;
    int status;  // -1: no record
    bool guards;
    bool guardRecord;
    bool go;
    bool occupy, enemy, combat, visit, goButton, notHeldDesc, heldDesc;
    const char* combatTitle;
  } cases[] = {
      {"never seen, guarded", -1, true, true, false, false, true, true, false, false, true, false, "进 攻"},
      {"discovered only (0x2), guarded", 0x2, true, true, false, false, true, true, false, false, true, false, "进 攻"},
      {"unguarded, not held", -1, false, false, false, false, false, true, false, false, true, false, "占领"},
      {"guard record missing", -1, true, false, false, false, false, true, false, false, true, false, "进 攻"},
      {"held", 0x3, true, true, false, true, false, false, true, false, false, true, "进 攻"},
      {"not held, go mode", -1, true, true, true, false, true, false, false, true, true, false, "进 攻"},
      {"held, go mode", 0x1, true, true, true, true, false, false, false, true, false, true, "进 攻"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without occupation data, because a status of -1 writes no record and would
    // otherwise inherit the one before.
    data().resetData();
    campBuilding(c.guards);
    camp();
    buildings().init();
    // Takes away the guard record that an earlier case may have filed, so the case with the record
    // absent really has none.
    noMonster(901);
    if (c.guardRecord)
      monster(901, {{"level", core::Value(12)},
                    {"team1", core::Value(5)},
                    {"team2", core::Value(0)},
                    {"team3", core::Value(7)}});
    if (c.status >= 0) occupation(1, 2001, c.status);
    // Emptied after the setup and before opening, since the check on the guard error below also
    // has to prove that nothing was logged.
    testsupport::clearLog();
    auto& h =
        open(HintBootcamp::kViewName, 2001, c.go ? core::Value(core::function([](core::Args) {})) : core::Value());
    EXPECT_EQ(textOf(h, "labelTitle"), "b");
    EXPECT_EQ(textOf(h, "labelDesc"), "新兵营地");
    EXPECT_EQ(shown(h, "nodeOccupy"), c.occupy);
    EXPECT_EQ(shown(h, "nodeEnemyInfo"), c.enemy);
    EXPECT_EQ(shown(h, "btnCombat"), c.combat);
    EXPECT_EQ(shown(h, "btnVisit"), c.visit);
    EXPECT_EQ(shown(h, "btnGo"), c.goButton);
    EXPECT_EQ(shown(h, "nodeDescNotOccupy"), c.notHeldDesc);
    EXPECT_EQ(shown(h, "nodeDesc"), c.heldDesc);
    EXPECT_EQ(titleOf(h, "btnCombat"), c.combatTitle);
    if (c.enemy) {
      EXPECT_EQ(textOf(h, "labelEnemyLv"), "守军等级：12");
      EXPECT_EQ(textOf(h, "labelEnemyNum"), "守军队伍：2");  // team2 is 0
    }
    // Compares two truth values, so it checks both ways: the error must appear when a named guard
    // has no record, and must not appear in the other cases.
    EXPECT_EQ(errorsContain("can't find monster template 901"), c.guards && !c.guardRecord);
    app::HintBase::CloseHint();
  }
}

TEST_F(CommonBuilding, MissingTemplateLeavesTheHintEmpty) {
  auto& h = open(HintBootcamp::kViewName, 2999);
  EXPECT_TRUE(errorsContain("can't find building template 2999"));
  EXPECT_EQ(textOf(h, "labelTitle"), "");
}

TEST_F(CommonBuilding, OccupyWaitsForTheReplyUnlessRefusedAtOnce) {
  // An unguarded building is enough here, as the combat button starts the occupation with or
  // without guards.
  campBuilding(false);
  auto& sent = open(HintBootcamp::kViewName, 2001);
  click(sent, "btnCombat");
  ASSERT_EQ(testsupport::CombatStandIn::started, std::vector<std::string>{"304(2001)"});
  EXPECT_FALSE(closing(sent));
  wire.serverSends(native::MSG_TAG::Building_Occupy, "");
  EXPECT_TRUE(closing(sent));

  // A condition takes the place of the request: the hint closes at once.
  building(2002, "bootcamp", "param = 31, occupyCondition = 44");
  testsupport::TaskStandIn::fires = {44};
  auto& refused = open(HintBootcamp::kViewName, 2002);
  click(refused, "btnCombat");
  EXPECT_TRUE(closing(refused));
  // Still the one fight from building 2001: the refused press added none.
  EXPECT_EQ(testsupport::CombatStandIn::started.size(), 1u);
}

TEST_F(CommonBuilding, GoVisitAndEnterBuilding) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  campBuilding();
  camp();
  monster(901, {{"level", core::Value(1)}});
  int went = 0;
  auto& go = open(HintBootcamp::kViewName, 2001, core::Value(core::function([&](core::Args) { ++went; })));
  click(go, "btnGo");
  EXPECT_TRUE(closing(go));
  // The callback holds a reference to the local counter, so the counter must outlive the hint that
  // was given the callback.
  EXPECT_EQ(went, 1);

  // EnterBuilding on a building not held does nothing.
  auto& notHeld = open(HintBootcamp::kViewName, 2001);
  notHeld.call("EnterBuilding", {});
  EXPECT_FALSE(closing(notHeld));
  EXPECT_TRUE(EnterViewStandIn::opened.empty());

  // Held: the camp's screen with the running scene and the building id.
  occupation(1, 2001, 0x1);
  auto& held = open(HintBootcamp::kViewName, 2001);
  held.call("EnterBuilding", {});
  EXPECT_TRUE(closing(held));
  EXPECT_EQ(EnterViewStandIn::opened, std::vector<std::string>{"worldmap.ui.uibootcamp 2001"});

  // Visit after the building was lost: the hint closes, nothing opens.
  auto& lost = open(HintBootcamp::kViewName, 2001);
  // The status changes while the hint is open with its visit button showing. The press must go by
  // the occupation at that moment, not by what was true when the hint was drawn.
  occupation(1, 2001, 0x2);
  click(lost, "btnVisit");
  EXPECT_TRUE(closing(lost));
  // The one entry is the opening made while the building was held.
  EXPECT_EQ(EnterViewStandIn::opened.size(), 1u);
}

TEST_F(CommonBuilding, EnterViewIsTheClassesOwn) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  building(2003, "outpost");
  // The building is held so that EnterBuilding gets as far as choosing a view; what is opened then
  // depends on the class alone.
  occupation(1, 2003, 0x1);
  const struct {
    const char* view;
    std::vector<std::string> opened;
  } cases[] = {{"test.hintparent", {"test.enter 2003"}}, {"test.hintchild", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    EnterViewStandIn::opened.clear();
    auto& h = open(c.view, 2003);
    h.call("EnterBuilding", {});
    // The child closes like its parent although it has no view to open.
    EXPECT_TRUE(closing(h));
    EXPECT_EQ(EnterViewStandIn::opened, c.opened);
  }
}

class Bootcamp : public CommonBuilding {
 protected:
  // Files the stock of camp 2001 with its last restock freshAgo seconds before noon. The time is
  // counted from the fixed noon and not from the test's clock, so a test that moves the clock has
  // to allow for that.
  void stock(double amount, double freshAgo) {
    push("bootcamp", {{1,
                       {{"buildId", core::Value(2001)},
                        {"amount", core::Value(amount)},
                        {"freshTime", core::Value(static_cast<double>(kNoonNow()) - freshAgo)}}}});
  }
  static std::int64_t kNoonNow() { return worldmaptest::kNoon; }
  // The block shown for a held building, where the stock line and the count-down stand; the cast
  // throws if the hint is not an occupiable-building one.
  engine::Node& desc(app::HintBase& h) { return *dynamic_cast<worldmap::HintCommonBuilding&>(h).descView; }
};

TEST_F(Bootcamp, StockLevelTagAndCountDown) {
  // The stock counts as refilled once the time since the last restock reaches the period: 600 of
  // 600 s gives the full 10, while 599 leaves 3. Without a period a day applies, so 86399 s is too
  // early and 86400 s is due. The count-down shows just when the resulting stock is 0.
  struct Case {
    const char* what;
    const char* time;  // "" for none
    double amount;     // -1: no record
    double freshAgo;
    double soldierLevel;  // -1: the player has none
    double subTag;
    const char* line;
    bool countDown;
  } cases[] = {
      {"restock due exactly now", "600", 3, 600, 2, 0, "可招募枪兵：剩余10（3级）", false},
      {"restock not yet due", "600", 3, 599, 2, 0, "可招募枪兵：剩余3（3级）", false},
      {"no time: a day, not yet", "", 0, 86399, 2, 0, "可招募枪兵：剩余0（3级）", true},
      {"no time: a day, due", "", 0, 86400, 2, 0, "可招募枪兵：剩余10（3级）", false},
      {"sub-level suffix", "600", 3, 0, 4, 2, "可招募枪兵：剩余3（5级(+2)）", false},
      {"no soldier of that kind: level 0", "600", 3, 0, -1, 0, "可招募枪兵：剩余3（1级）", false},
      {"no camp record: empty", "600", -1, 0, 2, 0, "可招募枪兵：剩余0（3级）", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    campBuilding(false);
    camp(c.time);
    occupation(1, 2001, 0x1);
    if (c.amount >= 0) stock(c.amount, c.freshAgo);
    // The level shown is one above the stored one: 2 reads as 3, and 4 with sub-level 2 reads as
    // 5级(+2). With no soldier filed the level counts as 0 and reads as 1.
    if (c.soldierLevel >= 0)
      push("soldier", {{1, {{"tmplId", core::Value(7)}, {"level", core::Value(c.soldierLevel)}}}});
    soldierKind(c.subTag);
    auto& h = open(HintBootcamp::kViewName, 2001);
    EXPECT_EQ(textOf(desc(h), "lbSoldierInfo"), c.line);
    EXPECT_EQ(shown(desc(h), "ndTime"), c.countDown);
    app::HintBase::CloseHint();
  }
}

TEST_F(Bootcamp, TheCountDownRedrawsTheRefilledStock) {
  campBuilding(false);
  camp("600");
  occupation(1, 2001, 0x1);
  // The last restock was 590 s ago in a period of 600, which leaves 10 s to go.
  stock(0, 590);
  auto& h = open(HintBootcamp::kViewName, 2001);
  ASSERT_TRUE(shown(desc(h), "ndTime"));
  // One second of frames passes while the clock stands still. The label must still say 10 s,
  // because it is worked out from the clock and not from the frame time added up.
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  EXPECT_EQ(textOf(desc(h), "lbTime"), "00:00:10");
  // Now 600 s have passed and the stock is due. Two more seconds of frames give the count-down the
  // chance to notice it, hide itself and redraw the line with 10.
  now += 10;
  for (int i = 0; i < 40; ++i) engine::Director::instance().step(0.05f);
  EXPECT_FALSE(shown(desc(h), "ndTime"));
  EXPECT_EQ(textOf(desc(h), "lbSoldierInfo"), "可招募枪兵：剩余10（1级）");
}

TEST_F(Bootcamp, MissingCampRecordIsReported) {
  // The building points at camp record 31, but camp() is not called here, so the lookup fails.
  campBuilding(false);
  occupation(1, 2001, 0x1);
  open(HintBootcamp::kViewName, 2001);
  EXPECT_TRUE(errorsContain("can't find bootcamp template 31"));
}

class AttrSchool : public CommonBuilding {};

TEST_F(AttrSchool, LinesForTheAttributesAboveZeroStackedFromTheTop) {
  building(2010, "attrschool", "param = 41");
  school(41, {{"attack", core::Value(10)}, {"defence", core::Value(0)}, {"magic", core::Value(5)}});
  auto& h = open(HintAttrSchool::kViewName, 2010);
  engine::Node& d = *dynamic_cast<worldmap::HintCommonBuilding&>(h).descNotOccupyView;
  // Four labels exist, but rows are given out to the visible ones alone: attack takes y 0, defence
  // is 0 and hidden, and magic moves up to the second row at -29. A hidden label's place and text
  // are not checked.
  const struct {
    int n;
    bool on;
    float y;
    const char* text;
  } lines[] = {{1, true, 0, "攻击 +10"}, {2, false, 0, ""}, {3, true, -29, "魔法 +5"}, {4, false, 0, ""}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.n);
    engine::Node* label = app::ViewUtil::BoundNode(d, "labelAttr", l.n);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->isVisible(), l.on);
    if (!l.on) continue;
    EXPECT_EQ(label->getPosition().y, l.y);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(label)->getString(), l.text);
  }
  EXPECT_FALSE(shown(d, "ndLearned"));
}

TEST_F(AttrSchool, HeldSchoolOffersTrainingUntilTrained) {
  building(2010, "attrschool", "param = 41");
  school(41, {{"soldiers", core::Value(3)}});
  occupation(1, 2010, 0x1);
  // Training is offered when the school is held, untrained and not in go mode; each of the other
  // two rows breaks one of these conditions.
  const struct {
    bool trained;
    bool go;
    bool visit;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.trained) + std::to_string(c.go));
    // The record is removed again for the untrained rows, as the third would otherwise inherit the
    // one pushed for the second.
    if (c.trained)
      push("attrschool", {{1, {{"tmplId", core::Value(41)}}}});
    else
      drop("attrschool", {1});
    auto& h =
        open(HintAttrSchool::kViewName, 2010, c.go ? core::Value(core::function([](core::Args) {})) : core::Value());
    engine::Node& d = *dynamic_cast<worldmap::HintCommonBuilding&>(h).descView;
    EXPECT_EQ(shown(d, "ndLearned"), c.trained);
    EXPECT_EQ(shown(h, "btnVisit"), c.visit);
    // The title is set whether or not the button is visible, so all three rows can check it.
    EXPECT_EQ(titleOf(h, "btnVisit"), "特训");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(d, "labelAttr", 4))->getString(), "带兵 +3");
    app::HintBase::CloseHint();
  }
}

}  // namespace
