/*
 * Assembles the map page and its sub-pages around one shared MapEditor. The list changes the
 * selected map there, and the property pages work out their record from the selected map id and
 * hex each time they are asked, so they hold no record of their own. Notification tags tell the
 * pages and the drawing when to look again. Views are made by name, so registerMapViews has to
 * come first.
 */
#include "app/views/editor/map/mapeditview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/map/mapeditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/map/mapview.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "engine/render/scene_nodes.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::map {

using core::Table;
using core::Value;

namespace {

constexpr float kPanelHeight = MapEditView::kTop - ViewConfig::PropHeight;  // below the sub-tabs
constexpr engine::render::Colour4F kPanelGrey{0.7f, 0.7f, 0.7f, 0.5f};

// Gives the record's own nested table, not a copy, so what a row writes lands in the record. A
// missing or non-table value gives null.
core::Ref<Table> subTable(const core::Ref<Table>& record, const char* key) {
  const Value v = record->get(key);
  return v.isTable() ? core::Ref<Table>(&v.asTable()) : nullptr;
}

// Row n (from 1) of a panel, from the top.
float rowY(int n) { return kPanelHeight - ViewConfig::PropHeight * static_cast<float>(n); }

// Centred in the 320-wide panel; rowY gives a row's lower edge, hence the added half height.
core::Ref<engine::text::Label> caption(const std::string& text, int row) {
  auto l = label(text, ViewConfig::FontSize);
  l->setAnchorPoint({0.5f, 0.5f});
  l->setPosition(160, rowY(row) + ViewConfig::PropHeight / 2);
  return l;
}

}  // namespace

void MapEditView::onCreate(core::Args) {
  mapeditor = getApp().manager<MapEditor>().get();
  addChild(rectangle({0, 0}, {1136, kTop}, {0.9f, 0.9f, 0.9f, 0.5f}));
  // A map larger than its area is cut at the panel and the page bar.
  auto area = engine::render::ClippingRectNode::create(engine::Rect(0, 0, 960.0f * 1136 / 1280, kTop));
  core::Ref<app::ViewBase> map = getApp().createView("editor.map.mapview");
  // The drawing's origin sits in the middle of its area: 426 is half of 852, and about 284.4 is
  // half of kTop.
  map->setPosition(480.0f * 1136 / 1280, 320.0f * 640 / 720);
  // Shrinks a 1280 by 720 layout to 1136 by 640. The factors, 0.8875 and about 0.8889, differ
  // slightly, so each axis has its own.
  map->setScale(1136.0f / 1280, 640.0f / 720);
  area->addChild(map);
  addChild(area);
  core::Ref<app::ViewBase> panel = getApp().createView("editor.map.propertytab");
  panel->setPosition(960.0f * 1136 / 1280, 0);
  addChild(panel);
  auto save = textButton(
      "save", [this] { mapeditor->Save(); }, 20);
  save->setAnchorPoint({0.5f, 0.5f});
  save->setPosition(480.0f * 1136 / 1280, kTop - ViewConfig::PropHeight / 2);
  addChild(save);
}

void PropertyTab::onCreate(core::Args) {
  const std::pair<const char*, const char*> pages[] = {{"maps", "editor.map.maplistview"},
                                                       {"map prop", "editor.map.mapproperty"},
                                                       {"tile prop", "editor.map.tileproperty"}};
  for (const auto& [name, view] : pages)
    addViewTab(name, view, m_curPage, {0, 0}, {0, MapEditView::kTop - ViewConfig::TabSize.height},
               ViewConfig::FontSize);
  // Must be one of the names in the table above.
  SelTab("maps");
}

void MapListView::onCreate(core::Args) {
  mapeditor = getApp().manager<MapEditor>().get();
  MapEditor* m = mapeditor;
  ListModel model;
  // The model's functions ask the manager at each call, so the list sees its present records and
  // selection. They hold a plain pointer, so the manager must outlive this view.
  model.records = [m] { return m->m_tMapConfigs; };
  model.keyField = "id";
  model.selectedId = [m] { return m->m_nSelMapID; };
  model.add = [m] { m->AddMap(); };
  model.del = [m](double id) { m->DelMap(id); };
  model.select = [m](const Value& id) { m->ChangeSelMap(id); };
  model.renumber = [m](double a, double b) { return m->ChangeID(a, b); };
  model.reloadTags = {app::NOTIFY_TAG::EDITOR_MAPLIST_UPDATE};
  model.selectTags = {app::NOTIFY_TAG::EDITOR_MAPSELECT_UPDATE};
  build(std::move(model), {kPanelHeight, kPanelGrey, MapEditView::kTop - 60 - ViewConfig::PropHeight, 640});
}

