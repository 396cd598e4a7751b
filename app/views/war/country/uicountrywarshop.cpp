/*
 * Runs an exchange tab, its rules dialog and a floating message about progress, all drawn from one
 * player record and the server's clock. The steps of onUpdate depend on their order: the cooldown
 * comes first because it decides whether goods can be bought, and the price tier comes before the
 * goods because its rate sets their prices. Data changes, the end of the purchase limit and the
 * new day all lead back to onUpdate. Taps rely on goods_ and buyable_ as last drawn, and the
 * replies to them show toasts and an animation, while the new state arrives through the listeners.
 */
#include "app/views/war/country/uicountrywarshop.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/shop/goodsoverlay.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/country/countrybits.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/seasonkit.hpp"
#include "engine/director.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;
namespace tag = native::MSG_TAG;

void fill(engine::Node* n, const core::Value& v) { app::nodebits::setFormat(n, core::Args(&v, 1)); }

void paint(engine::Node* n, engine::Color3B c) { app::nodebits::setColour(n, c.r, c.g, c.b); }

// The stored count is weighed against its refresh time and the present moment, not read raw. The
// tab and the rules dialog both go through here, so they show the same number.
double purchasesOf(const core::Value& record, double now) {
  return nation::purchasesToday(numberField(record, "buyAmount"), numberField(record, "refreshTime"), now);
}

// Lets 60 frames pass once on the node, then calls redraw: a redraw after
// midnight falls safely on the new day.
void afterDayChange(engine::Node& node, int* frames, std::function<void()> redraw) {
  *frames = 0;
  // The callback holds the stack by plain pointer, because a counted reference stored inside the
  // stack's own callback would keep the stack alive for good. The frames counter belongs to the
  // view that waits and must live as long as the callback.
  core::Ref<app::ViewUtil::EnterFrameStack> stack = app::ViewUtil::extendEnterFrame(&node);
  stack->addEnterFrame(UICountryWarshop::kDayChange, [stack = stack.get(), frames, redraw](float) {
    // The counter is raised before the comparison: with a limit of 60, calls 1 to 59 return here
    // and the 60th goes on.
    if (++*frames < UICountryWarshop::kDayChangeFrames) return;
    stack->removeEnterFrame(UICountryWarshop::kDayChange);
    redraw();
  });
}

}  // namespace

// ---- the float

void UICountryWarshopFloatMsg::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Expects the gain twice, as a percentage and as a raw amount; the raw amount has its own label,
// hidden at 1 or below.
void UICountryWarshopFloatMsg::play(double percent, double gain) {
  fill(bound(*this, "lbdurtext"), core::Value(percent));
  engine::Node* devote = bound(*this, "lbdevotetext");
  show(devote, gain > 1);
  if (gain > 1) fill(devote, core::Value(gain));
  engine::layout::Timeline* t = getResourceTimeline();
  if (!t) return;
  // Set before playback starts, so that an event early in the timeline already finds its handler.
  t->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
    if (e.name != kOver) return;
    // Off the tree on the next frame, outside the timeline's own step.
    core::Ref<engine::Node> self(this);
    // The captured reference keeps the float alive until the delayed call, even if its parent lets
    // go of it first.
    app::ViewUtil::CallLater([self] { self->removeFromParent(); });
  });
  // A timeline that already has a target is running as an action, so it is only rewound and not
  // started a second time.
  if (!t->getTarget()) getResourceNode()->runAction(core::Ref<engine::Action>(t));
  t->gotoFrameAndPlay(0, false);
}

// ---- the rules dialog

void UICountryWarshopRule::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = war::parentArg(args, 0);
  app::nodebits::onTap(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  // Without a parent argument the dialog is filled and listens all the same, but is not opened
  // from here.
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warshop"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UICountryWarshopRule::onUpdate() {
  const double now = war::serverNow();
  const core::Value record = nation::warShop(getApp());
  const double purchases = purchasesOf(record, now);
  fill(bound(*this, "lbBuyAmount"), core::Value(purchases));
  // With no purchases today there is nothing for midnight to reset, so no count-down is needed.
  // Otherwise its end starts the frame wait, which calls onUpdate again.
  if (purchases > 0)
    app::TimeUtil::SetTimeCountDown(*this, {}, app::TimeUtil::GetNextDayTime(now),
                                    [this] { afterDayChange(*this, &dayFrames_, [this] { onUpdate(); }); });
  const auto& tiers = nation::warShopOptions().WarShop_SellExpensive;
  int i = 0;
  for (const auto& [count, rate] : tiers) {
    // The first tier is passed over and the labels are numbered from 1, so the second tier (i = 2)
    // fills lbAmount 1 and lbCostup 1.
    if (++i < 2) continue;
    fill(bound(*this, "lbAmount", i - 1), core::Value(count));
    // The rate is a factor on the price and the label shows the surcharge: a rate of 1.5 gives 50.
    fill(bound(*this, "lbCostup", i - 1), core::Value((rate - 1) * 100));
  }
}

