/*
 * Runs a panel of tabs in which one page view at a time sits in the content area, made anew for
 * each accepted choice. onCreate first works out which tabs are locked, then wires the buttons,
 * then selects the opening tab. A tap or selectTab leads to accept, which either toasts the reason
 * for a lock or lets showTab swap the page. Table changes come back through listeners that re-grey
 * the tabs or redraw the dots. The static IsDot answers for the whole panel and needs no open one.
 */
#include "app/views/war/country/uicountry.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/nation/nationrules.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

constexpr core::LogDomain kLog("nation");

using app::nodebits::bound;
using app::nodebits::show;

// Null when there is no host or the host is no MyApp; IsDot then reports no dot.
app::MyApp* theApp() { return dynamic_cast<app::MyApp*>(app::appHost()); }

}  // namespace

bool UICountry::pageDot(const char* viewName) {
  // Both the class and its dot test may be absent: a page can be registered without IsHaveDot, and
  // calling an empty function would throw.
  const app::Tab::PageClass* cls = app::Tab::pageClass(viewName);
  return cls && cls->IsHaveDot && cls->IsHaveDot();
}

bool UICountry::IsDot() {
  app::MyApp* app = theApp();
  if (!app) return false;
  core::Ref<campaignmap::CampaignMapMgr> war = app->managerIfAny<campaignmap::CampaignMapMgr>();
  if (war && war->IsCommunicateDot()) return true;
  if (pageDot(kTabViews[nation::kWorkTab - 1])) return true;
  if (nation::chariotDot(*app)) return true;
  // kTabViews counts from 0 and tabs from 1, so entry 6 is the page of tab 7.
  return pageDot(kTabViews[nation::kShopTab - 1]) || pageDot(kTabViews[6]) ||
         pageDot(kTabViews[nation::kWarshopTab - 1]);
}

engine::Node* UICountry::tabGroup(int tab) { return bound(*this, "btTab", tab); }

// The flags start out false, so these four tabs count as locked until the checks in onCreate have
// run. Tabs without a case are never locked.
bool UICountry::locked(int tab) const {
  switch (tab) {
    case nation::kCommunicateTab: return !haveEmbassy;
    case nation::kShopTab: return !haveShop;
    case nation::kCarTab: return !haveCar;
    case nation::kWarshopTab: return !haveCountryWarShop;
    default: return false;
  }
}

void UICountry::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Each check runs now and again on its table.
  checkEmbassy();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"homebuilding"},
                                        [this](const core::Value&, const core::Value&) { checkEmbassy(); });
  checkCar();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warjoiner"},
                                        [this](const core::Value&, const core::Value&) { checkCar(); });
  checkFuncs();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"openfunc"},
                                        [this](const core::Value&, const core::Value&) { checkFuncs(); });

  m_tab = app::Tab::create();
  // A group or button the layout lacks is skipped; selectTab then reaches that tab through accept
  // directly.
  for (int i = 1; i <= nation::kTabCount; ++i) {
    engine::Node* group = tabGroup(i);
    show(group ? bound(*group, "imgSel") : nullptr, false);
    auto* bt = group ? dynamic_cast<engine::ui::Button*>(bound(*group, "bt")) : nullptr;
    if (!bt) continue;
    // The first callback decides on and shows the new tab, the second takes the selection mark off
    // the old one. The new mark is set at the end of showTab.
    m_tab->AddTabButton(
        core::Ref<engine::ui::Button>(bt), [this](int pos) { return accept(pos); },
        [this](int oldPos) {
          engine::Node* old = tabGroup(oldPos);
          show(old ? bound(*old, "imgSel") : nullptr, false);
        });
  }
  // Must follow the checks and the button loop: accept reads the lock flags, and selectTab clicks
  // a button of m_tab.
  selectTab(core::Value(nation::chosenTab(core::arg(args, 0))));

  // Captures nothing, so both top-up buttons can share it and it does not depend on the panel.
  auto topUp = [] {
    const core::Value pageType(1);
    app::sceneViews().open(kPurchaseView, core::Args(&pageType, 1));
  };
  app::nodebits::onTapSwallowed(bound(*this, "btAddGold"), topUp);
  app::nodebits::onTapSwallowed(bound(*this, "btAddGoldWarshop"), topUp);
  app::nodebits::onTap(bound(*this, "btClose"), [] { app::ViewStack::openBottom(); });

  // Draws the dots once by hand, as the listener below only answers later changes. It comes after
  // checkFuncs because tabDot reads haveShop and haveCountryWarShop.
  onUpdateDot();
  std::vector<std::string> tags(kDotTags.begin(), kDotTags.end());
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags(std::move(tags)),
                                        [this](const core::Value&, const core::Value&) { onUpdateDot(); });
}

