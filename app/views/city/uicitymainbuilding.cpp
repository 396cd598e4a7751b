/*
 * Draws one building of the city map with its level, upgrade count-down, action bubble and wall
 * protection effect, and turns taps into requests. onCreate takes the template and holder nodes
 * from its arguments, binds the layout and calls onUpdate. onUpdate sets level and image, then
 * collectUpdate gathers facts(), lets ChooseBubble pick the bubble and draws it; a timer repeats
 * that second step, since time alone can change the result. collectClickFunc gathers the facts
 * afresh before it acts. The last scale is kept in k_, so each redraw can lay the parts out again.
 */
#include "app/views/city/uicitymainbuilding.hpp"

#include <cmath>
#include <stdexcept>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/collectreply.hpp"
#include "app/views/city/uicity.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_ease.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;

namespace {

constexpr core::LogDomain kLog("city");
const engine::Color3B kFullTint{0xC1, 0x3B, 0x38};

// A missing field, a field that is no number and a value that is no table all read as 0, which the
// callers treat as not set.
double num(const core::Value& t, std::string_view f) { return t.isTable() ? t.asTable().get(f).numberOr(0) : 0; }

// Returns an empty value for anything but a table, so lookups can be chained without a test at
// each step.
core::Value sub(const core::Value& t, std::string_view f) { return t.isTable() ? t.asTable().get(f) : core::Value(); }

// A bound node of the layout as its type (null if absent or of another type).
template <class T>
core::Ref<T> bound(engine::Node* target, std::string_view name) {
  // A null target is allowed: a part that could not be created gives null nodes, which the check
  // in onCreate then catches.
  engine::Node* n = target ? app::ViewUtil::BoundNode(*target, name) : nullptr;
  return core::Ref<T>(dynamic_cast<T*>(n));
}

std::string countdownText(double r) {
  const long s = core::clampWhole<long>(r, 0);
  // 3725 s gives 01:02:05. The hours are not wrapped into days, so 100 hours show as 100:00:00.
  return core::strprintf("%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace

UICityMainBuilding::UICityMainBuilding(app::MyApp& app, std::string name, core::Args args)
    : ViewBase(app, std::move(name), args) {}

void UICityMainBuilding::onCreate(core::Args args) {
  tmpl_ = core::arg(args, 0);
  // Must be set before the first call of record(), which builds its filter from this id once and
  // keeps it.
  id_ = num(tmpl_, "id");
  // An argument that is missing, no host object or no node gives null.
  auto node = [&](std::size_t i) -> core::Ref<engine::Node> {
    const core::Value v = core::arg(args, i);
    return v.isHost() ? core::Ref<engine::Node>(dynamic_cast<engine::Node*>(&v.asHost())) : nullptr;
  };
  optHolder_ = node(3);
  imageHolder_ = node(4);
  if (auto s = node(6)) scene_ = dynamic_cast<CityScene*>(s.get());
  // Later code uses the holder without a null test, so there has to be one even if no argument
  // supplied it.
  if (!imageHolder_) imageHolder_ = engine::Node::create();
  sprite_ = engine::render::SpriteNode::create();
  // The anchor is the middle of the lower edge, so the image grows upwards and sideways from its
  // foot when scaled.
  sprite_->setAnchorPoint({0.5f, 0});
  imageHolder_->addChild(sprite_);

  app::ViewUtil::BindComponent(*this);
  // The upgrade and collect parts are views of their own; their nodes are therefore bound from the
  // parts and not from this layout.
  upgradePart_ = getApp().createView(UICityMainBuildingUpgrade::kViewName);
  collectPart_ = getApp().createView(UICityMainBuildingCollect::kViewName);
  engine::Node* upgradeNode = app::ViewUtil::BoundNode(*this, "upgradeNode");
  engine::Node* collectNode = app::ViewUtil::BoundNode(*this, "collectNode");
  if (upgradePart_ && upgradeNode) upgradeNode->addChild(upgradePart_);
  if (collectPart_ && collectNode) collectNode->addChild(collectPart_);
  tapArea_ = bound<engine::ui::Layout>(this, "iconBg");
  badge_ = bound<engine::ui::Text>(this, "lbLevel");
  effect_ = app::ViewUtil::BoundNode(*this, "iconNode");
  effectClock_ = bound<engine::ui::Text>(this, "lbProtectTime");
  countdown_ = bound<engine::ui::Text>(upgradePart_.get(), "lbTime");
  bubble_ = bound<engine::Node>(collectPart_.get(), "collectContainer");
  bubbleBg_ = bound<engine::render::SpriteNode>(collectPart_.get(), "collectBg");
  bubbleIcon_ = bound<engine::render::SpriteNode>(collectPart_.get(), "collectIcon");
  auto bubbleTap = bound<engine::ui::Layout>(collectPart_.get(), "collectTap");
  // The other methods use these nodes without testing them, so a layout that lacks one is refused
  // here.
  if (!tapArea_ || !badge_ || !effect_ || !effectClock_ || !countdown_ || !bubble_ || !bubbleBg_ || !bubbleIcon_ ||
      !bubbleTap)
    throw std::runtime_error("city_main_building: a bound node is missing");

  // The tap area lets touches through to the map, which may be dragged.
  tapArea_->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType t) {
    if (t == engine::ui::TouchEventType::Ended) onTap();
  });
  // Hidden until onUpdate finds a running upgrade.
  countdown_->setVisible(false);
  bubbleTap->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType t) {
    if (t == engine::ui::TouchEventType::Ended) collectClickFunc();
  });

  // The handler does not look at what changed: level, help state and stock all come from these
  // data, so everything is drawn again.
  app::ViewUtil::ListenPlayerDataChange(this,
                                        {"homebuilding", "dsplayerinfo", "countryBuildingHelp", "calcore", "player"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  // Time left and ore readiness move on without any data change, so the bubble is looked at again
  // each time kBubblePeriod has passed.
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("bubble", [this](float dt) {
    sinceBubble_ += dt;
    if (sinceBubble_ <= kBubblePeriod) return;
    sinceBubble_ = 0;
    collectUpdate();
  });
  // Runs last, because it needs the bound nodes and the sprite made above.
  onUpdate();
}

core::Ref<core::HostObject> UICityMainBuilding::record() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The filter is made once and used for each later lookup, as the id stays the same.
  if (!recordFilter_) recordFilter_ = core::Table::map({{core::Value("tmplId"), core::Value(id_)}});
  return data.GetPlayerDataOne("homebuilding", recordFilter_.get());
}

