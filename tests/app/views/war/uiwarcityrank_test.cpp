// The side rank panel: its layout by side, its list replaced by update
// (also by name), the count, and cells showing a team's name, place and
// hero, an entry without a team leaving its cell as it was.

#include <gtest/gtest.h>

#include "app/views/war/uiwarcityrank.hpp"
#include "core/table.hpp"
#include "tests/app/views/war/war_fixture.hpp"

namespace {

using namespace wartest;

// Panels and cells are created by their registered view names and then driven the way callers do,
// by passing tables to their update methods. The panel is tried on both sides, 1 and -1, with the
// same two teams, while a single cell outside the scene takes one entry after another and must
// keep what an entry does not supply.
class SideRank : public WarViews {};

// Builds one list entry. The place lies beside the team table, not inside it, so an entry without
// a team still has a place.
Value entry(std::optional<std::pair<const char*, double>> team, double idx) {
  auto t = core::Table::make();
  if (team) {
    auto tm = core::Table::make();
    tm->set("name", Value(team->first));
    tm->set("heroTmplId", Value(team->second));
    t->set("team", Value(tm));
  }
  t->set("idx", Value(idx));
  return Value(t);
}

TEST_F(SideRank, UpdateFillsTheListAndTheCount) {
  for (const double side : {1.0, -1.0}) {
    const Value args[] = {Value(side), Value(kCity), Value()};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarCityRank::kViewName, core::Args(args, 3));
    scene_->addChild(v);
    auto& panel = *dynamic_cast<war::UIWarCityRank*>(v.get());
    ASSERT_TRUE(panel.list()) << side;
    auto list = core::Table::make();
    list->set(Value(1), entry(std::make_pair("甲队", 101.0), 1));
    list->set(Value(2), entry(std::make_pair("乙队", 999.0), 2));
    const Value call[] = {Value(list), Value(7)};
    // Goes through the call by name, with a list that counts from 1.
    panel.call("update", core::Args(call, 2));
    frames(30);
    EXPECT_EQ(panel.entries().size(), 2u);
    auto* amount = dynamic_cast<engine::ui::Text*>(bound(panel, "leftamt"));
    ASSERT_TRUE(amount);
    // The 7 differs from the two entries on purpose: the label shows the second argument, not the
    // length of the list.
    EXPECT_EQ(amount->getString(), "7");
    v->removeFromParent();
  }
}

TEST_F(SideRank, ACellShowsItsTeam) {
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarCityRankNode::kViewName);
  auto& cell = *dynamic_cast<war::UIWarCityRankNode*>(v.get());
  const auto text = [&](const char* name) { return dynamic_cast<engine::ui::Text*>(bound(cell, name))->getString(); };
  EXPECT_EQ(text("lbName"), "");
  cell.onUpdate(entry(std::make_pair("甲队", 101.0), 3));
  EXPECT_EQ(text("lbName"), "甲队");
  EXPECT_EQ(text("teamIndex"), "3");
  EXPECT_EQ(text("lbHeroName"), "阿尔文");
  cell.onUpdate(entry(std::nullopt, 4));
  // Place 4 was given but 3 remains, so the whole entry is skipped and not just its team fields.
  EXPECT_EQ(text("teamIndex"), "3") << "an entry without a team leaves the cell";
  cell.onUpdate(entry(std::make_pair("乙队", 999.0), 5));
  // Hero 999 has no template, so the label keeps the name from the earlier hero 101.
  EXPECT_EQ(text("lbHeroName"), "阿尔文") << "no template: the hero name stays";
  testsupport::clearLog();
}

}  // namespace
