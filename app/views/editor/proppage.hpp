#pragma once
// The property tab of the skill and spell pages: a page switcher over its
// sub-pages ("<<" and ">>" in the bottom strip step back and forward and
// wrap round, the shown page's name between them; each step makes the
// sub-page anew), and the parameter page of a sub-record with a kind (a
// skill's prerequisite or target, a spell's target): a "type" choice among
// the kinds that have a template and one text row per parameter of the
// record's kind, bound to the sub-record's params. A change of kind
// rebuilds the rows; params keep every value and get no suggested ones.

#include <string>
#include <utility>
#include <vector>

#include "app/models/editor/kindtemplate.hpp"
#include "app/views/editor/propertypanel.hpp"
#include "engine/text/label.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor {

class RecordSet;

class PropPage : public app::ViewBase {
 public:
  // The column below the sub-tabs, the strip at its bottom.
  static constexpr float kHeight = 640 - 30, kStrip = 60;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "PropPage"; }

  // One step forward (> 0) or back (< 0) over the pages, wrapping; 0
  // does nothing.
  void ChangePage(int direction);

  std::vector<std::pair<std::string, std::string>> pages;  // name, view
  std::string m_sCurPage;
  app::ViewBase* m_curView = nullptr;
  engine::text::Label* pageLabel = nullptr;

 protected:
  // Builds the switcher over the pages (name, view) and shows the first.
  void build(std::vector<std::pair<std::string, std::string>> pageList);
};

// Where the sub-pages of a PropPage lay out their rows: row n (from 1 at
// the top) of the area above the strip.
inline float subPageRowY(int n) { return PropPage::kHeight - PropPage::kStrip - 30.0f * static_cast<float>(n); }

class TargetParam : public PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  std::string_view typeName() const override { return "TargetParam"; }

  struct Setup {
    RecordSet* records;
    std::string subRecord;  // "target" or "prereq"
    const KindTemplates* templates;
    bool named;  // the popup lists "kind:name"
    int dataTag, selectTag;
  };

 protected:
  // Builds the page; call from onCreate.
  void build(Setup setup);
  core::Value record() const override;
  core::Value kindOf(const core::Table& r) const override;
  core::Value fieldList(const core::Value& kind) const override;
  core::Ref<core::Table> paramsOf(const core::Table& r) const override;
  engine::Vec2 paramPlace(std::size_t i) const override;

 private:
  core::Ref<core::Table> sub(const core::Table& r) const;
  Setup setup_{};
};

}  // namespace editor