double UICityMainBuilding::remaining() {
  auto r = record();
  // 0 means no upgrade is running. The difference is not clamped, so callers compare it and do not
  // assume it is positive.
  return city::isUpgrading(r) ? r->member("upgradeTime").numberOr(0) - app::serverTime() : 0;
}

void UICityMainBuilding::onUpdate() {
  auto r = record();
  const core::Value up = sub(tmpl_, "upgrade");
  // A row for level 0 in the upgrade table means the building has to be constructed first. Without
  // that row it stands at level 1 even when the player has no record of it.
  const bool openFromStart = !(up.isTable() && up.asTable().get(0.0).isTable());
  level_ = r ? levelOf(r->member("level")) : (openFromStart ? 1 : 0);
  const bool upgrading = city::isUpgrading(r);
  // During an upgrade the image is already that of the next level; the badge still shows the
  // present one.
  const int imageLevel = level_ + (upgrading ? 1 : 0);
  std::string name = "construct";
  const core::Value icons = sub(tmpl_, "icon");
  if (imageLevel > 0 && icons.isTable() && icons.asTable().length() > 0) {
    const auto& list = icons.asTable().arrayPart();
    // The list may be shorter than the levels: with 3 images, level 5 takes min(5, 3) - 1 = index
    // 2, the last one. The test for a level above 0 keeps the index from going below 0.
    name = core::toDisplayText(list[std::min<std::size_t>(static_cast<std::size_t>(imageLevel), list.size()) - 1]);
  }
  // The image is loaded only when its name changes, as this method runs at each data change.
  if (name != image_) {
    image_ = name;
    engine::assets::setSpriteImage(*sprite_, "#citybldg/" + name + ".png");
    imageHolder_->setVisible(true);
  }
  badge_->setString(level_ > 0 ? "Lv." + std::to_string(level_) : "");
  badge_->setVisible(level_ > 0);
  countdown_->setVisible(upgrading);
  // The percentage belongs to one upgrade and must not carry over into the next.
  if (!upgrading) percent_.reset();
  collectUpdate();
  // collectUpdate returns early for a building without a bubble, so the new image's size is
  // applied here as well.
  onUpdateScale(k_);
}

