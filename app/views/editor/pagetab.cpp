#include "app/views/editor/pagetab.hpp"

#include "core/error.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

void PageTab::onCreate(core::Args) {
  float x = 0;
  for (const PageEntry& page : PAGE_NAME) {
    if (!page.onBar) continue;
    const std::string name = page.name, view = page.view;
    m_tViews[name] = [this, view] {
      if (m_curPage) {
        m_curPage->removeFromParent();
        m_curPage = nullptr;
      }
      core::Ref<app::ViewBase> v = getApp().createView(view);
      addChild(v);
      m_curPage = v.get();
    };
    auto tab = TabNode::create(name, kTabSize, 20, [this](const std::string& n) { SelTab(n); });
    tab->setPosition(x, kTabY);
    addChild(tab);
    m_tTab[name] = tab.get();
    x += kTabSize.width;
  }
  SelTab("simulator");
}

void PageTab::SelTab(const std::string& name) {
  m_sCurPage = name;
  // A page that cannot be made is an error of its own: it is shown (the
  // hook's alert) and the bar stays usable.
  if (auto it = m_tViews.find(name); it != m_tViews.end()) core::guarded(it->second);
  for (auto& [n, tab] : m_tTab) tab->Update(n == m_sCurPage);
}

}  // namespace editor
