// The result of a star-up: the skill choice with its first skill selected,
// the touch that sends the selection, refusals that keep the view, the view
// leaving once the choice it waits for is gone, and the opened-position and
// talent forms.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/hero/uiheroselectskill.hpp"
#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHeroSelectSkill;
using heroviewtest::table;
namespace tag = native::MSG_TAG;

// Opens the star-up result view for hero 1 and plays both the player's touches and the server's
// answers. SetUp() supplies the icons and the two skill templates, and open() writes the rows
// before it creates the view, with or without a pending choice record. From there touchOutside()
// confirms or closes, wire records what was sent and delivers replies, and onScreen() tells
// whether the view has left. The pointer in view is not owning; held_ keeps the object alive for
// it.
class SelectSkill : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    // These names follow from the templates below: icons "0" and "12", schools 1 and 2.
    for (const char* icon :
         {"icon/skill/0.png", "icon/skill/12.png", "icon/skill/school_1.png", "icon/skill/school_2.png"})
      writePng(icon, {200, 120, 60, 255});
    // The formula in the description is worked out with the skill's level, so at level 1 this one
    // reads "伤害10" and the second skill's "防御5".
    heroviewtest::SkillFiles::templates[501] = table({{"quality", Value(2)},
                                                      {"name", Value("火球")},
                                                      {"icon", Value("0")},
                                                      {"school", Value(1)},
                                                      {"desc", Value("伤害${lv*10}")}});
    heroviewtest::SkillFiles::templates[502] = table({{"quality", Value(4)},
                                                      {"name", Value("冰墙")},
                                                      {"icon", Value("12")},
                                                      {"school", Value(2)},
                                                      {"desc", Value("防御${lv*5}")}});
  }
  // Frames run first so that icon loads still under way can land while the view exists. The view
  // is then removed, and held_ is dropped last, since it may be the reference that keeps the
  // pointer valid. A test that is done with its view sets it to null to skip the removal.
  void TearDown() override {
    frames(2);
    if (view) view->removeFromParent();
    view = nullptr;
    held_ = nullptr;
    HeroViewFixture::TearDown();
  }
  // Hero 1 of template 103 (quality 3) at the given new star.
  UIHeroSelectSkill& open(double star, bool offer) {
    row("hero", 1, {{"tmplId", Value(103)}, {"star", Value(star)}, {"level", Value(5)}});
    // The choice record has id 7, distinct from hero id 1, so a message carrying the wrong one of
    // the two would show.
    if (offer) row("heroselectskill", 7, {{"heroId", Value(1)}, {"tmplId1", Value(501)}, {"tmplId2", Value(502)}});
    // As the scene views open it: the running scene, then the hero's record id.
    const Value a[] = {Value(core::Ref<engine::Node>(scene_)), Value(1)};
    core::Ref<app::ViewBase> v = app_->createView(UIHeroSelectSkill::kViewName, core::Args(a, 2));
    view = dynamic_cast<UIHeroSelectSkill*>(v.get());
    // Held here too: the view may leave the scene by itself, and tear-down
    // still touches it.
    held_ = v;
    frames(1);
    return *view;
  }
  // The server's push that deletes a choice record.
  void deleteChoice(double id) {
    // Unlike DeletePlayerData(), this goes through the decoding of a sync message. The structure
    // tag is read from the loaded data structures, so it matches what OnSyncData() looks up.
    const double structTag = static_cast<double>(data().m_tDataStruct.at("heroselectskill")->structtag);
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {{"heroselectskill", structTag, {id}}}));
  }
  bool onScreen() const { return view && view->getParent() == scene_.get(); }
  // A touch near the screen's corner, away from every widget.
  static void touchOutside() {
    auto& events = engine::Director::instance().eventDispatcher();
    // Begin and end share the touch id and the point, which makes one complete tap without
    // movement.
    events.touchesBegan({{0, {20, 20}}});
    events.touchesEnded({{0, {20, 20}}});
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& t : wire.trace)
      if (t.starts_with("sent 904[")) out.push_back(t.substr(5));
    return out;
  }
  testsupport::Wire wire;
  UIHeroSelectSkill* view = nullptr;

 private:
  core::Ref<app::ViewBase> held_;
};

