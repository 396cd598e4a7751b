// The hero detail panel: skill positions by state, the exclusive skill,
// the top level, equipment slots and their red dots, the taps' popups and
// toasts, Equip_Equip from the selection, and a template-only entry.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/hero/uiherocommon.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHeroCommon;
using heroviewtest::SkillFiles;
using heroviewtest::table;

// Each test syncs rows into the player-data mirror, puts one hero on a single panel, then checks
// the bound nodes, the recorded toasts and the recorded popups. The scene owns the panel and the
// fixture keeps a plain pointer to it, so the panel has to leave the scene before the base fixture
// is torn down.
class HeroPanel : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    // This has to follow the base SetUp, which clears the template map. Book 151 is the item that
    // the learning test later puts in the bag.
    SkillFiles::templates[12] = table({{"id", Value(12)},
                                       {"quality", Value(3)},
                                       {"book", Value(151)},
                                       {"name", Value("圣光")},
                                       {"icon", Value(12)},
                                       {"school", Value(1)}});
    for (const char* icon : {"icon/skill/12.png", "icon/skill/school_1.png", "icon/item/501.png"}) writePng(icon);
  }
  void TearDown() override {
    frames(2);  // the icons asked for land while their files exist
    if (panel) panel->removeFromParent();
    panel = nullptr;
    HeroViewFixture::TearDown();
  }
  // The detail scene's overlay: the record over its template.
  Value overlay(double id) {
    // A record without a tmplId looks up template 0, since numberOr supplies the fallback.
    const Value rec(data().GetPlayerData("hero", id));
    auto heroes = app_->manager<hero::HeroManager>();
    return Value(app::MergeInfo(rec, heroes->GetHeroTemplate(app::recordField(rec, "tmplId").numberOr(0))));
  }
  UIHeroCommon& show(double id) {
    // Later calls reuse the panel, so a reference from an earlier show stays valid and now shows
    // the newer hero. That also tests that a redraw clears what the previous hero left behind.
    if (!panel) panel = &make<UIHeroCommon>(UIHeroCommon::kViewName);
    panel->onUpdate(overlay(id));
    return *panel;
  }
  engine::Node& skill(int n) { return *app::ViewUtil::BoundNode(*panel, "heroSkill", n); }
  engine::Node& slot(int t) { return *app::ViewUtil::BoundNode(*panel, "equips", t); }
  // Only the texts are kept, in the order shown; the flag stored with each toast is dropped.
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& [text, good] : toasts.shown) out.push_back(text);
    return out;
  }
  UIHeroCommon* panel = nullptr;
};

TEST_F(HeroPanel, SkillPositionsByStateAndQuality) {
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}, {"star", Value(2)}});  // quality 3
  row("heroskill", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(12)}, {"level", Value(2)}});
  // Five stars would satisfy the four-star condition of position 3, so its absence on this hero
  // comes from the quality and not from the stars.
  row("hero", 2, {{"tmplId", Value(101)}, {"level", Value(5)}, {"star", Value(5)}});  // quality 2
  auto& p = show(1);
  struct Case {
    int pos;
    bool visible, face, plus;
    // A null name means the label is not checked, while an empty string demands an empty label.
    const char* name;
  };
  // Learned; open without a book; closed until 4 stars; no row.
  const Case cases[] = {{1, true, true, false, "圣光"},
                        {2, true, true, true, ""},
                        {3, true, false, false, nullptr},
                        {4, false, false, false, nullptr}};
  for (const Case& c : cases) {
    engine::Node& s = skill(c.pos);
    EXPECT_EQ(s.isVisible(), c.visible) << c.pos;
    // The parts of a hidden position are not checked, because isVisible on a child says nothing
    // about its parent.
    if (!c.visible) continue;
    EXPECT_EQ(shown(s, "skBg"), c.face) << c.pos;
    EXPECT_EQ(shown(s, "closedSlot"), !c.face) << c.pos;
    // The state mark is compared only on open positions. Position 2 must show it and the learned
    // position 1 must not.
    if (c.face) {
      EXPECT_EQ(shown(s, "nodeState"), c.plus) << c.pos;
    }
    if (c.name) {
      EXPECT_EQ(textOf(s, "skName"), c.name) << c.pos;
    }
  }
  EXPECT_EQ(textOf(skill(1), "skLevel"), "2");
  show(2);
  EXPECT_TRUE(skill(2).isVisible());
  EXPECT_FALSE(skill(3).isVisible());
  EXPECT_FALSE(skill(4).isVisible());
  (void)p;
}

