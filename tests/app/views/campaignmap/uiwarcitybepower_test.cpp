// The city-lord challenge of big city 201: the preview's own slots by
// team position, its guard (the monster of "dsTempData" param 6, else the
// garrison by amount until the slots are full), the stacks by slot number
// without gaps and their fill maximum; the wait dialog's request and its
// reply (a refusal, nothing to play, a replay); one table of cases.

#include "app/views/campaignmap/uiwarcitybepower.hpp"

#include <functional>
#include <string>
#include <vector>

#include "app/controls/common/viewstack.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "app/views/war/castellankit.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/castellan_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace wartest;
using campaignmap::UIWarCityBePower;
using campaignmap::UIWarCityBePowerWait;

// The battle scene the replay enters, counted.
struct BattleSceneStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  // Static, because the view is created by name and the test has no instance to ask. It keeps its
  // value between tests, so a test that reads it resets it first.
  static inline int entered = 0;

 protected:
  void onCreate(core::Args) override { ++entered; }
};

// Drives the challenge from end to end: open() builds the preview, its fight() hands over to the
// wait dialog, waitDialog() finds that on the scene, and reply() plays the server's part. Tests
// that stop at the preview use only the first step.
class CityLord : public CastellanViews {
 public:
  // The cases' steps reach them.
  using CastellanViews::file;
  using CastellanViews::push;

  void registerMore(testsupport::StandIns& s) override {
    CastellanViews::registerMore(s);
    campaignmap::registerUIWarCityBePower();
    // Takes the name of the real battle scene, so entering a replay creates the counter instead of
    // a battle.
    s.view<BattleSceneStandIn>("combat.combatscene");
  }
  void SetUp() override {
    CastellanViews::SetUp();
    // team2 is 0 on purpose: the opponents must close up over the gap instead of leaving an empty
    // slot between the two teams.
    file("config/worldmap/monster/77", "{id = 77, level = 1, team1 = 1010031, team2 = 0, team3 = 9008}\n");
  }
  // Each call makes a new preview and replaces the one in preview_. The old view stays on the
  // scene unless the test removes it.
  UIWarCityBePower& open() {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(kBigCity)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarCityBePower::kViewName, core::Args(args, 2));
    preview_ = core::Ref<UIWarCityBePower>(dynamic_cast<UIWarCityBePower*>(v.get()));
    frames(5);
    return *preview_;
  }
  // The wait dialog on the scene, or null.
  UIWarCityBePowerWait* waitDialog() const {
    for (const auto& c : scene_->getChildren())
      if (auto* w = dynamic_cast<UIWarCityBePowerWait*>(c.get())) return w;
    return nullptr;
  }
  // Writes the fields in the order they are read: type, error, then the number of pieces and the
  // pieces. A refusal ends after the error, so pieces passed along with one are not sent.
  void reply(const std::string& error, const std::vector<std::string>& pieces) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_BeCityPower);
    m->WriteString(error);
    if (error.empty()) {
      m->WriteNumber(static_cast<double>(pieces.size()));
      for (const std::string& p : pieces) m->WriteString(p);
    }
    wire.serverSends(m);
    frames(30);
  }
  // The cell views of a slot's node, by cell: nothing for a cell not made.
  static std::vector<soldier::UITeamSoldier*> cells(engine::Node* slot) {
    std::vector<soldier::UITeamSoldier*> out;
    // The team's view is the last child of the slot; an empty slot gives five nulls.
    engine::Node* node = slot && !slot->getChildren().empty() ? slot->getChildren().back().get() : nullptr;
    for (int j = 1; j <= 5; ++j) {
      engine::Node* holder = node ? bound(*node, "nodeSoldier", j) : nullptr;
      soldier::UITeamSoldier* cell = nullptr;
      if (holder)
        for (const auto& c : holder->getChildren())
          if (auto* s = dynamic_cast<soldier::UITeamSoldier*>(c.get())) cell = s;
      out.push_back(cell);
    }
    return out;
  }
  // -1 stands for a missing cell or a missing amount, which no real stack can equal.
  static double amountOf(soldier::UITeamSoldier* cell) {
    return cell ? cell->soldierInfo().asTable().get("amount").numberOr(-1) : -1;
  }
  // Keeps the order of the opponents, so comparing the list checks the slot order too.
  std::vector<double> opponentHeroes() const {
    std::vector<double> out;
    for (const Value& t : preview_->opponents) out.push_back(field(combat::records::heroDisplay(t), "tmplId"));
    return out;
  }
  // Owned here because the preview leaves the scene on fight(), and its opponents are still read
  // after that.
  core::Ref<UIWarCityBePower> preview_;
};

