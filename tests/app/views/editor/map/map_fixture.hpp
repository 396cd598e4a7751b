#pragma once
// The "map edit" page on a scene over a temporary work folder: the real
// battle-map model, its views and helpers that touch rows and hexes as a
// finger does.

#include <string>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/map/mapeditor.hpp"
#include "app/models/editor/map/registration.hpp"
#include "app/models/editor/registration.hpp"
#include "app/views/editor/map/mapeditview.hpp"
#include "app/views/editor/map/mapview.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"

namespace maptest {

using core::Table;
using core::Value;
using editor::map::MapEditor;
using editor::map::MapTile;
using editor::map::MapView;

inline Value hex(double q, double r) { return Value(Table::map({{"q", q}, {"r", r}, {"s", -q - r}})); }

class MapPage : public editortest::EditorViews {
 protected:
  void SetUp() override {
    EditorViews::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    editor::registerEditorModels();
    editor::map::registerMapModels();
    editor::map::registerMapViews();
  }
  void TearDown() override {
    app::resetGlobalSettings();
    EditorViews::TearDown();
  }
  void master(const std::string& text) { editortest::writeFile(work + "EditorConfig/map/config", text); }
  void masterFixture(const std::string& name) {
    master(editortest::readAll(std::string(GAME_FIXTURES_DIR) + "/editor/map/" + name));
  }
  MapEditor& model() { return *app::AppStatic->manager<MapEditor>(); }
  // The page shown on the scene.
  editor::map::MapEditView& open() {
    core::Ref<app::ViewBase> v = app::AppStatic->createView("editor.map.mapeditview");
    scene_->addChild(v);
    page_ = static_cast<editor::map::MapEditView*>(v.get());
    return *page_;
  }
  MapView& mapView() { return *find<MapView>(*scene_); }
  editor::map::PropertyTab& panel() { return *find<editor::map::PropertyTab>(*scene_); }
  editor::map::MapListView* list() { return find<editor::map::MapListView>(*scene_); }
  editor::map::MapProperty* mapProp() { return find<editor::map::MapProperty>(*scene_); }
  editor::map::TileProperty* tileProp() { return find<editor::map::TileProperty>(*scene_); }
  void subPage(const std::string& name) { panel().SelTab(name); }

  // A tap on row i (from 0) of the list, left of its id field.
  void tapRow(std::size_t i) {
    editor::RecordCell* cell = list()->cellAt(i);
    ASSERT_NE(cell, nullptr) << i;
    tap(cell->convertToWorldSpace({30, 15}));
  }
  // The id field of row i: typed into and left.
  void typeId(std::size_t i, const std::string& text) {
    editor::RecordCell* cell = list()->cellAt(i);
    ASSERT_NE(cell, nullptr) << i;
    cell->editID->attachWithIME();
    cell->editID->setString(text);
    cell->editID->detachWithIME();
  }
  std::vector<std::string> rowIds() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list()->tableView->getNumberOfCells(); ++i)
      out.push_back(list()->cellAt(i) ? list()->cellAt(i)->editID->getString() : "?");
    return out;
  }
  std::vector<bool> markers() {
    std::vector<bool> out;
    for (std::size_t i = 0; i < list()->tableView->getNumberOfCells(); ++i)
      out.push_back(list()->cellAt(i) && list()->cellAt(i)->labelSel->isVisible());
    return out;
  }
  // Where the centre of a hex's tile is on screen.
  engine::Vec2 onScreen(const MapTile& t) { return mapView().convertToWorldSpace(t.getPosition()); }
  void tapHex(double q, double r) {
    MapTile* t = mapView().tileOf(combat::Hex(q, r));
    ASSERT_NE(t, nullptr);
    tap(onScreen(*t));
  }
  int shownTiles() {
    int n = 0;
    for (auto& [k, t] : mapView().m_tTiles) n += t->isVisible();
    return n;
  }
  // A row's text by key: what the widget shows.
  std::string shows(editor::PropertyPanel& p, const std::string& key) {
    return static_cast<editor::Property*>(p.m_tProps.at(key))->editID->getText();
  }
  void edit(editor::PropertyPanel& p, const std::string& key, const std::string& text) {
    auto* row = static_cast<editor::Property*>(p.m_tProps.at(key));
    row->editID->setText(text);
    row->onEditEnded();
  }

  std::string work = testsupport::tempDir() + "/work/";
  editor::map::MapEditView* page_ = nullptr;
};

}  // namespace maptest
