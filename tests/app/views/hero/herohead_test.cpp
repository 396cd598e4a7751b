// The hero head and the small widgets over it: empty slots, busy marks and
// their countdowns, the kept tap handler, foreign records, stars, talent
// slots and the cells that embed a head.

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/hero/herostar.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/widget.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;
using heroview::UIHeroHead;
using heroviewtest::table;

// Info lines holding text.
int logged(const std::string& text) {
  int n = 0;
  // The comparison adds 0 or 1, so a line counts once even if it holds the text twice.
  for (const std::string& line : testsupport::infoLines()) n += line.find(text) != std::string::npos;
  return n;
}

// Supplies the rows a head looks up by hero id: the hero itself, the team it leads and its
// training. Each head() call makes a new head, so one test can compare several.
class HeroHead : public heroviewtest::HeroViewFixture {
 protected:
  UIHeroHead& head() { return make<UIHeroHead>(UIHeroHead::kViewName); }
  // An own hero of template 101 (quality 2) at level 3.
  Value ownHero(double id, double star = 1) {
    row("hero", id, {{"tmplId", Value(101)}, {"level", Value(3)}, {"star", Value(star)}});
    return Value(data().GetPlayerData("hero", id));
  }
  // Status 1 is the one the busy tests treat as gathering; the team's position plays no part in
  // them.
  void team(double id, double heroId, double status) {
    row("team", id, {{"pos", Value(1)}, {"heroId", Value(heroId)}, {"status", Value(status)}});
  }
  // endTime is a moment on the same clock as now_, not a length of time.
  void training(double id, double heroId, double endTime) {
    row("herotrain", id, {{"heroId", Value(heroId)}, {"endTime", Value(endTime)}});
  }
};

TEST_F(HeroHead, AnEmptySlotShowsNothingButThePlusWhenAsked) {
  for (const bool showAdd : {false, true}) {
    UIHeroHead& h = head();
    // Drawn with a real hero first, so the empty update has marks, texts and a portrait to clear.
    // On a fresh head the checks could pass without anything being hidden.
    h.Update(ownHero(1), {}, {.isSelect = true, .showCha = true});
    // The options are on, so a mark that stays hidden does so because the slot is empty and not
    // because nobody asked for it.
    h.Update({}, {}, {.isSelect = true, .showBusy = true, .showAdd = showAdd, .showDot = true, .showCha = true});
    for (const char* name : {"heroQualityBG", "heroStar", "nostar", "heroLvBG", "heroLevel", "heroGou", "heroDot",
                             "cha", "sprNew", "imgInTeam", "inTeam", "nodeBusy"})
      EXPECT_FALSE(shown(h, name)) << name << " showAdd " << showAdd;
    EXPECT_EQ(shown(h, "sprAdd"), showAdd);
    EXPECT_EQ(textOf(h, "heroName"), "");
    EXPECT_EQ(textOf(h, "heroStarNum"), "");
    // No portrait name may be left: the earlier hero's picture has to be taken off, not just
    // covered.
    EXPECT_EQ(app::PortraitUtil::PortraitName(app::PortraitUtil::PortraitClip(part(h, "heroIcon"))), std::nullopt);
  }
}

TEST_F(HeroHead, AForeignRecordIsDrawnWholeAndTheNewMarkNeverShows) {
  // Another player's hero: no dataId, only template, level and star.
  UIHeroHead& h = head();
  h.Update(table({{"tmplId", Value(101)}, {"level", Value(7)}, {"star", Value(2)}}), {},
           {.showAdd = true, .showNew = true});
  // The record has no name and no type; both this text and the type icon checked below come from
  // template 101.
  EXPECT_EQ(textOf(h, "heroName"), "阿尔文");
  EXPECT_EQ(textOf(h, "heroLevel"), "Lv.7");
  EXPECT_EQ(textOf(h, "heroStarNum"), "2");
  for (const char* name : {"heroQualityBG", "heroStar", "heroLvBG", "heroLevel"}) EXPECT_TRUE(shown(h, name)) << name;
  for (const char* name : {"nostar", "sprAdd", "sprNew", "heroGou", "cha", "heroDot", "inTeam", "nodeBusy"})
    EXPECT_FALSE(shown(h, name)) << name;
  EXPECT_EQ(app::PortraitUtil::PortraitName(part(h, "heroType")), "icon/herotype/1.png");
}