TEST_F(CityLord, ThePreviewsCases) {
  struct Case {
    const char* what;
    std::function<void(CityLord&)> given;
    std::vector<double> opponents;
  };
  // Team 1010031 shows hero 341 and team 9008 shows hero 312, so monster 77 gives {341, 312}.
  // Monster 78 has no file and param 5 is not the guard's, so both fall back to the garrison's
  // three heroes.
  const Case cases[] = {
      {"the garrison, scaled, one of each entry", [](CityLord&) {}, {321, 341, 312}},
      {"the guard's monster, team2 0 skipped",
       [](CityLord& t) {
         t.push("dsTempData", {{1, {{"param", Value(6)}, {"value", Value(77)}}}});
       },
       {341, 312}},
      {"a monster that does not exist: the garrison",
       [](CityLord& t) {
         t.push("dsTempData", {{1, {{"param", Value(6)}, {"value", Value(78)}}}});
       },
       {321, 341, 312}},
      {"another param is no guard",
       [](CityLord& t) {
         t.push("dsTempData", {{1, {{"param", Value(5)}, {"value", Value(77)}}}});
       },
       {321, 341, 312}},
  };
  for (const Case& c : cases) {
    // Runs before open(), since the preview picks its opponents while it is being created.
    c.given(*this);
    UIWarCityBePower& p = open();
    EXPECT_EQ(opponentHeroes(), c.opponents) << c.what;
    // The slots fill from the first one: two opponents show slots 1 and 2 and hide slot 3.
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(shown(bound(p, "rightNode", i)), static_cast<std::size_t>(i) <= c.opponents.size()) << c.what << i;
    scene_->removeAllChildren();
    // Without this the guard of one case would still be set for the next.
    data().DeletePlayerData("dsTempData", 1);
    frames(1);
  }
}

TEST_F(CityLord, OneGarrisonEntryOfFiveFillsTheThreeSlotsAndStops) {
  // The two entries come to 5 + 1 = 6 teams for three slots. The first entry alone fills them, so
  // hero 312 of the second must not appear.
  file("config/war/warcityarmy/3", "{\n  {amount = 5, teamId = 1010031},\n  {amount = 1, teamId = 9008},\n}\n");
  open();
  EXPECT_EQ(opponentHeroes(), (std::vector<double>{341, 341, 341}));
}

TEST_F(CityLord, OwnSlotsByPositionAndStacksWithoutGaps) {
  // Teams at positions 1 and 3 only; team 11's stacks at slots 1, 2 and 4.
  push("team", {{11, {{"pos", Value(1)}, {"heroId", Value(7)}}}, {13, {{"pos", Value(3)}, {"heroId", Value(8)}}}});
  data().DeletePlayerData("team", 12);
  // The values are team, amount and slot. Slot 3 of team 11 is left out, which is the gap the
  // cells have to close.
  push("teamsoldier", {{21, stack(11, 50, 1)}, {22, stack(11, 40, 2)}, {23, stack(11, 30, 4)}, {24, stack(13, 20)}});
  frames(1);
  UIWarCityBePower& p = open();
  EXPECT_TRUE(shown(bound(p, "leftNode", 1)));
  EXPECT_TRUE(shown(bound(p, "leftNode", 3)));
  // A position without a team is left alone: still shown, with nothing inside. This differs from a
  // team without soldiers, whose slot is hidden.
  EXPECT_TRUE(shown(bound(p, "leftNode", 2)));
  EXPECT_TRUE(bound(p, "leftNode", 2)->getChildren().empty()) << "left as laid out";
  const std::vector<soldier::UITeamSoldier*> own = cells(bound(p, "leftNode", 1));
  EXPECT_EQ(amountOf(own[0]), 50);
  EXPECT_EQ(amountOf(own[1]), 40);
  EXPECT_EQ(amountOf(own[2]), 30) << "slot 4 fills the third cell";
  EXPECT_EQ(own[3], nullptr) << "cells past the stacks are untouched";
  // A player's stack fills to the hero's soldiers, the guard's to its count.
  EXPECT_GT(own[0]->maxSoldier(), 0);
  // The maximum must come from the hero and not from the stack's own 50, or the bar would look
  // full after losses.
  EXPECT_NE(own[0]->maxSoldier(), 50);
  const std::vector<soldier::UITeamSoldier*> guard = cells(bound(p, "rightNode", 1));
  ASSERT_NE(guard[0], nullptr);
  EXPECT_EQ(guard[0]->maxSoldier(), amountOf(guard[0]));
  // A team without soldiers hides its slot.
  data().DeletePlayerData("teamsoldier", 24);
  frames(1);
  scene_->removeAllChildren();
  UIWarCityBePower& again = open();
  EXPECT_FALSE(shown(bound(again, "leftNode", 3)));
}

