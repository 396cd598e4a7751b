// The transfer list and the transfer point's hint: the cells for the maps
// reached and the one undiscovered map (a map without an exploration table
// never listed), their texts, full bars, grey cells and the current mark;
// the taps (the current point, an inactive one, a jump sent and the list
// closed at once); the hint's activation with the push before and after the
// reply, a hint dismissed before the push, go mode; the older transfer-dot
// hint; the list's picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/travel/transferjump.hpp"
#include "app/views/worldmap/travel/travelhints.hpp"
#include "app/views/worldmap/travel/uitransfer.hpp"
#include "core/callable.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/worldmap/travel/travel_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::NodeTransfer;
using worldmap::UITransfer;
// Checks the transfer list from its data to its taps, and the two hints that belong to transfer
// points. Reached maps come from mapOpen records and active points from building records;
// transferCells turns them into cells, UITransfer shows those, and a tap sends Building_Transfer.
// Several tests play the push and the reply by hand, since the order of the two and the life of
// the view or layer waiting for them decide the result. Building templates, the transfer table and
// the exploration tables are the ones TravelFixture writes.
constexpr int kTransfer = native::MSG_TAG::Building_Transfer;
constexpr int kOccupy = native::MSG_TAG::Building_Occupy;

class TransferTest : public traveltest::TravelFixture {
 protected:
  // The arguments after the parent are the point the player stands at and whether it was activated
  // just now; here it never was.
  UITransfer& list(double current) {
    return dynamic_cast<UITransfer&>(make(UITransfer::kViewName, {core::Value(current), core::Value(false)}));
  }
  // The cell views of the list in row order.
  std::vector<NodeTransfer*> cellViews(UITransfer& v) {
    // World y grows upward, so sorting by its negative puts the top row first. The walk's own
    // order does not matter.
    std::vector<std::pair<float, NodeTransfer*>> found;
    std::vector<engine::Node*> walk{v.list()};
    while (!walk.empty()) {
      engine::Node* n = walk.back();
      walk.pop_back();
      if (auto* c = dynamic_cast<NodeTransfer*>(n)) found.emplace_back(-c->convertToWorldSpace({0, 0}).y, c);
      for (const auto& ch : n->getChildren()) walk.push_back(ch.get());
    }
    std::sort(found.begin(), found.end());
    std::vector<NodeTransfer*> out;
    for (auto& [y, c] : found) out.push_back(c);
    return out;
  }
};

