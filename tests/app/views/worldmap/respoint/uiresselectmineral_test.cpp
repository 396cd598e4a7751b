// The mine replacement popup over the sample map's scene: what stops it
// unseen, the wanted point's yield (only above 0), its name through the
// "tmpl" rule and its found mark through "data", its picture (none without
// a map entry), the slots filled and hidden in place, the replacement with
// both ids and its reply, and the picture shared with the gather panel
// released by owner; its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/actpoint/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/views/worldmap/respoint/uiheroselect.hpp"
#include "app/views/worldmap/respoint/uiresselectmineral.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/resource/res.hpp"
#include "tests/app/views/worldmap/respoint/respoint_views_fixture.hpp"
#include "tests/app/views/worldmap/respoint/unseen_cases.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::UIResSelectMineral;

// Each test opens the popup for a wanted resource point over a running map scene and reads the
// result through the popup's bound nodes. SetUp writes the point templates and the held points
// first, so a test only enters the scene and calls open(). The four held points give two sources
// of coin, one of wood and one of iron that yields nothing, and the slot expectations rest on that
// mix. Taps send through the recorded wire, and server replies are fed in by hand.
class ReplacePopupTest : public respointtest::ResPointViews {
 protected:
  void SetUp() override {
    ResPointViews::SetUp();
    // The wanted point 1030002 yields 40 an hour; held: coin 50 and 30, wood 80, iron 0.
    file("config/worldmap/respoint/2", "{id = 2, yieldType = 4, yield = 40, yieldPeriod = 3600}");
    // Templates 21 and 22 share yieldType 2 but differ in yield, so the one coin slot has to
    // choose between them.
    file("config/worldmap/respoint/21", "{id = 21, yieldType = 2, yield = 50, yieldPeriod = 3600}");
    file("config/worldmap/respoint/22", "{id = 22, yieldType = 2, yield = 30, yieldPeriod = 3600}");
    file("config/worldmap/respoint/23", "{id = 23, yieldType = 3, yield = 80, yieldPeriod = 3600}");
    file("config/worldmap/respoint/24", "{id = 24, yieldType = 5, yield = 0, yieldPeriod = 3600}");
    file("config/worldmap/respoint/25", "{id = 25, yieldType = 2, yield = 0, yieldPeriod = 3600}");
    building(1030002, "respoint", "param = 2, name = \"石矿\"");
    building(1039010, "respoint", "param = 25");
    // Building id and point template of each held point. The loop numbers their records 11 to 14,
    // clear of the records 30 and 31 that tests add.
    const std::pair<double, double> held[] = {{4001, 21}, {4002, 22}, {4004, 23}, {4005, 24}};
    double record = 10;
    for (const auto& [id, param] : held) {
      building(id, "respoint",
               "param = " + core::formatNumber(param) + ", name = \"矿" + core::formatNumber(id) + "\"");
      push("respoint", {{++record, {{"buildId", core::Value(id)}}}});
      occupation(record, id, 1);
    }
  }
  void TearDown() override {
    popup_ = nullptr;
    ResPointViews::TearDown();
  }
  // The arguments are the parent node and the wanted point's id. popup_ keeps the view alive even
  // when it was refused or has closed, so the returned reference holds until the next open() or
  // TearDown.
  UIResSelectMineral& open(double id) {
    const core::Value a[] = {core::Value(root_), core::Value(id)};
    popup_ = app_->createView(UIResSelectMineral::kViewName, core::Args(a, 2));
    frames(5);
    return dynamic_cast<UIResSelectMineral&>(*popup_);
  }
  engine::Node* at(const std::string& name) { return app::ViewUtil::BoundNode(*popup_, name); }
  engine::Node* slot(int k) { return app::ViewUtil::BoundNode(*popup_, "resNode", k); }
  // A null node or one that is no text gives "?", so a wrong binding fails a comparison instead of
  // crashing.
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  // Looks the name up from the slot, since the popup and its slots both bind an "lbYield": "40" on
  // the popup, "产量：30/时" in slot 1.
  std::string inSlot(int k, const char* name) { return text(app::ViewUtil::BoundNode(*slot(k), name)); }

  core::Ref<app::ViewBase> popup_;
};

TEST_F(ReplacePopupTest, WhatStopsItUnseen) {
  // No template 77 is written, so this building passes the kind check and stops at the template
  // look-up.
  building(1039002, "respoint", "param = 77");
  respointtest::expectStopsUnseen(1030002,
                                  {.withScene =
                                       [this](bool on) {
                                         // The first three cases share one scene, entered only
                                         // when there is none; the last case takes it away.
                                         if (on && !scene_) enterAt(2600, 1000);
                                         if (!on && scene_) {
                                           scene_->removeFromParent();
                                           scene_ = nullptr;
                                         }
                                       },
                                   .openShows =
                                       [this](double id) {
                                         UIResSelectMineral& p = open(id);
                                         // One of the three signs is enough to count as shown, so
                                         // a popup attached to the tree but hidden fails the case
                                         // too.
                                         return p.opened() || p.isVisible() || p.getParent() != nullptr;
                                       },
                                   .errorLogged = [this](const std::string& line) { return errorsContain(line); }});
}

