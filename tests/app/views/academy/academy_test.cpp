// The skill academy: the researched list and the research slots in their
// orders, the new-research popup (heroes with a new skill first, picking,
// sacrificing one), and the research popup (who may be fed, the progress
// and what the picks add, the full flag, the feed and the abandon).

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil_detail.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/academy/academyscene.hpp"
#include "app/views/academy/registration.hpp"
#include "app/views/academy/uiskilldev.hpp"
#include "app/views/academy/uiskillgetnew.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using academy::AcademyScene;
using academy::UIDevNode;
using academy::UISkillDev;
using academy::UISkillGetNew;
using core::Value;
namespace tag = native::MSG_TAG;

// Opens the academy's views in the test scene against recorded alerts, toasts and messages. Tests
// set up the player's rows first, open a view, tap it, then read its state or the wire. Requests
// get no answer until a test calls wire.serverSends, where an empty text stands for success and
// "refused" for a failure.
class Academy : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    standIns_.manager<skill::SkillManager>(skill::SkillManager::kKey).service<app::Alerts>(alerts);
    academy::registerAcademyViews();
    for (int id : {33101, 33102, 34101, 34102, 34201, 34202, 34301, 34302, 34401, 34402})
      writePng("icon/skill/" + std::to_string(id) + ".png", {90, 160, 230, 255});
    for (const char* icon : {"icon/skill/school_1.png", "icon/skill/school_2.png", "icon/skill/school_4.png",
                             "icon/skill/school_8.png", "icon/other/recruit.png", "icon/other/battle.png"})
      writePng(icon, {230, 200, 90, 255});
  }
  // Views are taken off the scene and released before the base fixture takes its own state down;
  // left in `opened`, they would live on until the fixture object is destroyed.
  void TearDown() override {
    frames(2);
    for (auto& v : opened) v->removeFromParent();
    opened.clear();
    HeroViewFixture::TearDown();
  }
  // exp is the progress in percent, and 100 makes the skill a researched one. Calling it again
  // with the same id changes that research, as when 34402 goes from 99 to 100.
  void research(double id, double tmplId, double exp) {
    row("skill", id, {{"tmplId", Value(tmplId)}, {"exp", Value(exp)}});
  }
  void hero(double id, double tmplId, double level = 1) {
    row("hero", id, {{"tmplId", Value(tmplId)}, {"level", Value(level)}});
  }
  // V has to be the class registered under the name, because the cast result is used without a
  // check. `opened` keeps a reference, so the returned view can still be asked for its parent
  // after it has closed itself.
  template <class V>
  V& open(const char* name, std::vector<Value> args = {}) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    scene_->addChild(v);
    opened.push_back(v);
    return *dynamic_cast<V*>(v.get());
  }
  // Finds the research by record id among the manager's rows, the form in which the popup takes
  // it. Gives nil if there is none, so the research row has to be pushed before dev() is called.
  Value info(double recordId) {
    skill::SkillManager& s = *app_->manager<skill::SkillManager>();
    for (const auto& m : s.GetResearchHeroSkill())
      if (app::recordField(Value(m), "dataId").numberOr(0) == recordId) return Value(m);
    return {};
  }
  UISkillDev& dev(double recordId) { return open<UISkillDev>(UISkillDev::kViewName, {Value(), info(recordId)}); }
  // A row without the field shows up as 0 instead of being dropped, so the length and order of the
  // result still match the rows.
  static std::vector<double> ids(const std::vector<Value>& rows, const char* field = "dataId") {
    std::vector<double> out;
    for (const Value& r : rows) out.push_back(app::recordField(r, field).numberOr(0));
    return out;
  }
  // Turns a hero id into the list index that tapHero wants, since the popups sort their heroes. An
  // absent id gives rows.size(), one past the last index.
  static std::size_t at(const std::vector<Value>& rows, double id) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (app::recordField(rows[i], "dataId").numberOr(0) == id) return i;
    return rows.size();
  }
  // -1 stands for a missing node or one that is not a loading bar, which keeps it apart from an
  // empty bar at 0.
  static float percent(engine::Node& v, const char* name) {
    auto* b = dynamic_cast<engine::ui::LoadingBar*>(part(v, name));
    return b ? b->getPercent() : -1;
  }
  std::vector<std::string> sent(int number) const { return heroviewtest::sentOf(wire.trace, number); }

  testsupport::Wire wire;
  testsupport::RecordingAlerts alerts;
  testsupport::StandIns standIns_;
  std::vector<core::Ref<app::ViewBase>> opened;
};

