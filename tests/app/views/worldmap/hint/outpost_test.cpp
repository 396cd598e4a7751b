// The outpost's hint and its opening popup: what opens the popup, the price
// row centred with its label, paying, the request and its reply.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/cost/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/worldmap/hint/hintoutpost.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"

namespace hinttest {
namespace {

using worldmap::HintOutpost;
using worldmap::UIOutpost;

// Checks the outpost's hint and the popup that opens an outpost. A building's param names an
// outpost template, which holds the popup's texts and its cost. Most tests make the popup directly
// from scene and building id; the last one reaches it through the hint's visit button. Requests
// are read from the wire and shortfalls from the toasts, so both paying and waiting are seen from
// outside.
class OutpostPopup : public HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    file("res/ui/worldmap/map_outpost_open.json", shippedText("ui/worldmap/map_outpost_open.json"));
    for (const char* f : {"config/item/101", "config/itemsource/source"}) file(f, worldmaptest::sourceFile(f));
    cost::registerCostModels();
    item::registerItemModels();
    drop::registerDropModels();
    // 800 coins cover the 500 that outpost 1 asks for, so only the item can fall short.
    push("player", {{501, {{"playerId", core::Value(501)}, {"coin", core::Value(800)}}}});
    // 1059001: priced with coin then an item the player lacks; 1059002: free;
    // 1051001: no outpost template; 1030001: not an outpost.
    building(1059001, "outpost", "param = 1, monsterId = 901");
    file("config/worldmap/outpost/1",
         "{openDesc = \"交出买路钱便可通过\", btnDesc = \"开门\", cost = {{type = 1, param = 2, value = 500}, {type = "
         "4, "
         "param = 101, value = 3}}}");
    building(1059002, "outpost", "param = 2");
    file("config/worldmap/outpost/2", "{openDesc = \"免费\", btnDesc = \"开启\", cost = {}}");
    building(1051001, "outpost", "param = 0, monsterId = 901");
    // param = 1 matches an outpost template that exists, so this building can be turned away only
    // for its type.
    building(1030001, "respoint", "param = 1");
    testsupport::clearLog();
  }

