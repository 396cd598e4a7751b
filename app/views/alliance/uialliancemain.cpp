/*
 * Runs the own-alliance scene: it shows one page at a time under four tabs and keeps the red dots
 * on the tab buttons current. A tab choice reaches SwitchTab, which replaces the page view
 * according to page_. Changes of the listened player data reach updateTabDot, which asks the
 * alliance manager again for every tab. Both paths go through watchShown, so news that arrives
 * while page 2 is open is marked as seen before its dot is drawn.
 */
#include "app/views/alliance/uialliancemain.hpp"

#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/listbits.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::nodebits::bound;
using app::nodebits::boundButton;

}  // namespace

void UIAllianceMain::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const int initial = core::wholeOr<int>(core::arg(args, 0), 1, {.lo = 1, .hi = kPages});
  app::nodebits::onTap(bound(*this, "btClose"), [] { app::ViewStack::openBottom(); });
  tab_ = app::Tab::create();
  listbits::addPageTabs(*this, *tab_, kPages, page_, [this] { SwitchTab(); });
  // Clicking the button lets the tab control start the first page. When the layout has no such
  // button, page_ is set by hand first, because SwitchTab indexes PAGE_VIEW with page_ - 1 and
  // page_ starts at 0.
  if (engine::ui::Button* first = boundButton(*this, "btnTab", initial))
    tab_->ClickTabButton(first);
  else {
    page_ = initial;
    SwitchTab();
  }
  updateTabDot();
  // The callback ignores the changed values and works out all dots anew, so one handler serves
  // every tag.
  app::ViewUtil::ListenPlayerDataChange(
      this,
      app::ViewUtil::PlayerDataTags{"guild", "guildmember", AllianceManager::DOTCHANGE, "guildred", "guildborrow",
                                    "guildbuildinghelp", "guildtalk", "guildraidinvite", "guildraiddefinvite"},
      [this](const core::Value&, const core::Value&) { updateTabDot(); });
}

void UIAllianceMain::watchShown() {
  if (page_ == 2) getApp().manager<AllianceManager>()->WatchNewCommunicate();
}

// Page 3 falls to the default and so never gets a dot.
bool UIAllianceMain::pageDot(int page) {
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  switch (page) {
    case 1: return alliances.IsHaveDevoteReward();
    case 2: return alliances.IsHaveNewCommunicate();
    case 4: return alliances.IsHaveApply();
    default: return false;
  }
}

// Reads the dot back from its node and does not ask the manager; a missing button or dot counts as
// not shown.
bool UIAllianceMain::dotShown(int page) {
  engine::ui::Button* bt = boundButton(*this, "btnTab", page);
  engine::Node* dot = bt ? bound(*bt, "sprDot") : nullptr;
  return dot && dot->isVisible();
}

void UIAllianceMain::updateTabDot() {
  watchShown();
  for (int i = 1; i <= kPages; ++i)
    if (engine::ui::Button* bt = boundButton(*this, "btnTab", i)) app::nodebits::show(bound(*bt, "sprDot"), pageDot(i));
}

void UIAllianceMain::SwitchTab() {
  if (pageView_) {
    pageView_->removeFromParent();
    pageView_ = nullptr;
  }
  const char* name = PAGE_VIEW[page_ - 1];
  // A page missing from the catalog is only logged, without a return, so that the step for page 2
  // below still runs.
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + name)) {
    kLog.info("the page %s is not in this build", name);
  } else {
    pageView_ = getApp().createView(name);
    engine::Node* holder = bound(*this, "nodePage");
    (holder ? holder : static_cast<engine::Node*>(this))->addChild(pageView_);
  }
  if (page_ == 2) {
    watchShown();
    updateTabDot();
  }
}

void registerUIAllianceMain() {
  app::registerView<UIAllianceMain>(UIAllianceMain::kViewName);
  app::registerView<UIMainWar>(UIMainWar::kViewName);
}

}  // namespace alliance