TEST_F(SelectSkill, TheFirstSkillIsSelectedSoOneTouchSendsIt) {
  // The choice form needs the record that open() writes when its second argument is true; star 2
  // alone would give the new-position form.
  auto& v = open(2, true);
  EXPECT_TRUE(onScreen()) << "added to the running scene by itself";
  EXPECT_EQ(v.form(), UIHeroSelectSkill::Form::Choice);
  EXPECT_TRUE(shown(v, "ndSkill"));
  EXPECT_FALSE(shown(v, "ndTalent"));
  EXPECT_FALSE(shown(v, "ndNewSkill"));
  EXPECT_EQ(v.selected(), 501);
  EXPECT_FALSE(shown(v, "lbHint"));
  EXPECT_TRUE(shown(v, "imgDescBg"));
  EXPECT_EQ(textOf(*app::ViewUtil::BoundNode(v, "skill", 1), "lbName"), "火球");
  EXPECT_EQ(textOf(*app::ViewUtil::BoundNode(v, "skill", 1), "lbLevel"), "1");
  EXPECT_EQ(textOf(v, "lbDesc"), "伤害10");
  EXPECT_TRUE(shown(*app::ViewUtil::BoundNode(v, "skill", 1), "imgSelect"));
  EXPECT_FALSE(shown(*app::ViewUtil::BoundNode(v, "skill", 2), "imgSelect"));
  touchOutside();
  // The message names the choice record and then the selected template: record 7, skill 501.
  EXPECT_EQ(sent(), (std::vector<std::string>{"904[7,501]"}));
  core::Ref<engine::Node> keep(view);
  // The record is deleted before the empty answer, which stands for success, arrives. The view
  // then finds no choice left to wait for.
  data().DeletePlayerData("heroselectskill", 7);
  wire.serverSends(tag::Hero_SelectSkill, "");
  EXPECT_FALSE(onScreen());
}

// Opened as the star-up opens it, through the client's own scene views with
// the hero's record id alone: the choice is that hero's.
TEST_F(SelectSkill, OpenedThroughTheSceneViewsItShowsTheHerosChoice) {
  // The slot is emptied before the install so that open() below runs through the client's own
  // scene views and not through what the fixture put there.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  row("hero", 1, {{"tmplId", Value(103)}, {"star", Value(2)}, {"level", Value(5)}});
  row("heroselectskill", 7, {{"heroId", Value(1)}, {"tmplId1", Value(501)}, {"tmplId2", Value(502)}});
  // Only the hero's id is passed, whereas open() in the fixture also puts the scene in front of it
  // by hand.
  const Value id(1);
  ASSERT_TRUE(app::sceneViews().open(UIHeroSelectSkill::kViewName, core::Args(&id, 1)));
  frames(1);
  UIHeroSelectSkill* opened = nullptr;
  // The view is found among the scene's direct children, because the call above yields only
  // whether it opened.
  for (const auto& c : scene_->getChildren())
    if (auto* v = dynamic_cast<UIHeroSelectSkill*>(c.get())) opened = v;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->form(), UIHeroSelectSkill::Form::Choice);
  EXPECT_EQ(opened->selected(), 501);
  view = opened;  // the fixture takes it down once its icons have landed
}

TEST_F(SelectSkill, ATapOnASkillSelectsItAndARefusalKeepsTheSelection) {
  auto& v = open(2, true);
  tap(*app::ViewUtil::BoundNode(v, "skill", 2));
  EXPECT_EQ(v.selected(), 502);
  EXPECT_EQ(textOf(v, "lbDesc"), "防御5");
  EXPECT_TRUE(sent().empty()) << "a tap on a skill selects, it does not confirm";
  touchOutside();
  // A non-empty answer is a refusal. Record 7 still exists here, so the view must stay and keep
  // skill 502 selected.
  wire.serverSends(tag::Hero_SelectSkill, "bad");
  EXPECT_TRUE(onScreen());
  EXPECT_EQ(v.selected(), 502);
  touchOutside();
  // The same message twice shows that a refusal lets the player confirm again without selecting
  // anew.
  EXPECT_EQ(sent(), (std::vector<std::string>{"904[7,502]", "904[7,502]"}));
}

// The choice resolved elsewhere must not leave a view that swallows every touch.
TEST_F(SelectSkill, WithTheChoiceGoneTheViewLeaves) {
  // Four events after which the view must notice that its record is gone: a refused request, a
  // touch, a direct recheck() and a server delete with nothing but a frame after it.
  enum class Way { Refusal, Touch, Recheck, Push };
  struct Case {
    const char* name;
    Way way;
  };
  for (const Case c : {Case{"a refusal", Way::Refusal}, Case{"a touch", Way::Touch}, Case{"a recheck", Way::Recheck},
                       Case{"the server's delete alone", Way::Push}}) {
    SCOPED_TRACE(c.name);
    auto& v = open(2, true);
    core::Ref<engine::Node> keep(view);
    // The refusal case has to send while the record still exists; a touch after the deletion
    // closes the view and sends nothing.
    if (c.way == Way::Refusal) touchOutside();
    if (c.way == Way::Push)
      deleteChoice(7);
    else
      data().DeletePlayerData("heroselectskill", 7);
    if (c.way == Way::Refusal)
      wire.serverSends(tag::Hero_SelectSkill, "gone");
    else if (c.way == Way::Touch)
      touchOutside();
    else if (c.way == Way::Recheck)
      v.recheck();
    else
      frames(1);
    EXPECT_FALSE(onScreen());
    // One message for the refusal case, sent before the deletion, and none for the other three.
    EXPECT_EQ(sent().size(), c.way == Way::Refusal ? 1u : 0u);
    // The trace is shared by the loop's cases, so it is cleared to let the next count start from
    // zero.
    wire.trace.clear();
    view = nullptr;
    frames(1);
  }
}