void UICountry::lookLocked(int tab) {
  // Greying only: the selection's marks and the selected button's look stay
  // with the tab group.
  if (engine::Node* group = tabGroup(tab)) app::ColorUtil::GrayNode(*group, locked(tab));
  // Puts the shown tab's button back to its unlit look after the greying above. During the first
  // checks tabIndex_ is still 0, so no tab matches.
  if (tab == tabIndex_) {
    engine::Node* group = tabGroup(tab);
    if (auto* bt = group ? dynamic_cast<engine::ui::Button*>(bound(*group, "bt")) : nullptr) bt->setBright(false);
  }
}

void UICountry::checkEmbassy() {
  haveEmbassy = nation::embassyBuilt(getApp());
  lookLocked(nation::kCommunicateTab);
}

void UICountry::checkCar() {
  haveCar = nation::chariotsOpen(getApp());
  lookLocked(nation::kCarTab);
}

// One table carries both functions, so a change of it re-reads both flags and re-greys both tabs.
void UICountry::checkFuncs() {
  haveShop = app::isFuncOpen(nation::FuncDef_CountryShop);
  haveCountryWarShop = app::isFuncOpen(nation::FuncDef_CountryWarShop);
  lookLocked(nation::kShopTab);
  lookLocked(nation::kWarshopTab);
}

// Asked only for a locked tab. The default text serves the two tabs that wait for a function to
// open, the shop and the exchange.
std::string UICountry::lockToast(int tab) {
  switch (tab) {
    case nation::kCommunicateTab: return app::Localization::GetDescText(nation::kNoEmbassy);
    case nation::kCarTab: return nation::chariotLockText(getApp());
    default: return app::Localization::GetDescText(nation::kNeedQuest);
  }
}

bool UICountry::accept(int tab) {
  // A refusal returns before showTab, so the page on view and tabIndex_ stay as they were. Without
  // a toast service the tap is refused silently.
  if (locked(tab)) {
    if (app::hasService<app::Toasts>()) app::toasts().show(lockToast(tab), false);
    return false;
  }
  showTab(tab);
  return true;
}

void UICountry::showTab(int tab) {
  // The old page leaves the tree and its reference is dropped first, so a tab with no view in the
  // build leaves tabView_ null and the area empty.
  if (tabView_) {
    tabView_->removeFromParent();
    tabView_ = nullptr;
  }
  // Needs a tab from 1 to 8: tab 1 reads entry 0, and 0 would run off the front of the array.
  const char* name = kTabViews[static_cast<std::size_t>(tab - 1)];
  if (app::ModuleCatalog::instance().hasView(std::string("app.views.") + name)) {
    core::Value shopType(nation::kCountryShopType);
    // Only the shop page takes an argument, the type of shop to show.
    tabView_ =
        tab == nation::kShopTab ? getApp().createView(name, core::Args(&shopType, 1)) : getApp().createView(name);
    engine::Node* holder = bound(*this, "ndTabView");
    (holder ? holder : static_cast<engine::Node*>(this))->addChild(tabView_);
  } else {
    kLog.info("the tab %s is not in this build", name);
  }
  show(bound(*this, "resourceExchange"), tab == nation::kWarshopTab);
  show(bound(*this, "resource"), tab != nation::kWarshopTab);
  // Set even when no view could be made, so tabIndex_ names the chosen tab and does not prove that
  // tabView_ exists.
  tabIndex_ = tab;
  engine::Node* group = tabGroup(tab);
  show(group ? bound(*group, "imgSel") : nullptr, true);
}

void UICountry::selectTab(const core::Value& idx) {
  const int tab = nation::chosenTab(idx);
  engine::Node* group = tabGroup(tab);
  auto* bt = group ? dynamic_cast<engine::ui::Button*>(bound(*group, "bt")) : nullptr;
  // Clicking the button keeps the tab group's own selection in step. Without one, accept is called
  // directly, and only for a tab not already shown so that the page is not rebuilt.
  if (bt && m_tab) {
    m_tab->ClickTabButton(bt);
  } else if (tab != tabIndex_) {
    accept(tab);
  }
}