TEST_F(HeroHead, StarsAndTheNoStarMarkFollowTheStarCount) {
  struct Case {
    double star;
    bool group, none;
  };
  for (const Case c : {Case{0, false, true}, Case{1, true, false}, Case{5, true, false}}) {
    UIHeroHead& h = head();
    h.Update(ownHero(1, c.star), {}, {});
    EXPECT_EQ(shown(h, "heroStar"), c.group) << c.star;
    EXPECT_EQ(shown(h, "nostar"), c.none) << c.star;
    // The number is written for 0 stars too, where the group of stars is hidden and the no-star
    // mark stands in its place.
    EXPECT_EQ(textOf(h, "heroStarNum"), core::formatNumber(c.star));
  }
}

TEST_F(HeroHead, AMissingTemplateDrawsTheEmptyLookAndLogs) {
  UIHeroHead& h = head();
  h.Update(table({{"tmplId", Value(999999)}, {"level", Value(1)}, {"star", Value(1)}}), {}, {.showAdd = true});
  EXPECT_FALSE(shown(h, "heroLevel"));
  // showAdd was asked for, but the plus belongs to an empty slot. A hero whose template cannot be
  // found is drawn empty without inviting the player to add one.
  EXPECT_FALSE(shown(h, "sprAdd"));
  EXPECT_EQ(textOf(h, "heroName"), "");
  EXPECT_TRUE(logged("hero head: no template 999999") == 1);
}

TEST_F(HeroHead, ATapThatIsNoFunctionKeepsTheEarlierHandler) {
  UIHeroHead& h = head();
  int first = 0, second = 0;
  h.Update(ownHero(1), Value(core::function([&](core::Args) {
             ++first;
             return Value();
           })),
           {});
  // Neither a string nor an empty value is callable, so both updates leave the handler as it was,
  // even the one that empties the slot.
  h.Update(ownHero(1), Value("not a function"), {});
  h.Update({}, {}, {});
  tap(*h.touchArea());
  h.Update(ownHero(1), Value(core::function([&](core::Args) {
             ++second;
             return Value();
           })),
           {});
  tap(*h.touchArea());
  // Still 1 after the second tap: a new function replaces the old handler and is not added beside
  // it.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(HeroHead, BusyMarksChooseGatheringBeforeTrainingAndDropEndedTraining) {
  struct Case {
    const char* what;
    double teamStatus;  // -1: no team
    double gatherLeft;
    double trainEnd;  // 0: no training
    bool busy;
    const char* text;
  };
  // One second passes before the text is read. Gathering has 2110 s left and shows 35m after it;
  // the training in the same row ends in exactly 25 h and would read 24h, so the text proves which
  // one was chosen. In the third row the team's 600 s would give minutes, and 59s shows that the
  // training's 60 s were used instead.
  const Case cases[] = {
      {"gathering and training", 1, 35 * 60 + 10, heroviewtest::kDay + (25 * 3600), true, "35m"},
      {"training only", 0, 0, heroviewtest::kDay + (25 * 3600 + 20), true, "25h"},
      {"a team that is not gathering", 2, 600, heroviewtest::kDay + (60), true, "59s"},
      {"ended training", -1, 0, heroviewtest::kDay + (-1), false, ""},
      {"training ending now", -1, 0, heroviewtest::kDay + (0), false, ""},
      {"nothing", -1, 0, 0, false, ""},
  };
  for (const Case& c : cases) {
    // pass() moves the clock and the end times are counted from kDay, so the clock goes back for
    // each case. The rows are dropped too, or a team or training of the case before would make the
    // hero busy.
    now_ = heroviewtest::kDay;
    data().resetData();
    const Value hero = ownHero(1);
    if (c.teamStatus >= 0) team(7, 1, c.teamStatus);
    gathering(7, c.gatherLeft);
    // Training that ends now has endTime kDay and not 0, so its row is written and the head itself
    // has to reject it.
    if (c.trainEnd != 0) training(3, 1, c.trainEnd);
    UIHeroHead& h = head();
    h.Update(hero, {}, {.showBusy = true});
    pass(1);
    EXPECT_EQ(shown(h, "nodeBusy"), c.busy) << c.what;
    EXPECT_EQ(shown(h, "labelTimeRemain"), c.busy) << c.what;
    if (c.busy) {
      EXPECT_EQ(textOf(h, "labelTimeRemain"), c.text) << c.what;
    }
    // The team mark has its own option, which is not set here; being in a team does not show it by
    // itself.
    EXPECT_FALSE(shown(h, "inTeam")) << c.what;
  }
}

