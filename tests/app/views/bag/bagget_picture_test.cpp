// The reward popup as the player sees it: nine rewards over a scene,
// drawn headless and kept as a picture.

#include <gtest/gtest.h>

#include "app/views/bag/uibagget.hpp"
#include "tests/app/views/bag/picture_fixture.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

using core::Value;

class BagGetPicture : public bagtest::RewardPicture {};

// Nine rewards in one row scaled to two thirds: every entry inside the
// panel, the panel inside the screen, the title bright on its bar.
TEST_F(BagGetPicture, NineRewards) {
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();

  // Gold, coins, three items, the sword and more, as a reply gives them.
  const double rewards[][3] = {{1, 1, 120},  {1, 2, 15000}, {4, 101, 5}, {4, 102, 1}, {4, 501, 1},
                               {4, 151, 12}, {4, 201, 2},   {4, 202, 3}, {4, 301, 1}};
  auto list = core::Table::make();
  for (const auto& r : rewards)
    list->set(Value(static_cast<double>(list->length() + 1)),
              Value(core::Table::map(
                  {{Value("type"), Value(r[0])}, {Value("param"), Value(r[1])}, {Value("amount"), Value(r[2])}})));
  const Value argv[] = {Value(core::Ref<core::HostObject>(scene_.get())), Value(list), Value("恭喜获得")};
  auto view = app_->createView(bag::UIBagGet::kViewName, core::Args(argv, 3));
  step(0.5f);

  shoot("bag_get_nine.png");

  auto& popup = dynamic_cast<bag::UIBagGet&>(*view);
  ASSERT_EQ(popup.entries().size(), 9u);
  const engine::Rect screen(0, 0, visible().width, visible().height);
  const engine::Rect panel = testsupport::worldBox(*popup.getResourceNode()->getChildByName("bg"));
  EXPECT_TRUE(testsupport::insideWithMargin(panel, screen, 0));
  for (const auto& e : popup.entries()) {
    const engine::Rect box = testsupport::worldBox(*app::ViewUtil::BoundNode(*e, "lyBg"));
    EXPECT_TRUE(testsupport::insideWithMargin(box, panel, 0)) << "an entry outside the panel";
  }
  // The panel is dark; the dimmed ground around it darker than its own green.
  const auto inPanel = pixel(panel.minX() + 6, panel.minY() + 30);
  EXPECT_LT(inPanel.r + inPanel.g + inPanel.b, 200);
  const auto outside = pixel(4, 4);
  EXPECT_LT(outside.g, 110) << "the ground is dimmed behind the popup";
  // Bright title pixels on the title bar.
  const engine::Rect title = testsupport::worldBox(*app::ViewUtil::BoundNode(popup, "lbTitle"));
  int bright = 0;
  for (float y = title.minY(); y < title.maxY(); y += 1)
    for (float x = title.minX(); x < title.maxX(); x += 1) {
      const auto p = pixel(x, y);
      bright += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(bright, 20);
}

}  // namespace
