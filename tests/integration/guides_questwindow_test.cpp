// The opening guides' quest-window steps on the real quest window: the
// first row's claim or go button while any reward waits, the close button
// once none does; each hole over its real button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/guide/datamodules.hpp"
#include "tests/app/views/task/uitask_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace {

using taskview::UITask;

class QuestWindowGuides : public taskviewtest::UITaskFixture {
 protected:
  void SetUp() override {
    UITaskFixture::SetUp();
    guide::defineGuideDataModules();
  }
  guidestest::FileMatch match_;
};

TEST_F(QuestWindowGuides, TheFirstRowsButtonWhileARewardWaitsElseTheClose) {
  struct Row {
    double tmplId, value, complete;
  };
  struct Case {
    const char* what;
    double guide;
    std::vector<Row> rows;
    int step;
    const char* control;  // of the first row, or of the window for "btClose"
  };
  // 103 waits for its claim; 202 runs with a go-to; 201 runs without one.
  const Case cases[] = {
      {"a reward waits", 50004, {{201, 4, 0}, {103, -1, 103}}, 1, "btComplete"},
      {"no reward waits", 50004, {{201, 4, 0}}, 2, "btClose"},
      {"a reward waits", 50009, {{201, 4, 0}, {103, -1, 103}}, 1, "btComplete"},
      {"a go-to row first", 50009, {{202, 0, 0}}, 1, "btGoto"},
      {"a reward waits", 50013, {{103, -1, 103}}, 1, "btComplete"},
      {"a go-to row first", 50013, {{202, 0, 0}}, 1, "btGoto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + ": " + c.what);
    data().resetData();
    double id = 1;
    for (const Row& r : c.rows) row(id++, r.tmplId, r.value, r.complete);
    runScene();
    UITask& w = open();
    EXPECT_EQ(match_.step(c.guide, *scene_), c.step);
    ASSERT_TRUE(match_.matched);
    EXPECT_EQ(match_.matched->name, UITask::kViewName);
    const std::vector<taskview::UITinyTask*> shownRows = cells(w);
    ASSERT_FALSE(shownRows.empty());
    const std::string what = c.control;
    engine::Node* control = app::ViewUtil::BoundNode(
        what == "btClose" ? static_cast<engine::Node&>(w) : static_cast<engine::Node&>(*shownRows[0]), c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
  }
}

}  // namespace
