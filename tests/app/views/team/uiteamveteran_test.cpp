// The veteran popup over the soldier screens' small world: the raise
// price per type and param, the reserve and team raises with their
// toasts, and a reserve stack gone before its raise.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/team/registration.hpp"
#include "app/views/team/registration.hpp"
#include "app/views/team/uiteamveteran.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using team::UITeamVeteran;
using team::UITinyVeteranSoldier;
namespace tag = native::MSG_TAG;

// Opens the veteran popup over synced rows and follows a raise from the price to the request and
// its toast. The fixture registers the team models and views and supplies a hero model, then each
// test syncs what the player owns, opens the popup and works on one row of its list. A stack is
// listed when its level is behind the player's level of that kind. Reserve stacks are raised by a
// picked amount, team stacks whole, each with its own message, and the toast waits for the
// server's reply.
class Veterans : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    // open() makes the popup by its view name, so the registration has to be done before any test
    // body runs.
    team::registerTeamModels();
    team::registerTeamViews();
    // The hero model: template 31 named, the growth tables the game's.
    heroes_.manager(hero::HeroManager::kKey, [](app::MyApp& app, const std::string& key) {
      hero::HeroManager::Options o;
      // Template 31 is answered from the text below, other hero templates are reported as missing,
      // and all remaining names go to the game's config folder. No test depends on the game's own
      // hero templates that way.
      o.reader = [game = app::configFolderReader(GAME_SOURCE_DIR "/config")](
                     std::string_view name) -> std::optional<std::string> {
        // The exact name must be tested before the prefix, or template 31 would be reported as
        // missing with the rest.
        if (name == std::string(hero::HeroManager::kTemplateFolder) + "31")
          return std::string("{id = 31, name = \"阿尔\", quality = 2}");
        if (name.starts_with(hero::HeroManager::kTemplateFolder)) return std::nullopt;
        return game(name);
      };
      return core::Ref<app::ManagerBase>(new hero::HeroManager(app, key, std::move(o)));
    });
  }
  // Runs two frames before handing the popup out, since the tests look for the rows in its table
  // straight away.
  UITeamVeteran& open() {
    auto& v = make<UITeamVeteran>(UITeamVeteran::kViewName, {core::Value(scene_)});
    frames(2);
    return v;
  }
  // Finds the tile that shows entry i, counted from 0, while the cells count from 1. Returns null
  // when no cell shows that entry, so callers check the result before using it.
  static UITinyVeteranSoldier* row(UITeamVeteran& v, std::size_t i) {
    std::vector<UITinyVeteranSoldier*> rows;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* r = dynamic_cast<UITinyVeteranSoldier*>(&n)) rows.push_back(r);
      for (auto& c : n.getChildren()) walk(*c);
    };
    walk(*static_cast<engine::Node*>(v.table()));
    // The order of the nodes in the tree says nothing about the order of the data, so the index is
    // read from the cell around each tile.
    for (auto* r : rows)
      if (auto* cell = dynamic_cast<app::ListCell*>(r->getParent()); cell && cell->dataIdx == static_cast<int>(i + 1))
        return r;
    return nullptr;
  }
  // Writes each cost as "type/param=value", so 930 of type 1, param 2 reads "1/2=930".
  static std::vector<std::string> costs(const UITinyVeteranSoldier& r) {
    std::vector<std::string> out;
    for (const cost::Cost& c : r.price())
      out.push_back(std::to_string(c.type) + "/" + core::formatNumber(c.param) + "=" + core::formatNumber(c.value));
    return out;
  }
  // The values of a row carry no names, so their order is what gives them meaning. Here the hero's
  // row id comes second, and heroRow must sync a hero under that id.
  void teamRow(double id, double hero) {
    sync("team", {{id, {core::Value(1), core::Value(hero), core::Value(0), core::Value(0)}}});
  }
  void stackRow(double id, double teamId, double tmplId, double level, double amount) {
    sync("teamsoldier", {{id,
                          {core::Value(teamId), core::Value(1), core::Value(tmplId), core::Value(level),
                           core::Value(amount), core::Value(1)}}});
  }
  void heroRow(double id, double tmplId) {
    sync("hero", {{id, {core::Value(tmplId), core::Value(1), core::Value(1)}}});
  }

 private:
  // A member and not a local of SetUp, so that the hero model stays in place for the whole test.
  testsupport::StandIns heroes_;
};

