/*
 * Runs groups of tab buttons and keeps a registry, shared by all groups, of page classes, page
 * names and change listeners. Clicks and ClickTabButton both end in select, which asks the new
 * tab's callback, takes down the old page and tab, builds the new page and then tells the
 * listeners. In automatic mode the view's name leads to the page names, and each page name to the
 * entries that drive the red dots. Add the buttons and register the names before startAutoTabView,
 * which sets up dots and data listening once from what it finds.
 */
#include "app/controls/component/tab.hpp"

#include <algorithm>
#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
namespace {

// The transparent comparison lets pageClass look up a string_view without building a string.
struct Classes {
  std::map<std::string, Tab::PageClass, std::less<>> pages;
  std::map<std::string, std::vector<std::string>, std::less<>> tabViews;
  std::vector<std::function<void()>> changeListener;
};

// Created on first use, so it is ready even for code that runs during static initialisation.
Classes& classes() {
  static Classes c;
  return c;
}

}  // namespace

Tab::Tab() : self_(std::make_shared<Tab*>(this)) {}
// A callback may hold the shared pointer while the group dies, so the pointer inside is cleared
// too; users must check both.
Tab::~Tab() { *self_ = nullptr; }

std::vector<std::function<void()>>& Tab::changeListener() { return classes().changeListener; }

// Pointers obtained earlier from pageClass or TabViews are invalid after this.
void Tab::Reset() { classes() = Classes{}; }

// The initialiser is there for its effect: it puts Reset on the list of static resets at program
// start.
[[maybe_unused]] const bool kResetListed = addStaticReset("Tab", &Tab::Reset);

void Tab::setPageClass(const std::string& viewName, PageClass cls) { classes().pages[viewName] = std::move(cls); }

const Tab::PageClass* Tab::pageClass(std::string_view viewName) {
  auto it = classes().pages.find(viewName);
  return it == classes().pages.end() ? nullptr : &it->second;
}

const std::vector<std::string>* Tab::TabViews(const std::string& viewName) {
  auto it = classes().tabViews.find(viewName);
  return it == classes().tabViews.end() ? nullptr : &it->second;
}

void Tab::AddTabButton(core::Ref<engine::ui::Button> bt, SelectFn selFunc, UnselectFn unselFunc) {
  if (!bt) core::raise("Tab.AddTabButton: no button");
  // The position is fixed in the click handler, which works because buttons are only ever
  // appended: the first gets 1, the second 2.
  const int pos = static_cast<int>(m_btAry.size()) + 1;
  std::weak_ptr<Tab*> weak = self_;
  bt->addClickEventListener([weak, pos](engine::ui::Widget*) {
    if (auto self = weak.lock(); self && *self) (*self)->select(pos);
  });
  m_btAry.push_back(Entry{std::move(bt), std::move(selFunc), std::move(unselFunc), false});
}

void Tab::ClickTabButton(engine::ui::Button* bt) {
  for (std::size_t i = 0; i < m_btAry.size(); ++i)
    if (m_btAry[i].bt.get() == bt) {
      select(static_cast<int>(i) + 1);
      return;
    }
}

void Tab::select(int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > m_btAry.size()) return;
  // Entries are reached by position again after each callback: a callback
  // may add buttons.
  auto entry = [this](int p) -> Entry& { return m_btAry[static_cast<std::size_t>(p) - 1]; };
  // Choosing the selected tab again does nothing: no callback, no rebuilt page, no listeners.
  if (entry(pos).select) return;
  int unselect = 0;
  for (std::size_t i = 0; i < m_btAry.size(); ++i)
    if (m_btAry[i].select && static_cast<int>(i) + 1 != pos) unselect = static_cast<int>(i) + 1;
  const int old = m_btIdx;
  // Set before the callback, so GetIdx already gives the new position inside it; a veto puts the
  // old one back.
  m_btIdx = pos;
  // Called through a copy, because a callback that adds buttons may move the entries, and the
  // running function with them.
  SelectFn sel = entry(pos).selFunc;
  if (sel && !sel(pos)) {
    m_btIdx = old;
    return;
  }
  if (tabNode && m_tabView) {
    // The local reference keeps the page alive while it is being removed.
    core::Ref<engine::Node> page = std::move(m_tabView);
    page->removeFromParent();
  }
  if (unselect) {
    UnselectFn unsel = entry(unselect).unselFunc;
    if (unsel) unsel(old);
    // Fetched only now, since the unselect callback may have moved the entries.
    Entry& e = entry(unselect);
    e.select = false;
    e.bt->setEnabled(true);
    e.bt->setBright(true);
  }
  if (tabNode && pView) {
    const std::vector<std::string>* names = TabViews(pView->getName());
    // A tab beyond the list of names, or with an empty name, is still selected but gets no page.
    if (names && static_cast<std::size_t>(pos) <= names->size() &&
        !(*names)[static_cast<std::size_t>(pos) - 1].empty()) {
      core::Ref<ViewBase> page = pView->getApp().createView((*names)[static_cast<std::size_t>(pos) - 1]);
      tabNode->addChild(page);
      m_tabView = page;
    }
  }
  Entry& e = entry(pos);
  e.select = true;
  // The selected button takes no clicks until another tab is chosen and enables it again.
  e.bt->setEnabled(false);
  e.bt->setBright(false);
  // A copy: a listener may add listeners.
  const std::vector<std::function<void()>> listeners = changeListener();
  for (const auto& fn : listeners)
    if (fn) fn();
}

