#pragma once
// Property rows bound to one field of a record table: the text row
// (Property), the single choice (PropertySelect) and the multiple choice
// (PropertyMultySelect), each with its popup. A row writes the field and
// then dispatches its notification at once, without arguments; unbound, it
// stores nothing and shows "nil".

#include <functional>
#include <string>
#include <vector>

#include "core/table.hpp"
#include "engine/node.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"

namespace editor {

class Property : public engine::Node {
 public:
  // proptype "number", "string", "boolean" or "array"; textfiledw the row's
  // whole width; changeNotify the tag dispatched after each write.
  static core::Ref<Property> create(std::string propname, std::string proptype, float textfiledw,
                                    core::Value changeNotify);
  std::string_view typeName() const override { return "Property"; }

  void Update(core::Ref<core::Table> obj);
  // The edit box's "ended" and "return": the text is taken.
  void onEditEnded();

  std::string propname, proptype;
  core::Ref<core::Table> obj;
  engine::ui::EditBox* editID = nullptr;

 private:
  Property() = default;
  core::Value changeNotify_;
  std::string shown_;  // what the box showed after the last refresh or write
};

class PropertySelect : public engine::Node {
 public:
  static core::Ref<PropertySelect> create(std::string propname, std::string proptype, float textfiledw,
                                          core::Value changeNotify);
  std::string_view typeName() const override { return "PropertySelect"; }

  void Update(core::Ref<core::Table> obj, std::vector<core::Value> list, std::vector<core::Value> showList = {});
  void onChosen(const core::Value& value);
  // The button's tap: the popup on the running scene.
  void open();

  std::string propname, proptype;
  core::Ref<core::Table> obj;
  engine::ui::Button* menuLabel = nullptr;
  std::vector<core::Value> list, showList;

 private:
  PropertySelect() = default;
  void show(const std::string& text);
  core::Value changeNotify_;
};

class PropertyMultySelect : public engine::Node {
 public:
  static core::Ref<PropertyMultySelect> create(std::string propname, std::string proptype, float textfiledw,
                                               core::Value changeNotify);
  std::string_view typeName() const override { return "PropertyMultySelect"; }

  void Update(core::Ref<core::Table> obj, std::vector<core::Value> list);
  void onConfirmed(const std::vector<core::Value>& chosen);
  void open();

  std::string propname, proptype;
  core::Ref<core::Table> obj;
  engine::ui::Button* menuLabel = nullptr;
  std::vector<core::Value> list;

 private:
  PropertyMultySelect() = default;
  void show(const std::string& text);
  core::Value changeNotify_;
};

// The label at the row's left, its vertical centre at 15; gives its width.
float rowLabel(engine::Node& row, const std::string& text);

}  // namespace editor