// ---- the tab

bool UICountryWarshop::IsDot() {
  app::MyApp* app = runningApp();
  return app && nation::warShopDot(*app, war::serverNow());
}

// extendEnterFrame takes a node that is not const, hence the cast. The answer relies on getting
// the same stack that afterDayChange adds its callback to.
bool UICountryWarshop::waitsForDayChange() const {
  auto* self = const_cast<UICountryWarshop*>(this);
  return app::ViewUtil::extendEnterFrame(self)->hasEnterFrame(kDayChange);
}

void UICountryWarshop::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::ViewUtil::extendEnterFrame(this);
  app::nodebits::onTap(bound(*this, "btHint1"), [] { app::sceneViews().open(UICountryWarshopRule::kViewName, {}); });
  app::nodebits::onTap(bound(*this, "btHint2"), [] { app::sceneViews().open(kSpecialtyView, {}); });
  app::nodebits::onTap(bound(*this, "btSpeed"), [this] { tapSpeed(); });
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*this, "slot");
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) app::nodebits::onTap(bound(*slots[i], "btBuy"), [this, i] { tapBuy(static_cast<int>(i) + 1); });
  // Has to be read before the first onUpdate, because drawGoods paints this label and might
  // already have turned it red. The first slot's colour then serves for all slots.
  if (engine::Node* first = slots.empty() ? nullptr : slots.front())
    if (auto* price = app::nodebits::boundText(*first, "lbValCY")) {
      const auto c = price->getTextColor();
      priceColour_ = {c.r, c.g, c.b};
    }
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warshop", "warshopitem"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UICountryWarshop::onUpdate() {
  const core::Value record = nation::warShop(getApp());
  // Without a record nothing is drawn; a later warshop change tries again.
  if (record.isNil()) return;
  const double now = war::serverNow();
  // Kept in a member because the count-down steps and tapSpeed work out the cooldown between
  // redraws, without the record at hand.
  buyCdTime_ = numberField(record, "buyCdTime");
  // A fall from the limit redraws the whole tab itself: this redraw ends,
  // so one redraw makes one float.
  if (cooldownTick()) return;
  ++redraws_;
  drawProgress(record);
  // The check hangs on each step and not on the end of the count-down, because the limit can be
  // left while some cooldown still remains. This way the tab unlocks without a push from the
  // server.
  if (engine::Node* cd = bound(*this, "lbBuyCD"))
    app::TimeUtil::SetTimeCountDown(*cd, {}, buyCdTime_, {}, [this](std::int64_t) { cooldownTick(); });
  drawTier(record, now);
  drawGoods();
}

void UICountryWarshop::drawProgress(const core::Value& record) {
  const nation::WarShopOptions& o = nation::warShopOptions();
  const double progress = numberField(record, "specialCount");
  const double percent = nation::progressPercent(o, progress);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgProgress")))
    bar->setPercent(static_cast<float>(percent));
  fill(bound(*this, "lbProgress"), core::Value(percent));
  // The first draw has no earlier value to compare with and makes no float; later redraws compare
  // with the value kept by the one before.
  if (previousProgress_) {
    const double gain = nation::progressGain(o, *previousProgress_, progress);
    std::optional<app::ViewUtil::SceneView> panel = app::ViewUtil::FindSceneView(kPanelView);
    if (panel && panel->view) {
      core::Ref<app::ViewBase> made = getApp().createView(UICountryWarshopFloatMsg::kViewName);
      if (auto* floatMsg = dynamic_cast<UICountryWarshopFloatMsg*>(made.get())) {
        // At the middle of the screen, the panel's own size being none.
        const engine::Size screen = engine::Director::instance().getVisibleSize();
        // The screen's middle is converted into the panel's own space, since a child's position is
        // relative to its parent.
        floatMsg->setPosition(panel->view->convertToNodeSpace({screen.width / 2, screen.height / 2}));
        panel->view->addChild(made, kFloatZ);
        floatMsg->play(nation::progressPercent(o, gain), gain);
      }
    }
  }
  // Stored after the comparison, and also when no panel was found, so progress made meanwhile is
  // not added to the next float.
  previousProgress_ = progress;
}

