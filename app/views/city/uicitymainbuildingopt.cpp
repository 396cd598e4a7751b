/*
 * Drives the ring of buttons, name plate and upgrade bar around a selected city building. onUpdate
 * is the entry for each change: it reads the record and level again, lays the nodes out for style
 * 1 (open) or any other style (closed), and starts the animation only when the style changes. It
 * also sets barEnd_, the end time that refresh counts down to about once a second and that
 * onSpeedUp checks before it sends or charges. buttonSet alone decides which buttons appear and
 * where, for the layout and the opening animation alike.
 */
#include "app/views/city/uicitymainbuildingopt.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/city/buildingcard.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

// Animation times below are written in frames of 1/60 s, so 14 * kFrame is about 0.23 s.
constexpr float kFrame = 1.0f / 60;

// Does nothing for a null node or one that is not a widget.
void enable(engine::Node* n, bool on) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n)) w->setEnabled(on);
}

// A missing node counts as unscaled, which keeps the ratio in onUpdate defined.
float scaleX(const engine::Node* n) { return n ? n->getScaleX() : 1; }

}  // namespace

// Takes the building's template, the map node and the UI node, in that order. Components are bound
// first because the lookups by name that follow depend on them, and the closing onUpdate(0) puts
// the ring in its closed state.
void UICityMainBuildingOpt::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  tmpl_ = core::arg(args, 0);
  auto nodeOf = [&](std::size_t i) {
    const core::Value v = core::arg(args, i);
    return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
  };
  map_ = nodeOf(1);
  ui_ = nodeOf(2);
  // Swallowing keeps a touch on a button from also reaching what lies beneath it.
  for (const char* name : {"btInfo", "btFunc", "btSpeedUp"})
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*this, name))) w->setSwallowTouches(true);
  onClick(bound(*this, "btInfo"), [this] { onInfo(); });
  onClick(bound(*this, "btSpeedUp"), [this] { onSpeedUp(); });
  // A missing func reads as 0 and means no function button. The level is not tested here;
  // buttonSet tests it on each call.
  const int func = core::wholeOr(field(tmpl_, "func"), 0);
  if (func > 0 && getApp().manager<city::CityMgr>()->IsCanOpenFuncView(func)) {
    app::ViewUtil::SetSpriteFrame(bound(*this, "iconSpr"), "mainmenu/func_" + std::to_string(func) + ".png");
    onClick(bound(*this, "btFunc"), [this] { onFunc(); });
  }
  onUpdate(0);
}

// Returns the buttons to show with their positions in the ring. The order matters too: the opening
// animation delays each button by its index, so speed-up leads whenever it is present.
std::vector<std::pair<engine::Node*, engine::Vec2>> UICityMainBuildingOpt::buttonSet() {
  const bool upgrading = city::isUpgrading(record_);
  const int func = core::wholeOr(field(tmpl_, "func"), 0);
  const bool hasFunc = func > 0 && getApp().manager<city::CityMgr>()->IsCanOpenFuncView(func) && level_ > 0;
  engine::Node* info = bound(*this, "btInfo");
  engine::Node* fn = bound(*this, "btFunc");
  engine::Node* speed = bound(*this, "btSpeedUp");
  if (upgrading && hasFunc) return {{speed, {92, -38}}, {fn, {0, -60}}, {info, {-92, -38}}};
  if (upgrading) return {{speed, {60, -52}}, {info, {-60, -52}}};
  if (hasFunc) return {{fn, {60, -52}}, {info, {-60, -52}}};
  return {{info, {0, -60}}};
}