bool UICityMainBuilding::canAskHelp() { return canAskCountryHelp(getApp(), record()); }

// There are two ways to be ready: a calcore record for this building's currency with an amount
// above 0, or enough time since the last refresh.
bool UICityMainBuilding::productionReady() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto filter = core::Table::map({{core::Value("type"), core::Value(num(tmpl_, "param"))}});
  if (auto calc = data.GetPlayerDataOne("calcore", filter.get()); calc && calc->member("amount").numberOr(0) > 0)
    return true;
  auto r = record();
  if (!r) return false;
  auto city = getApp().manager<CityMgr>();
  const core::Value ore = city->GetOreTmpl(num(tmpl_, "tmplId"));
  const double buildTime =
      num(ore.isTable() ? ore.asTable().get(static_cast<double>(level_)) : core::Value(), "buildTime");
  // Without a build time nothing is ever counted as ready by time alone.
  if (!(buildTime > 0)) return false;
  // The time must be exceeded: refreshed at 1000 with a build time of 600, it is ready after 1600
  // and not at 1600 itself.
  return app::serverTime() - r->member("refreshTime").numberOr(0) > buildTime;
}

bool UICityMainBuilding::storageFull() {
  auto city = getApp().manager<CityMgr>();
  // The limit comes from the storage building, not from this one: its level picks a row that holds
  // a capacity under each currency's name.
  const core::Value b = city->GetBuildingTmplOne("type", CityMgr::Storage);
  if (!b.isTable()) return false;
  const core::Value row = city->GetStorageTmpl(city->GetBuildingLevel(num(b, "id")));
  const int type = core::wholeOr(num(tmpl_, "param"), 0);
  const double cap = num(row, currency::CURRENCY_NAME(type));
  // No capacity for this currency means no limit, so the storage never counts as full.
  if (!(cap > 0)) return false;
  return getApp().manager<currency::CurrencyManager>()->GetCurrency(type) >= cap;
}

BubbleFacts UICityMainBuilding::facts() {
  BubbleFacts f;
  f.remaining = remaining();
  // A producing building as the city model counts one: an ore building, or
  // a plain one without a function (the workshops only raise the yield).
  const double type = num(tmpl_, "type");
  f.isOre = type == CityMgr::OreIncrease || (type == CityMgr::Ore && num(tmpl_, "func") == 0);
  f.isWall = num(tmpl_, "func") == CityMgr::BuildingFunc_Wall;
  f.hasRecord = static_cast<bool>(record());
  // Help is asked about only outside the free window; otherwise the field keeps its default.
  if (f.remaining > kFreeSeconds) f.canAskHelp = canAskHelp();
  // Readiness is worked out only once no more than a second of upgrading is left, so a building
  // under upgrade does not offer its ore.
  if (f.remaining <= 1 && f.isOre && f.hasRecord) f.productionReady = productionReady();
  return f;
}

