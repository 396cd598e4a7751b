// The hero list: the refund a picked hero previews, the heroes page's two
// modes, picking by hand and by quality, the dismissal request and the
// guard that holds the list still around it, the taps of normal mode and
// the training slots.

#include <gtest/gtest.h>

#include <set>

#include "app/controls/common/viewstack.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/drop/registration.hpp"
#include "app/views/hero/herolistpage.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherosacrifice.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHeroListPageHero;
using heroviewtest::SkillFiles;
using heroviewtest::table;
namespace tag = native::MSG_TAG;

using heroviewtest::GuideStandIn;

// Records the scenes entered with their arguments.
class SceneRecorder final : public app::SceneEntry {
 public:
  core::Value enterScene(std::string_view name, core::Args a) override {
    // The arguments are copied into a vector of their own, so a test can read them, and call the
    // roster function among them, after the tap has returned.
    entered.push_back({std::string(name), {a.begin(), a.end()}});
    return {};
  }
  struct Entered {
    std::string name;
    std::vector<Value> args;
  };
  std::vector<Entered> entered;
};

// Currency ids, the middle number of an expected drop. {1, kCoin, 300} is 300 coin, and entries
// that start with 4 are items, such as {4, 151, 1} for one book.
constexpr double kCoin = 2, kSoldierium = 10;

// Works on the heroes page alone, without the scene around it. Scene changes, opened views, toasts
// and messages are recorded, so a test can check what a tap would have led to.
class HeroList : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    GuideStandIn::open = {8, 9, 11};
    app::installService<app::Tutorial>(GuideStandIn::instance());
    services_.service<app::SceneEntry>(scenes);
    // A quality-3 skill whose books are item 151; the academy gives 5
    // skill experience for a quality-3 hero of no star.
    SkillFiles::templates[12] = table({{"id", Value(12)}, {"quality", Value(3)}, {"book", Value(151)}});
    SkillFiles::expRows[{3, 0}] = table({{"skillExp", Value(5)}});
    // A static that outlives the page: a state left by one test would otherwise decide the mode in
    // which the next one opens.
    UIHeroListPageHero::initStatus.reset();
    for (const char* icon : {"icon/currency/soldierium.png", "icon/currency/coin.png"}) writePng(icon);
  }
  void TearDown() override {
    if (page_) page_->removeFromParent();
    page_ = nullptr;
    HeroViewFixture::TearDown();
  }
  void hero(double id, double tmplId, std::map<std::string, Value> more = {}) {
    // The template argument wins over an entry in more, while level is filled in only if the test
    // gave none.
    more["tmplId"] = Value(tmplId);
    if (!more.count("level")) more["level"] = Value(1);
    row("hero", id, more);
  }
  void skill(double id, double heroId, double level) {
    row("heroskill", id, {{"heroId", Value(heroId)}, {"tmplId", Value(12)}, {"level", Value(level)}});
  }
  UIHeroListPageHero& page() {
    page_ = &make<UIHeroListPageHero>(UIHeroListPageHero::kViewName);
    frames(1);
    return *page_;
  }
  // Gives the ids in the order the page lists them, which differs from the order the rows were
  // written in.
  std::vector<double> listedIds() const {
    std::vector<double> ids;
    for (const Value& e : page_->heroes()) ids.push_back(app::recordField(e, "dataId").numberOr(0));
    return ids;
  }
  std::vector<std::string> sent(int number) const {
    std::vector<std::string> out;
    // The bracket belongs to the prefix, so number 901 does not also match a longer number that
    // begins with 901.
    const std::string prefix = "sent " + std::to_string(number) + "[";
    for (const auto& t : wire.trace)
      if (t.starts_with(prefix)) out.push_back(t.substr(5));
    return out;
  }
  heroview::SacrificeRefund refund(double dataId) {
    core::Ref<core::HostObject> r = data().GetPlayerData("hero", dataId);
    // The record is merged with a table that holds its data id, so the refund can look up the
    // skills that belong to the hero.
    auto info = table({{"dataId", Value(dataId)}});
    return heroview::sacrificeRefund(*app_, Value(app::MergeInfo(info, Value(r))));
  }

  testsupport::Wire wire;
  SceneRecorder scenes;
  testsupport::StandIns services_;
  UIHeroListPageHero* page_ = nullptr;
};

using Drops = std::vector<drop::Drop>;

