/*
 * Shows the soul shop's goods as a list with a paid refresh, and has a cell that counts a hero's
 * souls and exchanges them for the hero. The page requests the shop when created and redraws when
 * the shop data changes. redraw() stores the goods and the refresh price, and the tap handlers
 * work from those, so they act on what was last drawn. Requests go through ask(), whose callback
 * gets an error text that is empty on success. A hero gained by purchase or exchange is shown in a
 * reveal view laid over the running scene.
 */
#include "app/views/hero/uiherolistpagesoul.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/shop/shopgoods.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;
namespace tag = native::MSG_TAG;

namespace {

// The drop types tapGoods() acts on; goods of another type ignore the tap.
constexpr int kDropItem = 4, kDropHero = 2, kDropSoul = 23;

core::Value soulShop(app::MyApp& app) { return shop::shopRecord(app, UIHeroListPageSoul::kShopType); }

// Moves a time to the given hour of its own local date: 08:30 with hour 5 becomes 05:00 of that
// day.
double dayStart(double time, double hour) {
  core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(time);
  d->set("hour", core::Value(hour));
  d->set("min", core::Value(0));
  d->set("sec", core::Value(0));
  return app::SyncTimer::GetLocalTime(*d);
}

// A waiting request whose reply (its error text) reaches fn while owner lives.
void ask(engine::Node& owner, int number, core::Value field, std::function<void(const std::string&)> fn) {
  app::sendWaiting(owner, number, {std::move(field)}, std::move(fn));
}

void openReveal(app::MyApp& app, double tmplId, engine::Vec2 at) {
  const core::Value tmpl = app.manager<hero::HeroManager>()->GetHeroTemplate(tmplId);
  const core::Value a[] = {tmpl, core::Value(1), app::AnimationUtil::pointValue(at)};
  core::Ref<app::ViewBase> v = app.createView(UIHeroListPageSoul::kRareView, core::Args(a, 3));
  // Added to the scene and not to the page, so the point must be in world coordinates. Without a
  // running scene nothing is shown.
  if (engine::Node* scene = engine::Director::instance().getRunningScene()) scene->addChild(v, 3);
}

}  // namespace

bool UIHeroListPageSoul::IsHaveDot(app::MyApp& app) {
  if (!app::isFuncOpen(kFuncTavern) || !app::isFuncOpen(kFuncHeroExchange)) return false;
  const double viewed = numberField(soulShop(app), "viewOpenTime");
  const double hour = app.manager<shop::ShopManager>()->GetShopTypeRefreshTime(kShopType).numberOr(0);
  // Both sides get the same hour, so the dates decide: viewed at 22:00 and asked at 09:00 the next
  // day gives a dot, asked again on the day of viewing it does not.
  return dayStart(viewed, hour) < dayStart(app::serverTime(), hour);
}