void UICityMainBuilding::collectUpdate() {
  const BubbleFacts f = facts();
  const double r = f.remaining;
  // onUpdate shows or hides the label; here only its text is renewed while it is visible.
  if (r > 0 && countdown_->isVisible()) {
    countdown_->setString(countdownText(r));
    const core::Value up = sub(tmpl_, "upgrade");
    const core::Value row = up.isTable() ? up.asTable().get(static_cast<double>(level_)) : core::Value();
    double p = 0;
    // percent_ changes only when UpgradePercent reports a usable result; otherwise the last value
    // stays.
    if (UpgradePercent(r, num(row, "buildTime"), p)) percent_ = p;
  }
  // A plain building has a bubble only while it is upgrading; ore buildings and the wall go on to
  // ChooseBubble at any time.
  const bool hasBubble = f.isOre || f.remaining != 0 || f.isWall;
  if (!hasBubble) {
    style_ = CollectStyle::Style_None;
    bubble_->setVisible(false);
    return;
  }
  style_ = ChooseBubble(f);
  // A bubble does not show while the building's own image is hidden.
  bubble_->setVisible(*style_ != CollectStyle::Style_None && imageHolder_->isVisible());
  // The tint of a full storage would stay on the sprite, so white is restored before each choice.
  bubbleBg_->setColor(engine::Color3B{255, 255, 255});
  switch (*style_) {
    case CollectStyle::Style_UpgradeFree:
    case CollectStyle::Style_UpgradeGold:
      engine::assets::setSpriteImage(*bubbleBg_, "#citybldg/bubble_action.png");
      engine::assets::setSpriteImage(*bubbleIcon_, "#citybldg/buildspeedup.png");
      break;
    case CollectStyle::Style_UpgradeHelp:
      engine::assets::setSpriteImage(*bubbleBg_, "#citybldg/bubble_action.png");
      engine::assets::setSpriteImage(*bubbleIcon_, "#citybldg/buildhelp.png");
      break;
    case CollectStyle::Style_CollectCurrency: {
      engine::assets::setSpriteImage(*bubbleBg_, "#citybldg/bubble_collect.png");
      // The currency's name is also the name of its icon file.
      const std::string field(currency::CURRENCY_NAME(core::wholeOr(num(tmpl_, "param"), 0)));
      engine::assets::setSpriteImage(*bubbleIcon_, "#mainmenu/" + field + ".png");
      // A full storage still shows the collect bubble, but tinted; collectClickFunc then answers a
      // tap with a notice.
      if (storageFull()) bubbleBg_->setColor(kFullTint);
      break;
    }
    case CollectStyle::Style_UseWallProtect:
      engine::assets::setSpriteImage(*bubbleBg_, "#citybldg/bubble_action.png");
      engine::assets::setSpriteImage(*bubbleIcon_, "#citybldg/icon_poot.png");
      break;
    case CollectStyle::Style_None: break;
  }
  // Called with false for other styles too, so the effect ends when the bubble changes. A wall
  // always counts as having a bubble and so never leaves by the early return above.
  wallProtect(*style_ == CollectStyle::Style_UseWallProtect);
  onUpdateScale(k_);
}

void UICityMainBuilding::wallProtect(bool wall) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The raid data is read only for the wall, and only if the player data has that structure.
  auto raid = wall && data.m_tDataStruct.count("raid") ? data.GetPlayerDataOne("raid") : nullptr;
  const double until = raid ? raid->member("wallProtectTime").numberOr(0) : 0;
  const bool on = until > app::serverTime();
  // This runs at each bubble update; leaving when nothing changed keeps the animation and
  // count-down from starting over.
  if (on == protectShown_) return;
  protectShown_ = on;
  if (on) {
    app::PortraitUtil::SetSkeletonAnima(effect_.get(), std::string(kWallProtectSkeleton));
    // The count-down's end looks again, so the effect goes when the protection does.
    app::TimeUtil::SetTimeCountDown(*effectClock_, {}, until, [this] { collectUpdate(); });
  } else {
    app::PortraitUtil::SetSkeletonAnima(effect_.get(), std::nullopt);
    app::TimeUtil::StopTimeCountDown(*effectClock_);
  }
}

engine::Node* UICityMainBuilding::bubbleBackground() const { return bubbleBg_.get(); }