TEST_F(TransferTest, TheListAsATable) {
  struct Case {
    const char* what;
    std::vector<int> reached;
    std::vector<int> listed;  // map ids, in order
    std::vector<bool> found;
  } cases[] = {
      {"only map 1", {1}, {1, 2}, {true, false}},
      {"maps 1 and 3: the undiscovered map 2 between", {1, 3}, {1, 2, 3}, {true, false, true}},
      {"every map with a table reached; map 4 has none", {1, 2, 3, 4}, {1, 2, 3}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Records of the previous row would still count as reached, so the four possible ones go
    // before the new set is pushed.
    drop("mapOpen", {1, 2, 3, 4});
    reached(c.reached);
    const std::vector<worldmap::TransferCell> cells = worldmap::transferCells(*app_);
    // At most one undiscovered map is listed: with map 1 reached, map 2 takes that slot and map 3
    // stays out although it has a table.
    ASSERT_EQ(cells.size(), c.listed.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(app::numberField(cells[i].transfer, "mapId"), c.listed[i]) << i;
      EXPECT_EQ(cells[i].isFind, c.found[i]) << i;
    }
  }
}

TEST_F(TransferTest, AnUnopenedMapWithoutATableTakesNoSlot) {
  // Read once per map: the table goes before the first reading.
  removeFile("config/worldmap/explore/2");
  reached({1});
  const std::vector<worldmap::TransferCell> cells = worldmap::transferCells(*app_);
  // Map 2 can no longer be listed, so the one undiscovered slot passes on to map 3 instead of
  // staying empty.
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(app::numberField(cells[1].transfer, "mapId"), 3);
  EXPECT_FALSE(cells[1].isFind);
}

TEST_F(TransferTest, CellsShowNameDegreeAFullBarAndGreyWhileInactive) {
  reached({1, 3});
  occupation(1, 1060001, 1);
  // 1051001 is one of the two buildings in map 1's exploration table, hence 1/2 below; the
  // transfer point 1060001 is not in that table and adds nothing.
  occupation(2, 1051001, 1);
  UITransfer& v = list(3060001);
  const std::vector<NodeTransfer*> cells = cellViews(v);
  ASSERT_EQ(cells.size(), 3u);
  struct Want {
    const char* name;
    const char* degree;
    bool self, grey;
  } want[] = {
      {"晨曦平原", "探索度:1/2", false, false}, {"? ? ?", "尚未发现", false, true}, {"荒漠", "探索度:0/2", true, true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hinttest::HintFixture::textOf(*cells[i], "labelName"), want[i].name);
    EXPECT_EQ(hinttest::HintFixture::textOf(*cells[i], "labelDiscovery"), want[i].degree);
    EXPECT_EQ(node(*cells[i], "sprSelf")->isVisible(), want[i].self);
    // Reaching a map is not enough for colour. Map 3 is reached and even the current one, but its
    // point 3060001 has no occupation record, so its cell is grey like the undiscovered one.
    EXPECT_EQ(app::ColorUtil::isGray(*cells[i]), want[i].grey);
    // The bar stays at 100 whatever the degree says, at 1/2 and 0/2 as well as on the undiscovered
    // map.
    EXPECT_EQ(dynamic_cast<engine::ui::LoadingBar*>(node(*cells[i], "barDiscovery"))->getPercent(), 100);
  }
  EXPECT_EQ(v.list()->getContentSize(), (engine::Size{360, 370}));
}

TEST_F(TransferTest, TapsOnTheList) {
  reached({1, 2});
  occupation(1, 1060001, 1);
  occupation(2, 2060001, 1);
  UITransfer& v = list(1060001);
  wire.trace.clear();
  v.Tap(1);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("已经在这里了"), false));
  // The list was built while point 2 was active. Changing the record under the open list shows
  // that a tap reads the present status, not the one the cell was made with.
  occupation(2, 2060001, 0);
  v.Tap(2);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("尚未激活这个传送点"), false));
  EXPECT_TRUE(sent(kTransfer).empty());
  EXPECT_NE(v.getParent(), nullptr) << "it stays";
  occupation(2, 2060001, 1);
  v.Tap(2);
  EXPECT_EQ(sent(kTransfer), std::vector<std::string>{"316[2060001]"});
  // No reply has been sent for the jump, so these steps alone have to be enough for the list to
  // leave.
  steps(20);
  EXPECT_EQ(v.getParent(), nullptr) << "closed without waiting";
}

