/*
 * Keeps a row of tabs in two maps under the tab's name: the function that shows its sub-page and
 * the node that marks it. A tap or a caller's SelTab runs the show function, which for a view tab
 * swaps the view held in the caller's slot, and then repaints the row.
 */
#include "app/views/editor/subtabs.hpp"

#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

void SubTabView::addTab(const std::string& name, std::function<void()> show, engine::Vec2 start, float labelSize) {
  m_tViews[name] = std::move(show);
  auto tab = TabNode::create(name, ViewConfig::TabSize, labelSize, [this](const std::string& n) { SelTab(n); });
  // tabs_ is read before it is counted up, so with start.x 0 and a width of 100 the third tab
  // stands at x 200.
  tab->setPosition(start.x + ViewConfig::TabSize.width * static_cast<float>(tabs_++), start.y);
  addChild(tab);
  m_tTab[name] = tab.get();
}

void SubTabView::addViewTab(const std::string& name, const std::string& view, app::ViewBase*& slot, engine::Vec2 at,
                            engine::Vec2 start, float labelSize) {
  addTab(
      name, [this, view, &slot, at] { replaceView(slot, view, at); }, start, labelSize);
}

void SubTabView::addColumnTabs(std::initializer_list<std::pair<const char*, const char*>> tabs, app::ViewBase*& slot) {
  const engine::Vec2 start{0, 640 - ViewConfig::TabSize.height};
  for (const auto& [name, view] : tabs) addViewTab(name, view, slot, {0, 0}, start, ViewConfig::FontSize);
  // The first tab is taken from the list, not from m_tViews, because the map sorts by name: for
  // team, prop, soldier it would give prop.
  if (tabs.size()) SelTab(tabs.begin()->first);
}

app::ViewBase* SubTabView::replaceView(app::ViewBase*& slot, const std::string& view, engine::Vec2 at) {
  // The slot is emptied before the new view is made, so it never points at the removed one while
  // createView runs.
  if (slot) {
    slot->removeFromParent();
    slot = nullptr;
  }
  core::Ref<app::ViewBase> v = getApp().createView(view);
  v->setPosition(at);
  addChild(v);
  // The slot does not own the view; being a child of this node keeps it alive once v goes out of
  // scope.
  slot = v.get();
  return slot;
}

void SubTabView::SelTab(const std::string& name) {
  m_sCurPage = name;
  if (auto it = m_tViews.find(name); it != m_tViews.end()) it->second();
  for (auto& [n, tab] : m_tTab) tab->Update(n == m_sCurPage);
}

}  // namespace editor