void UIHeroListPageSoul::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value f[] = {core::Value(kShopType)};
  // Sent without a callback: the goods come in as a change of shop data, which the listener below
  // turns into a redraw. The redraw() at the end shows what is already held.
  app::MessageDelegate::SendSimpleMsg(tag::Shop_Request, core::Args(f, 1));
  onTap(bound(*this, "btnRefresh"), [this] { pressRefresh(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"shopitem", "shop"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
  app::ViewUtil::ListenPlayerDataChange(this, "lsTempData",
                                        [this](const core::Value&, const core::Value&) { showBar(); });
  showBar();
  redraw();
}

// The bar shows as long as no lsTempData row with type 2 and param 1 exists, and goes once one
// arrives, through the listener set in onCreate().
void UIHeroListPageSoul::showBar() {
  auto f = core::Table::map({{core::Value("type"), core::Value(2)}, {core::Value("param"), core::Value(1)}});
  show(bound(*this, "ndRefreshBar"),
       !getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("lsTempData", f.get()));
}

void UIHeroListPageSoul::redraw() {
  app::MyApp& app = getApp();
  const core::Value record = soulShop(app);
  // Before the first shop record arrives price_ stays unset, which makes pressRefresh() ignore
  // presses.
  if (record.isNil()) return;
  items_ = shop::goodsEntries(app, kShopType);
  if (auto* list = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "panelHeroTable"))) {
    const engine::Size size = list->getContentSize();
    const float height = std::max(size.height, kCellHeight * static_cast<float>(items_.size()));
    list->setInnerContainerSize({size.width, height});
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // Cells are made once for each index and reused. The listener holds the index, and
      // tapGoods() looks up the goods that stand there at the time of the tap.
      if (i >= cells_.size()) {
        cells_.push_back(app.createView(kCellView));
        list->getInnerContainer()->addChild(cells_.back());
        onTap(bound(*cells_.back(), "button"), [this, i] { tapGoods(i); });
      }
      cells_[i]->setVisible(true);
      // The container counts up from its bottom, so the first goods sit one cell height below the
      // top: with a height of 4 cells, index 0 is at 3.
      cells_[i]->setPosition({(size.width - 280) / 2, height - kCellHeight * static_cast<float>(i + 1)});
      const core::Value a[] = {items_[i]};
      cells_[i]->call("UpdateShopItem", core::Args(a, 1));
    }
    // Surplus cells are kept hidden for a later, longer list.
    for (std::size_t i = items_.size(); i < cells_.size(); ++i) cells_[i]->setVisible(false);
    list->jumpToTop();
  }
  if (engine::Node* label = bound(*this, "refreshtime")) {
    if (const std::optional<double> end = app.manager<shop::ShopManager>()->renewalTime(kShopType, record))
      app::TimeUtil::SetTimeCountDown(*label, std::string(app::TimeUtil::kDefaultFormat), *end,
                                      [this] { countdownEnded(); });
  }
  // Kept so that pressRefresh() checks the same price the player sees.
  price_ = app.manager<shop::ShopManager>()->refreshPrice(kShopType, record, app::serverTime());
  app.manager<cost::CostMgr>()->SetCostComp(bound(*this, "nodeGold"), nullptr, nullptr, nullptr,
                                            {cost::CostType::Currency, shop::ShopManager::kGold, *price_});
  const core::Value p[] = {core::Value(*price_)};
  app::nodebits::setFormat(bound(*this, "price"), p);
}

// Asks for the shop again when its renewal time has come; the redraw after a good reply starts the
// next countdown.
void UIHeroListPageSoul::countdownEnded() {
  // One request at a time: the delegate refuses a second while one waits.
  if (app::MessageDelegate::isWaiting(tag::Shop_Request)) return;
  ask(*this, tag::Shop_Request, core::Value(kShopType), [this](const std::string& error) {
    if (error.empty()) redraw();
  });
}

// Needs a price from redraw() and a shop record. The cost is checked before anything is sent, and
// the request carries the shop type, not the price.
void UIHeroListPageSoul::pressRefresh() {
  if (!price_ || soulShop(getApp()).isNil()) return;
  if (!getApp()
           .manager<cost::CostMgr>()
           ->CheckCost(cost::CostType::Currency, shop::ShopManager::kGold, *price_, true)
           .first)
    return;
  ask(*this, tag::Shop_Refresh, core::Value(kShopType), [this](const std::string& error) {
    if (error.empty()) redraw();
  });
}

// Items and souls open the buy view and leave the sending to it; heroes are checked for cost here
// and bought after a question. An index past the goods is ignored.
void UIHeroListPageSoul::tapGoods(std::size_t index) {
  if (index >= items_.size()) return;
  const core::Value item = items_[index];
  const core::Value tmpl = app::recordField(item, "shopitemTmpl");
  const double dropType = numberField(tmpl, "dropType");
  const core::Value goodsId(numberField(item, "dataId"));
  app::MyApp& app = getApp();
  if (dropType == kDropItem || dropType == kDropSoul) {
    // goodsId is held by value, so the goods tapped are the ones bought even if a redraw has
    // changed items_ by then.
    auto send = core::function([this, goodsId](core::Args) {
      ask(*this, tag::Shop_Buy, goodsId, [this](const std::string& error) {
        app::toasts().show(error.empty() ? kBought : error, error.empty());
        if (error.empty()) redraw();
      });
      return core::Value();
    });
    const core::Value a[] = {app::recordById(app, "shopitem", goodsId.asNumber()), core::Value(send)};
    app::sceneViews().open(kBuyView, core::Args(a, 2));
    return;
  }
  if (dropType != kDropHero) return;
  // Takes the first cost entry, at index 1 because these lists count from 1; without a list the
  // cost is nil.
  const core::Value cost = [&] {
    const core::Value list = app::recordField(tmpl, "cost");
    return list.isTable() ? list.asTable().get(1.0) : core::Value();
  }();
  const double price = shop::ShopManager::goodsPrice(cost, numberField(item, "buyAmount"));
  const double currency = numberField(cost, "cyType");
  // Comes before the question, so a player who cannot pay is not asked to confirm.
  if (!app.manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, currency, price, true).first) return;
  drop::DropManager& drops = *app.manager<drop::DropManager>();
  const std::string goodsName =
      drops.GetDropName({dropType, numberField(tmpl, "dropParam"), numberField(tmpl, "dropAmount")}).value_or("");
  const std::string currencyName = drops.GetDropName({1, currency, price}).value_or("");
  const core::Value fill[] = {core::Value(price), core::Value(currencyName), core::Value(goodsName)};
  const std::string text = core::toDisplayText(app::Localization::GetDesc(kAskHero, core::Args(fill, 3)));
  const double heroTmpl = numberField(tmpl, "dropParam");
  // The question can still be open when the page is gone. The weak pointer then has expired, and
  // the answer returns before it touches this.
  std::weak_ptr<bool> alive = life_;
  app::alerts().confirm(
      text,
      [this, alive, goodsId, heroTmpl] {
        if (alive.expired()) return;
        ask(*this, tag::Shop_Buy, goodsId, [this, heroTmpl](const std::string& error) {
          if (!error.empty()) return;
          app::toasts().show(kBought, true);
          redraw();
          // The middle of the visible area: 960 by 640 gives 480, 320.
          const engine::Size s = engine::Director::instance().getVisibleSize();
          openReveal(getApp(), heroTmpl, {s.width / 2, s.height / 2});
        });
      },
      {}, std::string("确定购买"), std::string("取消"));
}