engine::Node* UICityMainBuilding::bubbleIcon() const { return bubbleIcon_.get(); }

bool UICityMainBuilding::bubbleShown() const { return bubble_->isVisible(); }

bool UICityMainBuilding::countdownShown() const { return countdown_->isVisible(); }

// Lays out all parts for the map scale k and remembers it. With iconScale * k at 0.5, an image 200
// high puts the count-down at 100 + 12 = 112 and makes the tap area 100 high.
void UICityMainBuilding::onUpdateScale(float k) {
  k_ = k;
  imageHolder_->setScale(k * iconScale);
  const core::Value off = sub(tmpl_, "optoffset");
  // The offset is in unscaled map units, so it is multiplied by k alone and not by iconScale.
  bubble_->setPosition(static_cast<float>(num(off, "x")) * k, static_cast<float>(num(off, "y") + num(off, "top")) * k);
  const engine::Size sz = sprite_->getContentSize();
  countdown_->setPosition({0, sz.height * iconScale * k + 12});
  tapArea_->setContentSize({sz.width * iconScale * k, sz.height * iconScale * k});
}

engine::Rect UICityMainBuilding::tapArea() const {
  const engine::Size sz = sprite_->getContentSize();
  // The world transform already contains the holder's scale and position, so the plain image size
  // goes in and the result is in world coordinates.
  const engine::AffineTransform t = sprite_->getNodeToWorldTransform();
  return t.apply(engine::Rect(0, 0, sz.width, sz.height));
}

void UICityMainBuilding::pressAnimation() {
  // Lighten and grow for a moment, then settle back: 10/60 s in all.
  constexpr float kFrame = 1.0f / 60;
  // The resting scale is computed and not read from the node, which may be in the middle of an
  // earlier press.
  const float rest = k_ * iconScale;
  // Actions of an earlier press are stopped first; two running at once would both set the colour
  // and scale.
  sprite_->stopAllActions();
  imageHolder_->stopAllActions();
  app::ColorUtil::SetNodeOverlay(*sprite_, true, false);
  // The tint takes 1 + 1 + 1 + 2 + 5 = 10 frames and the scaling below 1 + 4 + 5 = 10, so colour
  // and size settle together.
  sprite_->runAction(engine::Sequence::create(
      {engine::TintTo::create(kFrame, {0x91, 0x91, 0x91}), engine::DelayTime::create(kFrame),
       engine::TintTo::create(kFrame, {0xA6, 0xA6, 0xA6}), engine::DelayTime::create(2 * kFrame),
       engine::EaseAction::create(engine::TintTo::create(5 * kFrame, {128, 128, 128}), engine::Ease::CubicOut)}));
  imageHolder_->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(kFrame, rest * 1.1f), engine::DelayTime::create(4 * kFrame),
       engine::EaseAction::create(engine::ScaleTo::create(5 * kFrame, rest), engine::Ease::CubicOut)}));
}

void UICityMainBuilding::onTap() {
  auto city = getApp().manager<CityMgr>();
  const core::Value& used = city->IsTouchUsed();
  // Only an explicit false lets the tap through; true and a value that is no bool both end it
  // here. This is read before SetTouchUsed, because used is a reference into the manager's answer.
  if (!used.isBool() || used.asBool()) return;
  city->SetTouchUsed({});
  pressAnimation();
  if (scene_) scene_->FocusToBuilding(id_, true);
}

void UICityMainBuilding::onStyleChange() {
  static constexpr const char* kUpgradeWindow = "city.uihallbuilding";
  // The window is looked up in the catalog first, so a build without it logs a line and opens
  // nothing.
  if (!app::ModuleCatalog::instance().findView(std::string("app.views.") + kUpgradeWindow)) {
    core::printInfo("UICityMainBuilding: no upgrade window for building %s", core::formatNumber(id_).c_str());
    return;
  }
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(kUpgradeWindow, core::Args(&tmpl_, 1));
}

