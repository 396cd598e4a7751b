#pragma once
// A page's own row of sub-tabs: one TabNode per sub-page, side by side
// from a start point, the current one light. Choosing a tab, also the
// current one, shows that sub-page afresh (its show function drops the
// views shown before and makes new ones).

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "app/views/editor/tabnode.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor {

class SubTabView : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "SubTabView"; }

  void SelTab(const std::string& name);

  std::map<std::string, std::function<void()>> m_tViews;
  std::map<std::string, TabNode*> m_tTab;
  std::string m_sCurPage;

 protected:
  // The next tab, TabSize wide, at start + its place × the tab width.
  void addTab(const std::string& name, std::function<void()> show, engine::Vec2 start, float labelSize);
  // Replaces the view in slot by a new one of that name, added at at.
  app::ViewBase* replaceView(app::ViewBase*& slot, const std::string& view, engine::Vec2 at);
  // A tab whose sub-page is one view, made at at in place of the one in
  // slot (a record page's list or property view inside its column).
  void addViewTab(const std::string& name, const std::string& view, app::ViewBase*& slot, engine::Vec2 at,
                  engine::Vec2 start, float labelSize);
  // A record page's column of tabs (name, view), each showing its one view
  // at the column's origin in place of the one in slot; the first shown.
  void addColumnTabs(std::initializer_list<std::pair<const char*, const char*>> tabs, app::ViewBase*& slot);

 private:
  int tabs_ = 0;
};

}  // namespace editor
