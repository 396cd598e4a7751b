#include "app/views/city/buildingcard.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::grey;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

constexpr float kBoardWidth = 870;
constexpr float kCentreBand = 20;
constexpr const char* kPhotoState = "photoCardState";

// What the photo routine keeps on its target view.
class PhotoState final : public engine::Node {
 public:
  std::optional<double> end;
  std::optional<double> total;
  float sum = 0;
};

core::Value upgradeTable(const core::Value& building) { return fieldValue(building, "upgrade"); }

// The level of a building a condition names.
int namedLevel(app::MyApp& app, double id) {
  const core::Value b = app.manager<city::CityMgr>()->GetBuildingTmpl(id);
  auto r = buildingRecord(app, id);
  return CardLevel(b, r.get());
}

void arrow(engine::Node* n, bool on) {
  if (!n) return;
  if (on)
    app::PortraitUtil::SetSkeletonAnima(n, std::string(UITinyHallBuild::kArrowSkeleton));
  else
    app::PortraitUtil::SetSkeletonAnima(n, std::nullopt);
}

void photoRefresh(PhotoState& s, engine::Node& target) {
  if (!s.end) return;
  const double remaining = *s.end - app::serverTime();
  if (!(remaining > 0)) return;
  setText(bound(target, "upgradeTime"), clock(remaining));
  if (s.total && *s.total > 0)
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(target, "upgradeBar")))
      bar->setPercent(static_cast<float>(100 - 100 * remaining / *s.total));
}

}  // namespace

CardColumn CardColumnAt(float x) {
  if (x < kBoardWidth / 2 - kCentreBand) return {-1, {0x80, 0xE0, 0xFF}};
  if (x > kBoardWidth / 2 + kCentreBand) return {1, {0xFF, 0xCE, 0x8E}};
  return {0, {0xFF, 0x90, 0x00}};
}

bool OpenByDefault(const core::Value& building) { return !entry(upgradeTable(building), 0).isTable(); }

int CardLevel(const core::Value& building, const core::HostObject* record) {
  const int level = record ? levelOf(const_cast<core::HostObject*>(record)->member("level")) : 0;
  return level == 0 && OpenByDefault(building) ? 1 : level;
}

int CardHighestLevel(const core::Value& building) {
  const core::Value up = upgradeTable(building);
  double top = -1;
  if (up.isTable())
    up.asTable().forEach([&](const core::Value& k, const core::Value&) {
      if (k.isNumber()) top = std::max(top, k.asNumber());
    });
  return core::clampWhole(top, -1, {-1, kMaxLevel}) + 1;
}

std::string CardIconName(const core::Value& building, int level) {
  const core::Value icons = fieldValue(building, "icon");
  const std::size_t n = icons.isTable() ? icons.asTable().length() : 0;
  if (n == 0) return "city/icon_";
  const std::size_t at = level <= 0 ? 1 : std::min<std::size_t>(static_cast<std::size_t>(level), n);
  return "city/icon_" + core::toDisplayText(icons.asTable().arrayPart()[at - 1]);
}

CardState CardStateOf(app::MyApp& app, const core::Value& building) {
  CardState s;
  const double id = field(building, "id");
  auto record = buildingRecord(app, id);
  s.level = CardLevel(building, record.get());
  s.built = record || s.level > 0;
  const core::Value step = entry(upgradeTable(building), s.level);
  const core::Value cond = fieldValue(step, "condition");
  const core::Value show = fieldValue(cond, "show");
  if (s.level == 0 && show.isTable() && namedLevel(app, field(show, "build")) < field(show, "level")) s.shown = false;
  if (!step.isTable() || !s.shown) return s;
  const core::Value build = fieldValue(cond, "build");
  if (build.isTable() && namedLevel(app, field(build, "build")) < field(build, "level")) return s;
  const core::Value lord = fieldValue(cond, "playerLv");
  if (lord.isNumber() && playerField(app, "level") < lord.asNumber()) return s;
  s.upgradable = true;
  return s;
}

// ---- the hall card ----

void UITinyHallBuild::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  id_ = core::arg(args, 0).numberOr(0);
  const core::Value holder = core::arg(args, 1);
  holder_ = holder.isHost() ? dynamic_cast<engine::Node*>(&holder.asHost()) : nullptr;
  const core::Value tap = core::arg(args, 2);
  building_ = getApp().manager<city::CityMgr>()->GetBuildingTmpl(id_);
  column_ = CardColumnAt(holder_ ? holder_->getPosition().x : kBoardWidth / 2);
  if (engine::Node* bg = background()) bg->setColor(column_.tint);
  if (auto* touch = dynamic_cast<engine::ui::Widget*>(bound(*this, "lyBuilding"))) {
    touch->setTouchEnabled(true);
    app::ButtonPressAction::create(*touch);
    if (tap.isCallable())
      touch->addClickEventListener(
          [fn = core::Ref<core::Callable>(&tap.asCallable())](engine::ui::Widget*) { fn->call(core::Args{}); });
  }
  if (holder_) holder_->addChild(core::Ref<engine::Node>(this));
  app::ViewUtil::ListenPlayerDataChange(this, "homebuilding",
                                        [this](const core::Value&, const core::Value&) { redraw(); });
  redraw();
}

engine::Node* UITinyHallBuild::background() const { return bound(const_cast<UITinyHallBuild&>(*this), "imgBuildBg"); }