// Of ten researches three are at 100 and go to the list, which leaves seven for six slots, so the
// lowest one is not shown.
TEST_F(Academy, ResearchedSkillsListAndResearchesFillTheSlotsInTheirOrders) {
  research(1, 33101, 100);
  research(2, 34101, 100);
  research(3, 34102, 100);
  research(4, 33102, 40);
  research(5, 34201, 40);
  research(6, 34202, 0);
  research(7, 34301, 70);
  research(8, 34302, 10);
  research(9, 34401, 5);
  research(10, 34402, 99);
  auto& s = open<AcademyScene>(AcademyScene::kViewName);
  // Quality 4 first, higher template first.
  EXPECT_EQ(ids(s.listed(), "tmplId"), (std::vector<double>{34102, 34101, 33101}));
  std::vector<double> shownExp;
  for (UIDevNode* slot : s.slots()) shownExp.push_back(slot->progress());
  ASSERT_EQ(s.slots().size(), 6u);
  // 99, 70, then the two at 40 by template (34201 before 33102), 10, 5; 0 is left out.
  EXPECT_EQ(shownExp, (std::vector<double>{99, 70, 40, 40, 10, 5}));
  EXPECT_EQ(textOf(*s.slots()[0], "labelProgress"), "99%");
  // A feed that finishes a research moves it from the slots to the list.
  research(10, 34402, 100);
  EXPECT_EQ(ids(s.listed(), "tmplId").front(), 34402);
  EXPECT_EQ(s.slots()[5]->progress(), 0) << "the research at 0 % now shows";
  EXPECT_EQ(textOf(*s.slots()[5], "labelProgress"), "0%");
}

TEST_F(Academy, EmptySlotsStartAResearchAndFilledOnesFeedIt) {
  research(1, 33101, 30);
  auto& s = open<AcademyScene>(AcademyScene::kViewName);
  EXPECT_TRUE(s.listed().empty());
  // Slot 0 holds the single research and slot 1 is empty. The scene views are recorded, so both
  // taps can be read back by name and arguments without a popup covering the academy.
  s.slots()[0]->tap();
  s.slots()[1]->tap();
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[0].name, UIDevNode::kDevView);
  EXPECT_EQ(app::recordField(views.opened[0].args[0], "tmplId").numberOr(0), 33101);
  EXPECT_EQ(views.opened[1].name, UIDevNode::kGetNewView);
  EXPECT_FALSE(shown(*s.slots()[1], "labelProgress"));
}

// Skill 33101 is already researched, which leaves hero 1 with nothing new, and hero 4 has no skill
// row at all. Hero 5 would bring the new 34102 but is in a team, so it must be absent from the
// list.
TEST_F(Academy, NewResearchListsHeroesWithANewSkillFirstAndSacrificesOne) {
  research(1, 33101, 100);
  hero(1, 201, 9);  // knows only 33101: nothing new
  hero(2, 103, 5);  // new 33102
  hero(3, 102, 3);  // new 34101
  hero(4, 101, 2);
  hero(5, 411, 1);  // in a team, new skill or not
  row("heroskill", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(33101)}, {"level", Value(1)}});
  row("heroskill", 2, {{"heroId", Value(2)}, {"pos", Value(1)}, {"tmplId", Value(33102)}, {"level", Value(1)}});
  row("heroskill", 3, {{"heroId", Value(3)}, {"pos", Value(1)}, {"tmplId", Value(34101)}, {"level", Value(1)}});
  row("heroskill", 5, {{"heroId", Value(5)}, {"pos", Value(1)}, {"tmplId", Value(34102)}, {"level", Value(1)}});
  row("team", 1, {{"heroId", Value(5)}});
  auto& v = open<UISkillGetNew>(UISkillGetNew::kViewName, {Value()});
  // Roster order 1, 2, 3, 4: the new ones reversed in front.
  EXPECT_EQ(ids(v.heroes()), (std::vector<double>{3, 2, 1, 4}));
  EXPECT_FALSE(shown(v, "skillBg"));
  v.tapHero(at(v.heroes(), 1));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, UISkillGetNew::kNoNewSkill);
  EXPECT_FALSE(v.selected());
  v.tapHero(at(v.heroes(), 2));
  EXPECT_EQ(v.selected(), std::optional<double>(2));
  EXPECT_EQ(v.target(), std::optional<double>(33102));
  EXPECT_TRUE(shown(v, "skillBg"));
  v.tapHero(at(v.heroes(), 2));  // again: unpicked
  EXPECT_FALSE(v.selected());
  EXPECT_FALSE(v.target());
  v.pressResearch();
  EXPECT_TRUE(sent(tag::Hero_HeroSacrifice).empty()) << "nothing picked";
  v.tapHero(at(v.heroes(), 3));
  v.pressResearch();
  // The message holds the skill template, the number of heroes fed and then their ids: one hero,
  // id 3, for skill 34101.
  EXPECT_EQ(sent(tag::Hero_HeroSacrifice), std::vector<std::string>{"901[34101,1,3]"});
  EXPECT_FALSE(v.selected()) << "cleared at the send";
  wire.serverSends(tag::Hero_HeroSacrifice, "refused");
  EXPECT_NE(v.getParent(), nullptr);
  // The first press already cleared the pick, so after the refusal the hero has to be tapped again
  // before a second request can go out.
  v.tapHero(at(v.heroes(), 3));
  v.pressResearch();
  wire.serverSends(tag::Hero_HeroSacrifice, "");
  EXPECT_EQ(v.getParent(), nullptr);
}