TEST_F(HeroList, RefundOfSkillsExclusiveSkillAndExperience) {
  struct Case {
    const char* label;
    std::map<std::string, Value> hero;
    std::vector<double> skillLevels;
    Drops currencies, books;
  };
  // The 5 soldierium in each row is the academy's share for a quality 3 hero without stars. Skills
  // add up: levels 1 and 3 cost 600 + 3600 = 4200 coin and 1 + 3 = 4 books, so 2100 coin and 2
  // books return. An exclusive skill at level 1 has cost no books, so the minimum of one does not
  // apply to it.
  const Case cases[] = {
      // Level 0 of quality 3 cost 600 coin and a book: half back, at least one book.
      {"skill at 1", {}, {1}, {{1, kCoin, 300}, {1, kSoldierium, 5}}, {{4, 151, 1}}},
      // Levels 0 to 2: 3600 coin and 3 books, half of each.
      {"skill at 3", {}, {3}, {{1, kCoin, 1800}, {1, kSoldierium, 5}}, {{4, 151, 1}}},
      {"skills at 1 and 3", {}, {1, 3}, {{1, kCoin, 2100}, {1, kSoldierium, 5}}, {{4, 151, 2}}},
      {"exclusive skill at 1", {{"exSkillTmplId", Value(50)}, {"exSkillLv", Value(1)}}, {}, {{1, kSoldierium, 5}}, {}},
      // Rows 1 and 2 cost 1 + 2 books of 152: half is 1.
      {"exclusive skill at 3",
       {{"exSkillTmplId", Value(50)}, {"exSkillLv", Value(3)}},
       {},
       {{1, kSoldierium, 5}},
       {{4, 152, 1}}},
      {"exclusive books of 1 in all",
       {{"exSkillTmplId", Value(50)}, {"exSkillLv", Value(2)}},
       {},
       {{1, kSoldierium, 5}},
       {{4, 152, 1}}},
      {"level 1 with no experience", {{"exp", Value(0)}}, {}, {{1, kSoldierium, 5}}, {}},
      // Level 2 holds the 160 of level 1: 128 back, below the smallest book.
      {"below the smallest book", {{"level", Value(2)}}, {}, {{1, kSoldierium, 5}}, {}},
      // 7000 x 80 % = 5600: one book of 5000, none of 1000, three of 200.
      {"experience into books", {{"exp", Value(7000)}}, {}, {{1, kSoldierium, 5}}, {{4, 2103, 1}, {4, 2101, 3}}},
  };
  double id = 1;
  for (const Case& c : cases) {
    hero(id, 103, c.hero);
    // Hero 2 gets skills from 20 on and hero 3 from 30, so the rows of different cases do not
    // overwrite each other. Heroes stay in the data, and each refund must count only its own
    // hero's skills.
    double skillId = id * 10;
    for (double level : c.skillLevels) skill(skillId++, id, level);
    const heroview::SacrificeRefund r = refund(id);
    EXPECT_EQ(r.currencies, c.currencies) << c.label;
    EXPECT_EQ(r.books, c.books) << c.label;
    ++id;
  }
}

TEST_F(HeroList, ThePreviewShowsOneSlotPerEntryAndHidesTheRest) {
  hero(1, 103);
  skill(10, 1, 1);
  auto& preview = make<heroview::UIHeroSacrifice>(heroview::UIHeroSacrifice::kViewName);
  preview.Update(Value(app::MergeInfo(table({{"dataId", Value(1)}}), Value(data().GetPlayerData("hero", 1)))));
  // Coin and skill experience; one book of the skill.
  const std::vector<bool> currencies = {true, true, false}, books = {true, false, false};
  // The slots are numbered from 1 and the vectors from 0. All three are checked, because an unused
  // slot has to be hidden and not just left without an amount.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(app::ViewUtil::BoundNode(preview, "ndCyDrop", k)->isVisible(), currencies[k - 1]) << k;
    EXPECT_EQ(app::ViewUtil::BoundNode(preview, "skillBook", k)->isVisible(), books[k - 1]) << k;
  }
  EXPECT_EQ(textOf(*app::ViewUtil::BoundNode(preview, "ndCyDrop", 1), "lbAmt"), "300");
  EXPECT_EQ(textOf(*app::ViewUtil::BoundNode(preview, "skillBook", 1), "lbAmt"), "x1");
  preview.removeFromParent();
}