TEST_F(HeroPanel, SkillTapsOpenTheirPopupsOrSayWhy) {
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}, {"star", Value(2)}});
  row("heroskill", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(12)}, {"level", Value(2)}});
  auto& p = show(1);
  p.tapSkill(3);
  p.tapSkill(2);
  // Position 3 fails on stars (2 of the 4 needed) and position 2 on the missing book, and the
  // toasts must come in the order of the taps.
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"英雄达到4星后可开启", UIHeroCommon::kNoBook}));
  // One copy of item 151, the book named by skill template 12, is enough to turn position 2 from
  // refused to learnable.
  row("item", 1, {{"tmplId", Value(151)}, {"stack", Value(1)}});
  p.redraw();
  EXPECT_EQ(textOf(skill(2), "skName"), UIHeroCommon::kCanLearn);
  p.tapSkill(2);
  p.tapSkill(1);
  // The two earlier refusals opened nothing, so the list holds just these two taps: learning for
  // position 2, then upgrading for position 1.
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[0].name, UIHeroCommon::kLearnView);
  // The learning popup gets the hero's id first and the position second.
  EXPECT_EQ(views.opened[0].args[0].numberOr(0), 1);
  EXPECT_EQ(views.opened[0].args[1].numberOr(0), 2);
  EXPECT_EQ(views.opened[1].name, UIHeroCommon::kUpgradeView);
  // The skill overlay carries the record's own level.
  EXPECT_EQ(app::recordField(views.opened[1].args[2], "level").numberOr(0), 2);
  EXPECT_EQ(app::recordField(views.opened[1].args[2], "name"), Value("圣光"));
}

// A skill position is a plain node: a finger on its shown backing, closed
// or open, taps it as the panel's own tap does.
TEST_F(HeroPanel, AFingerOnASkillPositionTapsIt) {
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}, {"star", Value(2)}});
  row("heroskill", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(12)}, {"level", Value(2)}});
  show(1);
  // The helper shown returns false for a missing node too, so this assertion ends the test before
  // the next line could dereference a null pointer.
  ASSERT_TRUE(shown(skill(3), "closedSlot"));
  tap(*part(skill(3), "closedSlot"));
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"英雄达到4星后可开启"}));
  ASSERT_TRUE(shown(skill(1), "skBg"));
  tap(*part(skill(1), "skBg"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UIHeroCommon::kUpgradeView);
  // The second argument is the position, as in the learning popup.
  EXPECT_EQ(views.opened[0].args[1].numberOr(0), 1);
}

// A popup as it arrives through the client's own scene views: the running
// scene once, then what the panel handed over.
struct OpenedWith final : app::ViewBase {
  OpenedWith(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  // Static because the scene views create the popup and the test never holds it. The values
  // outlive one test, so a test clears them before it opens anything.
  static inline std::vector<Value> args;
  void onCreate(core::Args a) override { args.assign(a.begin(), a.end()); }
};

TEST_F(HeroPanel, ThePopupsGetTheRunningSceneOnceAheadOfTheirArguments) {
  app::uninstallService<app::SceneViews>(views);
  app::installBaseServices();
  // A second hero of the same template makes the id check below meaningful: the popup must receive
  // hero 2, the one shown, and not the first row.
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}});
  row("hero", 2, {{"tmplId", Value(103)}, {"level", Value(2)}});
  app::registerView<OpenedWith>(UIHeroCommon::kStarView);
  OpenedWith::args.clear();
  show(2).tapStar();
  // Exactly two values: a scene added twice would give three, a missing one would give one. It
  // also guards the indexing below.
  ASSERT_EQ(OpenedWith::args.size(), 2u);
  EXPECT_EQ(OpenedWith::args[0].hostRef().get(), scene_.get());
  EXPECT_EQ(app::recordField(OpenedWith::args[1], "dataId").numberOr(0), 2);
}

TEST_F(HeroPanel, AtTheTopLevelTheLabelSaysSoAndTheButtonToasts) {
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(50)}, {"exp", Value(10)}});
  row("hero", 2, {{"tmplId", Value(103)}, {"level", Value(2)}, {"exp", Value(40)}});
  auto& p = show(1);
  EXPECT_EQ(textOf(p, "heroExp"), UIHeroCommon::kMaxLevel);
  p.tapExp();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{UIHeroCommon::kMaxLevelToast}));
  EXPECT_FALSE(p.expViewOpen());
  // The same panel moves from a hero at the top level to one at level 2, so the top-level text has
  // to give way to the 40 held over the 320 needed.
  show(2);
  EXPECT_EQ(textOf(p, "heroExp"), "40/320");
}