void UICountry::selectTitleAndLightUp() {
  selectTab(core::Value(nation::kWorkTab));
  // The tab can be chosen and still have no page, so both are checked before the page's nodes are
  // looked up.
  if (tabIndex_ != nation::kWorkTab || !tabView_) return;
  engine::Node* panel = bound(*tabView_, "lyWork", 2);
  engine::Node* bt = panel ? bound(*panel, "btUpgradeWork") : nullptr;
  // A greyed button gets no highlight.
  if (!bt || app::ColorUtil::isGray(*bt)) return;
  core::Ref<engine::skeleton::SkeletonNode> anima = app::ViewUtil::SetSimpleSkeleton(bt, kTitleSkeleton);
  if (!anima) return;
  const engine::Size size = bt->getContentSize();
  // Moves the animation by half the button's size: on a 200 by 80 button it shifts by (100, 40).
  anima->setPosition({anima->getPosition().x + size.width / 2, anima->getPosition().y + size.height / 2});
  anima->setAnimation(0, "animation", true);
}

bool UICountry::tabDot(int tab) {
  app::MyApp& app = getApp();
  switch (tab) {
    case nation::kWorkTab: return pageDot(kTabViews[1]);
    case nation::kCommunicateTab: {
      core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
      return war && war->IsCommunicateDot();
    }
    // The lock comes first, so a closed shop shows no dot on its tab; IsDot has no such condition
    // and may still light the HUD.
    case nation::kShopTab: return haveShop && pageDot(kTabViews[3]);
    case nation::kCarTab: return nation::chariotDot(app);
    case 7: return pageDot(kTabViews[6]);
    case nation::kWarshopTab: return haveCountryWarShop && pageDot(kTabViews[7]);
    default: return false;
  }
}

void UICountry::onUpdateDot() {
  for (int i = 1; i <= nation::kTabCount; ++i)
    if (engine::Node* group = tabGroup(i)) show(bound(*group, "sprDot"), tabDot(i));
}

bool UICountry::dotShown(int tab) {
  engine::Node* group = tabGroup(tab);
  engine::Node* dot = group ? bound(*group, "sprDot") : nullptr;
  return dot && dot->isVisible();
}

std::optional<engine::Vec2> UICountry::GetResDestPos(double type) {
  engine::Node* bar = bound(*this, "resourceExchange");
  if (!bar || !bar->isVisible()) return std::nullopt;
  // The slots are looked up once, on the first call that finds the bar visible. The map holds
  // plain pointers and owns nothing, so the slots must stay in the bar as long as the panel uses
  // them.
  if (!currencyMapped_) {
    currencyMapped_ = true;
    for (int code = 1; code <= currency::CURRENCY_TYPE::Silver; ++code) {
      const std::string_view field = currency::CURRENCY_NAME(code);
      if (field.empty()) continue;
      if (engine::Node* slot = bar->getChildByName("@currency" + std::string(field))) CurrencyArray[code] = slot;
    }
  }
  const std::optional<int> code = core::wholeIn<int>(type);
  // A type that gives no whole code ends up at end(), like a currency with no slot in the bar.
  const auto it = code ? CurrencyArray.find(*code) : CurrencyArray.end();
  if (it == CurrencyArray.end()) return std::nullopt;
  engine::Node* icon = it->second->getChildByName("cyType");
  if (!icon || !icon->getParent()) return std::nullopt;
  // The icon's position is in its parent's coordinates, so the parent does the conversion.
  return icon->getParent()->convertToWorldSpace(icon->getPosition());
}

void registerUICountry() {
  app::registerView<UICountry>(UICountry::kViewName);
  // Gives the tab kit the dot test together with the tables to watch. A new source of a dot in
  // IsDot needs its table in kDotTags, or a change there redraws nothing.
  app::Tab::setPageClass(
      UICountry::kViewName,
      {.IsHaveDot = [] { return UICountry::IsDot(); },
       .ListenTag = [] { return std::vector<std::string>(UICountry::kDotTags.begin(), UICountry::kDotTags.end()); }});
}

}  // namespace war::country
