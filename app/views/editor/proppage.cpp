/*
 * Holds a switcher that shows one sub-page at a time, and a panel that edits a table nested in the
 * selected record. The panel's overrides answer the base class's refresh: record gives the
 * selection, and kindOf and paramsOf reach into it through sub. Its build fills setup_ and adds
 * the fixed row before listen, which already refreshes once and so calls those overrides.
 */
#include "app/views/editor/proppage.hpp"

#include "app/models/editor/recordeditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

using core::Table;
using core::Value;

// ---- PropPage ----

void PropPage::build(std::vector<std::pair<std::string, std::string>> pageList) {
  pages = std::move(pageList);
  addChild(rectangle({0, 0}, {320, kHeight}, {0.5f, 0.5f, 0.5f, 0.5f}));
  auto name = label("", ViewConfig::FontSize);
  name->setAnchorPoint({0.5f, 0.5f});
  name->setPosition(160, kStrip / 2);
  pageLabel = name.get();
  addChild(name);
  const std::pair<const char*, int> steps[] = {{"<<", -1}, {">>", 1}};
  for (const auto& [text, step] : steps) {
    // step is copied into the lambda because the array is gone by the time the button is tapped.
    auto b = textButton(
        text, [this, step = step] { ChangePage(step); }, ViewConfig::ButtonFontSize);
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition(step < 0 ? 30 : 290, kStrip / 2);
    addChild(b);
  }
  // With no page shown yet, at is 0 and the step lands on index 0, the first page.
  ChangePage(1);
}

void PropPage::ChangePage(int direction) {
  if (direction == 0 || pages.empty()) return;
  const int count = static_cast<int>(pages.size());
  int at = 0;  // 1-based place of the shown page; 0 when none
  for (int i = 0; i < count; ++i)
    if (pages[static_cast<std::size_t>(i)].first == m_sCurPage && m_curView) at = i + 1;
  // With three pages, forward from the last gives (3 - 1 + 1) % 3 = 0. Back from the first gives
  // -1 % 3, which is -1 in C++; adding count and taking the remainder again makes it 2.
  const int next = ((at - 1 + (direction > 0 ? 1 : -1)) % count + count) % count;
  if (m_curView) {
    m_curView->removeFromParent();
    m_curView = nullptr;
  }
  const auto& [name, view] = pages[static_cast<std::size_t>(next)];
  m_sCurPage = name;
  pageLabel->setString(name);
  core::Ref<app::ViewBase> v = getApp().createView(view);
  v->setPosition(0, kStrip);
  addChild(v);
  m_curView = v.get();
}

// ---- TargetParam ----

void TargetParam::build(Setup setup) {
  setup_ = std::move(setup);
  dataTag = Value(setup_.dataTag);
  // The choice functions keep this pointer and read the templates at each refresh, so the
  // templates must outlive the panel.
  const KindTemplates* templates = setup_.templates;
  PropertyPanel::Choices shown;
  if (setup_.named)
    shown = [templates](const Table&) {
      std::vector<Value> names;
      for (const std::string& n : kindNames(*templates)) names.emplace_back(n);
      return names;
    };
  addSelect(
      "type", "type", "number", 320, {0, subPageRowY(1)}, [templates](const Table&) { return kindNumbers(*templates); },
      std::move(shown), [this](const core::Ref<Table>& r) { return sub(*r); });
  auto l = label("params:", ViewConfig::FontSize);
  l->setAnchorPoint({0.5f, 0.5f});
  l->setPosition(160, subPageRowY(2) + ViewConfig::PropHeight / 2);
  addChild(l);
  listen({setup_.selectTag, setup_.dataTag});
}

// Gives the nested table itself, not a copy, so the rows write into the record; null when the
// field holds no table.
core::Ref<Table> TargetParam::sub(const Table& r) const {
  const Value s = r.get(std::string_view(setup_.subRecord));
  return s.isTable() ? core::Ref<Table>(&s.asTable()) : nullptr;
}

Value TargetParam::record() const { return setup_.records ? setup_.records->selected() : Value(); }

Value TargetParam::kindOf(const Table& r) const {
  const core::Ref<Table> s = sub(r);
  return s ? s->get("type") : Value();
}

Value TargetParam::fieldList(const Value& kind) const {
  const KindTemplate* t = findKind(*setup_.templates, kind);
  return t ? kindDefine(*t) : Value();
}

core::Ref<Table> TargetParam::paramsOf(const Table& r) const {
  const core::Ref<Table> s = sub(r);
  if (!s) return nullptr;
  const Value p = s->get("params");
  return p.isTable() ? core::Ref<Table>(&p.asTable()) : nullptr;
}

engine::Vec2 TargetParam::paramPlace(std::size_t i) const {
  // Rows 1 and 2 hold the choice and the caption, so parameter 0 takes row 3, at 610 - 60 - 90 =
  // 460, and parameter 1 stands at 430.
  return {ViewConfig::PropHeight / 2, subPageRowY(3 + static_cast<int>(i))};
}

}  // namespace editor