TEST_F(TransferTest, AReplyAfterTheLayerWentLeavesItAlone) {
  auto desc = std::make_shared<worldmap::MapDescription>();
  desc->mapId = 1;
  core::Ref<worldmap::GroundLayer> layer(new worldmap::GroundLayer(desc));
  root_->addChild(layer);
  // The slot lets the pending reply find the layer without keeping it alive: it reads as the
  // layer's address until the layer is cleaned up, and as null from then on.
  const worldmap::LayerSlot slot = worldmap::holdWeakly(layer.get());
  ASSERT_EQ(*slot, layer.get());
  worldmap::sendTransfer(1060001, slot);
  EXPECT_EQ(sent(kTransfer), std::vector<std::string>{"316[1060001]"});
  // The scene changed while the jump was awaited: the layer is cleaned up and goes.
  layer->removeFromParent();
  // The test's own reference still keeps the layer alive here, so it is the removal that empties
  // the slot, not the destructor.
  EXPECT_EQ(*slot, nullptr);
  layer = nullptr;
  // The last reference was dropped above, so the reply now runs with no layer at all and has to
  // stop at the empty slot.
  wire.serverSends(kTransfer, "");
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(TransferTest, ActivationOpensTheListWhicheverComesFirst) {
  reached({1});
  for (bool pushFirst : {true, false}) {
    SCOPED_TRACE(pushFirst ? "push before the reply" : "push after the reply");
    // Puts the point back to inactive, because the first round left record 1 at status 1 and the
    // hint would then offer the list at once.
    occupation(1, 1060001, 0);
    views.opened.clear();
    wire.trace.clear();
    app::HintBase& h = open(worldmap::HintTransfer::kViewName, 1060001);
    EXPECT_EQ(textOf(h, "labelInfo"), "访问后可激活传送门");
    EXPECT_TRUE(node(h, "btnActive")->isVisible());
    EXPECT_FALSE(node(h, "btnTransfer")->isVisible());
    EXPECT_FALSE(node(h, "labelOccupy")->isVisible());
    click(h, "btnActive");
    EXPECT_EQ(sent(kOccupy), std::vector<std::string>{"304[1060001]"});
    EXPECT_TRUE(views.opened.empty());
    if (pushFirst) occupation(1, 1060001, 1);
    wire.serverSends(kOccupy, "");
    if (!pushFirst) occupation(1, 1060001, 1);
    // Exactly one: the push and the reply both belong to the same activation, and the list must
    // not open once for each.
    ASSERT_EQ(views.opened.size(), 1u);
    EXPECT_EQ(views.opened[0].name, "worldmap.ui.uitransfer");
    ASSERT_EQ(views.opened[0].args.size(), 3u);
    EXPECT_EQ(views.opened[0].args[0].numberOr(0), 1060001);
    EXPECT_TRUE(views.opened[0].args[1].truthy()) << "just activated";
    EXPECT_TRUE(closing(h));
    app::HintBase::CloseHint();
    steps(20);
  }
}

TEST_F(TransferTest, AHintDismissedBeforeThePushOpensNoList) {
  reached({1});
  app::HintBase& h = open(worldmap::HintTransfer::kViewName, 1060001);
  click(h, "btnActive");
  // The request is already out when the hint goes. Both the push and the reply then arrive, and
  // neither may open the list for a hint that has left.
  app::HintBase::CloseHint();
  steps(20);
  occupation(1, 1060001, 1);
  wire.serverSends(kOccupy, "");
  EXPECT_TRUE(views.opened.empty());
}

TEST_F(TransferTest, AHeldPointOffersTheListAndGoModeOnlyGo) {
  reached({1});
  occupation(1, 1060001, 1);
  app::HintBase& h = open(worldmap::HintTransfer::kViewName, 1060001);
  EXPECT_EQ(textOf(h, "labelInfo"), "可传送到其他传送点");
  EXPECT_TRUE(node(h, "labelOccupy")->isVisible());
  EXPECT_FALSE(node(h, "btnActive")->isVisible());
  EXPECT_FALSE(node(h, "btnGo")->isVisible());
  click(h, "btnTransfer");
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_FALSE(views.opened[0].args[1].truthy());
  EXPECT_TRUE(closing(h));
  app::HintBase::CloseHint();
  steps(20);

  int went = 0;
  // The third argument, a callback, is what puts the hint in go mode. The point is still held from
  // above, yet its transfer button gives way to the go button.
  const core::Value a[] = {core::Value(1060001), core::Value(), core::Value(core::function([&](core::Args) {
                             ++went;
                             return core::Value();
                           }))};
  core::Ref<app::ViewBase> v = app_->createView(worldmap::HintTransfer::kViewName, core::Args(a, 3));
  auto& g = dynamic_cast<app::HintBase&>(*v);
  g.ShowHint({568, 320}, app::HintBase::RIGHT);
  steps(10);
  EXPECT_FALSE(node(g, "btnActive")->isVisible());
  EXPECT_FALSE(node(g, "btnTransfer")->isVisible());
  EXPECT_TRUE(node(g, "btnGo")->isVisible());
  click(g, "btnGo");
  EXPECT_EQ(went, 1);
  EXPECT_TRUE(closing(g));
}

TEST_F(TransferTest, TheTransferDotHint) {
  // This hint takes the transfer table's record itself, not a building id, so its title and text
  // are the record's name and desc.
  const core::Value record = maps().getTransferMap(1);
  for (bool withAction : {false, true}) {
    int ran = 0;
    const core::Value a[] = {record, withAction ? core::Value(core::function([&](core::Args) {
                               ++ran;
                               return core::Value();
                             }))
                                                : core::Value()};
    core::Ref<app::ViewBase> v = app_->createView(worldmap::HintTransferDot::kViewName, core::Args(a, 2));
    auto& h = dynamic_cast<app::HintBase&>(*v);
    h.ShowHint({568, 320});
    steps(10);
    EXPECT_EQ(textOf(h, "labelTitle"), "晨曦平原");
    EXPECT_EQ(textOf(h, "labelInfo"), "平原上的传送阵");
    // Without an action there would be nothing for the button to run, so it is hidden and the hint
    // only informs.
    EXPECT_EQ(node(h, "btnTransfer")->isVisible(), withAction);
    if (withAction) {
      click(h, "btnTransfer");
      EXPECT_EQ(ran, 1);
      EXPECT_TRUE(closing(h));
    }
    app::HintBase::CloseHint();
    steps(20);
  }
}

TEST_F(TransferTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  reached({1, 3});
  occupation(1, 1060001, 1);
  occupation(2, 1051001, 1);
  // Points 1 and 3 are active and map 2 is undiscovered, so the picture holds coloured cells with
  // a grey one between them.
  occupation(3, 3060001, 1);
  UITransfer& v = list(1060001);
  steps(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "transfer_list.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *v.list()));
}

}  // namespace