TEST_F(CityLord, TheWaitDialogsCases) {
  struct Case {
    const char* what;
    std::function<void(CityLord&)> given;
    std::string error;
    std::vector<std::string> pieces;
    // Whether the dialog is still on the scene after the reply.
    bool open;
    // The complete list of toasts, so an empty one means that none may appear.
    std::vector<std::string> toasts;
  };
  const Case cases[] = {
      {"a refusal: a toast and the dialog goes", [](CityLord&) {}, "领主名额已满", {}, false, {"领主名额已满"}},
      {"a success with nothing to play closes", [](CityLord&) {}, "", {}, false, {}},
      {"pieces that do not read are nothing to play", [](CityLord&) {}, "", {"{", "print(1)"}, false, {}},
      {"no opponent: an empty head, the request still goes",
       [](CityLord& t) {
         t.file("config/worldmap/monster/79", "{id = 79, level = 1, team1 = 0, team2 = 0, team3 = 0}\n");
         t.push("dsTempData", {{1, {{"param", Value(6)}, {"value", Value(79)}}}});
       },
       "",
       {},
       false,
       {}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because the check below expects exactly one request in the trace.
    wire.trace.clear();
    toasts.shown.clear();
    c.given(*this);
    // fight() closes the preview and brings up the wait dialog, which sends the request without
    // waiting for a tap.
    open().fight();
    frames(30);
    EXPECT_EQ(preview_->getParent(), nullptr) << c.what;
    UIWarCityBePowerWait* w = waitDialog();
    ASSERT_NE(w, nullptr) << c.what;
    // The reply may take the dialog off the scene, and its parent is read after that.
    core::Ref<UIWarCityBePowerWait> keep(w);
    // The body holds the player and the city and nothing about the opponents, so it is the same
    // for all cases.
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_BeCityPower),
              (std::vector<std::string>{std::to_string(native::MSG_TAG::War_BeCityPower) + "[" +
                                        std::to_string(static_cast<int>(kPlayer)) + ",201]"}))
        << c.what;
    if (preview_->opponents.empty()) {
      // With all three teams 0 there is no hero to draw, so the level text must be empty.
      EXPECT_EQ(headOf(bound(*w, "heroHead")).second, "") << c.what;
    }
    reply(c.error, c.pieces);
    EXPECT_EQ(w->getParent() != nullptr, c.open) << c.what;
    std::vector<std::string> shownToasts;
    for (const auto& t : toasts.shown) shownToasts.push_back(t.first);
    EXPECT_EQ(shownToasts, c.toasts) << c.what;
    scene_->removeAllChildren();
    data().DeletePlayerData("dsTempData", 1);
    frames(1);
  }
}

TEST_F(CityLord, AReplayPlaysMergedAndReturnsToTheRootAtItsEnd) {
  // The counter is static and could still hold an earlier test's entry.
  BattleSceneStandIn::entered = 0;
  open().fight();
  frames(30);
  UIWarCityBePowerWait* w = waitDialog();
  ASSERT_NE(w, nullptr);
  core::Ref<UIWarCityBePowerWait> keep(w);
  EXPECT_EQ(headOf(bound(*w, "heroHead")).second, "Lv.15");
  // The two pieces form one record: the first carries the field and the attacking team, the second
  // only a seed.
  reply("", {"{fieldId = 1001, seed = 7, source = 1, atkTeam = {}}", "{seed = 123}"});
  combat::CombatManager& battles = *app_->manager<combat::CombatManager>();
  // Errors collected while the replay was being read are reported first, so a failure of the next
  // check comes with its cause.
  for (const std::string& e : testsupport::takeErrors()) ADD_FAILURE() << e;
  ASSERT_TRUE(battles.field) << "the replay is the current battle";
  frames(60);
  // Exactly one scene, although the reply came in two pieces.
  EXPECT_EQ(BattleSceneStandIn::entered, 1);
  EXPECT_NE(w->getParent(), nullptr) << "the dialog stays while the replay plays";
  ASSERT_TRUE(battles.callback.isCallable());
  battles.callback.asCallable().call({});
  // An empty stack means that the return went to the root, past the scene that was entered.
  EXPECT_EQ(app::ViewStack::size(), 0u);
}

}  // namespace

namespace {

// The same steps as the parent, with the art loaded, which a picture needs and the other tests do
// without.
class CityLordPicture : public CityLord {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(CityLordPicture, ThePreviewOfBothSides) {
  // The screen is made before the preview, so the views are created with the context already
  // there.
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UIWarCityBePower& p = open();
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "citylord_preview.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(p, "leftNode", 1)));
  // Slot 3 is shown only with three opponents, so this also relies on the garrison standing in
  // without a guard.
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(p, "rightNode", 3)));
}

}  // namespace
