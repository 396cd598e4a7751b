/*
 * Sets up what the building panels need and gives the tests one way to open a panel, act on it and
 * read the result. Files are written first, then the models and views are registered, and the log
 * is emptied last. A test enters the map, opens a view into panel_, and the other helpers read
 * that view, so they need an opened panel. Messages are read back from the wire's trace, which is
 * emptied by each reading.
 */
#pragma once
// The building panels over the sample map's scene: the panels' layouts and
// pictures, the economy, hero and soldier models over the files a test
// writes (soldier 7 "枪兵" with level tags), the battle team model, and the
// sample's camp 1070001, training ground 1080001 and school 1090001 held.
// Helpers open a panel over the running scene and read its bound nodes.

#include <gtest/gtest.h>

#include <string>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/worldmap/panel/registration.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/worldmap/model_files.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"
#include "tests/support/touches.hpp"

namespace paneltest {

using worldmaptest::shippedText;

// Base of the panel tests. A derived SetUp has to run this one first, and may then write files
// again under the same names to replace the defaults.
class PanelFixture : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    for (const char* l :
         {"worldmap/map_recruit", "worldmap/map_attrschool", "worldmap/map_attrschool_node", "worldmap/map_brush",
          "worldmap/map_brushnode", "worldmap/map_brushnode_node", "uirecruit", "base/hugelist_status"}) {
      // Layouts are read from the shipped ui folder but stored under res/, while the pictures
      // below keep the same path on both sides.
      const std::string f = std::string("ui/") + l + ".json";
      file("res/" + f, shippedText(f));
    }
    for (const char* p : {"ui/city/btn_blue.png", "ui/city/btn_red.png", "ui/city/btn_green.png",
                          "ui/city/btn_gold.png", "ui/base/slider_bar.png", "ui/base/slider_progress.png",
                          "ui/base/slider_ball.png", "spritesheets/common.plist", "spritesheets/common.png",
                          "worldmap/building/bootcamp.png", "worldmap/building/brush.png",
                          "worldmap/building/attrschool.png", "icon/currency/coin.png", "icon/currency/wood.png"})
      file(p, shippedText(p));
    for (const auto& [name, text] : worldmaptest::heroStartFiles()) file(name, text);
    for (const auto& [name, text] : worldmaptest::soldierStartFiles()) file(name, text);
    std::string levels;
    // The tag is one above the level, so level 0 has tag 1 and level 9 has tag 10.
    for (int lv = 0; lv <= 9; ++lv)
      levels += "[" + std::to_string(lv) + "] = {lvTag = " + std::to_string(lv + 1) + "}, ";
    // Written after the general soldier files, so this version of soldier 7 is the one that
    // stands.
    file("config/soldiers/7", worldmaptest::soldierSeven("name = \"枪兵\", upgradelevel = {" + levels + "}"));
    cost::registerCostModels();
    item::registerItemModels();
    drop::registerDropModels();
    skill::registerSkillModels();
    hero::registerHeroModels();
    worldmaptest::freshReadingModels(standIns_);
    // The sample's camp sells soldier 7 here.
    file("config/worldmap/bootcamp/1", "{id = 1, soldierTmplId = 7, level = 1, amount = 20}");
    app::registerUIHugeListStatus();
    worldmap::registerWorldMapPanelViews();
    occupation(7, 1070001, 1);
    occupation(8, 1080001, 1);
    occupation(9, 1090001, 1);
    // Comes last, so that nothing logged during set-up can be taken for a line of the test itself.
    testsupport::clearLog();
  }
  void TearDown() override {
    // Windows are closed and the reference dropped while the scene still stands; the base takes
    // the map down afterwards.
    app::SecondaryView::CloseAll();
    panel_ = nullptr;
    MapSceneFixture::TearDown();
  }
  // The map record has to be in place before the map is entered, since it holds the position given
  // here; the frames then let the scene finish coming in.
  void enterAt(double x, double y) {
    mapRecord(1, x, y);
    enter();
    frames(60);
  }
  // The panel made over the running scene and popped in.
  template <class T>
  T& open(const std::string& view, double id) {
    // The view gets the root node as its host and the building's id, in that order.
    const core::Value a[] = {core::Value(root_), core::Value(id)};
    panel_ = app_->createView(view, core::Args(a, 2));
    frames(10);
    auto* p = dynamic_cast<T*>(panel_.get());
    EXPECT_NE(p, nullptr) << view;
    return *p;
  }
  engine::Node* at(const std::string& name) const { return at(*panel_, name); }
  // Finds a bound node in any view, such as a single list row, and fails the test with the node's
  // name when it is not there.
  static engine::Node* at(engine::Node& v, const std::string& name) {
    engine::Node* n = app::ViewUtil::BoundNode(v, name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  // Gives "?" for null or for a node that is not a text, so a comparison fails with something
  // readable instead of crashing.
  static std::string textOf(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  std::string text(const std::string& name) const { return textOf(at(name)); }
  // Shown: the node and each parent up to the view.
  static bool shownIn(engine::Node& v, const std::string& name) {
    // The walk stops before the view itself, so a hidden view does not count; a hidden group
    // between the node and the view does.
    for (engine::Node* n = at(v, name); n && n != &v; n = n->getParent())
      if (!n->isVisible()) return false;
    return true;
  }
  bool shown(const std::string& name) const { return shownIn(*panel_, name); }
  void tap(const std::string& name) {
    // A name that is not bound has already failed the test in at(), and no touch is sent.
    if (engine::Node* n = at(name)) testsupport::tapMiddle(*n);
  }
  // The messages sent since the last call, "306[1070001,0]".
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    // Keeps the trace lines that begin with "sent " and cuts those five characters off. The whole
    // trace is then cleared, other lines included, so a test can call this just to forget what
    // came before.
    for (const std::string& line : wire.trace)
      if (line.rfind("sent ", 0) == 0) out.push_back(line.substr(5));
    wire.trace.clear();
    return out;
  }
  // A closed window has left its parent. The object itself can still be asked because panel_ holds
  // it.
  bool closed() const { return panel_->getParent() == nullptr; }

  // The panel opened last. It keeps the view alive after closing, until the next open or TearDown
  // replaces it.
  core::Ref<app::ViewBase> panel_;
  testsupport::StandIns standIns_;
};

}  // namespace paneltest
