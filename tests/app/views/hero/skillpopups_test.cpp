// The skill popups: the learning list (order, selection, refusals and the
// requirement line), the upgrade popup's levels with the extra levels of
// talents, its gates (top level, city cap, hero level) and redraw after a
// level-up, forgetting with its refund, and the exclusive skill's own rows
// without a level gate.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/models/city/registration.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/hero/uiheroskilldel.hpp"
#include "app/views/hero/uiheroskilllearn.hpp"
#include "app/views/hero/uiheroskillupgrade.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using heroview::SkillLevelPopup;
using heroview::UIHeroExSkillUpgrade;
using heroview::UIHeroSkillLearn;
using heroview::UIHeroSkillUpgrade;
using heroviewtest::SkillFiles;
using heroviewtest::table;
namespace tag = native::MSG_TAG;

// The shipped academy building (function 5); in these tests its level is
// the skill level cap.
constexpr double kAcademyBuilding = 105;

// Skill books 9001.. : (sortid, book quality, skill it teaches).
constexpr const char* kBooks[][2] = {
    {"config/item/9001", "{id = 9001, type = 2, sortid = 30, quality = 2, param = 501, icon = 101, name = \"b1\"}"},
    {"config/item/9002", "{id = 9002, type = 2, sortid = 10, quality = 4, param = 502, icon = 101, name = \"b2\"}"},
    {"config/item/9003", "{id = 9003, type = 2, sortid = 20, quality = 3, param = 503, icon = 101, name = \"b3\"}"},
    {"config/item/9004", "{id = 9004, type = 2, sortid = 40, quality = 5, param = 503, icon = 101, name = \"b4\"}"},
    {"config/item/152", "{id = 152, type = 1, sortid = 5, quality = 2, param = 0, icon = 152, name = \"ex\"}"},
    {"config/item/9005", "{id = 9005, type = 1, sortid = 1, quality = 1, param = 0, icon = 101, name = \"other\"}"},
};

