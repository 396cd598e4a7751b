/*
 * Runs the collect point of one currency: the carriage, the bubble and the request a tap sends.
 * onUpdate decides what shows; it runs at creation, on resource point changes and on a timer,
 * weighing pending() against the horse-moved flag. That flag is kept per currency in CityMgr,
 * outside the view, so a newly created view can find the carriage already arrived. overCollect_
 * tells whether the bubble is out and gates collect, while an action tagged kDriveTag tells
 * whether the carriage is under way.
 */
#include "app/views/city/uicityrespoint.hpp"

#include <cmath>
#include <stdexcept>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/collectreply.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

const engine::Color3B kFullTint{0xC1, 0x3B, 0x38};
const engine::Color3B kWhite{0xFF, 0xFF, 0xFF};

void fade(engine::Node& n, bool in) {
  // Clears a running fade so that two do not pull the opacity in opposite directions. On the
  // carriage this also ends a drive, and the callback at its end then never runs.
  n.stopAllActions();
  n.runAction(engine::FadeTo::create(UICityResPoint::kFadeSeconds, in ? 255 : 0));
}

}  // namespace

UICityResPoint::UICityResPoint(app::MyApp& app, std::string name, core::Args args)
    : ViewBase(app, std::move(name), args) {}

void UICityResPoint::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  type_ = core::wholeOr(core::arg(args, 0), 0);
  horse_ = app::ViewUtil::BoundNode(*this, "nodeHorse");
  bubble_ = app::ViewUtil::BoundNode(*this, "collectContainer");
  // Later code uses both nodes unchecked, driving() for one, so a layout without them fails here
  // at creation.
  if (!horse_ || !bubble_) throw std::runtime_error("city_main_respoint: nodeHorse or collectContainer missing");
  // Cascading carries the opacity down to the children; carriage and bubble both start invisible
  // until onUpdate reveals them.
  horse_->setCascadeOpacityEnabled(true);
  horse_->setOpacity(0);
  bubble_->setCascadeOpacityEnabled(true);
  bubble_->setOpacity(0);
  bubble_->setLocalZOrder(1);
  bubbleBg_ = app::ViewUtil::BoundNode(*this, "collectBg");
  // The bubble takes taps only while it shows: a hidden one lets them
  // through to the map.
  tap_ = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*this, "resCollectTap"));
  if (tap_) {
    tap_->setTouchEnabled(false);
    tap_->setSwallowTouches(true);
    tap_->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t == engine::ui::TouchEventType::Ended) collect();
    });
  }
  app::ViewUtil::SetSpriteFrame(app::ViewUtil::BoundNode(*this, "collectIcon"),
                                "mainmenu/" + std::string(currency::CURRENCY_NAME(type_)) + ".png");
  // The bubble's idle motion.
  if (engine::layout::Timeline* timeline = getResourceTimeline()) {
    // A timeline that already has a target is running, so it is not started a second time.
    if (!timeline->getTarget()) getResourceNode()->runAction(core::Ref<engine::Action>(timeline));
    timeline->play("shake", true);
  }
  app::ViewUtil::ListenPlayerDataChange(this, "respoint",
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("recount", [this](float dt) {
    seconds_ += dt;
    // Yield grows with the clock alone and raises no data change, hence this recount.
    if (seconds_ <= kRecountSeconds) return;
    seconds_ = 0;
    onUpdate();
  });
}