// What a hero adds depends on its quality and on that of the skill. For this quality-3 skill the
// values are 40, 10 and 5, and the list goes from the smallest to the largest. Hero 4 has the
// quality to add but is in a team.
TEST_F(Academy, ResearchPopupListsHeroesThatAddAndShowsTheirSum) {
  research(1, 33101, 90);
  hero(1, 201);  // quality 4: 40
  hero(2, 103);  // quality 3: 10
  hero(3, 102);  // quality 2: 5
  hero(4, 202);  // quality 4, in a team
  row("team", 1, {{"heroId", Value(4)}});
  auto& v = dev(1);
  EXPECT_EQ(v.MAX_CONSUME, 5) << "one per useHero node";
  EXPECT_EQ(ids(v.heroes()), (std::vector<double>{3, 2, 1})) << "lowest first, no team";
  EXPECT_EQ(textOf(v, "labelProgress"), "研发进度: 90% ");
  EXPECT_FALSE(v.full());
  v.tapHero(at(v.heroes(), 1));
  // 90 + 40 is 130: the label shows the whole 40, while the bar for the expected progress stops at
  // 100 and the bar for the present one stays at 90.
  EXPECT_EQ(textOf(v, "labelProgress"), "研发进度: 90% +40%");
  EXPECT_FLOAT_EQ(percent(v, "progressResearch"), 100);
  EXPECT_FLOAT_EQ(percent(v, "progressNow"), 90);
  EXPECT_TRUE(v.full());
  // Once the picks reach 100 a further hero is turned away with a toast, and the sum stays at 40.
  v.tapHero(at(v.heroes(), 2));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, UISkillDev::kFull);
  EXPECT_EQ(v.added(), 40);
  v.pressResearch();
  EXPECT_EQ(sent(tag::Hero_HeroSacrifice), std::vector<std::string>{"901[33101,1,1]"});
  wire.serverSends(tag::Hero_HeroSacrifice, "refused");
  EXPECT_NE(v.getParent(), nullptr) << "a refused feed stays open";
  // The second feed again takes the research from 90 past 100. That matters for the closing below,
  // since a successful feed that falls short of 100 leaves the popup open.
  v.tapHero(at(v.heroes(), 1));
  v.pressResearch();
  wire.serverSends(tag::Hero_HeroSacrifice, "");
  EXPECT_EQ(v.getParent(), nullptr);
}

// A hero that would add nothing is left out of the list, so hero 1 is missing though it is in no
// team. The feed without picks is still sent, as a count of 0 with no hero ids after it.
TEST_F(Academy, AResearchAtZeroHidesBothBarsAndAnEmptyFeedSendsACountOfZero) {
  research(1, 34101, 0);
  hero(1, 102);  // quality 2 adds nothing to a quality-4 skill
  hero(2, 201);
  auto& v = dev(1);
  EXPECT_EQ(ids(v.heroes()), std::vector<double>{2});
  EXPECT_FALSE(shown(v, "progressNow"));
  EXPECT_FALSE(shown(v, "progressResearch"));
  EXPECT_EQ(textOf(v, "labelProgress"), "研发进度: 0% ");
  v.pressResearch();
  EXPECT_EQ(sent(tag::Hero_HeroSacrifice), std::vector<std::string>{"901[34101,0]"});
  wire.serverSends(tag::Hero_HeroSacrifice, "");
  EXPECT_NE(v.getParent(), nullptr) << "not full: stays";
}