// Exercises the learn, upgrade, exclusive-skill and forget popups on made-up books, skills and
// caps. A test writes the hero, purse, book and cap rows, then opens a popup through learn(),
// upgrade() or exUpgrade(), which add it to the scene. Presses show their effect in one of three
// places: messages in wire, refusals in toasts, and the shortage popup in views.opened. A level-up
// is played by writing the new row and then delivering the server's empty answer, in that order,
// because the popup redraws on the answer.
class SkillPopups : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    cityCap(10);
    for (const char* icon : {"icon/skill/1.png", "icon/skill/school_1.png", "icon/item/101.png", "icon/item/152.png",
                             "icon/currency/coin.png", "icon/currency/crystal.png"})
      writePng(icon, {200, 170, 60, 255});
    city::registerCityModels();
    std::string academy;
    // Row and cap are the same number for levels 0 to 40, so cityCap(3) really caps skills at 3.
    // The highest cap used in these tests is 20.
    for (int lv = 0; lv <= 40; ++lv)
      academy += "[" + std::to_string(lv) + "] = {skillLv = " + std::to_string(lv) + "}, ";
    write("config/home/academy", "{" + academy + "}");
    standIns_.manager(item::ItemManager::kKey, [](app::MyApp& a, const std::string& k) {
      item::ItemManager::Options o;
      // Names listed in kBooks are answered from there; any other name falls through to the real
      // file, so the remaining item data stays as shipped.
      o.reader = [](std::string_view name) -> std::optional<std::string> {
        for (const auto& b : kBooks)
          if (name == b[0]) return std::string(b[1]);
        return engine::FileUtils::instance().getStringFromFile(name);
      };
      return core::Ref<app::ManagerBase>(new item::ItemManager(a, k, std::move(o)));
    });
    // Skills of quality 2 and 3 teaching "lv ${lv}"; school 1.
    for (double id : {501, 502, 503})
      SkillFiles::templates[id] = table({{"id", Value(id)},
                                         {"name", Value("s" + std::to_string(int(id)))},
                                         {"quality", Value(id == 501 ? 2 : 3)},
                                         {"school", Value(1)},
                                         {"icon", Value(1)},
                                         {"book", Value(9001)},
                                         {"desc", Value("lv ${lv}")}});
    // A talent adding two levels to school 1.
    SkillFiles::templates[700] =
        table({{"id", Value(700)}, {"type", Value(2)}, {"school", Value(1)}, {"param", Value(2)}});
  }
  // Popups that closed during the test are still in opened, which keeps references handed out by
  // open() usable to the end. Pending frames run first, then the views go, and only then does the
  // base fixture shut down.
  void TearDown() override {
    frames(2);
    for (auto& v : opened) v->removeFromParent();
    opened.clear();
    HeroViewFixture::TearDown();
  }
  // Hero 1 of template 103 (quality 3).
  void hero(double level, double exSkillLv = 0) {
    // The exclusive skill is template 503 when a level is given; at level 0 both its fields are 0,
    // meaning that the hero has none.
    row("hero", 1,
        {{"tmplId", Value(103)},
         {"star", Value(1)},
         {"level", Value(level)},
         {"exSkillTmplId", Value(exSkillLv > 0 ? 503 : 0)},
         {"exSkillLv", Value(exSkillLv)}});
  }
  void money(double coin, double crystal = 0) {
    // The lord's level is 30 whatever the amounts, so changing the purse never changes it.
    row("player", 1, {{"coin", Value(coin)}, {"crystal", Value(crystal)}, {"level", Value(30)}});
  }
  // V must be the class registered under the name, because the result of the cast is used at once.
  // The first argument is an empty value instead of a scene, so the popup is put on the scene
  // here.
  template <class V>
  V& open(const char* name, std::vector<Value> args) {
    args.insert(args.begin(), Value());
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    scene_->addChild(v);
    opened.push_back(v);
    return *dynamic_cast<V*>(v.get());
  }
  // The city's skill level cap: the academy's level.
  void cityCap(double cap) { row("homebuilding", 1, {{"tmplId", Value(kAcademyBuilding)}, {"level", Value(cap)}}); }
  // Hero 1 holds the skill (in position 1).
  void held(double tmplId) {
    row("heroskill", 11, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(tmplId)}, {"level", Value(1)}});
  }
  // Hero 1, skill position 2. The skill written by held() sits in position 1, so the two do not
  // collide.
  UIHeroSkillLearn& learn() { return open<UIHeroSkillLearn>(UIHeroSkillLearn::kViewName, {Value(1), Value(2)}); }
  // Writes the skill row first, then passes copies merged for the popup: the hero's record, the
  // position, and the skill's record joined with template 503. Calling it again rewrites row 11,
  // so only one skill is held at a time.
  UIHeroSkillUpgrade& upgrade(double level) {
    row("heroskill", 11, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(503)}, {"level", Value(level)}});
    const Value heroInfo(app::MergeInfo(Value(data().GetPlayerData("hero", 1)), Value()));
    const Value skill(app::MergeInfo(Value(data().GetPlayerData("heroskill", 11)), SkillFiles::templates[503]));
    return open<UIHeroSkillUpgrade>(UIHeroSkillUpgrade::kViewName, {heroInfo, Value(1), skill});
  }
  // There is no skill row to write: the exclusive skill's level is part of the hero's record, so
  // hero() must be called with it beforehand.
  UIHeroExSkillUpgrade& exUpgrade() {
    const Value heroInfo(app::MergeInfo(Value(data().GetPlayerData("hero", 1)), Value()));
    return open<UIHeroExSkillUpgrade>(UIHeroExSkillUpgrade::kViewName, {heroInfo, SkillFiles::templates[503]});
  }
  void books(std::initializer_list<double> tmplIds) {
    // Item ids start at 101 and each stack holds 5. A later call starts at 101 again and so reuses
    // the same rows.
    double id = 100;
    for (double t : tmplIds) row("item", ++id, {{"tmplId", Value(t)}, {"stack", Value(5)}});
  }
  std::vector<std::string> sent(int number) const { return heroviewtest::sentOf(wire.trace, number); }
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    // Keeps the first part of each shown toast, its text.
    for (const auto& t : toasts.shown) out.push_back(t.first);
    return out;
  }
  static double bookOf(const Value& entry) { return equipNumber(app::recordField(entry, "tmpl"), "id"); }
  static double equipNumber(const Value& v, const char* f) { return app::recordField(v, f).numberOr(0); }
  std::size_t costEntries(engine::Node& v) { return part(v, "ndCost")->getChildren().size(); }

  testsupport::Wire wire;
  testsupport::StandIns standIns_;
  std::vector<core::Ref<app::ViewBase>> opened;
};