// Adds up, over the occupied points yielding this currency, the recorded yield and one unit for
// each full period since freshTime. It answers 0 while either world map manager is absent, which
// onUpdate treats as nothing to collect.
double UICityResPoint::pending() {
  auto buildings = getApp().managerIfAny<worldmap::BuildingManager>();
  auto points = getApp().managerIfAny<worldmap::ResPoint>();
  if (!buildings || !points) return 0;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double now = app::serverTime();
  double sum = 0;
  data.GetPlayerDataAll("respoint")->forEach([&](const core::Value&, const core::Value& v) {
    if (!v.isHost()) return;
    core::HostObject& r = v.asHost();
    const core::Value buildId = r.member("buildId");
    const double id = worldmap::buildingIdOf(buildId);
    const core::Value b = buildings->GetBuildingTmpl(id);
    if (!b.isTable() || !buildings->IsBuildingOccupied(id)) return;
    const core::Value param = b.asTable().get("param");
    if (!param.isNumber()) return;
    const core::Value rp = points->GetResPointTmpl(param.asNumber());
    if (!rp.isTable() || rp.asTable().get("yieldType").numberOr(0) != type_) return;
    sum += r.member("yield").numberOr(0);
    // A point without a yield period gathers nothing by time.
    const double period = rp.asTable().get("yieldPeriod").numberOr(0);
    // Only full periods count: freshTime 1000, a period of 60 and a clock at 1150 give 2.5, hence
    // 2.
    if (period > 0) sum += std::floor((now - r.member("freshTime").numberOr(0)) / period);
  });
  return sum;
}

bool UICityResPoint::storageFull() {
  auto city = getApp().manager<CityMgr>();
  const core::Value b = city->GetBuildingTmplOne("type", CityMgr::Storage);
  if (!b.isTable()) return false;
  const core::Value row = city->GetStorageTmpl(city->GetBuildingLevel(b.asTable().get("id").numberOr(0)));
  const double cap = row.isTable() ? row.asTable().get(currency::CURRENCY_NAME(type_)).numberOr(0) : 0;
  // No known capacity means not full here, so collecting stays open; the currency bar draws that
  // same case as full.
  if (!(cap > 0)) return false;
  return getApp().manager<currency::CurrencyManager>()->GetCurrency(type_) >= cap;
}

bool UICityResPoint::driving() const { return horse_->getActionByTag(kDriveTag) != nullptr; }

void UICityResPoint::showBubble() {
  if (overCollect_) return;
  overCollect_ = true;
  // Taps count from the start of the fade, not from its end.
  if (tap_) tap_->setTouchEnabled(true);
  fade(*bubble_, true);
}

void UICityResPoint::onUpdate() {
  auto city = getApp().manager<CityMgr>();
  if (pending() > 0) {
    if (bubbleBg_) bubbleBg_->setColor(storageFull() ? kFullTint : kWhite);
    if (!city->IsHorseMoved(type_)) {
      // A drive takes seven seconds and the recount comes about every five, so without this return
      // the carriage would be sent back to its start before arriving.
      if (driving()) return;
      horse_->setOpacity(255);
      horse_->setPosition(kDriveFrom);
      auto drive = engine::Sequence::create(
          {engine::MoveTo::create(kDriveSeconds, {0, 0}), engine::CallFunc::create([this, city] {
             // The flag is set on arrival, not on departure, so a drive cut short does not count
             // as done.
             city->SetHorseMoved(type_, true);
             showBubble();
           })});
      drive->setTag(kDriveTag);
      horse_->runAction(drive);
      return;
    }
    // Already arrived: the carriage stands at its goal without driving, and it fades in only
    // together with the bubble.
    horse_->setPosition(0, 0);
    if (!overCollect_) {
      showBubble();
      fade(*horse_, true);
    }
    return;
  }
  if (driving()) {
    // The yield vanished during the drive; the fade both stops the carriage and hides it.
    fade(*horse_, false);
  } else if (overCollect_) {
    overCollect_ = false;
    if (tap_) tap_->setTouchEnabled(false);
    fade(*bubble_, false);
    fade(*horse_, false);
  }
  // Lets the next yield start a new drive.
  city->SetHorseMoved(type_, false);
}

void UICityResPoint::collect() {
  if (!overCollect_) return;
  if (storageFull()) {
    if (app::hasService<app::Toasts>()) app::toasts().show("仓库已满", false);
    return;
  }
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            if (native::QelNetMsg* m = native::ReplyReader::messageOf(a))
                                              ShowCollectReply(getApp(), *m);
                                          }));
  // The request carries no currency, so type_ does not narrow it. The bubble stays out after
  // sending; onUpdate hides it once pending() drops to 0.
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Home_CollectAll, core::Args{}, true, core::Value(reply));
}

void registerCityResPoint() { app::registerView<UICityResPoint>(UICityResPoint::kViewName); }

}  // namespace city