TEST_F(HeroHead, AGatheringWithoutAResourcePointEndsAtOnceKeepingTheMark) {
  const Value hero = ownHero(1);
  // The team is gathering, but no gathering is set up for it, so there is no end time to count to.
  // The hero still counts as busy, and only the text goes.
  team(7, 1, 1);
  UIHeroHead& h = head();
  h.Update(hero, {}, {.showBusy = true});
  pass(1);
  EXPECT_TRUE(shown(h, "nodeBusy"));
  EXPECT_FALSE(shown(h, "labelTimeRemain"));
}

TEST_F(HeroHead, TheCountdownHidesItsTextAtZeroAndKeepsTheMark) {
  const Value hero = ownHero(1);
  training(3, 1, now_ + 3);
  UIHeroHead& h = head();
  h.Update(hero, {}, {.showBusy = true});
  pass(1);
  EXPECT_EQ(textOf(h, "labelTimeRemain"), "2s");
  // Four seconds in all have passed since the end was set three seconds ahead, so zero is reached
  // during the countdown. Training that had already ended when the head was drawn shows no mark;
  // here the mark outlives the text, as nothing updates the head again.
  pass(3);
  EXPECT_FALSE(shown(h, "labelTimeRemain"));
  EXPECT_TRUE(shown(h, "nodeBusy"));
}

TEST_F(HeroHead, TheInTeamMarkWithoutBusyStartsNoCountdown) {
  const Value hero = ownHero(1);
  team(7, 1, 1);
  // Both reasons for being busy are present, so a missing countdown is due to showBusy being off.
  training(3, 1, now_ + 100);
  UIHeroHead& h = head();
  h.Update(hero, {}, {.showInTeam = true});
  EXPECT_TRUE(shown(h, "inTeam"));
  EXPECT_FALSE(shown(h, "nodeBusy"));
  EXPECT_FALSE(app::TimeUtil::IsCountingDown(*part(h, "labelTimeRemain")));
}

TEST(HeroHeadText, TheBusyTextShowsTheLargestUnitOnly) {
  // Smaller units are cut off: 25 h and 59 s gives 25h. The largest signed 64-bit count of seconds
  // divided by 3600 is 2562047788015215 whole hours, so 1e300 is held to that limit. Converting it
  // to an integer unchecked would be undefined in C++, and so would NaN.
  const std::pair<double, const char*> cases[] = {{25 * 3600 + 59, "25h"},
                                                  {3600, "1h"},
                                                  {35 * 60 + 59, "35m"},
                                                  {60, "1m"},
                                                  {59, "59s"},
                                                  {0, "0s"},
                                                  {-4, "0s"},
                                                  // Past every whole number: the most hours; NaN: none.
                                                  {1e300, "2562047788015215h"},
                                                  {std::nan(""), "0s"}};
  for (const auto& [left, text] : cases) EXPECT_EQ(UIHeroHead::busyText(left), text) << left;
}