TEST_F(HeroList, OpensInTheStateAnotherScreenSetOnceThenNormal) {
  hero(1, 103);
  UIHeroListPageHero::initStatus = UIHeroListPageHero::DISMISS;
  auto& first = page();
  EXPECT_EQ(first.status(), UIHeroListPageHero::DISMISS);
  // The page takes the state and empties it while opening, which is why the second page comes up
  // in normal mode.
  EXPECT_FALSE(UIHeroListPageHero::initStatus.has_value());
  EXPECT_TRUE(shown(first, "lyHeroSacrifice"));
  EXPECT_FALSE(shown(first, "lyNormal"));
  // page() overwrites the pointer TearDown uses, so the first page has to be removed by hand
  // before the second is made.
  first.removeFromParent();
  auto& second = page();
  EXPECT_EQ(second.status(), UIHeroListPageHero::NORMAL);
  EXPECT_TRUE(shown(second, "lyNormal"));
}

TEST_F(HeroList, QualityButtonsSkipBusyHeroesAndASecondTapUnpicksHandPickedOnes) {
  row("team", 1, {{"heroId", Value(1)}});
  // The end time has passed, but the row is still there. The row is what makes the hero busy, not
  // the time left.
  row("herotrain", 1, {{"heroId", Value(2)}, {"endTime", Value(now_ - 5)}});
  hero(1, 103);  // quality 3, leads a team
  hero(2, 104);  // quality 3, training finished but not collected
  hero(3, 103);
  hero(4, 201);  // quality 4
  hero(5, 104);
  auto& p = page();
  p.setStatus(UIHeroListPageHero::DISMISS);
  // The page sorts its heroes, so a position is looked up from the id right before each use.
  const auto at = [&](double id) {
    const auto ids = listedIds();
    return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  };
  p.tapHero(at(5));
  EXPECT_EQ(p.picked(), (std::vector<double>{5}));
  p.tapQuality(1);
  // Button 1 stands for quality 3 and button 2 for quality 4. It adds hero 3 to the hand-picked 5
  // and leaves out the busy 1 and 2. picked() lists ids in ascending order, not in the order of
  // the taps.
  EXPECT_EQ(p.picked(), (std::vector<double>{3, 5}));
  EXPECT_TRUE(p.cell(at(3))->sacrifice()->isVisible());
  EXPECT_FALSE(p.cell(at(1))->sacrifice()->isVisible());
  p.tapQuality(2);
  EXPECT_EQ(p.picked(), (std::vector<double>{3, 4, 5}));
  p.tapQuality(1);
  // With the free heroes of quality 3 all picked, the button works the other way and takes off 5
  // as well, though that one was picked by hand. Hero 4 is of another quality and stays.
  EXPECT_EQ(p.picked(), (std::vector<double>{4}));
  // Busy heroes refused by hand, each with its reason.
  p.tapHero(at(1));
  p.tapHero(at(2));
  EXPECT_EQ(p.picked(), (std::vector<double>{4}));
  ASSERT_EQ(toasts.shown.size(), 2u);
  EXPECT_EQ(toasts.shown[0].first, UIHeroListPageHero::kInTeam);
  EXPECT_EQ(toasts.shown[1].first, UIHeroListPageHero::kInTraining);
}

TEST_F(HeroList, ADismissalKeepsTheHeroesListedForASecondThenDropsThem) {
  for (double id = 1; id <= 3; ++id) hero(id, 103);
  auto& p = page();
  p.setStatus(UIHeroListPageHero::DISMISS);
  p.tapHero(0);
  p.tapHero(1);
  // Copied before confirm(), which empties the picks as soon as the request is out.
  const std::vector<double> gone = p.picked();
  p.confirm();
  ASSERT_EQ(sent(tag::Hero_HeroSacrifice).size(), 1u);
  EXPECT_EQ(sent(tag::Hero_HeroSacrifice)[0],
            "901[0,2," + core::formatNumber(gone[0]) + "," + core::formatNumber(gone[1]) + "]");
  EXPECT_TRUE(p.picked().empty());
  // The server deletes the records, then replies.
  for (double id : gone) data().DeletePlayerData("hero", id);
  frames(1);
  EXPECT_EQ(listedIds().size(), 3u) << "the guard holds the list";
  wire.serverSends(tag::Hero_HeroSacrifice, "");
  frames(1);
  EXPECT_EQ(listedIds().size(), 3u) << "the dismissed stay while they leave";
  EXPECT_EQ(textOf(p, "labelHeroNum"), "英雄 3/100");
  // The reply cuts the ten second guard down to one second, and one frame has already been taken
  // from it.
  EXPECT_LT(p.guard(), 1.0);
  EXPECT_GT(p.guard(), 0.9);
  // At sixty frames a second this is a little over the second that was left, so the guard ends and
  // the list is built again without the two heroes.
  frames(70);
  EXPECT_EQ(listedIds().size(), 1u);
  EXPECT_TRUE(p.dismissed().empty());
  EXPECT_EQ(textOf(p, "labelHeroNum"), "英雄 1/100");
}