TEST(VeteranPrice, TheDifferencePerTypeAndParamTimesTheAmount) {
  using cost::Cost;
  // Each result is the new cost less the old one of the same type and param, times n. In the first
  // case (150 - 100) * 10 = 500, while 9001 has no old cost and gives 20 * 10 = 200.
  struct Case {
    std::vector<Cost> now, then;
    double n;
    std::vector<std::pair<double, double>> out;  // param, value
  } cases[] = {
      {{{1, 2, 150}, {4, 9001, 20}}, {{1, 2, 100}}, 10, {{2, 500}, {9001, 200}}},
      // Equal costs of the first currency: only the second remains.
      {{{1, 2, 100}, {4, 9001, 20}}, {{1, 2, 100}}, 10, {{9001, 200}}},
      // An old record without a counterpart lowers nothing.
      {{{1, 2, 150}}, {{1, 3, 100}}, 2, {{2, 300}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> got;
    // The comparison is by order too: the costs come out in the order of the now list.
    for (const Cost& r : team::raisePrice(c.now, c.then, c.n)) got.emplace_back(r.param, r.value);
    EXPECT_EQ(got, c.out);
  }
}

TEST_F(Veterans, NoVeteransLeaveTheListEmpty) {
  // The reserve stack has the same level 2 the player owns, so nobody is behind and there is
  // nothing to list.
  soldierRow(1, 1101, 2);
  reserveRow(11, 1101, 2, 30);
  UITeamVeteran& v = open();
  EXPECT_TRUE(v.entries().empty());
  EXPECT_EQ(textOf(at(v, "veteranDesc")), UITeamVeteran::kNone);
}

TEST_F(Veterans, AReserveStackRaisesThePickedAmount) {
  soldierRow(1, 1101, 2);
  // Level 1 against the owned level 2 makes these ten veterans.
  reserveRow(11, 1101, 1, 10);
  player(1, 0, 5000);
  // 500 of item 9001 are more than the 200 the whole stack needs, so the raise does not fail for
  // lack of items.
  itemRow(1, 9001, 500);
  UITeamVeteran& v = open();
  EXPECT_EQ(textOf(at(v, "veteranDesc")), UITeamVeteran::kSome);
  UITinyVeteranSoldier* r = row(v, 0);
  ASSERT_NE(r, nullptr);
  // 100 coin and 20 items now against 7 coin then, for the whole 10.
  EXPECT_EQ(costs(*r), (std::vector<std::string>{"1/2=930", "4/9001=200"}));
  EXPECT_TRUE(visible(at(*r, "lyHomeSoldier")));
  EXPECT_EQ(textOf(at(*r, "heroName")), "所在：家园");
  // The price follows the picker at once: 93 * 4 = 372 and 20 * 4 = 80.
  r->picker()->setCurAmount(4);
  EXPECT_EQ(costs(*r), (std::vector<std::string>{"1/2=372", "4/9001=80"}));
  r->pressUpgrade();
  // A reserve raise names the reserve row, 11, and the picked amount.
  EXPECT_EQ(sent(tag::Team_HomeSoldierUpLv), std::vector<std::string>{"1018[11,4]"});
  wire.serverSends(tag::Team_HomeSoldierUpLv, "");
  ASSERT_EQ(toasts.shown.size(), 1u);
  // The toast speaks of the 4 that were picked, not the 10 in the stack; the true marks a success,
  // where the refusal test expects false.
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("4个s1101成功升级到了Lv5(+2)"), true));
}

TEST_F(Veterans, ATeamStackRaisesWhole) {
  soldierRow(1, 1101, 2);
  // The name on the row is found along a chain: stack 71 belongs to team 7, which hero 5 leads,
  // whose template 31 is named 阿尔 in the fixture.
  heroRow(5, 31);
  teamRow(7, 5);
  stackRow(71, 7, 1101, 1, 6);
  player(1, 0, 5000);
  itemRow(1, 9001, 500);
  UITeamVeteran& v = open();
  UITinyVeteranSoldier* r = row(v, 0);
  ASSERT_NE(r, nullptr);
  // A team stack is raised as a whole, so the part for reserve stacks stays hidden.
  EXPECT_FALSE(visible(at(*r, "lyHomeSoldier")));
  EXPECT_EQ(textOf(at(*r, "heroName")), "所在：阿尔");
  r->pressUpgrade();
  // The request carries the team and the kind but no amount, unlike the reserve raise.
  EXPECT_EQ(sent(tag::Team_SoldierUpLv), std::vector<std::string>{"1019[7,1101]"});
  wire.serverSends(tag::Team_SoldierUpLv, "");
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "6个s1101成功升级到了Lv5(+2)");
}

TEST_F(Veterans, ARefusalOrAGoneStackRaisesNothing) {
  soldierRow(1, 1101, 2);
  reserveRow(11, 1101, 1, 10);
  player(1, 0, 5000);
  itemRow(1, 9001, 500);
  UITeamVeteran& v = open();
  UITinyVeteranSoldier* r = row(v, 0);
  ASSERT_NE(r, nullptr);
  r->pressUpgrade();
  wire.serverSends(tag::Team_HomeSoldierUpLv, "老兵已升级");
  ASSERT_EQ(toasts.shown.size(), 1u);
  // The server's text is shown unchanged, as a failure.
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("老兵已升级"), false));
  // The stack goes while the row still shows it.
  toasts.shown.clear();
  // Drops the reserve row along with everything else. The kind and the means to pay are put back,
  // so only the missing stack can stop the second raise.
  data().resetData();
  soldierRow(1, 1101, 2);
  player(1, 0, 5000);
  itemRow(1, 9001, 500);
  r->pressUpgrade();
  // Still the one request from the first press: the second press checks that the stack exists
  // before it sends anything.
  EXPECT_EQ(sent(tag::Team_HomeSoldierUpLv).size(), 1u);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(UITinyVeteranSoldier::kGone), false));
}

}  // namespace
