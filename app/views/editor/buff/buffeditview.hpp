#pragma once
// The buff page ("editor.buff.buffeditview"): a backdrop, the tab view with
// the sub-pages "effects" and "triggers" (each a property panel at the left
// and its list at 960) and "save".

#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor::buff {

class BuffEditor;

class BuffEditView : public RecordEditView {
 public:
  using RecordEditView::RecordEditView;
  std::string_view typeName() const override { return "BuffEditView"; }
  void onCreate(core::Args args) override;
  BuffEditor* model = nullptr;
};

class BuffTab : public SubTabView {
 public:
  static constexpr float kListX = 960;
  static constexpr float kLabelSize = 16;
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "BuffTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curView = nullptr;
  app::ViewBase* m_curListView = nullptr;
};

class EffectListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "EffectListView"; }
  void onCreate(core::Args args) override;
};

class TriggerListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "TriggerListView"; }
  void onCreate(core::Args args) override;
};

void registerBuffViews();

}  // namespace editor::buff
