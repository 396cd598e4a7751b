// The level-up announcements: the castle line of the new lord level (from
// the city model's building table), one closing and one callback for any
// taps, heroes shown in turn from level - 1, and taps while a hero animates
// skipping no one.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/hero/levelup.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHeroUpgradeLevel;
using heroview::UIOwnerLevelUpgrade;

// Runs the lord and hero level-up views against a castle building table whose rows are known. A
// test first writes the player and hero rows, then opens a view through owner() or heroes(), and
// alternates taps with frames() so that animations and fades can advance. A view takes itself off
// the scene when it closes, so tests that look at it afterwards hold their own reference.
class LevelUp : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    city::registerCityModels();
    // Castle levels count from 1, so level 12 is asked by row 4 and level 10 by row 2. The rows
    // are out of order at the end (12, then 11), and 13 appears in none of them.
    castleRows({0, 10, 0, 12, 11});
  }
  // The shipped building table with the castle's upgrade rows asking for
  // these lord levels (0: no level asked).
  void castleRows(std::vector<double> levels) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + city::CityMgr::kBuildingFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    core::Decoded<Value> table = app::Serialize::decode(text.str(), city::CityMgr::kBuildingFile);
    // A failed assertion returns from this helper only; the calling SetUp() would carry on with
    // the table as it was.
    ASSERT_TRUE(table.ok());
    auto rows = core::Table::make();
    for (double lv : levels) {
      auto cond = core::Table::make();
      // For 0 the condition table stays empty, so the row exists and still counts in the numbering
      // but names no lord level.
      if (lv > 0) cond->set("playerLv", Value(lv));
      auto row = core::Table::make();
      row->set("condition", Value(cond));
      rows->push(Value(row));
    }
    table.value().asTable().get(UIOwnerLevelUpgrade::kCastle).asTable().set("upgrade", Value(rows));
    write(city::CityMgr::kBuildingFile, std::string(app::Serialize::serialize(table.value()).asText()));
  }
  void lord(double level) { row("player", 1, {{"level", Value(level)}}); }
  UIOwnerLevelUpgrade& owner(double old, int* calls) {
    Value cb;
    if (calls)
      cb = Value(core::function([calls](core::Args) {
        // The counter is captured as a pointer, so the caller's int must outlive the view that
        // holds this callback.
        ++*calls;
        return Value();
      }));
    // As the scene views service opens it: the running scene first.
    const Value a[] = {Value(scene_), Value(old), Value(), cb};
    core::Ref<app::ViewBase> v = app_->createView(UIOwnerLevelUpgrade::kViewName, core::Args(a, 4));
    return *dynamic_cast<UIOwnerLevelUpgrade*>(v.get());
  }
  UIHeroUpgradeLevel& heroes(std::vector<double> ids) {
    auto list = core::Table::make();
    for (double id : ids) list->push(Value(id));
    const Value a[] = {Value(list)};
    core::Ref<app::ViewBase> v = app_->createView(UIHeroUpgradeLevel::kViewName, core::Args(a, 1));
    return *dynamic_cast<UIHeroUpgradeLevel*>(v.get());
  }
};

TEST_F(LevelUp, TheCastleLineNamesTheRowAskingForTheNewLevel) {
  struct Case {
    double level;
    bool shown;
    const char* row;
  };
  // The line shows the number of the matching row: 12 gives row 4, shown as "4级". No row asks for
  // 13, so that case expects the line hidden.
  for (const Case c : {Case{12, true, "4级"}, Case{10, true, "2级"}, Case{13, false, ""}}) {
    lord(c.level);
    UIOwnerLevelUpgrade& o = owner(c.level - 1, nullptr);
    EXPECT_EQ(o.getParent(), scene_.get());
    EXPECT_EQ(o.getLocalZOrder(), heroview::kAnnouncementDepth);
    EXPECT_EQ(textOf(o, "lbnewlevel"), "Lv." + core::formatNumber(c.level));
    EXPECT_EQ(shown(o, "lbHomeDesc"), c.shown) << c.level;
    if (c.shown) {
      EXPECT_EQ(textOf(o, "lbhomelevel"), c.row) << c.level;
    }
    o.removeFromParent();
  }
}