TEST_F(SkillPopups, BooksBySortidFirstLearnableSelectedAndRefusalsNameTheQualityFirst) {
  hero(10);
  money(99999);
  held(503);
  // Item 9005 has the lowest sortid, 1, but is not of the skill book type. Were it listed, it
  // would come first and shift the indexes used below.
  books({9001, 9002, 9003, 9004, 9005});
  auto& v = learn();
  std::vector<double> order;
  for (const Value& e : v.books()) order.push_back(bookOf(e));
  EXPECT_EQ(order, (std::vector<double>{9002, 9003, 9001, 9004})) << "skill books only, by sortid";
  // Checked with an assertion that stops the test, since the next lines read the value inside.
  ASSERT_TRUE(v.selected());
  EXPECT_EQ(*v.selected(), 2u) << "9002 too high and 9003 learnt: 9001 is the first learnable";
  struct Case {
    std::size_t index;
    const char* toast;
  } cases[] = {
      {0, UIHeroSkillLearn::kQualityLow},  // quality 4 over a quality-3 hero
      {1, UIHeroSkillLearn::kLearnt},      // same quality, skill held
      {3, UIHeroSkillLearn::kQualityLow},  // both: the quality is named
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison also catches a second toast from the same tap.
    toasts.shown.clear();
    v.tapBook(c.index);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast}) << c.index;
    // A refused tap leaves the earlier selection, index 2, as it was.
    EXPECT_EQ(*v.selected(), 2u);
  }
  EXPECT_TRUE(shown(v, "skillPanel"));
  EXPECT_EQ(textOf(v, "skillName"), "s501");
  EXPECT_EQ(textOf(v, "skillDesc"), "lv 1");
  v.pressLearn();
  // Hero 1, position 2, then the skill that the book teaches: 501, not the book's own id 9001.
  EXPECT_EQ(sent(tag::Hero_LearnSkill), std::vector<std::string>{"905[1,2,501]"});
  wire.serverSends(tag::Hero_LearnSkill, "");
  EXPECT_EQ(v.getParent(), nullptr) << "closed on success";
}

TEST_F(SkillPopups, NoLearnableBookSelectsNothingAndLearnDoesNothing) {
  hero(10);
  money(99999);
  // These books have quality 4 and 5, both above the hero's 3, so no entry can be selected on
  // opening.
  books({9002, 9004});
  auto& v = learn();
  EXPECT_FALSE(v.selected());
  EXPECT_FALSE(shown(v, "skillPanel"));
  v.pressLearn();
  EXPECT_TRUE(sent(tag::Hero_LearnSkill).empty());
}