// Without a selected map the record is nil, and the lookup by id is skipped.
Value MapProperty::record() const {
  const Value id = mapeditor->m_nSelMapID;
  return id.isNil() ? Value() : mapeditor->m_tMapConfigsByID->get(id);
}

void MapProperty::onCreate(core::Args) {
  // MapView draws the whole map again on this tag, so a changed size or offset shows at once.
  dataTag = Value(app::NOTIFY_TAG::EDITOR_MAPDATA_UPDATE);
  addChild(rectangle({0, 0}, {320, kPanelHeight}, kPanelGrey));
  addProperty("cols", "cols", "number", 320, {0, rowY(1)});
  addProperty("rows", "rows", "number", 320, {0, rowY(2)});
  addProperty("bgimage", "bgimage", "number", 320, {0, rowY(3)});
  addChild(caption("hexsize", 4));
  // These pick the nested table a row edits. Both tables have the keys x and y, so the rows' first
  // argument carries the longer name that tells them apart.
  const auto hexsize = [](const core::Ref<Table>& r) { return subTable(r, "hexsize"); };
  const auto offset = [](const core::Ref<Table>& r) { return subTable(r, "centeroffset"); };
  addProperty("hexsizex", "x", "number", 160, {0, rowY(5)}, hexsize);
  addProperty("hexsizey", "y", "number", 160, {160, rowY(5)}, hexsize);
  addChild(caption("centeroffset", 6));
  addProperty("centeroffsetx", "x", "number", 160, {0, rowY(7)}, offset);
  addProperty("centeroffsety", "y", "number", 160, {160, rowY(7)}, offset);
  // record() goes through this pointer, so it is set before the page starts listening.
  mapeditor = getApp().manager<MapEditor>().get();
  listen({app::NOTIFY_TAG::EDITOR_MAPSELECT_UPDATE});
}

// The record here is the obstacle entry of the selected map at the selected hex, not the map
// itself.
Value TileProperty::record() const {
  const Value id = mapeditor->m_nSelMapID;
  const Value map = id.isNil() ? Value() : mapeditor->m_tMapConfigsByID->get(id);
  return MapEditor::FindObstacle(map, mapeditor->m_nSelHex);
}

void TileProperty::onCreate(core::Args) {
  dataTag = Value(app::NOTIFY_TAG::EDITOR_MAPTILE_PROPERTY_CHANGE);
  addChild(rectangle({0, 0}, {320, kPanelHeight}, kPanelGrey));
  int row = 0;
  // The row number is raised before use, so icon takes row 1 and flyspeedscale row 5.
  for (const char* name : {"icon", "cost", "flycost", "speedscale", "flyspeedscale"})
    addProperty(name, name, "number", 320, {0, rowY(++row)});
  mapeditor = getApp().manager<MapEditor>().get();
  auto add = textButton(
      "add",
      [this] {
        mapeditor->AddObstacle(mapeditor->m_nSelHex);
        // Binds the page again, as the edit changes whether the hex has an entry and so which
        // button is offered.
        onTileSelChange();
      },
      ViewConfig::ButtonFontSize);
  auto del = textButton(
      "delete",
      [this] {
        mapeditor->DelObstacle(mapeditor->m_nSelHex);
        onTileSelChange();
      },
      ViewConfig::ButtonFontSize);
  // The two buttons share one spot, because refreshed shows at most one of them.
  for (auto* b : {add.get(), del.get()}) {
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition(160, 30);
  }
  // Set before listen, since refreshed uses both pointers without a check.
  addMenu = add.get();
  delMenu = del.get();
  addChild(add);
  addChild(del);
  listen({app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_MAPTILE_PROPERTY_CHANGE});
}

// Without a valid selected map both buttons are hidden. With one, a hex that has no obstacle entry
// offers "add" and a hex that has one offers "delete".
void TileProperty::refreshed(const Value& shown) {
  const Value id = mapeditor->m_nSelMapID;
  const bool hasMap = !id.isNil() && mapeditor->m_tMapConfigsByID->get(id).isTable();
  addMenu->setVisible(hasMap && !shown.isTable());
  delMenu->setVisible(hasMap && shown.isTable());
}

void registerMapViews() {
  app::registerView<MapEditView>("editor.map.mapeditview");
  app::registerView<PropertyTab>("editor.map.propertytab");
  app::registerView<MapListView>("editor.map.maplistview");
  app::registerView<MapProperty>("editor.map.mapproperty");
  app::registerView<TileProperty>("editor.map.tileproperty");
  // Adds the drawing itself, which MapEditView creates by name along with the panel.
  registerMapView();
}

}  // namespace editor::map