TEST_F(LevelUp, TapsOnTheLordCloseItOnceAndCallBackOnce) {
  lord(12);
  int calls = 0;
  UIOwnerLevelUpgrade& o = owner(11, &calls);
  // The view leaves the scene on closing, yet it is tapped and asked for its parent after that;
  // this reference keeps it alive.
  core::Ref<UIOwnerLevelUpgrade> keep(&o);
  frames(3);
  tap(*part(o, "lyRoot"));
  // A second tap before any frame passes, and a third 30 frames later, must neither restart the
  // closing nor run the callback again.
  o.tapRoot();
  frames(30);
  o.tapRoot();
  frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(o.getParent(), nullptr);
}

TEST_F(LevelUp, HeroesShowFromLevelMinusOneAndTapsWhileAnimatingSkipNoOne) {
  lord(30);
  row("hero", 1, {{"tmplId", Value(101)}, {"level", Value(5)}, {"star", Value(0)}});
  row("hero", 2, {{"tmplId", Value(301)}, {"level", Value(9)}, {"star", Value(1)}});
  UIHeroUpgradeLevel& h = heroes({1, 1, 2});
  core::Ref<UIHeroUpgradeLevel> keep(&h);
  EXPECT_EQ(h.current(), 1);
  EXPECT_EQ(textOf(h, "lbPrevLv"), "Lv.4");
  EXPECT_EQ(textOf(h, "lbCurLv"), "Lv.5");
  hero::HeroManager& hm = *app_->manager<hero::HeroManager>();
  const double at4 = hm.GetHeroAttrs(1, 101, 0, 4)->get("attack").numberOr(0);
  const double at5 = hm.GetHeroAttrs(1, 101, 0, 5)->get("attack").numberOr(0);
  // The expected gain is the difference between the hero's attack at levels 4 and 5, with template
  // and star unchanged.
  EXPECT_EQ(textOf(*app::ViewUtil::BoundNode(h, "lbAttr", 1), "lbAdd"), "+" + core::formatNumber(at5 - at4));
  // A tap every frame: only those after a hero's animation count, so each
  // hero stays up for the fades and the whole "test" animation.
  std::vector<double> seen{h.current()};
  std::vector<int> lasted;
  int since = 0;
  std::size_t left = h.left();
  // The bound of 400 frames ends the loop if the view never leaves.
  for (int i = 0; i < 400 && h.getParent(); ++i) {
    h.tapRoot();
    // A switch is noticed by the remaining count and not by the hero id, because the list {1, 1,
    // 2} goes from hero 1 to hero 1 first.
    if (h.left() != left) {
      left = h.left();
      seen.push_back(h.current());
      lasted.push_back(since);
      since = 0;
    }
    ++since;
    frames(1);
  }
  EXPECT_EQ(seen, (std::vector<double>{1, 1, 2}));
  // An entry is added at a switch, so three heroes give two entries and the last hero's stay is
  // not measured.
  for (int frames : lasted) EXPECT_GE(frames, 24);
  EXPECT_EQ(h.getParent(), nullptr);
}

TEST_F(LevelUp, AListedTwiceHeroIsShownTwice) {
  lord(30);
  row("hero", 1, {{"tmplId", Value(101)}, {"level", Value(5)}, {"star", Value(0)}});
  UIHeroUpgradeLevel& h = heroes({1, 1});
  core::Ref<UIHeroUpgradeLevel> keep(&h);
  // Starts at 1 for the hero already up when the view opens; each drop of left() caused by a tap
  // adds one more.
  int shows = 1;
  for (int i = 0; i < 400 && h.getParent(); ++i) {
    const std::size_t before = h.left();
    if (h.armed()) h.tapRoot();
    shows += h.left() < before;
    frames(1);
  }
  EXPECT_EQ(shows, 2);
}

}  // namespace