void Tab::initAutoTabView(const std::string& viewName, std::vector<std::string> names) {
  classes().tabViews[viewName] = names;
  PageClass cls;
  cls.ListenTag = [viewName] { return ListenTagMap(viewName).tags; };
  // Pages are looked up at each call, so they may be registered after the screen. A page that is
  // itself a screen with tabs answers for its own pages in turn.
  cls.IsHaveDot = [names] {
    for (const std::string& n : names) {
      const PageClass* page = pageClass(n);
      if (page && page->IsHaveDot && page->IsHaveDot()) return true;
    }
    return false;
  };
  setPageClass(viewName, std::move(cls));
}

// If page 1 listens to a and b, and page 2 to b, the tags are a, b and the positions are a: 1 and
// b: 1, 2. Pages without a ListenTag are skipped but still count as positions.
Tab::TagMap Tab::ListenTagMap(const std::string& viewName) {
  TagMap result;
  const std::vector<std::string>* names = TabViews(viewName);
  if (!names) return result;
  for (std::size_t i = 0; i < names->size(); ++i) {
    const PageClass* page = pageClass((*names)[i]);
    if (!page || !page->ListenTag) continue;
    for (const std::string& tag : page->ListenTag()) {
      auto [it, fresh] = result.pages.try_emplace(tag);
      if (fresh) result.tags.push_back(tag);
      it->second.push_back(static_cast<int>(i) + 1);
    }
  }
  return result;
}

void Tab::refreshDot(int pos) {
  // Needs pView, so it does nothing before automatic mode starts.
  if (pos < 1 || static_cast<std::size_t>(pos) > m_btAry.size() || !pView) return;
  engine::Node* dot = ViewUtil::BoundNode(*m_btAry[static_cast<std::size_t>(pos) - 1].bt, "imgDot");
  if (!dot) return;
  const std::vector<std::string>* names = TabViews(pView->getName());
  const PageClass* page = nullptr;
  if (names && static_cast<std::size_t>(pos) <= names->size())
    page = pageClass((*names)[static_cast<std::size_t>(pos) - 1]);
  // A page without a class or without IsHaveDot hides the dot.
  dot->setVisible(page && page->IsHaveDot && page->IsHaveDot());
}

void Tab::startAutoTabView(ViewBase& view, engine::Node* container) {
  if (!container) core::raise("Tab.startAutoTabView: no container node");
  // Later calls of select and refreshDot read the view again, so it must outlive them. No tab is
  // selected here; a page appears only with the next accepted change.
  pView = &view;
  tabNode = core::Ref<engine::Node>(container);
  TagMap map = ListenTagMap(view.getName());
  for (std::size_t i = 0; i < m_btAry.size(); ++i) refreshDot(static_cast<int>(i) + 1);
  if (map.tags.empty()) return;
  std::weak_ptr<Tab*> weak = self_;
  ViewUtil::ListenPlayerDataChange(&view, ViewUtil::PlayerDataTags(map.tags),
                                   [weak, pages = std::move(map.pages)](const core::Value& tag, const core::Value&) {
                                     auto self = weak.lock();
                                     if (!self || !*self || !tag.isText()) return;
                                     // Only the tabs whose pages listen to the changed tag are
                                     // refreshed.
                                     auto it = pages.find(std::string(tag.asText()));
                                     if (it == pages.end()) return;
                                     for (int pos : it->second) (*self)->refreshDot(pos);
                                   });
}

// ---- data ----

core::Value Tab::module() {
  // Built once; every caller gets the same module object.
  static core::Ref<ServiceModule> m = [] {
    auto mod = ServiceModule::create("Tab");
    mod->method("create", core::function([](core::Args) { return core::Value(create()); }))
        .method("initAutoTabView", core::function([](core::Args a) {
                  std::vector<std::string> names;
                  const core::Value& list = core::arg(a, 1);
                  // An entry that is not text becomes an empty name, so the names after it keep
                  // their positions.
                  if (list.isTable())
                    for (const core::Value& n : list.asTable().arrayPart()) names.push_back(std::string(n.textOr("")));
                  initAutoTabView(textArg(a, 0), std::move(names));
                }))
        .method("addChangeListener", core::function([](core::Args a) {
                  changeListener().push_back([fn = callableArg(a, 0, "addChangeListener")] { fn->invoke(); });
                }));
    return mod;
  }();
  return core::Value(core::Ref<core::HostObject>(m));
}

void registerTab() {
  ServiceCatalog::instance().provide("component", "tab", [] { return Tab::module(); });
}

}  // namespace app
