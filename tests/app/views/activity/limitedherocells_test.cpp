// The limited-hero page's cells: a ranking row's labels, and a reward
// tier's range text and rewards.

#include <gtest/gtest.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/activity/uiactivityorange.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/activity/activityviews_fixture.hpp"

namespace {

using core::Value;

// Both cell tests create a view by name, pass it one table through onUpdate and read the outcome
// from its bound nodes, so the binding names are tested along with the cell's logic.
class LimitedHeroCells : public activityviewtest::ActivityViewFixture {
 protected:
  static std::string text(engine::Node& view, const char* name, std::optional<double> i = {}) {
    engine::Node* n = i ? app::ViewUtil::BoundNode(view, name, *i) : app::ViewUtil::BoundNode(view, name);
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  // A missing node counts as hidden, so false alone does not prove that the slot exists.
  static bool shown(engine::Node& view, const char* name, double i) {
    engine::Node* n = app::ViewUtil::BoundNode(view, name, i);
    return n && n->isVisible();
  }
  // Amounts are 1000 times the reward's position, so a label tells which reward filled it: reward
  // 2 gives "2000".
  static Value tier(double from, double to, int rewards) {
    auto list = core::Table::make();
    for (int k = 1; k <= rewards; ++k)
      list->push(Value(core::Table::map(
          {{Value("type"), Value(1)}, {Value("param"), Value(6)}, {Value("amount"), Value(1000.0 * k)}})));
    return Value(core::Table::map(
        {{Value("fromrank"), Value(from)}, {Value("torank"), Value(to)}, {Value("dropList"), Value(list)}}));
  }
};

TEST_F(LimitedHeroCells, RangeTexts) {
  // The open form starts above an upper rank of 1000: 5 to 1000 reads "5-1000", 5 to 1001 reads
  // "5+". Equal ends collapse to one number.
  struct Case {
    double from, to;
    const char* text;
  } cases[] = {{1, 1, "1"}, {2, 3, "2-3"}, {4, 20, "4-20"}, {21, 1000000, "21+"}, {5, 1000, "5-1000"}, {5, 1001, "5+"}};
  for (const Case& c : cases) EXPECT_EQ(activity::tierRangeText(c.from, c.to), c.text) << c.from << "-" << c.to;
}

TEST_F(LimitedHeroCells, TheTierCellFillsItsRangeAndSlots) {
  core::Ref<app::ViewBase> cell = app_->createView(activity::UIActivityOrange1::kViewName);
  const Value two = tier(2, 3, 2);
  cell->call("onUpdate", core::Args(&two, 1));
  EXPECT_EQ(text(*cell, "lbRank"), "第2-3名");
  EXPECT_EQ(text(*cell, "lbAmt", 2), "2000");
  // The same cell is filled again with fewer rewards, so slot 2, which just showed "2000", has to
  // be hidden.
  const Value one = tier(21, 1000000, 1);
  cell->call("onUpdate", core::Args(&one, 1));
  EXPECT_EQ(text(*cell, "lbRank"), "第21+名");
  EXPECT_TRUE(shown(*cell, "ndIcon", 1));
  EXPECT_FALSE(shown(*cell, "ndIcon", 2)) << "a slot past the rewards is empty";
  EXPECT_FALSE(shown(*cell, "lbAmt", 2));
}

TEST_F(LimitedHeroCells, TheRankingRowShowsRankNameAndScore) {
  core::Ref<app::ViewBase> row = app_->createView(activity::UIActivityOrange::kViewName);
  const Value r(
      core::Table::map({{Value("rank"), Value(3)}, {Value("name"), Value("乙")}, {Value("score"), Value(90)}}));
  row->call("onUpdate", core::Args(&r, 1));
  EXPECT_EQ(text(*row, "rank"), "3");
  EXPECT_EQ(text(*row, "name"), "乙");
  EXPECT_EQ(text(*row, "score"), "90");
}

}  // namespace
