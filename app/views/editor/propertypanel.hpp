#pragma once
// The property panels of the editor pages: fixed rows, each bound to the
// shown record (or a table inside it), and rows of kind-dependent
// parameters built from the kind's field list. The panel refreshes on its
// tags: with no record every fixed row is unbound ("nil", no edits), the
// parameter rows go and the kind they were built for is forgotten; with a
// record the rows are bound to it and the parameter rows are built anew
// only when the record's kind differs from the one they were built for.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/views/editor/propfield.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor {

// Where parameter row i (from 0) of a panel stands when its rows fill
// columns downward to the bottom edge: the first column from firstY, each
// further one 320 to the right from nextY.
engine::Vec2 columnPlace(std::size_t i, float x, float firstY, float nextY);

class PropertyPanel : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "PropertyPanel"; }

  void Refresh();

  // The fixed rows by key; the parameter rows by position in the field
  // list; the kind they were built for (nothing when none).
  std::map<std::string, PropertyRow*> m_tProps;
  std::vector<core::Ref<PropertyRow>> m_tParamProps;
  core::Value curType;

 protected:
  // How a fixed row binds: given the record (null for none).
  using Bind = std::function<void(const core::Ref<core::Table>& record)>;
  // The table inside the record a row edits: the record itself by default.
  using Target = std::function<core::Ref<core::Table>(const core::Ref<core::Table>& record)>;

  // A text row under key at (x, y), bound to target(record).
  Property& addProperty(const std::string& key, const std::string& name, const std::string& type, float width,
                        engine::Vec2 at, Target target = {});
  // A single or multiple choice row under key at (x, y), bound to the
  // record with the choices that choices(record) gives at each refresh.
  using Choices = std::function<std::vector<core::Value>(const core::Table& record)>;
  PropertySelect& addSelect(const std::string& key, const std::string& name, const std::string& type, float width,
                            engine::Vec2 at, Choices choices, Choices shown = {}, Target target = {});
  PropertyMultySelect& addMultySelect(const std::string& key, const std::string& name, const std::string& type,
                                      float width, engine::Vec2 at, Choices choices);
  // Any row with its own binding.
  void addFixed(const std::string& key, core::Ref<PropertyRow> row, engine::Vec2 at, Bind bind);
  // Subscribes the refresh to the tags (dropped when the panel leaves the
  // scene graph) and refreshes once.
  void listen(const std::vector<int>& tags);

  // The record shown, or nothing.
  virtual core::Value record() const = 0;
  // The kind-dependent part: the record's kind (nothing: none), the kind's
  // field list (nothing: no parameters) and the table its rows edit.
  virtual core::Value kindOf(const core::Table&) const { return {}; }
  virtual core::Value fieldList(const core::Value&) const { return {}; }
  virtual core::Ref<core::Table> paramsOf(const core::Table&) const { return nullptr; }
  // Where parameter row i (from 0) stands.
  virtual engine::Vec2 paramPlace(std::size_t) const { return {}; }
  virtual float paramWidth() const { return 300; }
  // After each refresh, with the record shown or nothing.
  virtual void refreshed(const core::Value&) {}

  core::Value dataTag;

 private:
  void buildParams(const core::Value& list);
  void clearParams();
  struct Fixed {
    PropertyRow* row;
    Bind bind;
  };
  std::vector<Fixed> fixed_;
  std::vector<core::Ref<core::Table>> paramInfo_;
  std::vector<core::Ref<PropertyRow>> retired_;
  core::Ref<core::Callable> refresh_;
};

}  // namespace editor