// Two checks can both fail on one press, and the cases fix which one speaks. With hero level 0 and
// no coins the shortage popup opens without a toast; with the coins there, the same press gives
// the level toast. A city cap of 0 lies below the first skill level, so there the button is not
// offered at all.
TEST_F(SkillPopups, LearnRequirementLineAndTheOrderOfItsRefusals) {
  struct Case {
    const char* what;
    double cap, level, coin;
    bool button, levelText, cityText;
    std::vector<std::string> toasts;
    std::size_t alerts;
  } cases[] = {
      {"city cap 0 hides Learn", 0, 10, 99999, false, false, true, {}, 0},
      {"level low, coin short: the shortage first", 10, 0, 0, true, true, false, {}, 1},
      {"level low, coin held: the level toast", 10, 0, 99999, true, true, false, {UIHeroSkillLearn::kLevelLow}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows are in place before learn() opens the popup, whose button and requirement line are
    // checked without a further update.
    cityCap(c.cap);
    hero(c.level);
    money(c.coin);
    books({9001});
    toasts.shown.clear();
    views.opened.clear();
    auto& v = learn();
    EXPECT_EQ(shown(v, "btLearn"), c.button);
    EXPECT_EQ(shown(v, "lbLevel"), c.levelText);
    EXPECT_EQ(shown(v, "lbCityLimit"), c.cityText);
    if (c.levelText) {
      EXPECT_EQ(textOf(v, "lbLevel"), "需要英雄等级1");
    }
    if (c.button) v.pressLearn();
    EXPECT_EQ(toastTexts(), c.toasts);
    EXPECT_EQ(views.opened.size(), c.alerts) << "the lack-of-money popup";
    EXPECT_TRUE(sent(tag::Hero_LearnSkill).empty());
    v.close();
  }
}

TEST_F(SkillPopups, ExtraLevelsFillBothLinesAndBothDescriptions) {
  hero(30);
  money(99999);
  books({9001});
  struct Case {
    bool talent;
    const char *nowEx, *nowDesc, *nextDesc;
  } cases[] = {{false, "", "lv 3", "lv 4"}, {true, "+2", "lv 5", "lv 6"}};
  for (const Case& c : cases) {
    // The talent row is never taken back, so the case without it has to come first.
    if (c.talent) row("herotalent", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(700)}});
    auto& v = upgrade(3);
    // The level lines keep the skill's own level, 3 and 4. The talent's two levels appear apart as
    // "+2" and count only in the descriptions, which then read 3 + 2 = 5 and 4 + 2 = 6.
    EXPECT_EQ(textOf(v, "lbNowLv"), "当前等级: Lv3");
    EXPECT_EQ(textOf(v, "lbNextLv"), "下一等级: Lv4");
    EXPECT_EQ(shown(v, "lbNowEx"), c.talent);
    EXPECT_EQ(shown(v, "lbNextEx"), c.talent);
    if (c.talent) {
      EXPECT_EQ(textOf(v, "lbNowEx"), c.nowEx);
    }
    EXPECT_EQ(textOf(v, "lbNowDesc"), c.nowDesc);
    EXPECT_EQ(textOf(v, "lbNextDesc"), c.nextDesc);
    v.close();
  }
}

