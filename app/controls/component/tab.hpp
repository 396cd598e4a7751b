#pragma once
// A row of tab buttons of which at most one is selected. A select callback
// returning false vetoes a change. In automatic mode the group also makes
// the selected tab's page view inside a container node and shows a red dot
// on each button ("imgDot") whose page has something new.
//
// Page view classes tell about new things through class-level entries
// found by view name (IsHaveDot, ListenTag); initAutoTabView gives a screen
// class the same two entries, made from those of its pages.
//
//   auto tab = app::Tab::create();
//   tab->AddTabButton(btHero, onSelect, onUnselect);   // position 1
//   tab->AddTabButton(btSoldier);                      // position 2
//   tab->startAutoTabView(*this, pageNode);
//   tab->ClickTabButton(btHero.get());

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bound.hpp"
#include "core/host.hpp"
#include "engine/ui/button.hpp"

namespace app {

class ViewBase;

class Tab final : public core::HostObject {
 public:
  // (new position) -> false vetoes; anything else accepts.
  using SelectFn = std::function<bool(int pos)>;
  using UnselectFn = std::function<void(int oldPos)>;

  struct Entry {
    core::Ref<engine::ui::Button> bt;
    SelectFn selFunc;
    UnselectFn unselFunc;
    bool select = false;
  };

  // The class-level entries of a view class, by view name.
  struct PageClass {
    std::function<bool()> IsHaveDot;
    std::function<std::vector<std::string>()> ListenTag;
    // Whether a window that lists the page by its own test lists it.
    std::function<bool()> IsShowing = nullptr;
  };
  // ListenTag of a screen class with tab pages: the tags in first-met order
  // and, for each, the page positions that listen to it.
  struct TagMap {
    std::vector<std::string> tags;
    std::map<std::string, std::vector<int>> pages;
  };

  static core::Ref<Tab> create() { return core::make<Tab>(); }
  Tab();
  ~Tab() override;
  std::string_view typeName() const override { return "Tab"; }

  // Appends a tab at the next position (from 1); the group takes the
  // button's click listener.
  void AddTabButton(core::Ref<engine::ui::Button> bt, SelectFn selFunc = nullptr, UnselectFn unselFunc = nullptr);
  // Selects that button's tab as a click would; a button not in the group
  // is ignored.
  void ClickTabButton(engine::ui::Button* bt);
  int GetIdx() const { return m_btIdx; }
  // Automatic mode and red dots; after every button is added. The view's
  // class is found by the view's name.
  void startAutoTabView(ViewBase& view, engine::Node* container);
  // The page view shown now (automatic mode), or null.
  engine::Node* tabView() const { return m_tabView.get(); }

  // Stores the page names (position 1 first) as the class's TabViews and
  // gives it IsHaveDot and ListenTag.
  static void initAutoTabView(const std::string& viewName, std::vector<std::string> names);
  static const std::vector<std::string>* TabViews(const std::string& viewName);
  static TagMap ListenTagMap(const std::string& viewName);

  // Class-level entries by view name ("hero.uiherolistpagehero").
  static void setPageClass(const std::string& viewName, PageClass cls);
  static const PageClass* pageClass(std::string_view viewName);

  // Called in order after every accepted change of any group.
  static std::vector<std::function<void()>>& changeListener();
  // Forgets class entries and change listeners (tests).
  static void Reset();

  // Data: AddTabButton, ClickTabButton, GetIdx, startAutoTabView.
  CORE_BOUND_MEMBERS(Tab, HostObject)
  // The module as data sees it: create, initAutoTabView, changeListener.
  static core::Value module();

  std::vector<Entry> m_btAry;
  int m_btIdx = 0;
  // Automatic mode: the screen (not owned; read while the mode starts) and
  // the node that receives the pages.
  ViewBase* pView = nullptr;
  core::Ref<engine::Node> tabNode;
  core::Ref<engine::Node> m_tabView;

 private:
  void select(int pos);
  void refreshDot(int pos);
  // Expires with the group: button listeners hold it weakly.
  std::shared_ptr<Tab*> self_;
};

// Provides "component"/"tab".
void registerTab();

}  // namespace app