TEST_F(HeroPanel, EquipmentSlotsDotsAndTheEquipRequest) {
  testsupport::Wire wire;
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}});
  auto& p = show(1);
  EXPECT_FALSE(shown(slot(1), "imgDot"));
  p.tapEquip(1);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{UIHeroCommon::kNoPiece}));
  // Fields left out of a row become 0, so piece 7 has heroId 0 and counts as free to wear.
  row("equip", 7, {{"tmplId", Value(501)}});
  EXPECT_TRUE(shown(slot(1), "imgDot")) << "the equip table redraws the panel";
  EXPECT_TRUE(shown(slot(1), "imgAdd"));
  p.tapEquip(1);
  ASSERT_EQ(views.opened.size(), 1u);
  ASSERT_EQ(views.opened[0].name, UIHeroCommon::kEquipSelect);
  // The popup's first argument is the list of candidates, a table indexed from 1, and its third is
  // the callback that takes the chosen entry.
  const Value list = views.opened[0].args[0];
  EXPECT_EQ(app::recordField(list.asTable().get(1.0), "dataId").numberOr(0), 7);
  const Value picked[] = {list.asTable().get(1.0)};
  // Calling the callback by hand stands for the player's choice. It must send the piece's id and
  // then the hero's, here 7 and 1.
  views.opened[0].args[2].asCallable().call(core::Args(picked, 1));
  EXPECT_EQ(wire.trace.back(), "sent 1108[7,1]");
  // Worn: its name and stars, no add mark; a tap shows its tooltip.
  row("equip", 7, {{"tmplId", Value(501)}, {"heroId", Value(1)}});
  // Wearing is recorded in two tables, the piece's own heroId and this link row, so the slot is
  // checked only after both have arrived.
  row("heroequip", 1, {{"heroId", Value(1)}, {"equipId", Value(7)}});
  EXPECT_EQ(textOf(slot(1), "lbName"), "铁剑");
  EXPECT_FALSE(shown(slot(1), "imgAdd"));
  EXPECT_TRUE(shown(slot(1), "lyStar"));
  // The piece has one star: star 1 is lit, and the grey nodes fill places 2 and 3. Node numbers
  // start at 1 and the vectors at 0, hence i - 1.
  const std::vector<bool> lit{true, false, false}, grey{false, true, true};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(app::ViewUtil::BoundNode(slot(1), "star", i)->isVisible(), lit[i - 1]) << i;
    EXPECT_EQ(app::ViewUtil::BoundNode(slot(1), "starGray", i)->isVisible(), grey[i - 1]) << i;
  }
}

TEST_F(HeroPanel, ATemplateOnlyEntryShowsClosedSlotsAndNoStarUp) {
  // An owned hero of the same template is present, so the panel has to go by the entry it is given
  // and not find a record through the template.
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}});
  // The helper show is no use here, because it builds its entry from a player record.
  if (!panel) panel = &make<UIHeroCommon>(UIHeroCommon::kViewName);
  auto heroes = app_->manager<hero::HeroManager>();
  panel->onUpdate(
      Value(app::MergeInfo(table({{"isTmpl", Value(true)}, {"tmplId", Value(103)}}), heroes->GetHeroTemplate(103),
                           table({{"star", Value(0)}, {"level", Value(1)}}))));
  EXPECT_FALSE(shown(*panel, "btUpgradeStar"));
  EXPECT_TRUE(shown(slot(1), "imgClose"));
  EXPECT_FALSE(shown(skill(1), "skBg"));
  // Unlike a closed position of an owned hero, which explains itself with a toast, this tap must
  // do nothing at all.
  panel->tapSkill(1);
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_TRUE(views.opened.empty());
}

// With the shipped texts, every text the panel looks up has one: no label
// shows a raw lookup key such as "equipType_1".
TEST_F(HeroPanel, WithTheShippedTextsNoLabelShowsARawKey) {
  // Loaded before the panel exists, so that the labels it fills while being built already find
  // their texts.
  loadShippedTexts();
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}, {"star", Value(2)}});
  auto& p = show(1);
  // The whole string must match: letters or digits, an underscore, then more of the same.
  // "equipType_1" is caught, while "40/320" and Chinese text are not.
  const std::regex rawKey("[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*");
  std::vector<std::string> raw;
  // A std::function lets the lambda call itself by name. Visibility is not looked at, so hidden
  // labels are checked too.
  const std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(&n); t && std::regex_match(t->getString(), rawKey))
      raw.push_back(t->getString());
    for (const auto& c : n.getChildren()) walk(*c);
  };
  walk(p);
  // Comparing with an empty list, not just testing the size, makes a failure print the keys that
  // were found.
  EXPECT_EQ(raw, std::vector<std::string>{});
  for (int t = 1; t <= UIHeroCommon::kEquipTypes; ++t) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(shown(slot(t), "imgAdd")) << "an empty slot";
    // An empty label would pass the raw key check, so each slot's name is also required to hold
    // something.
    EXPECT_NE(textOf(slot(t), "lbName"), "");
  }
}

}  // namespace