TEST_F(HeroHead, HeroStarLightsAndHidesStars) {
  // HeroStar is given bare pointers, so the references in this vector keep the images alive while
  // it uses them.
  std::vector<core::Ref<engine::ui::ImageView>> sprites;
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 5; ++i) {
    sprites.push_back(engine::ui::ImageView::create());
    nodes.push_back(sprites.back().get());
  }
  heroview::HeroStar stars(nodes);
  stars.setStar(2);
  stars.setMaxStar(3);
  // The star count and the maximum work apart from each other: indexes 0 and 1 are lit, 2 is unlit
  // but visible, and 3 and 4 get the unlit picture although they are hidden.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sprites[i]->getImageName(), i < 2 ? "#common/star2.png" : "#common/star3.png") << i;
    EXPECT_EQ(sprites[i]->isVisible(), i < 3) << i;
  }
  // An empty maximum means no limit, so the two hidden stars come back.
  stars.setMaxStar(std::nullopt);
  for (auto& s : sprites) EXPECT_TRUE(s->isVisible());
}

// Builds one talent slot by hand and binds its parts under the names HeroTalent looks up, so the
// tests need no layout for it.
class TalentSlot : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    slot_ = engine::ui::Widget::create();
    slot_->setContentSize({200, 60});
    add(bg_ = engine::ui::ImageView::create(), "talentBg");
    add(icon_ = engine::Node::create(), "skIcon");
    name_ = engine::ui::Text::create("", "", 20);
    // The middle of the 200 wide slot. The centring test measures the name's shift from this 100.
    name_->setPosition({100, 30});
    add(name_, "skName");
    level_ = engine::ui::Text::create("", "", 20);
    add(level_, "skLevel");
    scene_->addChild(slot_);
    heroviewtest::SkillFiles::templates[60101] =
        table({{"id", Value(60101)}, {"name", Value("坚守阵地")}, {"icon", Value(12)}});
  }
  void add(core::Ref<engine::Node> n, const char* name) {
    // Both steps are needed: as a child the node belongs to the drawn slot, and as a bound field
    // it can be found by name.
    slot_->addChild(n);
    app::ViewUtil::SetBoundField(*slot_, name, Value(n));
  }
  core::Ref<engine::ui::Widget> slot_;
  core::Ref<engine::ui::ImageView> bg_;
  core::Ref<engine::Node> icon_;
  core::Ref<engine::ui::Text> name_, level_;
};

TEST_F(TalentSlot, LockedRandomAndSkillTalentsDrawTheirSlot) {
  heroview::HeroTalent talent(*app_, slot_.get());
  // An empty value means locked, 0 a random talent and any other number here a skill template. The
  // 3 shows that a locked slot ignores the level.
  talent.setTalent({}, 3);
  EXPECT_EQ(bg_->getImageName(), "#common/talentbg_lock.png");
  EXPECT_FALSE(name_->isVisible());
  EXPECT_EQ(app::PortraitUtil::PortraitName(icon_.get()), std::nullopt);
  talent.setTalent(Value(0), 1);
  EXPECT_EQ(name_->getString(), "随机");
  EXPECT_EQ(bg_->getImageName(), "#common/talentbg.png");
  EXPECT_EQ(app::PortraitUtil::PortraitName(icon_.get()), "icon/skill/0b.png");
  EXPECT_FALSE(level_->isVisible());
  talent.setTalent(Value(60101), 3);
  EXPECT_EQ(name_->getString(), "坚守阵地");
  // The file name comes from the template's icon number, 12, and not from the skill's id.
  EXPECT_EQ(app::PortraitUtil::PortraitName(icon_.get()), "icon/skill/12b.png");
  EXPECT_TRUE(level_->isVisible());
  EXPECT_EQ(level_->getString(), "III");
}

TEST_F(TalentSlot, TheRomanLevelKeepsNameAndLevelCentredAndLevelOneRestoresTheName) {
  heroview::HeroTalent talent(*app_, slot_.get());
  talent.setTalent(Value(60101), 2);
  const float half = level_->getContentSize().width / 2;
  // If the level text had no width, the name would not need to move and the position checks below
  // would prove nothing.
  EXPECT_GT(half, 0);
  EXPECT_FLOAT_EQ(name_->getPosition().x, 100 - half);
  // The right edge is the position plus the part of the width beyond the anchor. A name 80 wide
  // with its anchor at 0.5 and placed at 90 ends at 90 + 40 = 130, and the level text has to begin
  // there.
  const float nameRight = name_->getPosition().x + name_->getContentSize().width * (1 - name_->getAnchorPoint().x);
  EXPECT_FLOAT_EQ(level_->getPosition().x - level_->getContentSize().width * level_->getAnchorPoint().x, nameRight);
  talent.setTalent(Value(60101), 1);
  EXPECT_FALSE(level_->isVisible());
  // The name returns to its first place, so the shift must not build up from one setTalent to the
  // next.
  EXPECT_FLOAT_EQ(name_->getPosition().x, 100);
}

