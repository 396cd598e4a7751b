// The older battle preparation panel: the player's team of the lowest pos
// against the building's guard team, five slots a side with portrait and
// count, and the battle button asking to occupy.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/views/worldmap/hint/uipreparecombat.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"

namespace hinttest {
namespace {

using worldmap::UIPrepareCombat;

// Each case sets up its data first, as a guard team file from guards() or team records from
// team(), then has make() create the panel, and reads the result back through slot() and sides().
// The guards are tied to the panel by numbers alone: building 1051001 names monsterId 5001, and
// guards() writes config/combatteam/5001. A case that skips guards() leaves that file unwritten,
// which is how an empty right side comes about. Soldier 7 is the one template written here, so
// another id stands for a missing template.
class PrepareCombat : public HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    file("res/ui/uipreparecombat.json", shippedText("ui/uipreparecombat.json"));
    for (const char* s : {"spritesheets/common.plist", "spritesheets/common.png", "spritesheets/uipreparecombat.plist",
                          "spritesheets/uipreparecombat.png"})
      file(s, shippedText(s));
    file("config/soldiers/7", worldmaptest::soldierSeven("name = \"枪兵\", resid = 3"));
    building(1051001, "outpost", "monsterId = 5001");
  }

 public:
  using HintFixture::push;
  // Writes one stack of soldier 7 for each count, so cases differ in their numbers alone. Each
  // call writes the same file again, so it has to come before make().
  void guards(const std::vector<double>& counts) {
    std::string stacks;
    for (double c : counts) stacks += "{tmplId = 7, count = " + core::formatNumber(c) + ", initpos = 1}, ";
    file("config/combatteam/5001", "{tmplid = 5001, soldiers = {" + stacks + "}}");
  }
  // Stack records get the id team x 10 + n: team 701 with two stacks pushes 7011 and 7012. An
  // eleventh stack would be 7021, the first id of team 702.
  void team(double id, double pos, const std::vector<std::pair<double, double>>& stacks) {
    push("team", {{id, {{"pos", core::Value(pos)}, {"heroId", core::Value(0)}}}});
    double n = 0;
    for (const auto& [tmplId, amount] : stacks) {
      ++n;
      push("teamsoldier", {{id * 10 + n,
                            {{"teamId", core::Value(id)},
                             {"pos", core::Value(n)},
                             {"tmplId", core::Value(tmplId)},
                             {"amount", core::Value(amount)}}}});
    }
  }
  // The parent goes in as a third argument or is left out altogether, so both argument counts are
  // covered. A second call replaces made_, so a panel from an earlier call must not be used
  // afterwards without another owner.
  UIPrepareCombat& make(bool withParent, const std::string& image = "") {
    const core::Value tmpl = app_->manager<worldmap::BuildingManager>()->GetBuildingTmpl(1051001);
    std::vector<core::Value> a{tmpl, core::Value(image)};
    if (withParent) a.push_back(core::Value(core::Ref<engine::Node>(root_.get())));
    made_ = app_->createView(UIPrepareCombat::kViewName, core::Args(a.data(), a.size()));
    return dynamic_cast<UIPrepareCombat&>(*made_);
  }
  // Slot k of a side: the count shown ("" when hidden) and whether a portrait shows.
  static std::pair<std::string, bool> slot(UIPrepareCombat& p, const char* side, int k) {
    // A slot node that cannot be found gives "?", which no expectation contains, so a renamed node
    // fails instead of passing for a hidden label.
    engine::Node* s = find(p.boundNode(side), "head_soldier_" + std::to_string(k));
    if (!s) return {"?", false};
    auto* label = dynamic_cast<engine::ui::Text*>(find(s, "label_count"));
    engine::Node* panel = find(s, "panel_sprite");
    const bool portrait = panel && panel->isVisible() && panel->getChildByName("sprite_head");
    return {label && label->isVisible() ? label->getString() : "", portrait};
  }
  // Depth first, each child before its own subtree, and the first match wins. Every slot has its
  // own label_count, so the search must start from the slot's node, not from the panel.
  static engine::Node* find(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (const core::Ref<engine::Node>& c : root->getChildren()) {
      if (c->getName() == name) return c.get();
      if (engine::Node* n = find(c.get(), name)) return n;
    }
    return nullptr;
  }
  // Gives up after 40 steps of 0.05 s, two seconds of frame time. The condition is asked once more
  // for the result, so it must have no side effects.
  static bool pumpFrames(const std::function<bool()>& done) {
    for (int i = 0; i < 40 && !done(); ++i) engine::Director::instance().step(0.05f);
    return done();
  }
  // Keeps the panel alive while a case uses the reference from make(); without a parent, no node
  // tree holds it.
  core::Ref<app::ViewBase> made_;
};

