// The tavern steps of the shipped guide on the real tavern: the first
// draw at the lower left while the quest is open, the close button at the
// top right once it is finished.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/views/guide/datamodules.hpp"
#include "app/views/tavern/uitavern.hpp"
#include "tests/app/views/tavern/tavern_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace {

using core::Value;

class TavernGuides : public taverntest::TavernFixture {
 protected:
  void SetUp() override {
    TavernFixture::SetUp();
    guide::defineGuideDataModules();
    holdings(100000, 100000);
  }
};

TEST_F(TavernGuides, TheFirstDrawThenTheClose) {
  tavernRecord(now_ + 2, 4);
  const core::Value file = app::readRecord(app::configFolderReader(GAME_SOURCE_DIR "/config"), "config/guides/50207");
  auto& tavern = make<tavern::UITavern>(tavern::UITavern::kViewName);
  frames(2);
  for (const auto& [finished, control] : {std::pair{false, "btBuy_1"}, std::pair{true, "btClose"}}) {
    SCOPED_TRACE(control);
    row("task", 1, {{"tmplId", Value(50207)}, {"value", Value(finished ? -1 : 0)}});
    const std::optional<guide::Match> m = guide::matchGuide(file, *scene_, 0);
    EXPECT_EQ(guidestest::indexIn(file, m), finished ? 2 : 1);
    ASSERT_TRUE(m);
    engine::Node* node = app::ViewUtil::BoundNode(tavern, control);
    if (!node) node = app::ViewUtil::BoundNode(tavern, "btBuy", 1);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(guidestest::holeCovers(*m, *node));
  }
}

}  // namespace
