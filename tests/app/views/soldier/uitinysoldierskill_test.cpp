// The skill cell: what opens a skill (a star, partners at stars), greyed
// when not active, partners missing in red; and the row height the list
// asks for before drawing, which the drawn cell fits.

#include <gtest/gtest.h>

#include "app/controls/component/richtext.hpp"
#include "app/views/soldier/uitinysoldierskill.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UITinySoldierSkill;

// Drives one skill cell through onUpdate and reads back its opening line, description, active flag
// and separator. SetUp provides two skills: 102 with a description long enough to wrap and a level
// formula in it, 103 with a description of two characters. entry() carries the star reached, row()
// the star and partners the skill asks for, and soldierRow supplies the partners owned.
// CaculateSize takes the same entry and row without a cell, so its result can be held against the
// drawn one.
class SoldierSkillCell : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    files_["config/skills/102"] =
        "{id = 102, type = 1, name = \"铁壁\", icon = 102, desc = \"受到的伤害降低${lv*10}%，持续到战斗结束。"
        "每回合开始时为相邻友军恢复少量生命，并提高其防御，效果可以叠加，最多三层。\", quality = 1, bufflist = {}}";
    files_["config/skills/103"] = "{id = 103, type = 1, name = \"突击\", icon = 103, desc = \"先手\", quality = 1}";
    picture("icon/skill/102.png", 40, {200, 200, 60, 255});
    picture("icon/skill/103.png", 40, {60, 200, 200, 255});
  }
  static core::Value entry(double star) {
    return core::Value(core::Table::map({{core::Value("star"), core::Value(star)}}));
  }
  // A row opening at that star, with partner conditions {kind, star}.
  static core::Value row(double star, double skId, std::vector<std::pair<double, double>> partners = {}) {
    auto info = core::Table::map({{core::Value("skId"), core::Value(skId)}});
    // With no partners the condition key is left out altogether, not set to an empty list.
    if (!partners.empty()) {
      auto list = core::Table::make();
      // Keys count from 1: partners[0] lands at key 1.
      for (std::size_t i = 0; i < partners.size(); ++i)
        list->set(static_cast<double>(i + 1),
                  core::Value(core::Table::map({{core::Value("soldier"), core::Value(partners[i].first)},
                                                {core::Value("star"), core::Value(partners[i].second)}})));
      info->set("condition", core::Value(list));
    }
    return core::Value(
        core::Table::map({{core::Value("star"), core::Value(star)}, {core::Value("skInfo"), core::Value(info)}}));
  }
  UITinySoldierSkill& cell() {
    auto& c = make<UITinySoldierSkill>(UITinySoldierSkill::kViewName);
    scene_->addChild(core::Ref<engine::Node>(&c));
    return c;
  }
};

// One cell takes the six cases in turn, so text or grey left over from the case before would fail
// the next. The star outranks the partners: at star 1 against 3 the skill stays greyed although
// 2101 has star 2 and 1 is asked. A partner at exactly the star asked, 2 against 2, counts as met.
TEST_F(SoldierSkillCell, TheOpeningLineTellsWhatTheSkillWaitsFor) {
  soldierRow(2, 2101, 1, 2);  // a partner at star 2
  soldierRow(3, 3101, 1, 0);  // a partner at star 0
  struct Case {
    const char* what;
    double star;
    core::Value row;
    std::string line;
    bool active;
  } cases[] = {
      {"above the star: greyed whatever its partners", 1, row(3, 103, {{2101, 1}}), "兵种升到3星后可开启", false},
      {"reached, partner met", 3, row(3, 103, {{2101, 2}}), "(激活条件：2星s2101)", true},
      {"reached, partner below its star in red", 3, row(3, 103, {{3101, 1}}),
       "(激活条件：<font color='#ff0000'>1星s3101</font>)", false},
      {"a partner not owned at all", 3, row(3, 103, {{4101, 1}}), "(激活条件：<font color='#ff0000'>1星s4101</font>)",
       false},
      {"two partners joined by a comma", 3, row(2, 103, {{2101, 1}, {3101, 1}}),
       "(激活条件：1星s2101,<font color='#ff0000'>1星s3101</font>)", false},
      {"reached without conditions: no line", 3, row(1, 103), "", true},
  };
  UITinySoldierSkill& c = cell();
  for (const Case& k : cases) {
    c.onUpdate(entry(k.star), k.row, false);
    EXPECT_EQ(c.activeDesc()->getString(), k.line) << k.what;
    EXPECT_EQ(c.active(), k.active) << k.what;
    EXPECT_EQ(c.desc()->isGray, !k.active) << k.what;
  }
  EXPECT_EQ(c.desc()->getString(), "突击：先手");
}

TEST_F(SoldierSkillCell, TheMeasuredHeightIsWhatTheDrawnCellTakes) {
  soldierRow(3, 3101, 1, 0);
  // A short description without opening line: 84 + 16.
  EXPECT_EQ(UITinySoldierSkill::CaculateSize(*app_, entry(3), row(1, 103)).height, 100);
  EXPECT_EQ(UITinySoldierSkill::CaculateSize(*app_, entry(3), row(1, 103)).width, 539);
  struct Case {
    double star;
    core::Value row;
    bool line;
  } cases[] = {{3, row(1, 102), false}, {1, row(3, 102), true}, {3, row(2, 102, {{3101, 1}}), true}};
  UITinySoldierSkill& c = cell();
  for (const Case& k : cases) {
    c.onUpdate(entry(k.star), k.row, false);
    float h = c.desc()->getContentSize().height;
    EXPECT_GT(h, 16 * 2) << "the long description wraps";
    // An opening line takes at least 30, even when its text is lower. With 60 for the description
    // and 20 for the line, the row asks for max(60 + 30 + 10, 84) + 16 = 116.
    if (k.line) h += std::max(c.activeDesc()->getContentSize().height, 30.0f);
    EXPECT_EQ(UITinySoldierSkill::CaculateSize(*app_, entry(k.star), k.row).height, std::max(h + 10, 84.0f) + 16)
        << k.star;
  }
  EXPECT_NE(c.desc()->getString().find("降低10%"), std::string::npos) << "formulas at level 1";
}

TEST_F(SoldierSkillCell, TheLastRowHasNoSeparator) {
  UITinySoldierSkill& c = cell();
  // The same cell goes from false to true, so the update itself has to hide a line that was
  // showing.
  for (bool last : {false, true}) {
    c.onUpdate(entry(1), row(1, 103), last);
    EXPECT_EQ(visible(at(c, "skLine")), !last);
  }
}

}  // namespace