bool UICountryWarshop::cooldownTick() {
  // Worked out anew from the end time and the clock instead of counted down, so a skipped or
  // repeated step does not shift the result.
  cooldown_ = nation::cooldownAt(nation::warShopOptions(), buyCdTime_, war::serverNow());
  const nation::Cooldown& c = cooldown_;
  auto* price = app::nodebits::boundText(*this, "lbValSpeed");
  getApp().manager<currency::CurrencyManager>()->SetCurrency(currency::CURRENCY_TYPE::RMB, c.clearPrice,
                                                             bound(*this, "iconCostSpeed"), price, nullptr);
  // Acts only on the change from limited to free; on the first run wasLimited_ is empty and counts
  // as free. It is cleared before onUpdate because that calls cooldownTick again: the inner call
  // then sees false, finishes the drawing and returns false, so the nesting stops there. The true
  // returned here tells an outer onUpdate to stop.
  if (wasLimited_.value_or(false) && !c.limited) {
    wasLimited_ = false;
    onUpdate();
    return true;
  }
  paint(bound(*this, "lbBuyCD"), c.limited ? kLimited : kFree);
  wasLimited_ = c.limited;
  // At a price of 0 there is nothing to clear: the button turns grey, which tapSpeed reads as its
  // lock, and the price with its icon disappears.
  app::nodebits::grey(bound(*this, "btSpeed"), c.clearPrice == 0);
  show(bound(*this, "iconCostSpeed"), c.clearPrice > 0);
  show(price, c.clearPrice > 0);
  return false;
}

void UICountryWarshop::drawTier(const core::Value& record, double now) {
  const double purchases = purchasesOf(record, now);
  // Kept for drawGoods, which multiplies its prices by this tier's rate and so must run
  // afterwards.
  tier_ = nation::priceTier(nation::warShopOptions(), purchases);
  engine::Node* desc = bound(*this, "lbJiageDesc");
  show(desc, true);
  const std::string stock = nation::stockText(tier_.position);
  // An empty stock text blanks the label directly and is not looked up as a description.
  app::nodebits::setText(desc, stock.empty() ? stock : app::Localization::GetDescText(stock));
  engine::Node* midnight = bound(*this, "lbJiage");
  show(midnight, tier_.rate > 1);
  show(bound(*this, "lbExpensive"), tier_.rate > 1);
  fill(bound(*this, "lbExpensive"), core::Value((tier_.rate - 1) * 100));
  if (!midnight) return;
  // A count-down from an earlier redraw may still be running on this label, so with no purchases
  // it has to be stopped, not merely left alone.
  if (purchases > 0)
    app::TimeUtil::SetTimeCountDown(*midnight, {}, app::TimeUtil::GetNextDayTime(now), [this] { dayChanged(); });
  else
    app::TimeUtil::StopTimeCountDown(*midnight);
}

// Reached when the midnight count-down ends. A second call during the wait sets dayFrames_ back to
// 0 and the 60 frames begin again.
void UICountryWarshop::dayChanged() {
  afterDayChange(*this, &dayFrames_, [this] { onUpdate(); });
}

void UICountryWarshop::drawGoods() {
  app::MyApp& app = getApp();
  goods_ = nation::warShopGoods(app);
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*this, "slot");
  // Cut before buyable_ is sized, so both lists have the same length and one range check in tapBuy
  // serves for both: 10 goods in 8 slots leave 8 entries in each.
  goods_.resize(std::min(goods_.size(), slots.size()));
  buyable_.assign(goods_.size(), false);
  auto costs = app.manager<cost::CostMgr>();
  auto currencies = app.manager<currency::CurrencyManager>();
  const bool limited = cooldown_.limited;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::Node* slot = slots[i];
    const bool has = i < goods_.size();
    show(slot, has);
    if (!has || !slot) continue;
    const core::Value& goods = goods_[i];
    const std::optional<nation::GoodsPrice> price = nation::warShopPrice(goods, tier_.rate);
    // Goods without a price count as not payable, so their button stays grey.
    const bool payable =
        price && costs->CheckCost(cost::CostType::Currency, price->currency, price->value, false).first;
    // The button needs both conditions, while the price colour further down follows payable alone.
    // With enough currency during the limit, the button is grey with lbBtBuy2 shown, yet the price
    // keeps its normal colour.
    buyable_[i] = !limited && payable;
    show(bound(*slot, "lbCDTip"), false);
    engine::Node* bt = bound(*slot, "btBuy");
    app::nodebits::grey(bt, !buyable_[i]);
    show(bound(*slot, "lbBtBuy1"), !limited);
    show(bound(*slot, "lbBtBuy2"), limited);
    const drop::Drop reward = shop::goodsReward(goods);
    auto* name = app::nodebits::boundText(*slot, "lbName");
    app.manager<drop::DropManager>()->SetDrop(reward, bound(*slot, "ndIcon"), app::nodebits::boundText(*slot, "lbAmt"),
                                              name, nullptr);
    show(bound(*slot, "lbAmt"), reward.amount > 1);
    const double quality = numberField(goods, "quality");
    if (name) app::QualityUtil::SetQuality(*name, quality);
    if (engine::Node* bg = bound(*slot, "imgBg")) app::QualityUtil::SetQuality(*bg, quality);
    show(bound(*slot, "isSpecial"), numberField(goods, "isSpecial") > 0);
    auto* value = app::nodebits::boundText(*slot, "lbValCY");
    if (price) currencies->SetCurrency(price->currency, price->value, bound(*slot, "ndIconCY"), value, nullptr);
    paint(value, payable ? priceColour_ : kShort);
  }
}

