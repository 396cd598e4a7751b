#pragma once
// The buff page's two property panels: the effect panel (its kind as a
// choice listing "kind:name", the kind's parameters below "params:" in
// columns) and the trigger panel (six fixed rows at the left, the
// condition kind's parameters as text rows from 340). A change of kind
// rebuilds the parameter rows and leaves the record's params as they were.

#include "app/views/editor/propertypanel.hpp"

namespace editor::buff {

class BuffEditor;

// What both panels share: the model, and the record's own "type" as the
// kind whose parameters are the record's "params".
class BuffPanel : public PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  BuffEditor* model = nullptr;

 protected:
  core::Value kindOf(const core::Table& r) const override;
  core::Ref<core::Table> paramsOf(const core::Table& r) const override;
};

class EffectProperty : public BuffPanel {
 public:
  using BuffPanel::BuffPanel;
  std::string_view typeName() const override { return "EffectProperty"; }
  void onCreate(core::Args args) override;
  void onEffectDataChange() { Refresh(); }

 protected:
  core::Value record() const override;
  core::Value fieldList(const core::Value& kind) const override;
  engine::Vec2 paramPlace(std::size_t i) const override;
};

class TriggerProperty : public BuffPanel {
 public:
  using BuffPanel::BuffPanel;
  std::string_view typeName() const override { return "TriggerProperty"; }
  void onCreate(core::Args args) override;
  void onTriggerDataChange() { Refresh(); }

 protected:
  core::Value record() const override;
  core::Value fieldList(const core::Value& kind) const override;
  engine::Vec2 paramPlace(std::size_t i) const override;
};

void registerBuffPanels();

}  // namespace editor::buff
