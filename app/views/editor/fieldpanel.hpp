#pragma once
// The property page of a record kind described by a field list (the
// soldier and hero pages): one row per descriptor, in order, from the top
// edge down, each bound to the selected record. A descriptor's type
// containing "custom" gets a structured editor, "array" a multiple choice
// offering what its listfunc gives at each binding, issel a single choice
// over its list and showList, any other a text row.
//
// The key field's row renumbers the record through the model: a taken id,
// a text that is no number or an emptied row is refused and the row shows
// the id again, so no record loses its id or shares one.
//
// With relayout the rows are placed again at each binding, each moving the
// next down by its height (a structured row's summary lines); a row that
// would pass the bottom edge starts the next column, 320 to the right.

#include <map>
#include <string>
#include <vector>

#include "app/views/editor/customprop.hpp"
#include "app/views/editor/propertypanel.hpp"

namespace editor {

class RecordSet;

class FieldListPanel : public PropertyPanel {
 public:
  static constexpr float kHeight = 640 - 30;  // below the sub-tabs
  using PropertyPanel::PropertyPanel;
  std::string_view typeName() const override { return "FieldListPanel"; }

  struct Setup {
    RecordSet* records;
    core::Value define;
    int dataTag, selectTag;
    float width;  // the backdrop's
    bool relayout;
    std::string setLog;  // logged when a structured edit is stored
  };

  // The structured rows by field name; every row by its place in the list.
  std::map<std::string, CustomBase*> m_tCustom;
  std::vector<engine::Node*> m_tRows;

 protected:
  // Builds the page; call from onCreate.
  void build(Setup setup);
  core::Value record() const override;
  void refreshed(const core::Value& shown) override;

 private:
  void bindKey(Property& row, const core::Ref<core::Table>& record);
  Setup setup_{};
  core::Ref<core::Table> keyEdit_ = core::Table::make();  // what the key row edits
  core::Value keyOf_;                                     // the id keyEdit_ was made for
};

}  // namespace editor