// Each case lets one gate decide. The top-level case sets the cap to 20 and the hero to 60, so
// neither of those can be what hides the button at skill level 10. In the city-cap case, level 3
// meets cap 3. A hero who is too low still sees the button, but grey, with the level text and no
// cost entries.
TEST_F(SkillPopups, UpgradeGatesTopLevelCityCapAndHeroLevel) {
  books({9001});
  money(99999);
  struct Case {
    const char* what;
    double level, heroLevel, cap;
    bool upgrade, max, city, levelText, grey;
    std::size_t costs;
  } cases[] = {
      {"payable", 3, 30, 10, true, false, false, false, false, 2},
      {"top level", 10, 60, 20, false, true, false, false, false, 0},
      {"at the city cap", 3, 30, 3, false, false, true, false, false, 0},
      {"hero below the row", 3, 10, 10, true, false, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cityCap(c.cap);
    hero(c.heroLevel);
    auto& v = upgrade(c.level);
    EXPECT_EQ(shown(v, "btUpgrade"), c.upgrade);
    EXPECT_EQ(shown(v, "lbMax"), c.max);
    // The next level stays on show at the city cap and for a low hero; it goes only when there is
    // no next level.
    EXPECT_EQ(shown(v, "lbNextLv"), !c.max);
    EXPECT_EQ(shown(v, "lbCityLimit"), c.city);
    EXPECT_EQ(shown(v, "lbLevel"), c.levelText);
    EXPECT_TRUE(shown(v, "btForget"));
    // Grey state and costs are compared only for cases that offer the button.
    if (c.upgrade) {
      EXPECT_EQ(v.upgradeGrey(), c.grey);
    }
    if (c.upgrade) {
      EXPECT_EQ(costEntries(v), c.costs) << "the books and the coins";
    }
    v.close();
  }
}

TEST_F(SkillPopups, UpgradeSendsTheSameSkillAndRedrawsUpToTheCityCap) {
  cityCap(5);
  hero(30);
  money(99999);
  books({9001});
  auto& v = upgrade(4);
  v.pressUpgrade();
  // An upgrade is sent as learning the same skill again in the same position: hero 1, position 1,
  // skill 503.
  EXPECT_EQ(sent(tag::Hero_LearnSkill), std::vector<std::string>{"905[1,1,503]"});
  // After a refusal the row still says level 4, so the display must not move ahead, and the popup
  // must take another press.
  wire.serverSends(tag::Hero_LearnSkill, "refused");
  EXPECT_EQ(textOf(v, "lbNowLv"), "当前等级: Lv4");
  v.pressUpgrade();
  // The new row comes before the success answer, as the redraw takes its level from the stored
  // data. Level 5 then equals the cap, which swaps the button for the city-limit text.
  row("heroskill", 11, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(503)}, {"level", Value(5)}});
  wire.serverSends(tag::Hero_LearnSkill, "");
  EXPECT_NE(v.getParent(), nullptr) << "stays open";
  EXPECT_EQ(textOf(v, "lbNowLv"), "当前等级: Lv5");
  EXPECT_TRUE(shown(v, "lbCityLimit"));
  EXPECT_FALSE(shown(v, "btUpgrade"));
}

// Level 3 with a hero of level 10 is the too-low case from the gates test, so both the coins and
// the hero's level fail at first. The first press reports the coins. After money() is called again
// the popup is not reopened, so the second press has to look at the purse anew, and now it reports
// the level.
TEST_F(SkillPopups, UpgradeLevelToastOnlyAfterTheCostsPass) {
  hero(10);
  books({9001});
  money(0);
  auto& v = upgrade(3);
  v.pressUpgrade();
  EXPECT_TRUE(toastTexts().empty()) << "the shortage shows, not the level";
  EXPECT_EQ(views.opened.size(), 1u);
  money(99999);
  v.pressUpgrade();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{SkillLevelPopup::kLevelLow});
  EXPECT_TRUE(sent(tag::Hero_LearnSkill).empty());
}

TEST_F(SkillPopups, ForgetShowsTheRefundAndClosesBothOnSuccess) {
  hero(30);
  money(99999);
  books({9001});
  auto& up = upgrade(3);
  core::Ref<engine::Node> keepUp(&up);
  up.pressForget();
  EXPECT_TRUE(views.opened.empty()) << "opened over the upgrade popup, not over the scene";
  std::vector<heroview::UIHeroSkillDel*> found;
  // The forget popup does not pass through the recorded scene views, so the scene tree is searched
  // for it. The function is a std::function because it has to call itself by name.
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (auto* d = dynamic_cast<heroview::UIHeroSkillDel*>(&n)) found.push_back(d);
    for (const auto& c : n.getChildren()) walk(*c);
  };
  walk(*scene_);
  // Exactly one is required, both to make the access below valid and to rule out a double opening.
  ASSERT_EQ(found.size(), 1u);
  auto& del = *found[0];
  // The forget popup is not in opened, so the test holds it here while the answer closes it.
  core::Ref<engine::Node> keepDel(&del);
  // Learning and two levels: 600 + 1200 + 1800 coins and three books, half back.
  EXPECT_EQ(costEntries(del), 2u);
  del.pressConfirm();
  // Forgetting uses the learn message too, with 0 in place of the skill id.
  EXPECT_EQ(sent(tag::Hero_LearnSkill), std::vector<std::string>{"905[1,1,0]"});
  wire.serverSends(tag::Hero_LearnSkill, "");
  EXPECT_EQ(up.getParent(), nullptr) << "the close function ran";
}