using Slots = std::vector<std::pair<std::string, bool>>;
// A free function outside the fixture, hence slot() must stay public there.
Slots sides(UIPrepareCombat& p, const char* side) {
  Slots out;
  for (int k = 1; k <= UIPrepareCombat::kSlots; ++k) out.push_back(PrepareCombat::slot(p, side, k));
  return out;
}

// The short form starts above a limit, not at it: 1000 stays "1000" while 1001 becomes "1.0K", and
// 1000000 is still "1000.0K". A count of 0 keeps its portrait.
TEST_F(PrepareCombat, GuardStacksInShortForm) {
  struct Case {
    const char* what;
    std::vector<double> counts;
    Slots right;
  } cases[] = {
      {"three stacks", {999, 1001, 2500000}, {{"999", true}, {"1.0K", true}, {"2.5M", true}, {"", false}, {"", false}}},
      {"more than five: the first five",
       {1000, 1500, 1000000, 1, 2, 3},
       {{"1000", true}, {"1.5K", true}, {"1000.0K", true}, {"1", true}, {"2", true}}},
      {"a count of 0 hides its label", {0}, {{"", true}, {"", false}, {"", false}, {"", false}, {"", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every round writes the same team file, so the expectations hold only if the file is read
    // anew for each panel.
    guards(c.counts);
    EXPECT_EQ(sides(make(true), "m_imageHeadRight"), c.right);
  }
}

TEST_F(PrepareCombat, PlayerTeamOfTheLowestPos) {
  guards({10});
  // The team with pos 2 is pushed first and has the higher id, so choosing by order of arrival
  // would show 5 instead of 1.5K.
  team(702, 2, {{7, 5}});
  team(701, 1, {{7, 1500}, {99, 30}});
  UIPrepareCombat& p = make(true);
  EXPECT_TRUE(errorsContain("99")) << "the soldier model reports the missing template";
  EXPECT_TRUE(testsupport::loggedInfo("soldier index 2.0 templateid 99.0 template is nil"));
  EXPECT_EQ(sides(p, "m_imageHeadLeft"), (Slots{{"1.5K", true}, {"30", false}, {"", false}, {"", false}, {"", false}}))
      << "a missing template shows its count without a portrait";
}

TEST_F(PrepareCombat, NoTeamNoGuardsAndNoParent) {
  UIPrepareCombat& p = make(false);
  EXPECT_EQ(p.getParent(), nullptr) << "placed by its creator";
  // The slots must still exist: a missing one would read "?" and not "".
  const Slots empty(5, {"", false});
  EXPECT_EQ(sides(p, "m_imageHeadLeft"), empty);
  EXPECT_EQ(sides(p, "m_imageHeadRight"), empty);
}

TEST_F(PrepareCombat, TheBuildingsPictureStandsOnItsBottomCentre) {
  UIPrepareCombat& p = make(true, "ui/city/btn_red.png");
  engine::Node* area = p.boundNode("m_panelBuildingImage");
  ASSERT_NE(area, nullptr);
  // The picture arrives some frames after creation, so the case waits for the first child before
  // calling front().
  ASSERT_TRUE(pumpFrames([&] { return area->getChildrenCount() > 0; })) << "loaded, then added";
  const engine::Node& picture = *area->getChildren().front();
  // With the anchor at (0.5, 0) and the position at (0, 0), the middle of the picture's lower edge
  // lies on the area's origin.
  EXPECT_EQ(picture.getAnchorPoint().x, 0.5f);
  EXPECT_EQ(picture.getAnchorPoint().y, 0.0f);
  EXPECT_EQ(picture.getPosition().x, 0);
  EXPECT_EQ(picture.getPosition().y, 0);
}

TEST_F(PrepareCombat, BattleAsksToOccupyAndStays) {
  guards({10});
  UIPrepareCombat& p = make(true);
  testsupport::tapMiddle(*p.boundNode("m_btnCombat"));
  // Comparing the whole list also rules out a second start from one tap.
  EXPECT_EQ(testsupport::CombatStandIn::started, std::vector<std::string>{"304(1051001)"});
  EXPECT_NE(p.getParent(), nullptr);
}

}  // namespace
}  // namespace hinttest
