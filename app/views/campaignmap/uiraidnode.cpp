/*
 * Draws one castle of the raid map and opens the spy report when it is tapped. onUpdate lets the
 * base marker draw first, then takes the own-castle or the target branch; both end in drawProtect.
 * Count-downs call redrawWhileBound when they run out, so a state that expires repaints itself
 * without new data. An alive flag and the kept report handle guard the callback that can run after
 * the marker is gone.
 */
#include "app/views/campaignmap/uiraidnode.hpp"

#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "core/error.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// Whole seconds: a state that ends at 100 still holds at 99.9, which reads as 99, and is over at
// 100.0.
double now() { return std::floor(app::serverTime()); }

// A null record reads as 0 in each field, so a site without a target draws as neither spied,
// raided nor protected.
double num(const core::Ref<core::HostObject>& r, std::string_view f) { return r ? r->member(f).numberOr(0) : 0; }

}  // namespace

UIRaidNode::~UIRaidNode() { *alive_ = false; }

void UIRaidNode::onCreate(core::Args args) {
  UICampaignCity::onCreate(args);
  setVisible(false);
  clickViewFunc = [this] { onClick(); };
  customVisible = [this] { return raid::hasAnyTarget(*getApp().manager<playerdata::PlayerDataMgr>()); };
  addHandler(engine::Node::Event::Cleanup, [this] { targetListening = false; });
}

void UIRaidNode::onClick() {
  if (uiinvView) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (!raid::hasAnyTarget(data)) {
    app::toasts().show(app::Localization::GetDescText("需通过【北境之地】才可开启"), false);
    return;
  }
  engine::Node* scene = engine::Director::instance().getRunningScene();
  const core::Value a[] = {core::Value(core::Ref<engine::Node>(scene)), core::Value(tmplid())};
  // A report this build lacks stays the scene stack's error; the tap ends.
  core::guarded([&] { uiinvView = getApp().createView(kReportView, core::Args(a, 2)); });
  if (!uiinvView) return;
  // The report can be cleaned up after this marker is gone, so the handler holds a weak flag and
  // looks at it before it touches this.
  std::weak_ptr<bool> alive = alive_;
  engine::Node* report = uiinvView.get();
  uiinvView->addHandler(engine::Node::Event::Cleanup, [this, alive, report] {
    if (alive.expired() || !*alive.lock()) return;
    // Only the report that set up this handler clears the handle; a newer one stored since then
    // stays.
    if (uiinvView.get() == report) uiinvView = nullptr;
  });
}

void UIRaidNode::redrawWhileBound() {
  if (cityConfig.isNil()) return;
  const core::Value config = cityConfig;
  onUpdate(config);
}

void UIRaidNode::onUpdate(const core::Value& config) {
  UICampaignCity::onUpdate(config);
  // The text's colour is read once, before any branch below recolours it; read later, it could
  // pick up the blue, yellow or red of an earlier draw.
  if (auto* name = dynamic_cast<engine::ui::Text*>(node("lbName")); name && !layoutColour_) {
    const engine::ui::Color4B c = name->getTextColor();
    layoutColour_ = engine::Color3B{c.r, c.g, c.b};
  }
  if (raid::isOwnSite(tmplid()))
    drawOwn();
  else
    drawTarget();
  // onUpdate runs many times but the listener is added once; Cleanup resets the flag so that a
  // later update listens again.
  if (!targetListening) {
    targetListening = true;
    app::ViewUtil::ListenPlayerDataChange(this, {"raidtarget"}, [this](const core::Value&, const core::Value&) {
      if (iconLoaded && customVisible) setVisible(customVisible());
    });
  }
}

void UIRaidNode::setNameColour(engine::Color3B colour) {
  if (auto* name = dynamic_cast<engine::ui::Text*>(node("lbName")))
    name->setTextColor({colour.r, colour.g, colour.b, 255});
}

void UIRaidNode::drawOwn() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  setNameColour(kOwnColour);
  const core::Value v[] = {
      core::Value(app::Localization::GetDescText("我的城堡")),
      data.GetPlayerDataOne("player") ? data.GetPlayerDataOne("player")->member("level") : core::Value(0)};
  app::ViewUtil::SetLocalString(node("lbName"), core::Args(v, 2));
  if (engine::Node* timer = node("ndNameBg")) app::TimeUtil::StopTimeCountDown(*timer);
  drawProtect(raid::wallProtectEnd(data));
}

void UIRaidNode::drawTarget() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Ref<core::HostObject> target = raid::targetAt(data, tmplid());
  engine::Node* timer = node("ndNameBg");
  const double validUntil = num(target, "invValidTime");
  // A spy result that is still valid outranks the raided colour. Once it runs out, a raid count
  // above 0 gives red, otherwise the layout's own colour returns.
  if (validUntil > now()) {
    setNameColour(kSpiedColour);
    if (timer) app::TimeUtil::SetTimeCountDown(*timer, {}, validUntil, [this] { redrawWhileBound(); });
  } else {
    if (timer) app::TimeUtil::StopTimeCountDown(*timer);
    setNameColour(num(target, "targetPlayerRaidTimes") > 0 ? kRaidedColour : layoutColour_.value_or(engine::Color3B{}));
  }
  const core::Value v[] = {target ? target->member("targetPlayerName") : core::Value(""),
                           core::Value(num(target, "targetPlayerLevel"))};
  app::ViewUtil::SetLocalString(node("lbName"), core::Args(v, 2));
  drawProtect(num(target, "targetPlayerWPTime"));
}

void UIRaidNode::drawProtect(double until) {
  engine::Node* holder = node("ndProtect");
  if (!holder) return;
  // An end time of 0 or one already reached clears the effect and its timer; a later one shows the
  // effect and redraws at its end.
  if (now() < until) {
    app::PortraitUtil::SetSkeletonAnima(holder, std::string(kProtectSkeleton), kProtectAnimation);
    app::TimeUtil::SetTimeCountDown(*holder, {}, until, [this] { redrawWhileBound(); });
  } else {
    app::PortraitUtil::SetSkeletonAnima(holder, std::nullopt);
    app::TimeUtil::StopTimeCountDown(*holder);
  }
}

void registerUIRaidNode() { app::registerView<UIRaidNode>(UIRaidNode::kViewName); }

}  // namespace campaignmap