void UITinyHallBuild::redraw() {
  state_ = CardStateOf(getApp(), building_);
  iconNow(bound(*this, "ndBuildIcon"), CardIconName(building_, state_.level));
  setText(bound(*this, "lbBuildName"), core::toDisplayText(fieldValue(building_, "name")));
  localText(bound(*this, "lbBuildLv"), {core::Value(state_.level), core::Value(CardHighestLevel(building_))});
  engine::Node* block = bound(*this, "ndUpgradeTime");
  engine::Node* label = bound(*this, "lbUpgradeTime");
  engine::Node* up = bound(*this, "ndUpgradeLv");
  auto record = buildingRecord(getApp(), id_);
  const double end = record ? record->member("upgradeTime").numberOr(0) : 0;
  if (!state_.built) {
    show(block, false);
    grey(bound(*this, "lyBuilding"), !state_.shown);
    arrow(up, state_.upgradable);
    return;
  }
  grey(bound(*this, "lyBuilding"), false);
  if (end != 0) {
    show(block, true);
    arrow(up, false);
    // A count-down that ends before the push redraws on the next frame,
    // never from inside its own refresh.
    if (label) app::TimeUtil::SetTimeCountDown(*label, {}, end, [this] { queueRedraw(); });
    return;
  }
  if (label) app::TimeUtil::StopTimeCountDown(*label);
  show(block, false);
  arrow(up, state_.upgradable);
}

void UITinyHallBuild::queueRedraw() {
  if (redrawQueued_) return;
  redrawQueued_ = true;
  app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] {
                                                        redrawQueued_ = false;
                                                        redraw();
                                                      })));
}

// ---- the photo card ----

std::optional<double> UITinyHallBuildOld::runningEnd(engine::Node& target) {
  auto* s = dynamic_cast<PhotoState*>(target.getChildByName(kPhotoState));
  return s ? s->end : std::nullopt;
}

void UITinyHallBuildOld::doUpdate(app::ViewBase& owner, engine::Node& target, const PhotoInput& in, bool skipTimer) {
  app::MyApp& app = owner.getApp();
  auto* state = dynamic_cast<PhotoState*>(target.getChildByName(kPhotoState));
  const bool first = !state;
  if (first) {
    core::Ref<PhotoState> made(new PhotoState());
    made->setName(kPhotoState);
    made->total = in.totalTime;
    target.addChild(made);
    state = made.get();
  }
  engine::Node* canUp = bound(target, "buildCanUpgrade");
  if (canUp) app::PortraitUtil::SetSkeletonAnima(canUp, std::string(UITinyHallBuild::kArrowSkeleton));
  iconNow(bound(target, "buildIcon"), CardIconName(in.building, in.level));
  setText(bound(target, "buildName"), core::toDisplayText(fieldValue(in.building, "name")));
  auto record = buildingRecord(app, field(in.building, "id"));
  engine::Node* gray = bound(target, "grayNode");
  engine::Node* stateLabel = bound(target, "buildState");
  engine::Node* progress = bound(target, "upgradeBarBg");
  if (in.level == 0 && !record) {
    show(bound(target, "buildLevelBg"), false);
    if (in.canBuild) {
      grey(gray, false);
      show(stateLabel, false);
      show(canUp, in.canUpgrade);
    } else {
      grey(gray, true);
      show(stateLabel, true);
      const core::Value named = app.manager<city::CityMgr>()->GetBuildingTmpl(field(in.buildCondition, "build"));
      const core::Value need = fieldValue(in.buildCondition, "level");
      if (named.isTable())
        localText(stateLabel, {fieldValue(named, "name"), need});
      else
        localText(stateLabel, {core::Value(), need});
      show(canUp, false);
    }
    show(progress, false);
    state->end.reset();
  } else {
    grey(gray, false);
    show(stateLabel, false);
    show(bound(target, "buildLevelBg"), true);
    localText(bound(target, "buildLevel"), {core::Value(in.level)});
    const double end = record ? record->member("upgradeTime").numberOr(0) : 0;
    if (!city::isUpgrading(record) || skipTimer) {
      show(progress, false);
      state->end.reset();
      show(canUp, in.canUpgrade);
    } else {
      show(progress, true);
      show(canUp, false);
      state->end = end;
      if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(target, "upgradeBar"))) bar->setScale9Enabled(true);
      if (!first) photoRefresh(*state, target);
    }
  }
  if (first) {
    photoRefresh(*state, target);
    state->scheduleUpdate([state, t = &target](float dt) {
      state->sum += dt;
      if (state->sum <= 1) return;
      state->sum = 0;
      photoRefresh(*state, *t);
    });
  }
}

void UITinyHallBuildOld::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* bg = dynamic_cast<engine::ui::Widget*>(bound(*this, "bgContainer"))) {
    bg->setTouchEnabled(true);
    app::ButtonPressAction::create(*bg);
  }
  PhotoInput in;
  in.building = core::arg(args, 0);
  in.level = levelOf(core::arg(args, 1));
  doUpdate(*this, *this, in, false);
}

void registerBuildingCards() {
  app::registerView<UITinyHallBuild>(UITinyHallBuild::kViewName);
  app::registerView<UITinyHallBuildOld>(UITinyHallBuildOld::kViewName);
}

}  // namespace city
