// The advice popup over the shipped advice table (levels, the tavern's
// opening, the blacksmith's lock, the recommended order) and the
// after-defeat dialog over the battle control's caches.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/combat/result/uicombatcontrast.hpp"
#include "app/views/combat/result/uicombatstrong.hpp"
#include "core/table.hpp"
#include "tests/app/views/combat/result/result_fixture.hpp"

namespace {

using combatresult::UICombatStrong;
using combatresult::UIContrastStrong;
using resulttest::CityStandIn;
using resulttest::GuideStandIn;
using resulttest::TaskStandIn;
namespace ft = combat::fieldtest;

// Values are pushed in order and so get the keys 1, 2, 3. An empty list becomes an empty table,
// not an empty value.
core::Value values(std::vector<double> v) {
  auto t = core::Table::make();
  for (double x : v) t->push(core::Value(x));
  return core::Value(t);
}

// Views are made through the app by name and held in kept_, so the references the helpers return
// stay valid after a test removes a view from its parent.
class Strong : public resulttest::ResultFixture {
 protected:
  // The fixture stands in for the advice; here it is the real one.
  void SetUp() override {
    // The base must run first: the real views are registered after its substitute and so take its
    // place.
    ResultFixture::SetUp();
    combatresult::registerStrongViews();
  }
  // The player's level is written as a record before the popup is made, as it is not among the
  // arguments. The arguments are the scene, the advice type and the two lists of values to
  // compare.
  UICombatStrong& advice(int type, double level, std::vector<double> own = {}, std::vector<double> enemy = {}) {
    row("player", 1, {{"level", core::Value(level)}});
    const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene_)), core::Value(type), values(own),
                                values(enemy)};
    kept_.push_back(app_->createView(UICombatStrong::kViewName, core::Args(args, 4)));
    return *dynamic_cast<UICombatStrong*>(kept_.back().get());
  }
  // Keeps the order of the tabs, so comparing the result checks both which entries show and how
  // they are ranked.
  static std::vector<int> indexes(const UICombatStrong& s) {
    std::vector<int> out;
    for (const auto& t : s.tabs()) out.push_back(t.index);
    return out;
  }
  // The dialog takes no arguments and reads the battle control's caches, so a test fills those
  // before calling this.
  UIContrastStrong& defeat() {
    kept_.push_back(app_->createView(UIContrastStrong::kViewName, {}));
    return *dynamic_cast<UIContrastStrong*>(kept_.back().get());
  }
  void TearDown() override {
    // Views leave the scene and lose their references before the base takes down what they were
    // built on.
    for (auto& v : kept_) v->removeFromParent();
    kept_.clear();
    ResultFixture::TearDown();
  }
  std::vector<core::Ref<app::ViewBase>> kept_;
  static core::Value team(double power) {
    core::Value t = ft::teamInfo({ft::StackSpec{}});
    // The hero table is shared with the team value, so setting a field on it changes the team
    // itself.
    t.asTable().get("heroInfo").asTable().set("template", ft::parse("{tmplid = 101, icon = 101, quality = 2}"));
    t.asTable().set("fightPower", core::Value(power));
    return t;
  }
};

TEST_F(Strong, LevelsAndTheTavernChooseTheEntries) {
  // Entries 3 and 4 need both conditions: level 4 with an open tavern shows 5 and 6 alone, and so
  // does level 5 with it closed. Type 1 has entries of its own.
  struct Case {
    int type;
    double level;
    bool tavern;
    std::vector<int> shown;
  } cases[] = {{1, 4, true, {1, 2}}, {2, 4, true, {5, 6}}, {2, 5, false, {5, 6}}, {2, 5, true, {3, 4, 5, 6}}};
  for (const Case& c : cases) {
    // The set is static and outlives a pass, so it is assigned for a closed tavern as well. The 6
    // in it is what opens the tavern here.
    GuideStandIn::open = c.tavern ? std::set<double>{6} : std::set<double>{};
    UICombatStrong& s = advice(c.type, c.level);
    EXPECT_EQ(indexes(s), c.shown) << c.type << " " << c.level << " " << c.tavern;
    EXPECT_FALSE(visible(at(s, "btTab", 7)));
    s.removeFromParent();
  }
}

TEST_F(Strong, TheEnemysLeadComesFirstMarkedInTheFirstSlot) {
  // The enemy leads in the second value alone, 100 against 40, so entry 2 moves ahead of entry 1.
  // The first value is the player's lead and the third is a tie.
  UICombatStrong& s = advice(1, 5, {100, 40, 100}, {60, 100, 100});
  EXPECT_EQ(indexes(s), (std::vector<int>{2, 1, 7}));
  engine::Node* two = at(s, "btTab", 2);
  EXPECT_TRUE(visible(at(*two, "tuijian")));
  EXPECT_FALSE(visible(at(*at(s, "btTab", 1), "tuijian")));
  EXPECT_EQ(two->getPosition().x, 80) << "moved to the first tab's place";
  // The argument is the entry's own index, not its place on screen: entry 2 now stands first, and
  // the press opens the soldier list.
  s.pressTab(2);
  ASSERT_EQ(TaskStandIn::gone.size(), 1u);
  // What is handed over is a list of actions keyed from 1, and the action's first param names the
  // view to open.
  const core::Value action = TaskStandIn::gone[0].asTable().get(1.0);
  EXPECT_EQ(app::recordField(action, "param").asTable().get(1.0), core::Value("soldier.uisoldierlist"));
}

