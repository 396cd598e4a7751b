// The season window's steps of the shipped guides on the real window and
// its real chests page: tab 3 while another tab shows, the takeable key,
// a chest, and the close; the task tab of the season-task guide. Each hole
// over its real control.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/models/liveness/registration.hpp"
#include "app/views/guide/datamodules.hpp"
#include "app/views/liveness/registration.hpp"
#include "app/views/liveness/uilivenessbonus.hpp"
#include "app/views/war/season/uiseason.hpp"
#include "tests/app/views/war/season/season_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace {

using namespace seasontest;
using warseason::UISeason;

// The pages of features this test does not look at.
struct PageStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "PageStandIn"; }
};

class SeasonGuides : public SeasonViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    SeasonViews::registerMore(s);
    liveness::registerLivenessModels();
    liveness::registerLivenessViews();
    for (const char* name : {"war.season.uiwartreasure", "liveness.uiactivityorange", "war.season.uiseasontask"})
      s.view<PageStandIn>(name);
  }
  void SetUp() override {
    SeasonViews::SetUp();
    guide::defineGuideDataModules();
  }
  UISeason& window(double tab) {
    const Value args[] = {sceneValue(), Value(tab)};
    core::Ref<app::ViewBase> v = app_->createView(UISeason::kViewName, core::Args(args, 2));
    frames(30);
    return *dynamic_cast<UISeason*>(v.get());
  }
  void quest(double id, bool other) {
    push("task", {{1, {{"tmplId", Value(other ? id + 1 : id)}, {"value", Value(0)}}}});
  }
  int step(double guideId) { return match_.step(guideId, *scene_); }
  guidestest::FileMatch match_;
};

TEST_F(SeasonGuides, TheLivenessStepsFollowTheTabAndTheKeys) {
  struct Case {
    const char* what;
    double guide, tab;
    std::optional<double> key;  // a takeable key
    bool other;                 // the row is another quest's
    int step;
    const char* control;  // on the window, or ("lyLivKey", "ndLivBonus") on the page
    double index;
  };
  const Case cases[] = {
      {"opened on tab 1", 50109, 1, std::nullopt, false, 1, "btTab", 3},
      {"key 1 takeable", 50109, 3, 1, false, 2, "lyLivKey", 1},
      {"no takeable key: a chest", 50109, 3, std::nullopt, false, 3, "ndLivBonus", 1},
      {"the row moved on: the close", 50109, 3, std::nullopt, true, 4, "btClose", 0},
      {"key 2 takeable", 50131, 3, 2, false, 2, "lyLivKey", 2},
      {"the task tab", 50218, 1, std::nullopt, false, 1, "btTab", 2},
      {"the task page's close", 50218, 2, std::nullopt, true, 3, "btClose", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + ": " + c.what);
    liveness::UILivenessBonus::takeKeys().asTable().clear();
    quest(c.guide, c.other);
    UISeason& w = window(c.tab);
    if (c.key) liveness::UILivenessBonus::takeKeys().asTable().set(*c.key, Value(core::Table::make()));
    EXPECT_EQ(step(c.guide), c.step);
    if (match_.matched) {
      const std::string what = c.control;
      engine::Node& owner = what.starts_with("bt") ? static_cast<engine::Node&>(w) : *w.tabView();
      engine::Node* control =
          c.index > 0 ? bound(owner, c.control, static_cast<int>(c.index)) : bound(owner, c.control);
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
    }
    w.removeFromParent();
    frames(2);
  }
  liveness::UILivenessBonus::takeKeys().asTable().clear();
}

}  // namespace
