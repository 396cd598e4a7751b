// The unite-skill cell: each state's button, status line and partner, the
// request and its toast, and the jump to the partner.

#include <gtest/gtest.h>

#include <functional>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/soldier/uitinysoldierunite.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UITinySoldierUnite;
namespace tag = native::MSG_TAG;

// Builds unite-skill rows for soldier 1101, hands them to cells and compares what shows with the
// level and the partner's star. The level comes from the row, while the partner's star comes from
// the player data, so a test has to set both. Pressing the button sends a request over the wire,
// and the toast follows from the reply the test plays back. The last test reaches a cell through
// the real soldier window instead of making it directly.
class SoldierUnite : public soldierviewtest::SoldierViewsFixture {
 protected:
  // The row of 1101's first unite skill: level 1 needs 2101 at 1 star,
  // level 2 needs it at 4.
  core::Value row(double level, double istmpl = 0) {
    // The conditions come from the template's own first entry, so the stars a test expects have to
    // agree with the template data of 1101.
    const core::Value unites = soldiers().GetSoldierTemplate(1101).asTable().get("uniteSkills");
    return core::Value(core::Table::map({{core::Value("istmpl"), core::Value(istmpl)},
                                         {core::Value("conditions"), unites.asTable().get(1.0)},
                                         {core::Value("id"), core::Value(110)},
                                         {core::Value("level"), core::Value(level)},
                                         {core::Value("pos"), core::Value(1)},
                                         {core::Value("tmplId"), core::Value(1101)}}));
  }
};

TEST_F(SoldierUnite, EachStateShowsItsButtonStatusAndPartner) {
  soldierRow(1, 1101);
  struct Case {
    double level;
    double partnerStar;  // -1: the partner is not owned
    double istmpl;
    bool button;
    const char* status;  // null: no status line
    int stars;           // stars of the partner shown
  } cases[] = {
      {0, -1, 0, false, "拥有1星s2101可激活", 1},
      {0, 1, 0, true, "可激活", 1},
      {0, 1, 1, false, "可激活", 1},  // a kind not owned never offers the button
      {1, 1, 0, false, "拥有4星s2101后，搭配效果翻倍", 1},
      {1, 4, 0, true, "可升级", 1},
      {2, 4, 0, false, nullptr, 3},  // at most three stars show
  };
  // Player data carries over from case to case. A case without the partner clears it all, which
  // also drops 1101, so that row is put back before the cell is made.
  for (const Case& c : cases) {
    if (c.partnerStar >= 0)
      soldierRow(2, 2101, 1, c.partnerStar);
    else
      data().resetData();
    if (c.partnerStar < 0) soldierRow(1, 1101);
    auto& cell = make<UITinySoldierUnite>(UITinySoldierUnite::kViewName);
    cell.onUpdate(row(c.level, c.istmpl));
    const std::string label = "level " + std::to_string(c.level) + " star " + std::to_string(c.partnerStar);
    EXPECT_EQ(visible(at(cell, "btLvup")), c.button) << label;
    EXPECT_EQ(visible(at(cell, "lbCondition")), c.status != nullptr) << label;
    if (c.status) {
      EXPECT_EQ(textOf(at(cell, "lbCondition")), c.status) << label;
    }
    EXPECT_EQ(cell.partner(), 2101) << label;
    // The stars follow the condition, not what the player owns: at level 1 with a partner at star
    // 4 one star is lit. At level 2 the condition asks for 4 and three are lit.
    int lit = 0;
    for (int i = 1; i <= 3; ++i) lit += visible(at(cell, "star", i)) ? 1 : 0;
    EXPECT_EQ(lit, c.stars) << label;
    EXPECT_EQ(visible(at(cell, "lbLvup", 1)), c.level == 0) << label;
    EXPECT_EQ(visible(at(cell, "bgActive")), c.level > 0) << label;
    EXPECT_EQ(app::ColorUtil::isGray(*at(cell, "lbName")), c.level == 0) << label;
  }
}

// The partner's star 4 covers both level 1, which needs 1, and level 2, which needs 4. An empty
// reply means success, and the level before the request picks the text: 0 gives the activated
// toast, 1 the upgraded one. A reply with text is toasted as it stands, flagged false.
TEST_F(SoldierUnite, TheRequestToastsWhatItDid) {
  soldierRow(1, 1101);
  soldierRow(2, 2101, 1, 4);
  struct Case {
    double level;
    const char* reply;
    std::pair<std::string, bool> toast;
  } cases[] = {
      {0, "", {UITinySoldierUnite::kActivated, true}},
      {1, "", {UITinySoldierUnite::kUpgraded, true}},
      {1, "材料不足", {"材料不足", false}},
  };
  for (const Case& c : cases) {
    toasts.shown.clear();
    auto& cell = make<UITinySoldierUnite>(UITinySoldierUnite::kViewName);
    cell.onUpdate(row(c.level));
    cell.pressLvup();
    // The request names the template id and the position of the skill, 1101 and 1, but not the
    // level.
    EXPECT_EQ(sent(tag::Soldier_UnitedSkill).back(), "1008[1101,1]");
    wire.serverSends(tag::Soldier_UnitedSkill, c.reply);
    ASSERT_EQ(toasts.shown.size(), 1u) << c.level;
    EXPECT_EQ(toasts.shown[0], c.toast) << c.level;
  }
}

TEST_F(SoldierUnite, TheUniteTabListsTheKindsUniteSkillsAndItsPartnerIsOneTapAway) {
  soldierRow(1, 1101);
  soldierRow(2, 2101, 1, 1);
  core::Ref<app::MergedRecord> entry = soldiers().GetRaceSoldiers(1).front();
  auto& scene =
      make<soldier::UISoldier>(soldier::UISoldier::kViewName, {core::Value(core::Ref<core::HostObject>(entry))});
  scene_->addChild(core::Ref<engine::Node>(&scene));
  soldier::UISoldierMain& m = *scene.mainView();
  EXPECT_EQ(m.uniteTable(), nullptr) << "made on the tab's first choice";
  EXPECT_TRUE(visible(at(*at(m, "effectTab", 2), "dot")));
  m.showEffectTab(2);
  ASSERT_NE(m.uniteTable(), nullptr);
  frames(2);
  UITinySoldierUnite* cell = nullptr;
  // Searches the whole subtree and keeps the last match. It starts at the unite table, so cells
  // elsewhere in the window are not picked up.
  std::function<void(engine::Node&)> find = [&](engine::Node& n) {
    if (auto* u = dynamic_cast<UITinySoldierUnite*>(&n)) cell = u;
    for (auto& c : n.getChildren()) find(*c);
  };
  find(*static_cast<engine::Node*>(m.uniteTable()));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(textOf(at(*cell, "lbCondition")), "可激活");
  cell->pressPartner();
  frames(20);  // the change animation shows the partner at its middle
  EXPECT_EQ(m.soldierData()->get("tmplId").numberOr(0), 2101);
}

}  // namespace
