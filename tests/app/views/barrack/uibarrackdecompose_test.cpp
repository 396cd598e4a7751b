// The several-item breakdown: the player's academy items sorted by sortid
// with the soldierium of their whole stacks, the page filter of browse mode,
// the selection of select mode (by tap and by page tab) with its total, one
// waited request for all, and an empty selection after it or after leaving
// select mode.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/views/barrack/uibarrackdecompose.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/barrack/barrack_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using barrack::UIBarrackDecompose;
using core::Value;
namespace tag = native::MSG_TAG;

class ManyDecompose : public barracktest::AcademyViews {
 protected:
  void SetUp() override {
    AcademyViews::SetUp();
    app::registerUIEmptyView();  // the cells' plain layout view
    // 1105: page 0, 18 a unit; 1201: page 0, 3; 1101: page 1, 3; 1501: page 5, 18; 101: no academy row.
    row("item", 1, {{"tmplId", Value(1105)}, {"stack", Value(5)}});
    row("item", 2, {{"tmplId", Value(1201)}, {"stack", Value(4)}});
    row("item", 3, {{"tmplId", Value(1101)}, {"stack", Value(2)}});
    row("item", 4, {{"tmplId", Value(1501)}, {"stack", Value(1)}});
    row("item", 5, {{"tmplId", Value(101)}, {"stack", Value(9)}});
  }
  UIBarrackDecompose& popup() { return make<UIBarrackDecompose>(UIBarrackDecompose::kViewName, {Value(scene_)}); }
  static std::vector<double> ids(const UIBarrackDecompose& p) {
    std::vector<double> out;
    for (const Value& r : p.rows()) out.push_back(app::numberField(r, "tmplId"));
    return out;
  }
  static std::vector<double> selected(const UIBarrackDecompose& p) {
    std::vector<double> out;
    for (const auto& [id, r] : p.selection()) out.push_back(id);
    return out;
  }
};

TEST_F(ManyDecompose, BrowseListsAcademyItemsBySortidAndFiltersByPage) {
  auto& p = popup();
  EXPECT_EQ(p.mode(), UIBarrackDecompose::BROWSE);
  EXPECT_EQ(p.filterButton(), 1);
  // sortid: 1101 2002, 1501 2019, 1105 2101, 1201 2104; 101 has no academy row.
  EXPECT_EQ(ids(p), (std::vector<double>{1101, 1501, 1105, 1201}));
  struct Case {
    int button;
    std::vector<double> listed;
  } cases[] = {{2, {1105, 1201}}, {3, {1101}}, {7, {1501}}, {5, {}}, {1, {1101, 1501, 1105, 1201}}};
  for (const Case& c : cases) {
    p.tapFilter(c.button);
    EXPECT_EQ(ids(p), c.listed) << "button " << c.button;
  }
  // Browse: a tap opens the one-item breakdown with that record.
  p.tapRow(3);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UIBarrackDecompose::kOnePopup);
  EXPECT_EQ(app::numberField(views.opened[0].args.at(0), "tmplId"), 1105);
  EXPECT_TRUE(p.selection().empty());
}

TEST_F(ManyDecompose, SelectModeTogglesByTapAndByPageAndSendsOneWaitedRequest) {
  auto& p = popup();
  p.tapFilter(3);  // browse on page 1; select mode lists every page
  p.showSelect();
  EXPECT_EQ(ids(p), (std::vector<double>{1101, 1501, 1105, 1201}));
  p.tapRow(3);  // 1105: 5 x 18
  EXPECT_EQ(selected(p), (std::vector<double>{1105}));
  EXPECT_EQ(p.total(), 90);
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(p, "ndStyle", 2), "lbTotal")), "共90");
  p.tapTab(1);  // page 0: 1105 and 1201
  EXPECT_EQ(selected(p), (std::vector<double>{1105, 1201}));
  EXPECT_EQ(p.total(), 90 + 12);
  p.tapTab(2);  // page 1
  p.tapTab(1);  // off again: only page 0's records go
  EXPECT_EQ(selected(p), (std::vector<double>{1101}));
  p.tapRow(1);  // 1101 again: off
  EXPECT_TRUE(p.selection().empty());
  p.tapRow(2);
  p.tapRow(3);

  // Leaving and coming back starts empty.
  p.hideSelect();
  EXPECT_EQ(selected(p), (std::vector<double>{1105, 1501})) << "kept while browsing";
  p.showSelect();
  EXPECT_TRUE(p.selection().empty());

  p.pressDecompose();
  EXPECT_EQ(sent(tag::Home_BarrackDecompose),
            (std::vector<std::string>{std::to_string(tag::Home_BarrackDecompose) + "[0]"}))
      << "nothing selected sends a count of 0";
  answer(tag::Home_BarrackDecompose, "");
  frames(1);
  wire.trace.clear();
  p.tapRow(3);
  p.tapRow(2);
  p.pressDecompose();
  p.pressDecompose();  // awaited: nothing more
  EXPECT_EQ(sent(tag::Home_BarrackDecompose),
            (std::vector<std::string>{std::to_string(tag::Home_BarrackDecompose) + "[2,1105,5,1501,1]"}));
  EXPECT_TRUE(app::MessageDelegate::isWaiting(tag::Home_BarrackDecompose));
  answer(tag::Home_BarrackDecompose, "资源不足");
  frames(1);
  EXPECT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(selected(p), (std::vector<double>{1105, 1501})) << "a refusal keeps the selection";
  p.pressDecompose();
  answer(tag::Home_BarrackDecompose, "");
  frames(1);
  EXPECT_TRUE(p.selection().empty());
  // The server's item change removes what it took.
  data().DeletePlayerData("item", 1);
  frames(2);
  EXPECT_EQ(ids(p), (std::vector<double>{1101, 1501, 1201}));
}

TEST_F(ManyDecompose, PictureOfTheSelectMode) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto& p = popup();
  p.showSelect();
  p.tapTab(1);
  frames(30);
  const auto shot = testsupport::shootPicture(made, "barrack_decompose_select.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(p, "lyList")));
}

}  // namespace