TEST_F(ReplacePopupTest, TheWantedPointAndOneSlotPerCurrency) {
  enterAt(2600, 1000);
  UIResSelectMineral& p = open(1030002);
  ASSERT_TRUE(p.opened());
  EXPECT_EQ(text(at("lbYield")), "40");
  EXPECT_FALSE(at("ndYield")->getChildren().empty()) << "its currency's icon";
  EXPECT_EQ(text(at("lbTitle")), "石矿") << "through the tmpl rule";
  EXPECT_FALSE(at("lbFound")->isVisible()) << "no building record: no data rule";
  EXPECT_FALSE(at("ndBuildIcon")->getChildren().empty()) << "the building as the map draws it";
  // Coin is held at 50 and 30, and its slot shows 4002 with the lower 30; wood has only 4004 with
  // 80. The iron point yields 0 and takes no slot, so slots 3 and 4 stay hidden.
  struct Slot {
    int k;
    bool shown;
    const char* name;
    const char* yield;
  } slots[] = {
      {1, true, "矿4002", "产量：30/时"},
      {2, true, "矿4004", "产量：80/时"},
      {3, false, "", ""},
      {4, false, "", ""},
  };
  const engine::Vec2 first = slot(1)->getPosition();
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.k);
    EXPECT_EQ(slot(s.k)->isVisible(), s.shown);
    if (!s.shown) continue;
    EXPECT_EQ(inSlot(s.k, "resName"), s.name);
    EXPECT_EQ(inSlot(s.k, "lbYield"), s.yield);
  }
  EXPECT_EQ(slot(1)->getPosition(), first) << "hidden slots leave the others in place";
  EXPECT_LT(slot(4)->getPosition().y, slot(2)->getPosition().y);
}

TEST_F(ReplacePopupTest, AWantedPointWithoutYieldOrMapEntry) {
  enterAt(2600, 1000);
  // A zero yield leaves the layout's yield; a point off the map opens without a picture.
  occupation(30, 1039010, 0);
  UIResSelectMineral& p = open(1039010);
  ASSERT_TRUE(p.opened());
  // The layout's own placeholder is still there: the label was left alone, not set to 0.
  EXPECT_EQ(text(at("lbYield")), "{1}");
  EXPECT_TRUE(at("ndYield")->getChildren().empty());
  EXPECT_TRUE(at("ndBuildIcon")->getChildren().empty());
  EXPECT_TRUE(at("lbFound")->isVisible()) << "its building record through the data rule";
  EXPECT_TRUE(slot(1)->isVisible());
}

TEST_F(ReplacePopupTest, ReplacingSendsBothIdsAndClosesOnSuccess) {
  enterAt(2600, 1000);
  open(1030002);
  wire.trace.clear();
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*slot(2), "btnReplace"));
  // Slot 2 shows the wood point 4004, so the message carries the wanted point first and the point
  // given up for it second.
  const std::string sent = "sent " + std::to_string(native::MSG_TAG::Building_ReplaceOccupy) + "[1030002,4004]";
  ASSERT_NE(std::find(wire.trace.begin(), wire.trace.end(), sent), wire.trace.end()) << wire.trace.back();
  // This tap comes before the reply. The count goes by the start of the line, so a second message
  // with other ids would be counted too.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*slot(1), "btnReplace"));
  EXPECT_EQ(std::count_if(wire.trace.begin(), wire.trace.end(),
                          [](const std::string& s) { return s.rfind("sent 309", 0) == 0; }),
            1)
      << "a second tap while waiting sends nothing";

  // A reply with an error text is no success: the popup stays.
  wire.serverSends(native::MSG_TAG::Building_ReplaceOccupy, "矿场不可替换");
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("矿场不可替换"), false));
  // A close finishes within 30 frames, as the end of this test shows, so a parent still present
  // means that none was begun.
  frames(30);
  ASSERT_NE(popup_->getParent(), nullptr);

  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*slot(1), "btnReplace"));
  wire.serverSends(native::MSG_TAG::Building_ReplaceOccupy, "");
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("替换成功"), true));
  frames(30);
  EXPECT_EQ(popup_->getParent(), nullptr) << "closed";
}

TEST_F(ReplacePopupTest, TheSharedPictureIsReleasedByEachOwnerAlone) {
  // The gather panel of the same point loads the same picture under the same group name.
  cost::registerCostModels();
  actpoint::registerActPointModels();
  file("config/actpoint/actpointrecover", "{}");
  file("config/actpoint/actpointbuy", "{}");
  file("config/home/building", "{[114] = {id = 114, tmplId = 2001, func = 14, type = 2, param = 2}}");
  file("config/home/ore", "{}");
  file("res/ui/worldmap/hero_select.json", worldmaptest::shippedText("ui/worldmap/hero_select.json"));
  occupation(31, 1030002, 1);
  push("respoint", {{31, {{"buildId", core::Value(1030002)}}}});
  enterAt(2600, 1000);
  const std::string url = "worldmap/building/respoint.png";
  // Taken once the scene is up, so references the map itself may hold are part of the base. Each
  // view then adds one, and each close gives back one: base + 2, base + 1, base.
  const int before = app::RES().ResLoader.refCount(url);
  const core::Value a[] = {core::Value(root_), core::Value(1030002)};
  core::Ref<app::ViewBase> panel = app_->createView(worldmap::UIHeroSelect::kViewName, core::Args(a, 2));
  frames(5);
  ASSERT_TRUE(dynamic_cast<worldmap::UIHeroSelect&>(*panel).opened());
  open(1030002);
  EXPECT_EQ(app::RES().ResLoader.refCount(url), before + 2);
  app::SecondaryView::CloseSecondaryView(root_.get(), panel.get());
  // The Ref still holds the panel here, so the count drops through the close and not through the
  // view's destruction.
  frames(30);
  EXPECT_EQ(app::RES().ResLoader.refCount(url), before + 1) << "the popup's picture stays";
  app::SecondaryView::CloseSecondaryView(root_.get(), popup_.get());
  frames(30);
  EXPECT_EQ(app::RES().ResLoader.refCount(url), before);
}

TEST_F(ReplacePopupTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  enterAt(2600, 1000);
  open(1030002);
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "hero_select_minerals.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(*slot(1), "btnReplace")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *at("ndBuildIcon")));
}

}  // namespace