void UICityMainBuildingOpt::onUpdate(int style) {
  record_ = buildingRecord(getApp(), field(tmpl_, "id"));
  level_ = CardLevel(tmpl_, record_.get());
  // Offsets are given at map scale and converted to UI scale: with the map at 1.5 and the UI at
  // 0.75, k is 2 and an offset of 40 becomes 80. At level 0 both offsets stay 0.
  const core::Value off = fieldValue(tmpl_, "optoffset");
  const float k = scaleX(map_) / scaleX(ui_);
  const float top = level_ > 0 ? static_cast<float>(field(off, "top")) * k : 0;
  const float bottom = level_ > 0 ? static_cast<float>(field(off, "bottom")) * k : 0;
  const bool open = style == 1;
  const bool running = city::isUpgrading(record_);
  const bool hasStep = entry(fieldValue(tmpl_, "upgrade"), level_).isTable();
  engine::Node* group = bound(*this, "upgradeTimeBg");
  if (open && running) {
    show(group, true);
    if (group) group->setPosition({group->getPosition().x, (top + bottom) / 2});
    // record_ is dereferenced only in this branch, after isUpgrading has accepted it.
    barEnd_ = record_->member("upgradeTime").numberOr(0);
  } else {
    // With no end time, refresh removes the attention effect and onSpeedUp returns at once.
    barEnd_.reset();
    show(group, false);
    show(bound(*this, "sprInfo"), !hasStep);
    show(bound(*this, "sprUpgrade"), hasStep);
  }
  engine::Node* plate = bound(*this, "buildInfoBg");
  if (open) {
    if (plate) plate->setPosition({plate->getPosition().x, top});
    const std::string lv = level_ > 0 ? " " + app::Localization::GetDescText("Lv.{1}", level_) : std::string();
    localText(bound(*this, "buildName"), {fieldValue(tmpl_, "name"), core::Value(lv)});
    if (engine::Node* holder = bound(*this, "optContainer")) holder->setPosition({holder->getPosition().x, bottom});
    const auto set = buttonSet();
    // Puts each button straight into its final state. If the ring is just opening,
    // playStyleAnimation overrides this later in the same call; if it was already open, the
    // buttons simply move to their new places.
    for (const char* name : {"btInfo", "btFunc", "btSpeedUp"}) {
      engine::Node* b = bound(*this, name);
      const auto it = std::find_if(set.begin(), set.end(), [b](const auto& e) { return e.first == b; });
      if (!b) continue;
      if (it == set.end()) {
        b->setOpacity(0);
        enable(b, false);
        b->setVisible(false);
      } else {
        b->setVisible(true);
        enable(b, true);
        b->setOpacity(255);
        b->setPosition(it->second);
      }
    }
  } else {
    if (plate) plate->setOpacity(0);
    for (const char* name : {"optBtBg", "btInfo", "btFunc", "btSpeedUp"})
      if (engine::Node* n = bound(*this, name)) {
        // style_ still holds the previous style here, so this is true only on the update that
        // closes the ring. A further closed update hides the buttons at once.
        if (style_ == 1 && name != std::string("optBtBg")) continue;  // the closing animation hides them
        n->setOpacity(0);
        n->setVisible(false);
      }
  }
  if (style != style_) {
    // Must be set before the call, since playStyleAnimation reads style_ to choose its direction.
    style_ = style;
    playStyleAnimation();
  }
  // The callback is registered once however often onUpdate runs. It adds up frame times and
  // refreshes when the sum passes one second.
  if (!timer_) {
    timer_ = true;
    app::ViewUtil::extendEnterFrame(this)->addEnterFrame("optRing", [this](float dt) {
      sum_ += dt;
      if (sum_ <= 1) return;
      sum_ = 0;
      refresh();
    });
  }
  refresh();
}

void UICityMainBuildingOpt::playStyleAnimation() {
  engine::Node* plate = bound(*this, "buildInfoBg");
  engine::Node* arc = bound(*this, "optBtBg");
  for (engine::Node* n : {plate, arc}) {
    if (!n) continue;
    // Dropping a running fade and resetting the opacity lets a quick open and close start from a
    // known state.
    n->stopAllActions();
    n->setVisible(true);
    n->setOpacity(style_ == 1 ? 0 : 255);
    n->runAction(engine::FadeTo::create(14 * kFrame, style_ == 1 ? 255 : 0));
  }
  if (style_ == 1) {
    open_.clear();
    const auto set = buttonSet();
    for (std::size_t i = 0; i < set.size(); ++i) {
      engine::Node* b = set[i].first;
      if (!b) continue;
      // Closing walks this list instead of asking buttonSet again, because the set may have
      // changed in between.
      open_.push_back(b);
      const engine::Vec2 at = set[i].second;
      b->stopAllActions();
      b->setVisible(true);
      b->setOpacity(0);
      enable(b, true);
      b->setPosition({at.x, at.y + 13});
      // Buttons start 2 frames apart. Each drops from 13 above its place to 20 below, then
      // settles; the moves and the pause (6 + 2 + 5) last as long as the 13-frame fade. With three
      // buttons the last one ends at frame 17.
      b->runAction(engine::Sequence::create(
          {engine::DelayTime::create(2 * kFrame * static_cast<float>(i)),
           engine::Spawn::create({engine::FadeTo::create(13 * kFrame, 255),
                                  engine::Sequence::create({engine::MoveTo::create(6 * kFrame, {at.x, at.y - 20}),
                                                            engine::MoveTo::create(2 * kFrame, at),
                                                            engine::DelayTime::create(5 * kFrame)})})}));
    }
    return;
  }
  const std::size_t n = open_.size();
  for (std::size_t i = 0; i < n; ++i) {
    engine::Node* b = open_[i];
    const engine::Vec2 at = b->getPosition();
    b->stopAllActions();
    b->setVisible(true);
    b->setOpacity(255);
    // Disabled at once, so a fading button takes no more taps.
    enable(b, false);
    // Leaves in reverse order: of three buttons the last starts at once and the first after 2
    // frames. The 8-frame fade matches the moves (3 + 1 + 4), and the button is hidden only after
    // both.
    b->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFrame * static_cast<float>(n - 1 - i)),
         engine::Spawn::create({engine::FadeTo::create(8 * kFrame, 0),
                                engine::Sequence::create({engine::MoveTo::create(3 * kFrame, {at.x, at.y - 10}),
                                                          engine::MoveTo::create(kFrame, {at.x, at.y - 20}),
                                                          engine::MoveTo::create(4 * kFrame, at)})}),
         engine::CallFunc::create([b] { b->setVisible(false); })}));
  }
}