TEST_F(SkillPopups, ExclusiveSkillHasNoLevelGateNoForgetAndItsOwnRows) {
  // The level-up of an exclusive skill is paid for differently, so crystals and a stack of item
  // 152 are supplied along with the coins.
  money(99999, 99999);
  row("item", 200, {{"tmplId", Value(152)}, {"stack", Value(50)}});
  struct Case {
    const char* what;
    double exLv, cap;
    bool upgrade, max, city;
  } cases[] = {
      {"a level-1 hero is offered the level-up", 1, 10, true, false, false},
      {"at the city cap", 3, 3, false, false, true},
      {"no row: top level", 10, 20, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cityCap(c.cap);
    // The hero stays at level 1 in all three cases, so an offered, ungreyed button shows that the
    // hero's level is not asked for. In the last case the cap is 20, so level 10 is stopped by the
    // missing next row and not by the city.
    hero(1, c.exLv);
    auto& v = exUpgrade();
    EXPECT_FALSE(shown(v, "btForget"));
    EXPECT_EQ(shown(v, "btUpgrade"), c.upgrade);
    EXPECT_EQ(shown(v, "lbMax"), c.max);
    EXPECT_EQ(shown(v, "lbCityLimit"), c.city);
    EXPECT_FALSE(shown(v, "lbLevel"));
    if (c.upgrade) {
      EXPECT_FALSE(v.upgradeGrey());
      v.pressUpgrade();
      // The message carries the hero's id alone. Only the first case sends one, so the trace needs
      // no clearing between cases.
      EXPECT_EQ(sent(tag::Hero_ExSkillUpgradeLv), std::vector<std::string>{"906[1]"});
      // As with ordinary skills, the raised level is stored first and the empty answer then
      // triggers the redraw to Lv2.
      hero(1, c.exLv + 1);
      wire.serverSends(tag::Hero_ExSkillUpgradeLv, "");
      EXPECT_EQ(textOf(v, "lbNowLv"), "当前等级: Lv2");
    }
    v.close();
  }
}

// The learn and upgrade popups as a player sees them.
TEST_F(SkillPopups, Pictures) {
  auto made = engine::render::testing::makePictureScreen();
  // Without a graphics context nothing can be drawn, so the test is skipped instead of failing.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  hero(30);
  money(99999);
  held(503);
  books({9001, 9002, 9003, 9004});
  row("herotalent", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(700)}});
  const auto shoot = [&](const char* name) {
    // Lets the popup and its pictures settle before the shot is taken.
    frames(30);
    return testsupport::shootPicture(made, name);
  };
  auto& l = learn();
  l.setPosition({568, 320});  // where a popup opens: the middle of the screen
  EXPECT_TRUE(testsupport::drawnOver(shoot("skill_learn.png"), l)) << "the learn popup";
  // The learn popup is closed before the next one opens, so it cannot account for what is drawn in
  // the second shot.
  l.close();
  auto& u = upgrade(3);
  u.setPosition({568, 320});
  EXPECT_TRUE(testsupport::drawnOver(shoot("skill_upgrade.png"), u)) << "the upgrade popup";
}

}  // namespace