void UICountryWarshop::tapSpeed() {
  engine::Node* bt = bound(*this, "btSpeed");
  // The grey look set by cooldownTick is itself the state checked here; there is no separate flag.
  if (bt && app::ColorUtil::isGray(*bt)) return;
  // Worked out again at the tap, because time has passed since the last step and the price to
  // clear depends on it.
  const nation::Cooldown c = nation::cooldownAt(nation::warShopOptions(), buyCdTime_, war::serverNow());
  if (!getApp()
           .manager<cost::CostMgr>()
           ->CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, c.clearPrice, true)
           .first)
    return;
  // Success shows only a toast; the cooldown on screen changes when new warshop data arrives.
  app::sendWaiting(*this, tag::WarShop_CdClear, {}, [](const std::string& error) {
    if (error.empty())
      app::toasts().show(app::Localization::GetDescText(nation::kCdCleared), true);
    else
      app::toasts().show(error, false);
  });
}

void UICountryWarshop::tapBuy(int index) {
  // The range is tested first, so buyable_ is never read outside its bounds. A slot that cannot be
  // bought is refused without a message.
  if (index < 1 || index > static_cast<int>(goods_.size()) || !buyable_[static_cast<std::size_t>(index) - 1]) return;
  // The reply needs the goods that were tapped, and goods_ may have been redrawn by then, so a
  // copy goes into the callback.
  const core::Value goods = goods_[static_cast<std::size_t>(index) - 1];
  engine::Node* slot = bound(*this, "slot", index);
  app::sendWaiting(*this, tag::WarShop_Buy, {app::recordField(goods, "dataId")},
                   [this, goods, slot](const std::string& error) {
                     if (!error.empty()) {
                       app::toasts().show(error, false);
                       return;
                     }
                     app::toasts().show(app::Localization::GetDescText(nation::kBought), true);
                     const drop::Drop reward = shop::goodsReward(goods);
                     // Only currency flies to the panel's display. This and the later returns skip
                     // just the animation, as the success toast has already been shown.
                     if (drop::GetRootDropType(reward.type) != drop::DROP_TYPE::Currency || !slot) return;
                     UICountry* panel = nullptr;
                     // Climbs to the nearest UICountry at the time of the reply, so the depth at
                     // which the tab sits inside the panel does not matter.
                     for (engine::Node* n = getParent(); n && !panel; n = n->getParent())
                       panel = dynamic_cast<UICountry*>(n);
                     const std::optional<int> code = core::wholeIn<int>(reward.param);
                     if (!panel || !code) return;
                     const std::optional<engine::Vec2> target = panel->GetResDestPos(reward.param);
                     if (!target) return;
                     // The flight starts at the slot's centre, taken in its own space and then
                     // converted to world space: a slot of 200 by 100 starts from (100, 50).
                     const engine::Size size = slot->getContentSize();
                     app::AnimationUtil::ResourceGet(
                         *code, reward.amount, slot->convertToWorldSpace({size.width / 2, size.height / 2}), target);
                   });
}

// The float and the dialog are created by view name, through createView and the scene's open, so
// they need registering just like the tab.
void registerUICountryWarshop() {
  app::registerView<UICountryWarshop>(UICountryWarshop::kViewName);
  app::registerView<UICountryWarshopFloatMsg>(UICountryWarshopFloatMsg::kViewName);
  app::registerView<UICountryWarshopRule>(UICountryWarshopRule::kViewName);
  // The dot is asked for without a tab instance, hence the static IsDot; its tags are the same two
  // the tab redraws on.
  app::Tab::setPageClass(UICountryWarshop::kViewName, {.IsHaveDot = [] { return UICountryWarshop::IsDot(); },
                                                       .ListenTag =
                                                           [] {
                                                             return std::vector<std::string>{"warshop", "warshopitem"};
                                                           }});
}

}  // namespace war::country