void UICityMainBuildingOpt::refresh() {
  engine::Node* attention = bound(*this, "ndSpeedUpFree");
  const double remaining = barEnd_ ? *barEnd_ - app::serverTime() : 0;
  // Once time has run out only the effect is removed; the text and bar keep their last values
  // until onUpdate changes the group.
  if (!barEnd_ || remaining <= 0) {
    app::PortraitUtil::SetSkeletonAnima(attention, std::nullopt);
    return;
  }
  setText(bound(*this, "upgradeTime"), app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, remaining));
  const core::Value step = entry(fieldValue(tmpl_, "upgrade"), level_);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "upgradeTimeBar"))) {
    bar->setScale9Enabled(true);
    // The bar shows elapsed time: 50 s left of a buildTime of 200 gives 75 percent. The test
    // avoids dividing by zero.
    if (field(step, "buildTime") > 0)
      bar->setPercent(static_cast<float>(100 - 100 * remaining / field(step, "buildTime")));
  }
  showSpeedUpPrice(getApp(), *this, remaining);
  app::PortraitUtil::SetSkeletonAnima(attention, std::string(kAttention));
}

void UICityMainBuildingOpt::onSpeedUp() {
  if (!barEnd_) return;
  // Measured again at the tap, as the displayed time can be up to about a second old.
  const double remaining = *barEnd_ - app::serverTime();
  if (remaining <= 0) return;
  const double id = field(tmpl_, "id");
  const double next = level_ + 1;
  // The reply is not read: the pushed building record redraws the ring.
  auto send = [id, next] {
    const core::Value fields[] = {core::Value(id), core::Value(1), core::Value(UIHallBuilding::SlotAndLevel(0, next))};
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Home_BuildingUpgrade, core::Args(fields, 3), true);
  };
  if (remaining <= CityMgr::kFreeFinishSeconds) {
    send();
    return;
  }
  // Only the time beyond the free allowance is priced: if that were 300 s, 1000 s left would be
  // charged as 700.
  const double price = CityMgr::GetFastBuildCostGold(remaining - CityMgr::kFreeFinishSeconds);
  auto& costs = *getApp().manager<cost::CostMgr>();
  if (!costs.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
  const std::string name = app::Localization::GetDescText(currency::CURRENCY_NAME(currency::CURRENCY_TYPE::RMB));
  // The text places the price, {2}, before the currency name, {1}.
  app::BaseUtil::AlertBuy(this, app::Localization::GetDescText("是否要花费{2}{1}增加一个完成建造？", name, price),
                          currency::CURRENCY_TYPE::RMB, price,
                          app::ViewUtil::SafeAckFunc(this, std::function<void()>(send)));
}

void UICityMainBuildingOpt::onInfo() { app::sceneViews().open(UIHallBuilding::kViewName, core::Args(&tmpl_, 1)); }

void UICityMainBuildingOpt::onFunc() {
  getApp().manager<city::CityMgr>()->OpenFuncView(core::wholeOr(field(tmpl_, "func"), 0));
}

void registerCityMainBuildingOpt() { app::registerView<UICityMainBuildingOpt>(UICityMainBuildingOpt::kViewName); }

}  // namespace city
