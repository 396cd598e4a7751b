#pragma once
// The "map edit" page ("editor.map.mapeditview"): the hex drawing of the
// selected battle map, the panel of sub-pages at the right ("maps", "map
// prop", "tile prop") and "save". The drawing subscribes before the panel
// makes its first sub-page, so it hears every tag first.

#include "app/views/editor/propertypanel.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor::map {

class MapEditor;

class MapEditView : public app::ViewBase {
 public:
  static constexpr float kTop = 640.0f * 640.0f / 720.0f;  // the page bar's bottom
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "MapEditView"; }
  void onCreate(core::Args args) override;
  MapEditor* mapeditor = nullptr;
};

class PropertyTab : public SubTabView {
 public:
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "PropertyTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curPage = nullptr;
};

class MapListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "MapListView"; }
  void onCreate(core::Args args) override;
  MapEditor* mapeditor = nullptr;
};

class MapProperty : public PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  std::string_view typeName() const override { return "MapProperty"; }
  void onCreate(core::Args args) override;
  void onMapSelChange() { Refresh(); }
  MapEditor* mapeditor = nullptr;

 protected:
  core::Value record() const override;
};

class TileProperty : public PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  std::string_view typeName() const override { return "TileProperty"; }
  void onCreate(core::Args args) override;
  void onTileSelChange() { Refresh(); }
  MapEditor* mapeditor = nullptr;
  engine::Node* addMenu = nullptr;
  engine::Node* delMenu = nullptr;

 protected:
  core::Value record() const override;
  void refreshed(const core::Value& shown) override;
};

void registerMapViews();

}  // namespace editor::map
