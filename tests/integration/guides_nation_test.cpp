// The nation panel's steps of the shipped guides on the real panel: the
// shop tab's button while another tab shows, then the next step, the
// hole over the real tab button.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/views/guide/datamodules.hpp"
#include "tests/app/views/war/country/country_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace {

using core::Value;

class NationGuides : public countryviewtest::CountryViews {
 protected:
  void SetUp() override {
    CountryViews::SetUp();
    guide::defineGuideDataModules();
    testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryShop};
  }
  int step(double guideId) { return match_.step(guideId, *scene_); }
  guidestest::FileMatch match_;
};

TEST_F(NationGuides, TheShopTabThenTheNextStep) {
  for (const double guideId : {50112.0, 50211.0}) {
    SCOPED_TRACE(guideId);
    push("task", {{1, {{"tmplId", Value(guideId)}, {"value", Value(0)}}}});
    auto& p = panel();
    ASSERT_EQ(step(guideId), 1);
    engine::Node* tab = app::nodebits::bound(*app::nodebits::bound(p, "btTab", 4), "bt");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *tab));
    p.selectTab(Value(4));
    frames(2);
    EXPECT_EQ(step(guideId), 2) << "tab 4 selected";
    p.removeFromParent();
  }
}

}  // namespace