TEST_F(HeroList, AnErrorFreezesTheListUntilTheTenSecondGuardRunsOut) {
  hero(1, 103);
  hero(2, 103);
  auto& p = page();
  p.setStatus(UIHeroListPageHero::DISMISS);
  p.tapHero(0);
  p.confirm();
  wire.serverSends(tag::Hero_HeroSacrifice, "error");
  // A new hero arriving in the meantime shows whether the list is frozen: it must stay unseen
  // while the guard runs.
  hero(3, 103);
  // Nine seconds leave the guard running, and the 70 frames after them carry it past ten. No hero
  // was deleted, so all three are listed then.
  frames(60 * 9);
  EXPECT_EQ(listedIds().size(), 2u);
  frames(70);
  EXPECT_EQ(listedIds().size(), 3u);
  EXPECT_TRUE(p.dismissed().empty());
}

TEST_F(HeroList, AConfirmWithNothingLeftSendsNothing) {
  hero(1, 103);
  auto& p = page();
  p.setStatus(UIHeroListPageHero::DISMISS);
  // Nothing is picked at this point. The second confirm() has a pick, but its record is deleted
  // just before, so that request would be empty too.
  p.confirm();
  p.tapHero(0);
  data().DeletePlayerData("hero", 1);
  p.confirm();
  EXPECT_TRUE(sent(tag::Hero_HeroSacrifice).empty());
  // Without a request there will be no reply, so the guard must not start and freeze the list for
  // nothing.
  EXPECT_EQ(p.guard(), 0);
}

TEST_F(HeroList, ANewHeroIsMarkedSeenBeforeItsDetailOpens) {
  hero(1, 103, {{"new", Value(1)}});
  hero(2, 201);
  auto& p = page();
  const auto ids = listedIds();
  // Entering a scene is only recorded, so the page stays and the second hero can be tapped too. Of
  // the two, only hero 1 is new, hence the single message.
  for (std::size_t i = 0; i < ids.size(); ++i) p.tapHero(i);
  EXPECT_EQ(sent(tag::Item_ViewItem), (std::vector<std::string>{"801[hero,1]"}));
  ASSERT_EQ(scenes.entered.size(), 2u);
  EXPECT_EQ(scenes.entered[0].name, UIHeroListPageHero::kDetailScene);
  EXPECT_EQ(scenes.entered[0].args[0].asText(), std::string("hero_") + core::formatNumber(ids[0]));
  // The browse list: the roster in list order, each with its key.
  const Value roster = scenes.entered[0].args[1].asCallable().call({});
  EXPECT_EQ(app::recordField(roster.asTable().get(1.0), "heroKey").asText(), std::string_view("hero_2"));
  EXPECT_EQ(app::recordField(roster.asTable().get(2.0), "heroKey").asText(), std::string_view("hero_1"));
  // The back step enters the list on its heroes tab.
  EXPECT_EQ(app::ViewStack::size(), 2u);
}

TEST_F(HeroList, TrainingSlotsByStateAndTheirTaps) {
  hero(1, 103);
  hero(2, 201);
  row("herotrain", 7, {{"heroId", Value(1)}, {"endTime", Value(now_ + 125)}});
  auto& p = page();
  engine::Node& slot1 = *app::ViewUtil::BoundNode(p, "lyTrain", 1);
  EXPECT_TRUE(shown(slot1, "imgBell"));
  EXPECT_FALSE(shown(slot1, "trainComplete"));
  pass(2);
  // 125 s less the two that passed leaves 123 s, shown as two whole minutes.
  EXPECT_EQ(textOf(slot1, "trainTime"), "2分");
  // No drill ground: every empty slot is locked and names the level whose
  // row opens it.
  engine::Node& slot2 = *app::ViewUtil::BoundNode(p, "lyTrain", 2);
  EXPECT_TRUE(shown(slot2, "imgLock"));
  // A tap on a locked slot only explains itself in a toast; the training view opened below is the
  // first view of the test.
  p.tapTrainSlot(2);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "校场升到3级后可解锁");
  p.tapTrainSlot(1);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UIHeroListPageHero::kTrainView);
  // The view gets the id of the training row, 7, and not that of the hero in it, 1.
  EXPECT_EQ(views.opened[0].args[0].numberOr(0), 7);
}

}  // namespace
