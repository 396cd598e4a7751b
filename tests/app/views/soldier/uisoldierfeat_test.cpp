// The feat panel in a host view: the feats a kind's stars bring, locked
// ones red with the star they need, reached ones as whole percents, and a
// redraw when the kind's star rises.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/soldier/uisoldierfeat.hpp"
#include "app/views/soldier/uitinysoldierskill.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using app::Localization;
using soldier::UISoldierFeat;

// Hosts the feat panel in the running scene. Each test syncs a soldier record first, because the
// panel is built on a record already in the player data, and then reads the drawn nodes back by
// their bound names.
class SoldierFeat : public soldierviewtest::SoldierViewsFixture {
 protected:
  UISoldierFeat& host() {
    auto& feat = make<UISoldierFeat>(UISoldierFeat::kViewName, {core::Value(data().GetPlayerDataOne("soldier"))});
    scene_->addChild(core::Ref<engine::Node>(&feat));
    return feat;
  }
  // Resolved in two steps, the feat's cell by index and then the text inside that cell, because
  // featDesc is looked up within the cell and not on the panel.
  engine::Node* desc(UISoldierFeat& f, int i) { return at(*at(f, "soldierFeat", i), "featDesc"); }
};

// Kind 1101 has attack 155, defence 150, an empty third feat, hp 30 and no fifth, so cells 3 and 5
// stay hidden. Feat i opens at star i. Percents are cut, not rounded: 155 / 10 = 15.5 reads 15.
TEST_F(SoldierFeat, LockedFeatsNameTheirStarAndReachedOnesTheirPercent) {
  struct Row {
    int feat;
    bool shown;
    std::string text;
    bool red;
  };
  struct Case {
    double star;
    std::vector<Row> rows;
  } cases[] = {
      {0,
       {{1, true, "1星激活", true},
        {2, true, "2星激活", true},
        {3, false, "", false},
        {4, true, "4星激活", true},
        {5, false, "", false}}},
      // 155 and 150 thousandths both read 15 percent.
      {2,
       {{1, true, Localization::GetDescText("attack") + "+15%", false},
        {2, true, Localization::GetDescText("defence") + "+15%", false},
        {4, true, "4星激活", true}}},
  };
  // Each pass rewrites record 1 with another star and builds a new panel, so this checks the first
  // drawing; the redraw has its own test.
  for (const Case& c : cases) {
    soldierRow(1, 1101, 1, c.star);
    UISoldierFeat& f = host();
    for (const Row& r : c.rows) {
      EXPECT_EQ(visible(at(f, "soldierFeat", r.feat)), r.shown) << c.star << " feat " << r.feat;
      if (!r.shown) continue;
      EXPECT_EQ(textOf(desc(f, r.feat)), r.text) << c.star << " feat " << r.feat;
      auto* t = dynamic_cast<engine::ui::Text*>(desc(f, r.feat));
      ASSERT_NE(t, nullptr);
      // A green channel of 0 stands for red text, and the feat's background must be gray in
      // exactly the same cases.
      EXPECT_EQ(t->getTextColor().g == 0, r.red) << c.star << " feat " << r.feat;
      EXPECT_EQ(app::ColorUtil::isGray(*at(*at(f, "soldierFeat", r.feat), "featBg")), r.red);
    }
  }
}

// The same panel is read before and after its record changes, so the new text can only come from a
// redraw.
TEST_F(SoldierFeat, AStarUpTurnsTheNewStarsFeatOn) {
  soldierRow(1, 1101, 1, 1);
  UISoldierFeat& f = host();
  EXPECT_EQ(textOf(desc(f, 2)), "2星激活");
  soldierRow(1, 1101, 1, 2);
  frames(2);
  EXPECT_EQ(textOf(desc(f, 2)), Localization::GetDescText("defence") + "+15%");
}

// A positive skill key is the star that opens the skill. Key 3 also asks for soldier 2101 at star
// 1, and no record of 2101 is synced here, so that condition stays unmet.
TEST_F(SoldierFeat, TheSkillListUnderTheFeatsFollowsTheStar) {
  // Replaced before a record of 1102 arrives, since the reader looks into files_ at the moment a
  // table is read.
  files_["config/soldiers/1102"] =
      "{tmplid = 1102, race = 1, type = 1, name = \"s1102\", resid = \"s1102\", attrId = 1, grade = 2, barracklv = 2, "
      "skills = {[-1] = {skId = 100}, [0] = {skId = 101}, [1] = {skId = 103}, [3] = {skId = 102, condition = "
      "{{soldier = 2101, star = 1}}}}}";
  // A multiset keeps the check independent of the order in which the table holds its cells.
  const auto lines = [](UISoldierFeat& f) {
    std::multiset<std::string> out;
    std::function<void(engine::Node&)> find = [&](engine::Node& n) {
      if (auto* c = dynamic_cast<soldier::UITinySoldierSkill*>(&n)) out.insert(c->activeDesc()->getString());
      for (auto& child : n.getChildren()) find(*child);
    };
    find(*static_cast<engine::Node*>(f.skillTable()));
    return out;
  };
  const auto stars = [](UISoldierFeat& f) {
    std::vector<double> out;
    for (const auto& r : f.skillRows()) out.push_back(r->get("star").numberOr(-1));
    return out;
  };
  soldierRow(1, 1102, 1, 1);
  UISoldierFeat& f = host();
  frames(2);
  EXPECT_EQ(stars(f), (std::vector<double>{1, 3})) << "the keys -1 and 0 are not listed";
  EXPECT_EQ(lines(f), (std::multiset<std::string>{"", "兵种升到3星后可开启"}));
  soldierRow(1, 1102, 1, 3);
  frames(2);
  // With star 3 reached, the second text moves on from the missing star to the unmet condition on
  // 2101.
  EXPECT_EQ(lines(f), (std::multiset<std::string>{"", "(激活条件：<font color='#ff0000'>1星s2101</font>)"}));
  // A kind with its base skill only lists nothing.
  soldierRow(1, 1101, 1, 0);
  UISoldierFeat& base =
      make<UISoldierFeat>(UISoldierFeat::kViewName, {core::Value(data().GetPlayerData("soldier", 1))});
  EXPECT_TRUE(base.skillRows().empty());
}

}  // namespace