// Each quality-4 hero adds 15 to this quality-4 skill, so five give 75. The sixth tap finds no
// free slot and does nothing; at 75 the research is not full, so the toast for that would be
// wrong. Emptying one slot takes off its 15 and leaves 60.
TEST_F(Academy, EverySlotFilledTakesNoMoreAndASlotTapEmptiesIt) {
  research(1, 34101, 0);
  for (double id = 1; id <= 6; ++id) hero(id, 201);
  auto& v = dev(1);
  for (double id = 1; id <= 6; ++id) v.tapHero(at(v.heroes(), id));
  EXPECT_EQ(v.added(), 75);
  EXPECT_TRUE(toasts.shown.empty()) << "no room: nothing, not the full toast";
  int filled = 0;
  // An empty slot is an optional without a value, so adding has_value() counts the filled ones.
  for (const auto& s : v.consume()) filled += s.has_value();
  EXPECT_EQ(filled, 5);
  v.tapSlot(2);
  EXPECT_EQ(v.added(), 60);
}

TEST_F(Academy, AbandonAsksAndClosesOnSuccess) {
  // Record id and template differ on purpose of the check below: the abandon request carries the
  // record id 7, whereas a feed names the template.
  research(7, 34101, 20);
  auto& v = dev(7);
  v.pressAbandon();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, UISkillDev::kAbandonAsk);
  EXPECT_TRUE(alerts.shown[0].confirm);
  // Stands for the player's consent in the recorded alert, whose callback sends the delete
  // request.
  alerts.shown[0].ok();
  EXPECT_EQ(sent(tag::Hero_DeleteSkill), std::vector<std::string>{"902[7]"});
  wire.serverSends(tag::Hero_DeleteSkill, "");
  EXPECT_EQ(v.getParent(), nullptr);
}

// One cell is updated three times, so the order of the cases matters. With a single learner the
// mark tells whether heroId is set; the last case, with two learners, expects no mark and would
// fail if the battle icon of the case before it stayed.
TEST_F(Academy, ASkillOfOneLearnerMarksWhetherAHeroHasItAndAReusedCellForgetsTheMark) {
  auto& cell = open<academy::UISkillNode>(academy::UISkillNode::kViewName);
  struct Case {
    double learnAmt, heroId;
    std::optional<std::string> mark;
  } cases[] = {
      {1, 0, "icon/other/recruit.png"},
      {1, 5, "icon/other/battle.png"},
      {2, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    cell.Update(heroviewtest::table({{"tmplId", Value(33101)},
                                     {"name", Value("s")},
                                     {"quality", Value(3)},
                                     {"icon", Value(33101)},
                                     {"school", Value(1)},
                                     {"learnAmt", Value(c.learnAmt)},
                                     {"heroId", Value(c.heroId)}}));
    EXPECT_EQ(app::PortraitUtil::detail::stateOf(*part(cell, "nodeLabel")).portraitName, c.mark) << c.heroId;
    EXPECT_EQ(textOf(cell, "labelName"), "s");
  }
}

TEST_F(Academy, Pictures) {
  auto made = engine::render::testing::makePictureScreen();
  // Without a graphics context nothing can be drawn, so the test is skipped and not failed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  research(1, 33101, 100);
  research(2, 34101, 100);
  research(3, 33102, 40);
  research(4, 34102, 90);
  hero(1, 201);
  hero(2, 103);
  auto& hall = open<AcademyScene>(AcademyScene::kViewName);
  frames(30);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "academy.png"), hall)) << "the academy";
  auto& v = dev(4);
  v.setPosition({118, 40});
  // The research is at 90 and this quality-4 hero adds 15 to a quality-4 skill, so the picture is
  // taken with a pick made and the research full.
  v.tapHero(at(v.heroes(), 1));
  frames(30);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "academy_dev.png"), v)) << "the research window";
}

}  // namespace