TEST_F(TalentSlot, TapsDoNothingWhenLockedHintARandomTalentAndShowTheSkillTooltip) {
  heroview::HeroTalent talent(*app_, slot_.get());
  talent.setTalent({}, 1);
  tap(*slot_);
  EXPECT_EQ(scene_->getChildByTag(app::HintBase::kHintTag), nullptr);
  talent.setTalent(Value(0), 1);
  tap(*slot_);
  auto* hint = dynamic_cast<app::ViewBase*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getName(), "base.view.uihintstring");
  // Both hints are looked up by the same tag. The first is closed and given thirty frames to go,
  // or the next lookup could find it again in place of the tooltip.
  app::HintBase::CloseHint();
  frames(30);
  talent.setTalent(Value(60101), 2);
  tap(*slot_);
  hint = dynamic_cast<app::ViewBase*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getName(), heroview::HeroTalent::kTooltip);
}

// The detail scene's talent slots are plain nodes: their backing takes the
// finger.
TEST_F(TalentSlot, APlainSlotNodeTakesTheTapOnItsBacking) {
  core::Ref<engine::Node> plain = engine::Node::create();
  core::Ref<engine::ui::Widget> bg = engine::ui::Widget::create();
  bg->setContentSize({100, 112});
  // The backing is a widget inside a node that is none, so the tap is sent to the backing and not
  // to the slot.
  plain->addChild(bg);
  app::ViewUtil::SetBoundField(*plain, "talentBg", Value(core::Ref<engine::Node>(bg)));
  scene_->addChild(plain);
  heroview::HeroTalent talent(*app_, plain.get());
  talent.setTalent(Value(60101), 2);
  tap(*bg);
  auto* hint = dynamic_cast<app::ViewBase*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getName(), heroview::HeroTalent::kTooltip);
}

TEST_F(TalentSlot, AMissingSkillLogsAtSetAndAtTap) {
  heroview::HeroTalent talent(*app_, slot_.get());
  talent.setTalent(Value(777), 1);
  tap(*slot_);
  // One line comes from setTalent and one from the tap, which looks the skill up again and does
  // not stay silent.
  EXPECT_EQ(logged("can't find hero talent skill 777"), 2);
}

TEST_F(HeroHead, CellsEmbedAHead) {
  const Value hero = ownHero(1);
  auto& node = make<heroview::UIHeroNode>(heroview::UIHeroNode::kViewName);
  EXPECT_FLOAT_EQ(node.head().getScale(), 0.55f);
  // The second flag greys the head and leaves it visible; in the next update the first flag hides
  // it altogether.
  node.Update(hero, false, true, false);
  EXPECT_TRUE(node.head().isVisible());
  EXPECT_EQ(node.head().touchArea()->getLook(), engine::render::Look::Grey);
  node.Update(hero, true, false, false);
  EXPECT_FALSE(node.head().isVisible());

  auto& tiny = make<heroview::UITinyHero>(heroview::UITinyHero::kViewName);
  EXPECT_FLOAT_EQ(tiny.head().getScale(), 0.4f);
  EXPECT_EQ(tiny.head().getPosition(), (engine::Vec2{75, 85}));
  tiny.Update(hero, true, false, true);
  EXPECT_TRUE(shown(tiny.head(), "heroGou"));
  EXPECT_TRUE(shown(tiny.head(), "imgInTeam"));
  // The same hero with its flags off has to lose the mark: a cell is updated again and again, and
  // each update must clear what the last one drew.
  tiny.Update(hero, false, false, false);
  EXPECT_FALSE(shown(tiny.head(), "imgInTeam"));
}

}  // namespace