// ---- the soul cell ----

void UIHeroSoulNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  core::Ref<app::ViewBase> v = getApp().createView(UIHeroHead::kViewName);
  head_ = core::Ref<UIHeroHead>(dynamic_cast<UIHeroHead*>(v.get()));
  if (engine::Node* holder = bound(*this, "nodeHead")) holder->addChild(head_);
  if (auto* bt = dynamic_cast<engine::ui::Widget*>(bound(*this, "btExchange"))) {
    bt->setTouchEnabled(true);
    // Keeps a press on the button from going on to what lies under it.
    bt->setSwallowTouches(true);
    bt->addClickEventListener([this](engine::ui::Widget*) { pressExchange(); });
  }
}

// Reads the template from info_, so info_ must be set first. No soul row for it counts as 0.
double UIHeroSoulNode::held() const {
  auto f = core::Table::map({{core::Value("tmplId"), core::Value(numberField(info_, "tmplId"))}});
  core::Ref<core::HostObject> r = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("heroSoul", f.get());
  return r ? numberField(core::Value(r), "stack") : 0;
}

void UIHeroSoulNode::Update(const core::Value& info) {
  // Stored before held() is called below, which would otherwise count the souls of the former
  // hero.
  info_ = info;
  head_->Update(info, {}, {});
  const double s = held(), n = numberField(info, "soulAmount");
  const core::Value a[] = {core::Value(s), core::Value(n)};
  app::nodebits::setFormat(bound(*this, "labelSoul"), a);
  // Capped at full, and empty when no amount is set, which also avoids dividing by zero: 30 of 40
  // gives 75, 50 of 40 gives 100.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "barSoul")))
    bar->setPercent(n > 0 ? static_cast<float>(std::min(100.0, 100 * s / n)) : 0);
  // The button and the progress part are never shown together. An amount of 0 means no exchange,
  // however many souls are held.
  const bool ready = n > 0 && s >= n;
  show(bound(*this, "btExchange"), ready);
  show(bound(*this, "ndSoulProgress"), !ready);
}

void UIHeroSoulNode::pressExchange() {
  const double n = numberField(info_, "soulAmount");
  // Counted again at the press, since the souls may have changed after the cell was drawn.
  if (!(n > 0 && held() >= n)) return;
  const double tmplId = numberField(info_, "tmplId");
  // tmplId is captured by value, so the reveal shows the hero asked for even if the cell has been
  // given another one before the reply.
  ask(*this, tag::Hero_SoulCombine, core::Value(tmplId), [this, tmplId](const std::string& error) {
    if (!error.empty()) return;
    app::toasts().show(kCombined, true);
    // The cell's own origin turned into world coordinates, as openReveal() places the view in the
    // scene.
    openReveal(getApp(), tmplId, convertToWorldSpace({0, 0}));
  });
}

void registerSoulViews() {
  app::registerView<UIHeroListPageSoul>(UIHeroListPageSoul::kViewName);
  app::registerView<UIHeroSoulNode>(UIHeroSoulNode::kViewName);
}

}  // namespace heroview
