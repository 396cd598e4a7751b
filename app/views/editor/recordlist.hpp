#pragma once
// The list of an editor page: a table of rows, one per record of the
// model's list, an "add" button below it, a reload (keeping the scroll
// offset) on the model's list tags and a repaint of the rows in place on
// its selection tags. A row shows the record's
// id in a text field, a "del" button and the marker "-->>" of the selected
// record. The battle-map list and every record list are this view with
// their model's operations.

#include <functional>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/render/draw_node.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text_field.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor {

class RecordSet;

// What a list needs of its model.
struct ListModel {
  std::function<core::Ref<core::Table>()> records;
  std::string keyField;
  std::function<core::Value()> selectedId;
  std::function<void()> add;
  std::function<void(double id)> del;
  std::function<void(const core::Value& id)> select;
  std::function<bool(double oldId, double newId)> renumber;
  // The list's tags rebuild its rows; the selection's repaint the rows in
  // sight in place, so an id field being typed into keeps its keyboard.
  std::vector<int> reloadTags;
  std::vector<int> selectTags;
};
ListModel listModelOf(RecordSet& records);

// One row: the record it shows, its id field, its "del" button and its
// marker. A tap anywhere on it but "del" selects its record; an id typed
// that readId refuses shows the old one again.
class RecordCell : public engine::Node {
 public:
  static constexpr engine::Color3B kPulse{100, 100, 255};
  static constexpr engine::Color3B kDelColour{255, 100, 100};
  static core::Ref<RecordCell> create(const ListModel* model, core::Value record);
  std::string_view typeName() const override { return "RecordCell"; }

  void Update(core::Value record);
  // The id field's keyboard events: the pulse, then the typed id.
  void onAttach();
  void onDetach();

  core::Value config;
  engine::ui::TextField* editID = nullptr;
  engine::text::Label* labelSel = nullptr;
  engine::ui::Button* del = nullptr;

 private:
  RecordCell() = default;
  core::Value id() const;
  void showId();
  const ListModel* model_ = nullptr;
};

class RecordListView : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "RecordListView"; }

  engine::ui::TableView* tableView = nullptr;
  // The row shown at index i (from 0), or null when it is out of sight.
  RecordCell* cellAt(std::size_t i) const;
  void reload();
  // Each row in sight shown again from its record (its marker, its id).
  void repaint();

 protected:
  struct Look {
    float backdropHeight;
    engine::render::Colour4F backdrop;
    float tableHeight;
    float rowWidth;
  };
  // Builds the list; call from onCreate.
  void build(ListModel model, const Look& look);
  // A record page's list of one kind: the page's right column below the
  // sub-tabs; the model's operations, or those given.
  void buildForRecords(RecordSet& records);
  void buildForRecords(ListModel model);

 private:
  ListModel model_;
  core::Ref<core::Callable> reload_, repaint_;
};

// The edit view of a record page: a backdrop over the page (the buff page
// only), the page's tab view at (tabX, 0) and "save" at the top, 480 from
// the left, calling save.
class RecordEditView : public app::ViewBase {
 public:
  static constexpr float kPageHeight = 640;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "RecordEditView"; }

 protected:
  void build(const std::string& tabView, float tabX, bool backdrop, std::function<void()> save);
};

}  // namespace editor
