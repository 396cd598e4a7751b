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

// What the three rows share: the field, the bound record and the tag.
class PropertyRow : public engine::Node {
 public:
  std::string propname, proptype;
  core::Ref<core::Table> obj;

 protected:
  void init(std::string name, std::string type, float textfiledw, core::Value changeNotify);
  // Dispatches the tag at once, without arguments.
  void notify() const;
  core::Value changeNotify_;
};

// A row whose value is a button opening a choice popup.
class ChoiceRow : public PropertyRow {
 public:
  engine::ui::Button* menuLabel = nullptr;
  virtual void open() = 0;

 protected:
  // The label (name and separator) and the button filling the rest.
  void initChoice(std::string name, std::string type, float textfiledw, core::Value changeNotify,
                  const std::string& separator);
  void show(const std::string& text);
};

class Property : public PropertyRow {
 public:
  // proptype "number", "string", "boolean" or "array"; textfiledw the row's
  // whole width; changeNotify the tag dispatched after each write.
  static core::Ref<Property> create(std::string propname, std::string proptype, float textfiledw,
                                    core::Value changeNotify);
  std::string_view typeName() const override { return "Property"; }

  void Update(core::Ref<core::Table> obj);
  // The edit box's "ended" and "return": the text is taken.
  void onEditEnded();

  engine::ui::EditBox* editID = nullptr;

 private:
  Property() = default;
  std::string shown_;  // what the box showed after the last refresh or write
};

class PropertySelect : public ChoiceRow {
 public:
  static core::Ref<PropertySelect> create(std::string propname, std::string proptype, float textfiledw,
                                          core::Value changeNotify);
  std::string_view typeName() const override { return "PropertySelect"; }

  void Update(core::Ref<core::Table> obj, std::vector<core::Value> list, std::vector<core::Value> showList = {});
  void onChosen(const core::Value& value);
  // The button's tap: the popup on the running scene.
  void open() override;

  std::vector<core::Value> list, showList;

 private:
  PropertySelect() = default;
};

class PropertyMultySelect : public ChoiceRow {
 public:
  static core::Ref<PropertyMultySelect> create(std::string propname, std::string proptype, float textfiledw,
                                               core::Value changeNotify);
  std::string_view typeName() const override { return "PropertyMultySelect"; }

  void Update(core::Ref<core::Table> obj, std::vector<core::Value> list);
  void onConfirmed(const std::vector<core::Value>& chosen);
  void open() override;

  std::vector<core::Value> list;

 private:
  PropertyMultySelect() = default;
};

// The label at the row's left, its vertical centre at 15; gives its width.
float rowLabel(engine::Node& row, const std::string& text);

}  // namespace editor