TEST_F(SelectSkill, OtherChangesKeepAPendingChoice) {
  open(2, true);
  // Record 8 belongs to hero 2. Adding it, changing hero 1's level and deleting record 8 again all
  // touch data near the pending choice, but record 7 itself stays.
  row("heroselectskill", 8, {{"heroId", Value(2)}, {"tmplId1", Value(501)}, {"tmplId2", Value(502)}});
  row("hero", 1, {{"tmplId", Value(103)}, {"star", Value(2)}, {"level", Value(6)}});
  deleteChoice(8);
  frames(2);
  EXPECT_TRUE(onScreen()) << "its hero's choice is still pending";
}

TEST_F(SelectSkill, WithoutAChoiceTheStarTellsWhatItOpenedAndATouchCloses) {
  struct Case {
    double star;
    UIHeroSelectSkill::Form form;
    const char* section;
  };
  // Quality 3 opens a skill position at star 2, none at star 3.
  for (const Case c : {Case{2, UIHeroSelectSkill::Form::NewPosition, "ndNewSkill"},
                       Case{3, UIHeroSelectSkill::Form::Talent, "ndTalent"}}) {
    SCOPED_TRACE(c.star);
    auto& v = open(c.star, false);
    EXPECT_EQ(v.form(), c.form);
    EXPECT_TRUE(shown(v, c.section));
    EXPECT_FALSE(shown(v, "ndSkill"));
    core::Ref<engine::Node> keep(view);
    // With no choice record there is nothing to confirm, so the same touch that sends a selection
    // in the choice form just closes these two.
    touchOutside();
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(sent().empty());
    view = nullptr;
    frames(1);
  }
}

TEST_F(SelectSkill, AttributesCompareTheStarBeforeWithTheNewOne) {
  auto& v = open(3, false);
  hero::HeroManager& heroes = *app_->manager<hero::HeroManager>();
  // The view opens at the new star 3, so the old column must show star 2 at the same level 5.
  const auto before = heroes.GetHeroAttrs(1, 103, 2, 5, true), after = heroes.GetHeroAttrs(1, 103, 3, 5, true);
  engine::Node& attack = *app::ViewUtil::BoundNode(v, "heroAttr", 1);
  EXPECT_EQ(textOf(attack, "attrOld"), core::formatNumber(before->get("attack").numberOr(0)));
  EXPECT_EQ(textOf(attack, "attrNew"), core::formatNumber(after->get("attack").numberOr(0)));
  // Guards against two equal numbers, such as both attack values falling back to 0, which would
  // satisfy the comparisons above.
  EXPECT_NE(textOf(attack, "attrOld"), textOf(attack, "attrNew"));
}

}  // namespace

namespace {

TEST_F(SelectSkill, ExtraLevelsShowInGreenAndExpandTheDescription) {
  // A talent of the hero worth two levels to skills of school 2.
  heroviewtest::SkillFiles::templates[600] =
      table({{"type", Value(2)}, {"school", Value(2)}, {"param", Value(2)}, {"name", Value("寒冰")}});
  // The talent matches by school: skill 501 is of school 1 and stays at level 1, while 502 is of
  // school 2 and goes from 1 to 3.
  row("herotalent", 3, {{"heroId", Value(1)}, {"pos", Value(2)}, {"tmplId", Value(600)}});
  auto& v = open(2, true);
  struct Case {
    int widget;
    const char* level;
    engine::Color3B colour;
    const char* desc;
  };
  // At level 3 the second description works out as 3 * 5, "防御15"; the first stays 1 * 10 in plain
  // white.
  for (const Case c : {Case{1, "1", {255, 255, 255}, "伤害10"}, Case{2, "3", {0x00, 0xFF, 0x3C}, "防御15"}}) {
    SCOPED_TRACE(c.widget);
    engine::Node& w = *app::ViewUtil::BoundNode(v, "skill", c.widget);
    EXPECT_EQ(textOf(w, "lbLevel"), c.level);
    auto* level = dynamic_cast<engine::ui::Text*>(part(w, "lbLevel"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getTextColor().r, c.colour.r);
    EXPECT_EQ(level->getTextColor().g, c.colour.g);
    EXPECT_EQ(level->getTextColor().b, c.colour.b);
    // select() takes the widget's number, 1 or 2, and not the skill's template id.
    v.select(c.widget);
    EXPECT_EQ(textOf(v, "lbDesc"), c.desc);
  }
}

}  // namespace