 public:
  using HintFixture::push;
  // The popup over the running scene, or null when it opened nothing.
  UIOutpost* popup(double id) {
    const core::Value a[] = {core::Value(core::Ref<engine::Node>(root_.get())), core::Value(id)};
    // made_ owns the view. Without it a popup that attached itself to nothing would be freed on
    // return, and the raw pointer would dangle.
    made_.push_back(app_->createView(UIOutpost::kViewName, core::Args(a, 2)));
    auto* p = dynamic_cast<UIOutpost*>(made_.back().get());
    // createView hands back a view even when nothing opened, so being attached and visible is what
    // counts as open.
    return p && p->getParent() && p->isVisible() ? p : nullptr;
  }
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(OutpostPopup, WhatOpensNothing) {
  struct Case {
    double id;
    const char* line;
    // Whether the line is logged as info or as an error: a building with param 0 is an ordinary
    // case, a wrong type or a missing building is not.
    bool info;
  } cases[] = {{1051001, "can't find outpost template 0", true},
               {1030001, "building template 1030001 not outpost", false},
               {1059999, "can't find building template 1059999", false}};
  for (const Case& c : cases) {
    testsupport::clearLog();
    EXPECT_EQ(popup(c.id), nullptr) << c.id;
    EXPECT_TRUE(c.info ? testsupport::loggedInfo(c.line) : errorsContain(c.line)) << c.line;
  }
}

TEST_F(OutpostPopup, FilledAndCentred) {
  UIOutpost* free = popup(1059002);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(textOf(*free, "labelDesc"), "免费");
  EXPECT_EQ(titleOf(*free, "btnOpen"), "开启");
  engine::Node* label = at(*free, "labelNeed");
  const float lw = label->getContentSize().width;
  // The label is placed by its left edge, so a width of 100 puts it at -50.
  EXPECT_FLOAT_EQ(label->getPosition().x, -lw / 2) << "the label alone, centred";

  UIOutpost* priced = popup(1059001);
  ASSERT_NE(priced, nullptr);
  EXPECT_EQ(titleOf(*priced, "btnOpen"), "开门");
  engine::Node* row = at(*priced, "nodeCost");
  engine::Node* need = at(*priced, "labelNeed");
  ASSERT_EQ(row->getChildrenCount(), 2u);
  const engine::Node& first = *row->getChildren()[0];
  const engine::Node& second = *row->getChildren()[1];
  EXPECT_EQ(first.getPosition().x, 0);
  EXPECT_GT(second.getPosition().x, UIOutpost::kCostGap);
  // The row starts where the label ends, and the two are centred together. A label of 100 with a
  // row of 60 would stand at -80, and the row at 20.
  EXPECT_FLOAT_EQ(row->getPosition().x, need->getPosition().x + need->getContentSize().width);
  EXPECT_LT(need->getPosition().x, -need->getContentSize().width / 2) << "the row's width shifts both left";
}

TEST_F(OutpostPopup, AnUnpayableCostStopsTheRequest) {
  UIOutpost* p = popup(1059001);
  ASSERT_NE(p, nullptr);
  click(*p, "btnOpen");
  EXPECT_TRUE(wire.sent(native::MSG_TAG::Building_OutpostOpen).empty());
  // One toast alone shows that the affordable coin was passed over and the item reported. The text
  // is only searched for a part of it.
  ASSERT_EQ(toasts.shown.size(), 1u) << "the item's shortfall, not the coin's";
  EXPECT_NE(toasts.shown[0].first.find("不足"), std::string::npos);
  EXPECT_FALSE(p->opened());
}

TEST_F(OutpostPopup, OneRequestAndAnyReplyCloses) {
  UIOutpost* p = popup(1059002);
  ASSERT_NE(p, nullptr);
  click(*p, "btnOpen");
  click(*p, "btnOpen");
  EXPECT_EQ(wire.sent(native::MSG_TAG::Building_OutpostOpen), std::vector<std::string>{"313[1059002]"})
      << "a second tap while waiting sends nothing";
  // The reply's text does not matter here, unlike in the monster's fight, where text means a
  // refusal.
  wire.serverSends(native::MSG_TAG::Building_OutpostOpen, "whatever the reply holds");
  EXPECT_TRUE(p->opened());
  EXPECT_FALSE(p->waiting());
}

TEST_F(OutpostPopup, HintVisitOpensThePopupOnlyWithATemplate) {
  // The client's own scene views make the popup.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  occupation(1, 1059001, 0x1);
  occupation(2, 1051001, 0x1);
  auto& priced = open(HintOutpost::kViewName, 1059001);
  EXPECT_TRUE(shown(priced, "btnVisit"));
  click(priced, "btnVisit");
  EXPECT_TRUE(closing(priced));
  bool found = false;
  // The popup is found by its type among the root's children, as the hint gives no pointer to it.
  for (const core::Ref<engine::Node>& c : root_->getChildren()) found = found || dynamic_cast<UIOutpost*>(c.get());
  EXPECT_TRUE(found) << "the popup opened over the scene";

  auto& plain = open(HintOutpost::kViewName, 1051001);
  testsupport::clearLog();
  click(plain, "btnVisit");
  EXPECT_TRUE(closing(plain));
  EXPECT_TRUE(testsupport::loggedInfo("can't find outpost template 0"));
  // One more frame, so that a popup made late would be counted too.
  engine::Director::instance().step(0.05f);
  int popups = 0;
  for (const core::Ref<engine::Node>& c : root_->getChildren()) popups += dynamic_cast<UIOutpost*>(c.get()) != nullptr;
  // The popup from the first visit is still on the scene, so a count of one means that the second
  // visit added none.
  EXPECT_EQ(popups, 1) << "param 0 opens nothing";
}

}  // namespace
}  // namespace hinttest