TEST_F(Strong, AnUnbuiltBlacksmithGreysItsEntryAndSaysWhy) {
  // Level 0 means not built. It is set before the popup is made, and the unlocked case further
  // down makes a new popup after the change.
  CityStandIn::smithyLevel = 0;
  UICombatStrong& s = advice(2, 5);
  const auto& tabs = s.tabs();
  // Looked up by index, since an entry's position depends on which others show and on their
  // ranking.
  auto six = std::find_if(tabs.begin(), tabs.end(), [](const auto& t) { return t.index == 6; });
  ASSERT_NE(six, tabs.end());
  EXPECT_EQ(six->lock, "铁匠铺尚未建造");
  EXPECT_TRUE(app::ColorUtil::isGray(*at(s, "btTab", 6)));
  EXPECT_FALSE(app::ColorUtil::isGray(*at(s, "btTab", 5)));
  s.pressTab(6);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("铁匠铺尚未建造"), false));
  EXPECT_TRUE(TaskStandIn::gone.empty()) << "a locked entry only tells";
  CityStandIn::smithyLevel = 1;
  UICombatStrong& open = advice(2, 5);
  for (const auto& t : open.tabs()) EXPECT_TRUE(t.lock.empty()) << t.index;
}

TEST_F(Strong, TheDefeatTextWeighsTheCachedPowers) {
  // The player's powers are added up and weighed against 80 percent of the enemy's. 500 + 300 =
  // 800 of 1000 gives text 1, and 799 gives text 2. With an enemy power of 0, a power of 5 gives
  // text 1, but 0 against 0 gives text 2.
  struct Case {
    std::vector<double> own, enemy;
    int text;
  } cases[] = {{{500, 300}, {1000}, 1}, {{799}, {1000}, 2}, {{5}, {0}, 1}, {{0}, {0}, 2}};
  for (const Case& c : cases) {
    std::vector<core::Value> own, enemy;
    for (double p : c.own) own.push_back(team(p));
    for (double p : c.enemy) enemy.push_back(team(p));
    control().CacheBattleTeam(own, enemy);
    // An empty building value keeps a building's own text, number 3, out of these cases.
    control().CacheBattleBuilding(core::Value());
    UIContrastStrong& d = defeat();
    EXPECT_EQ(d.shownText(), c.text);
    EXPECT_EQ(visible(at(d, "ndAlloc", 1)), c.text == 1);
    EXPECT_EQ(visible(at(d, "ndAlloc", 2)), c.text == 2);
    EXPECT_FALSE(visible(at(d, "ndAlloc", 3)));
    EXPECT_TRUE(visible(at(d, "btnContrast")));
    EXPECT_FALSE(visible(at(d, "btnGoto")));
    d.removeFromParent();
  }
}

TEST_F(Strong, ABuildingsTextAndWayOnwardsReplaceTheAdvice) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  // 10 against 20 would give text 2 by power alone, so the 3 found below shows that the building's
  // message goes first.
  control().CacheBattleTeam({team(10)}, {team(20)});
  control().CacheBattleBuilding(ft::parse("{losemsg = \"怪物太强了\"}"));
  UIContrastStrong& d = defeat();
  EXPECT_EQ(d.shownText(), 3);
  EXPECT_EQ(textOf(at(d, "ndAlloc", 3)), "怪物太强了");
  EXPECT_TRUE(visible(at(d, "btnContrast"))) << "without goto the comparison stays";
  d.pressContrast();
  frames(30);
  bool opened = false;
  // The press returns nothing, so the popup is looked for by type among the scene's children.
  for (const auto& child : scene_->getChildren())
    opened |= dynamic_cast<combatresult::UICombatContrast*>(child.get()) != nullptr;
  EXPECT_TRUE(opened);

  // The key stands in brackets and quotes because goto is a reserved word in newer Lua. This
  // building has no losemsg, and its goto swaps the comparison button for the way onwards.
  control().CacheBattleBuilding(ft::parse("{[\"goto\"] = {{type = 1, param = {\"worldmap.mapscene\"}}}}"));
  UIContrastStrong& g = defeat();
  EXPECT_FALSE(visible(at(g, "btnContrast")));
  g.pressGoto();
  EXPECT_EQ(TaskStandIn::gone.size(), 1u);
  EXPECT_EQ(g.getParent(), scene_.get()) << "the dialog stays";
}

}  // namespace