void UICityMainBuilding::collectClickFunc() {
  // Time may have passed since the bubble was drawn, so the action follows the present facts and
  // not style_.
  const BubbleFacts f = facts();
  // The id and next level are copied, so the request stays the one that was offered even if level_
  // changes before the dialog is confirmed.
  auto upgrade = [id = id_, next = level_ + 1] {
    const core::Value fields[] = {core::Value(id), core::Value(1), core::Value(next)};
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Home_BuildingUpgrade, core::Args(fields, 3), true);
  };
  // Within the free window the finish is requested at once. In the last second nothing is sent for
  // the upgrade, and the tap falls through to the ore and wall cases.
  if (f.remaining > 1 && f.remaining <= kFreeSeconds) {
    upgrade();
    return;
  }
  if (f.remaining > kFreeSeconds) {
    // Help comes before payment: as long as it can be asked for, a tap does not open the purchase
    // dialog.
    if (f.canAskHelp) {
      auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
      auto r = record();
      const core::Value fields[] = {data.m_nPlayerID, r->member("dataId")};
      // The reply captures nothing of this node, so it can still show its notice after the
      // building is gone.
      auto reply = core::function([](core::Args a) {
        native::ReplyReader r(a);
        const std::string err = r.text();
        // The text is trusted only after ok() confirms that the reply could be read.
        if (!r.ok()) {
          kLog.error("the help request's reply is refused: %s", r.error().c_str());
          return;
        }
        if (!app::hasService<app::Toasts>()) return;
        if (err.empty())
          app::toasts().show(kHelpSent, true);
        else
          app::toasts().show(err, false);
      });
      app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Country_HelpCreate, core::Args(fields, 2), true,
                                                 core::Value(reply));
      return;
    }
    // The paid finish goes through the cost check and the purchase dialog.
    const double price = CityMgr::GetFastBuildCostGold(f.remaining - kFreeSeconds);
    auto cost = getApp().manager<cost::CostMgr>();
    // The balance is checked first, so the dialog opens only for a player who can pay.
    if (!cost->CheckCost(drop::DROP_TYPE::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
    app::BaseUtil::AlertBuy(engine::Director::instance().getRunningScene(),
                            app::Localization::GetDescText(kPaidFinish, app::Localization::GetDescText("gold"), price),
                            currency::CURRENCY_TYPE::RMB, price,
                            app::ViewUtil::SafeAckFunc(this, std::function<void()>(upgrade)));
    return;
  }
  if (f.isOre && f.hasRecord && productionReady()) {
    // With a full storage no request is sent; the player gets a notice instead.
    if (storageFull()) {
      if (app::hasService<app::Toasts>()) app::toasts().show(kStorageFull, false);
      return;
    }
    // Dropped with the node: the reply needs nothing else of it.
    auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                              // The reply is read only if the arguments hold a
                                              // message.
                                              if (native::QelNetMsg* m = native::ReplyReader::messageOf(a))
                                                ShowCollectReply(getApp(), *m);
                                            }));
    // The request names no building, so it is not limited to the one that was tapped.
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Home_CollectAll, core::Args{}, true,
                                               core::Value(reply));
    return;
  }
  // The wall's window needs a record, that is, a wall the player data knows of.
  if (f.isWall && f.hasRecord && app::hasService<app::SceneViews>()) app::sceneViews().open("raid.uiwallprotectopen");
}

template <class Kind>
void BuildingPart<Kind>::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
}
// The template's onCreate is defined in this source file, so both kinds are instantiated here for
// other sources to link against.
template class BuildingPart<UpgradePart>;
template class BuildingPart<CollectPart>;

void registerCityMainBuilding() {
  // The two parts are registered along with the building, whose onCreate creates them by name and
  // throws when their nodes are missing.
  app::registerView<UICityMainBuildingUpgrade>(UICityMainBuildingUpgrade::kViewName);
  app::registerView<UICityMainBuildingCollect>(UICityMainBuildingCollect::kViewName);
  app::registerView<UICityMainBuilding>(UICityMainBuilding::kViewName);
}

}  // namespace city
