#include "app/views/tavern/uitavern.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/models/hero/logicglobaldef.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/views/hero/herolistpage.hpp"
#include "app/views/hero/uiherolistpagesoul.hpp"
#include "app/views/tavern/tavernprices.hpp"
#include "app/views/tavern/uitavernresult.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace tavern {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;
namespace g = hero::LogicGlobalDef;

namespace {

struct DrawButton {
  int style;
  double amount;
  int position;
};
constexpr DrawButton kButtons[] = {{TavernMgr::kDaily, 1, 1}, {TavernMgr::kGold, 1, 2}, {TavernMgr::kGold, 10, 2}};

}  // namespace

void UITavern::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  onTap(bound(*this, "btClose"), [] { app::ViewStack::openBottom(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"tavern", "item"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
  for (int i = 1; engine::Node* entry = bound(*this, "tavernExhibition", i); ++i)
    onTap(bound(*entry, "btShow"), [i] {
      if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kExhibitionView)) {
        hero::kLog.info("tavern: no featured-hero list to open");
        return;
      }
      const core::Value page(i);
      app::sceneViews().open(kExhibitionView, core::Args(&page, 1));
    });
  for (int i = 1; i <= 3; ++i) onTap(bound(*this, "btBuy", i), [this, i] { pressBuy(i); });
  onTap(bound(*this, "btExchange"), [this] { pressExchange(); });
  onTap(bound(*this, "btHeroDismis"), [this] { pressDismiss(); });
  startSoulCountdown();
  scheduleUpdate([this](float dt) {
    gathered_ += dt;
    if (gathered_ > 1) {
      gathered_ = 0;
      tick();
    }
  });
  redraw();
}

double UITavern::nextSoulRefresh() const {
  core::Ref<shop::ShopManager> shops = getApp().managerIfAny<shop::ShopManager>();
  const double hour = shops ? shops->GetShopTypeRefreshTime(kSoulShop).numberOr(0) : 0;
  const double now = app::serverTime();
  core::Ref<core::Table> date = app::SyncTimer::GetLocalDate(now);
  date->set("hour", core::Value(hour));
  date->set("min", core::Value(0));
  date->set("sec", core::Value(0));
  const double at = app::SyncTimer::GetLocalTime(*date);
  return at <= now ? at + 86400 : at;
}

void UITavern::startSoulCountdown() {
  engine::Node* label = bound(*this, "lbRefreshTime");
  show(bound(*this, "exchangeSprDot"), heroview::UIHeroListPageSoul::IsHaveDot(getApp()));
  if (!label) return;
  app::TimeUtil::SetTimeCountDown(*label, std::string(app::TimeUtil::kDefaultFormat), nextSoulRefresh(),
                                  [this] { startSoulCountdown(); });
}

bool UITavern::freeReady() const { return freeDrawReady(getApp()); }

void UITavern::redraw() {
  app::MyApp& app = getApp();
  const core::Value r = tavernRecord(app);
  const double now = app::serverTime();
  if (engine::Node* c = bound(*this, "ndCost", 1)) setPrice(app, *c, drawPrice(app, TavernMgr::kDaily, 1));
  const double left =
      r.isNil() || !app::sameServerDay(numberField(r, "refreshTime"), now) ? 10 : numberField(r, "amount");
  const core::Value leftArg[] = {core::Value(left)};
  app::nodebits::setFormat(bound(*this, "vBuyAmount"), leftArg);
  if (engine::Node* c = bound(*this, "ndCost", 3)) setPrice(app, *c, drawPrice(app, TavernMgr::kGold, 10));

  const bool free = freeReady();
  show(bound(*this, "vvBuyState"), !free);
  show(bound(*this, "vvBuyStateBg"), !free);
  show(bound(*this, "vvBuyFree"), free);
  engine::Node* singleCost = bound(*this, "ndCost", 2);
  show(singleCost, !free);
  if (engine::Node* bt = bound(*this, "btBuy", 2)) show(bound(*bt, "sprDot"), free);
  if (!free && singleCost) setPrice(app, *singleCost, drawPrice(app, TavernMgr::kGold, 1));

  const double critical = r.isNil() ? 9 : 9 - (core::clampWhole<long long>(numberField(r, "criticalCount"), 0) & 0xFF);
  const core::Value critArg[] = {core::Value(critical)};
  app::nodebits::setFormat(bound(*this, "vvBuyCritical"), critArg);
  tick();
}

void UITavern::tick() {
  if (freeReady()) return;
  engine::Node* state = bound(*this, "vvBuyState");
  if (!state) return;
  const double end = numberField(tavernRecord(getApp()), "goldFreeTime");
  const std::string left = app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, end - app::serverTime());
  const core::Value a[] = {core::Value(left)};
  app::nodebits::setText(state, core::toDisplayText(app::Localization::GetDesc(kFreeIn, core::Args(a, 1))));
}

void UITavern::pressBuy(int index) {
  if (index < 1 || index > 3) return;
  const DrawButton& b = kButtons[index - 1];
  if (!getApp().manager<TavernMgr>()->CheckTavern(b.style, b.amount)) return;
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  for (const auto& child : scene->getChildren())
    if (dynamic_cast<UITavernResult*>(child.get())) return;
  const core::Value a[] = {core::Value(b.style), core::Value(b.amount), core::Value(b.position)};
  app::sceneViews().open(UITavernResult::kViewName, core::Args(a, 3));
}

void UITavern::pressExchange() {
  if (!app::isFuncOpen(kFuncHeroExchange)) {
    app::toasts().show(kNotOpen, false);
    return;
  }
  const core::Value a[] = {core::Value(2)};
  app::sceneEntry().enterScene(kHeroListScene, core::Args(a, 1));
}

void UITavern::pressDismiss() {
  heroview::UIHeroListPageHero::initStatus = heroview::UIHeroListPageHero::DISMISS;
  app::sceneEntry().enterScene(kHeroListScene);
}

void registerUITavern() { app::registerView<UITavern>(UITavern::kViewName); }

}  // namespace tavern
