/*
 * Draws one city of the war map from its config and its warcity record, and opens a hint when the
 * city is tapped. onUpdate stores the config through the base class, sets cityId and then runs the
 * draw steps, which look up the player data anew by that id. Their order matters: drawLord reads
 * whether drawDurable left the durability bar visible, and drawBlessing recolours the glyphs
 * drawName has built. Count-downs keep some parts moving between updates, and two of them ask for
 * a whole redraw when they end.
 */
#include "app/views/campaignmap/uiwarcity.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/campaignmap/warcityrules.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/campaignmap/markerhost.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("campaignmap");

// The server's clock, not the device's, because the end times in the records are compared with it.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

double num(const core::Ref<core::HostObject>& r, std::string_view f) { return app::numberField(r, f); }

std::string clock(double seconds) { return app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, seconds); }

}  // namespace

void UIWarCity::onCreate(core::Args args) {
  UICampaignCity::onCreate(args);
  app::ViewUtil::extendEnterFrame(this);
  show(node("nddur"), false);
  setVisible(false);
  if (auto* icon = dynamic_cast<engine::ui::Widget*>(node("lyIcon")))
    icon->addClickEventListener([this](engine::ui::Widget*) {
      // A touch that moved the map is a drag, not a tap, so it opens no hint.
      if (!uiWarMap || uiWarMap->touchMoved()) return;
      uiWarMap->takeTouch();
      onTouch();
    });
  addHandler(engine::Node::Event::Cleanup, [this] { onCleanupCity(); });
}

void UIWarCity::onCleanupCity() {
  guildCityChangeListening = false;
  signCityChangeListening = false;
  treasureChangeListening = false;
  // The open-state panel lives in the map's layer, not in the marker.
  replaceStatusView(std::nullopt, nullptr, {0, 0});
}

// drawLord moves the lord's label out of this marker into txtNode, so hiding the marker would
// leave the name on the map unless it is hidden here too. The durability count-down stops on
// showing as well as on hiding, and drawDurable has to start it again.
void UIWarCity::beforeSetVisible(bool visible) {
  UICampaignCity::beforeSetVisible(visible);
  if (!visible && lordLabel_) lordLabel_->setVisible(false);
  if (engine::Node* dur = node("nddur")) app::TimeUtil::StopTimeCountDown(*dur);
}

core::Ref<core::HostObject> UIWarCity::record() const { return warCityRecord(dataOf(getApp()), cityId); }

// The guide can map this city to another one whose record then supplies the flag and the fight.
// Without a mapping, or without a record for the mapped city, the city's own record is used, so
// the result is null only when that is absent too.
core::Ref<core::HostObject> UIWarCity::flagRecord() const {
  auto& guide = *getApp().manager<guide::GuideWarMgr>();
  if (const std::optional<double> mapped = guide.getGuideCity(cityId))
    if (auto r = warCityRecord(dataOf(getApp()), *mapped)) return r;
  return record();
}

// Needs a warguide record, a city held by the player's own country, and that city being a home
// place. drawCombat then shows a fight even though attackCountry is 0.
bool UIWarCity::tutorialCapital() const {
  auto& data = dataOf(getApp());
  auto rec = record();
  return data.GetPlayerDataOne("warguide") && rec && playerdata::warCountry(data).id == num(rec, "countryId") &&
         getApp().manager<CampaignMapMgr>()->IsCityHomePlace(cityId);
}

// Returns the hint it opened, or nil when there is none: no config yet, a city the guide does not
// map, or a view that is not a hint.
core::Value UIWarCity::onTouch() {
  if (cityConfig.isNil()) return {};
  double city = tmplid();
  auto& guide = *getApp().manager<guide::GuideWarMgr>();
  if (guide.isGuide) {
    const std::optional<double> mapped = guide.getGuideCity(city);
    // During the guide a city without a mapping opens no hint; the task buttons light up, if the
    // main view is found, and a message sends the player to the task.
    if (!mapped) {
      if (auto* hud = dynamic_cast<city::UICityMainUi*>(app::ViewUtil::SearchUINode(city::UICityMainUi::kViewName))) {
        hud->setBtTaskLightTag(kTaskLight, true);
        hud->setTaskQuickLightTag(kTaskLight, true);
      }
      app::toasts().show(app::Localization::GetDescText("请先完成【国王任务】"), false);
      return {};
    }
    city = *mapped;
  }
  // The mapped city may have no record, in which case the hint falls back to the tapped city.
  if (!warCityRecord(dataOf(getApp()), city)) city = tmplid();
  const core::Value arg(city);
  core::Ref<app::ViewBase> hint = getApp().createView(kHintView, core::Args(&arg, 1));
  auto* popup = dynamic_cast<app::HintBase*>(hint.get());
  if (!popup) return {};
  const engine::Vec2 origin = convertToWorldSpace({0, 0});
  // The hint opens towards the middle of the screen. With a visible width of 1000, a city at x 700
  // is past 500 and gets its hint on the left, one at 300 on the right. The offset of 100 is in
  // the marker's own space, so it scales with the marker.
  const bool right = origin.x > engine::Director::instance().getVisibleSize().width / 2;
  popup->ShowHint(convertToWorldSpace({right ? -100.0f : 100.0f, 0}),
                  right ? app::HintBase::LEFT : app::HintBase::RIGHT);
  return core::Value(core::Ref<engine::Node>(hint));
}

void UIWarCity::redrawWhileShown() {
  if (cityConfig.isNil()) return;
  // onUpdate takes its argument by reference, and the base update may replace cityConfig. The copy
  // keeps the argument valid throughout.
  const core::Value config = cityConfig;
  onUpdate(config);
}

void UIWarCity::onUpdate(const core::Value& config) {
  UICampaignCity::onUpdate(config);
  auto& war = *getApp().manager<CampaignMapMgr>();
  warJoiner = playerdata::ownRecord(dataOf(getApp()), "warjoiner", "warPlayerId");
  // Must be set before the first record() call, since that and the draw steps look things up by
  // cityId.
  cityId = tmplid();
  const core::Value tmpl = war.GetWarMapTmpl(cityId);
  drawName(tmpl);
  auto rec = record();
  // Without a record only the name is refreshed; the other parts keep what they last showed.
  if (!rec) return;
  drawFlag();
  drawSign();
  if (war.IsWarBigCity(cityId))
    drawDurable(tmpl);
  else
    show(node("nddur"), false);
  drawLord();
  drawCombat();
  // onUpdate runs many times, so the flag keeps it from adding a listener on each run. During the
  // guide a warcity change redraws just the fight and the flag.
  if (getApp().manager<guide::GuideWarMgr>()->isGuide && !guildCityChangeListening) {
    guildCityChangeListening = true;
    app::ViewUtil::ListenPlayerDataChange(this, {"warcity"}, [this](const core::Value&, const core::Value&) {
      if (cityConfig.isNil()) return;
      drawCombat();
      drawFlag();
    });
  }
  drawTreasure();
  drawBlessing();
  drawTimePlate();
  drawSiege();
  drawOpenPanel();
}

void UIWarCity::drawName(const core::Value& tmpl) {
  auto& war = *getApp().manager<CampaignMapMgr>();
  const std::string name = app::textField(tmpl, "name");
  std::string text = name;
  // A home place shows its bare name; another city adds its level, as in "Name Lv.3".
  if (!war.IsCityHomePlace(cityId))
    text = app::Localization::GetDescText("{1} Lv.{2}", name, core::formatNumber(app::numberField(tmpl, "level")));
  engine::Node* label = node("cityName");
  if (label) app::ViewUtil::SetSpriteFrameStr(*label, text, 0, {0.5f, 0.5f}, kFontPrefix);
  engine::Node* mark = node("cityNameIcon");
  // The mark shows on the city where the player's own warjoiner record is based. Centring comes
  // after the text is set, because the row's width depends on it, and the mark counts only when
  // shown.
  const bool base = warJoiner && num(warJoiner, "cityId") == cityId;
  show(mark, base);
  if (base)
    app::ViewUtil::CenterWithParent({mark, label});
  else if (label)
    app::ViewUtil::CenterWithParent({label});
}

void UIWarCity::drawFlag() {
  engine::Node* holder = node("ndFlag");
  if (!holder) return;
  // The flag view is created once and reused; later updates only recolour it, or hide it for a
  // country without a flag.
  if (!flagView) flagView = app::ViewUtil::CreateUIView(*holder, kFlagLayout, "flag");
  if (!flagView) return;
  const double country = num(flagRecord(), "countryId");
  if (!hasCountryFlag(country)) {
    flagView->setVisible(false);
    return;
  }
  flagView->setVisible(true);
  const Rgb c = CountryColor(country);
  if (engine::Node* cloth = app::ViewUtil::BoundNode(*flagView, "ndFlag")) cloth->setColor({c.r, c.g, c.b});
}

void UIWarCity::drawDurableValue(double value, double max) {
  engine::Node* dur = node("nddur");
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(node("lastingBar")))
    bar->setPercent(static_cast<float>(wholePercent(value, max)));
  const core::Value v[] = {core::Value(value), core::Value(max)};
  if (engine::Node* text = node("lastingText")) app::ViewUtil::SetLocalString(text, core::Args(v, 2));
  // The bar is shown only for a damaged city: 299 of 300 shows it, 300 of 300 hides it, and so
  // does a maximum of 0.
  show(dur, max > 0 && value < max);
}

void UIWarCity::drawDurable(const core::Value& tmpl) {
  engine::Node* dur = node("nddur");
  if (!dur) return;
  // An earlier count-down holds old values in its callbacks. It is stopped first because a city
  // under attack or fully recovered starts no new one to replace it.
  app::TimeUtil::StopTimeCountDown(*dur);
  auto rec = record();
  const double max = app::numberField(tmpl, "durable");
  const double start = num(rec, "durable");
  // Under attack the stored value is drawn as it stands, with no recovery added.
  if (num(rec, "attackCountry") != 0) {
    drawDurableValue(start, max);
    return;
  }
  const double t0 = num(rec, "durRecoverTime");
  const double share = team::LogicGlobalDef::RecoverMinDurable;
  // The current value is worked out from the stored one and the time since durRecoverTime, and is
  // never written back. The numbers are captured by value, so a changed record shows only after
  // drawDurable runs again.
  auto draw = [this, start, max, t0, share] {
    if (cityConfig.isNil()) return;
    drawDurableValue(recoveredValue(start, max, share, now() - t0), max);
  };
  draw();
  const double remaining = secondsLeft(markerRecoverySeconds(start, max), now() - t0);
  if (remaining > 0)
    app::TimeUtil::SetTimeCountDown(*dur, {}, now() + remaining, draw, [draw](std::int64_t) { draw(); });
}

void UIWarCity::drawLord() {
  engine::Node* plate = node("ndCastellan");
  engine::Node* empty = node("ndCastellanEmpty");
  // Once moved to txtNode the label is reached through the kept reference, not by its name in this
  // view.
  engine::Node* label = lordLabel_ ? lordLabel_.get() : node("lbCastellanName");
  // The layout's own offsets are remembered once, before the code below overwrites the positions.
  // With an anchor y of 10 and a plate y of 5 each redraw gives 15; reading the plate again would
  // give 25 the second time.
  if (!castellanY_ && plate) castellanY_ = plate->getPosition().y;
  if (!castellanNameX_ && label) castellanNameX_ = label->getPosition().x;
  auto rec = record();
  engine::Node* dur = node("nddur");
  // The lord gives way to the open style and to a visible durability bar, and only big cities have
  // one. This reads nddur, so drawDurable must have run before.
  const bool hidden =
      style == 1 || (dur && dur->isVisible()) || !getApp().manager<CampaignMapMgr>()->IsWarBigCity(cityId);
  const float by = anchorB().y + castellanY_.value_or(0);
  const std::string name = app::textField(rec, "castellanName");
  if (hidden) {
    show(plate, false);
    show(empty, false);
    show(label, false);
    return;
  }
  if (name.empty()) {
    show(plate, false);
    show(label, false);
    show(empty, true);
    if (empty) empty->setPosition(empty->getPosition().x, by);
    return;
  }
  show(plate, true);
  if (plate) plate->setPosition(plate->getPosition().x, by);
  show(empty, false);
  if (!label) return;
  if (!lordLabelMoved_ && txtNode) {
    // The reference is taken before the label leaves its parent, as the parent's may be the last
    // one and its removal would destroy the label.
    lordLabel_ = core::Ref<engine::Node>(label);
    label->removeFromParent(false);
    txtNode->addChild(lordLabel_);
    lordLabelMoved_ = true;
  }
  label->setVisible(true);
  setText(label, app::ViewUtil::CheckLongString(name, 4, "…"));
  // In txtNode the label no longer moves with the marker, so the city's map position is added: a
  // city at (200, 300), a name x of 12 and a height of 15 give (212, 315).
  const engine::Vec2 p = configPos();
  label->setPosition(p.x + castellanNameX_.value_or(0), p.y + by);
}

void UIWarCity::drawCombat() {
  auto rec = flagRecord();
  const bool fighting = num(rec, "attackCountry") != 0 || tutorialCapital();
  if (fighting) {
    app::PortraitUtil::SetSkeletonAnima(node("ndSkCbt1"), std::string(kCombatSkeleton), "effect2");
    app::PortraitUtil::SetSkeletonAnima(node("ndSkCbt2"), std::string(kCombatSkeleton), "effect1");
  } else {
    app::PortraitUtil::SetSkeletonAnima(node("ndSkCbt1"), std::nullopt);
    app::PortraitUtil::SetSkeletonAnima(node("ndSkCbt2"), std::nullopt);
  }
}

void UIWarCity::drawBlessing() {
  const bool blessed = num(record(), "activityType") == 1;
  app::PortraitUtil::SetSkeletonAnima(node("ndSkHoly"),
                                      blessed ? std::optional<std::string>(kBlessSkeleton) : std::nullopt, "effect");
  // White is set as well as yellow, so that a name loses its colour when the blessing is over.
  if (engine::Node* label = node("cityName"))
    app::ViewUtil::ForEachSpriteFrameSpr(*label, [blessed](engine::render::SpriteNode& glyph) {
      glyph.setColor(blessed ? engine::Color3B{255, 255, 0} : engine::Color3B{255, 255, 255});
    });
}

void UIWarCity::drawTimePlate() {
  auto& data = dataOf(getApp());
  auto rec = record();
  engine::Node* bg = node("timeBg");
  engine::Node* bar = node("timeBar");
  engine::Node* icon = node("ndTimeIcon");
  engine::Node* label = node("lbTime");
  // The plate's count-downs all hang on this icon, so nothing is drawn without it. As they share
  // one node, states that do not count must stop the one before.
  if (!icon) return;
  auto holy = recordWhere(data, "holycity", "cityId", core::Value(cityId));
  auto monster = recordWhere(data, "monstercity", "cityId", core::Value(cityId));
  TimePlateInput in;
  // Whether a holy or monster record exists is passed apart from the end time, so a missing record
  // is not confused with an end time of 0.
  in.activityType = num(rec, "activityType");
  in.holyRecord = static_cast<bool>(holy);
  in.monsterRecord = static_cast<bool>(monster);
  in.monsterEndTime = num(monster, "endTime");
  in.safeEndTime = num(rec, "safeEndTime");
  in.now = now();
  auto fill = [bar](double percent) {
    if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar)) b->setPercent(static_cast<float>(percent));
  };
  auto& war = *getApp().manager<CampaignMapMgr>();
  // The icon from its left edge, so that the row centres icon and text.
  app::PortraitUtil::IconOptions left;
  left.anchor = {0, 0.5f};
  switch (timePlateOf(in)) {
    case TimePlate::Holy: {
      show(bg, true);
      show(bar, true);
      app::PortraitUtil::SetIcon(icon, core::Value("nation/nationdots_blessed"), left);
      // Inside this callback "left" is the seconds remaining and hides the icon options of the
      // same name. Text and icon are centred again each time, since the text's width can change.
      app::TimeUtil::SetTimeCountDown(*icon, {}, num(holy, "endTime"), {}, [=](std::int64_t left) {
        setText(label, clock(static_cast<double>(left)));
        app::ViewUtil::CenterWithParent({icon, label});
        fill(fillingPercent(static_cast<double>(left), campaignmap::LogicGlobalDef::War_ActivityHolyLastTime));
      });
      break;
    }
    // There is no end time to count to, so the bar is hidden. The old count-down is stopped, or it
    // would write over this text.
    case TimePlate::MonsterAttacking:
      show(bg, true);
      app::PortraitUtil::SetIcon(icon, core::Value("nation/nationdots_monster"), left);
      setText(label, app::Localization::GetDescText("怪物攻城中"));
      show(bar, false);
      app::TimeUtil::StopTimeCountDown(*icon);
      app::ViewUtil::CenterWithParent({icon, label});
      break;
    case TimePlate::MonsterWaiting:
      show(bg, true);
      show(bar, true);
      app::PortraitUtil::SetIcon(icon, core::Value("nation/nationdots_monster"), left);
      // When the wait ends the whole city is redrawn, so that timePlateOf can choose the next
      // state.
      app::TimeUtil::SetTimeCountDown(
          *icon, {}, num(monster, "endTime"), [this] { redrawWhileShown(); },
          [=](std::int64_t left) {
            setText(label, app::Localization::GetDescText("{1}后怪物攻城", clock(static_cast<double>(left))));
            app::ViewUtil::CenterWithParent({icon, label});
            fill(fillingPercent(static_cast<double>(left), campaignmap::LogicGlobalDef::War_ActivityMonsterLastTime));
          });
      break;
    case TimePlate::Hidden:
    case TimePlate::None:
      show(bg, false);
      app::TimeUtil::StopTimeCountDown(*icon);
      break;
    case TimePlate::Protected: {
      show(bg, true);
      show(bar, true);
      app::PortraitUtil::SetIcon(icon, core::Value());
      // The full length the bar is measured against usually comes from the city's building
      // template. A missing wartime record is logged, and the template's length is then kept.
      double length = app::numberField(war.GetWarCityBuildingPowerTmpl(cityId), "citySafeTime");
      auto wartime = data.GetPlayerDataOne("wartime");
      if (!wartime)
        kLog.printError("city %s: no wartime record for its protection", core::formatNumber(cityId).c_str());
      const bool middle = app::numberField(war.GetWarStatusConfig(), "middleCityId") == cityId;
      // For the middle city in warStatus 1 the protection is measured from the war's startTime
      // instead: a start at 1000 and an end at 4600 give a length of 3600.
      if (middle && wartime && num(wartime, "warStatus") == 1) length = in.safeEndTime - num(wartime, "startTime");
      app::TimeUtil::SetTimeCountDown(
          *icon, {}, in.safeEndTime, [this] { redrawWhileShown(); },
          [=](std::int64_t left) {
            setText(label, app::Localization::GetDescText("保护中：{1}", clock(static_cast<double>(left))));
            fill(emptyingPercent(static_cast<double>(left), length));
          });
      if (label) app::ViewUtil::CenterWithParent({label});
      break;
    }
  }
}

void UIWarCity::drawSiege() {
  engine::Node* siege = node("ndSiege");
  if (!siege) return;
  const double status = num(record(), "status");
  // Only status 1 and 2 show the siege node; its scale follows the city's icon and is set even
  // while hidden.
  siege->setVisible(status == 1 || status == 2);
  siege->setScale(static_cast<float>(siegeScale(app::textField(cityConfig, "icon"))));
}

// Only style 1 has a panel, and other styles remove it. A home place gets the capital's panel,
// another city under attack loses its panel, and one not under attack keeps what it has.
void UIWarCity::drawOpenPanel() {
  if (style != 1) {
    replaceStatusView(std::nullopt, nullptr, {0, 0});
    return;
  }
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto rec = record();
  if (war.IsCityHomePlace(cityId)) {
    engine::Node* info = node("ndShowInfo");
    // The panel is a child of uiNode, not of this marker, so its place is the city's map position
    // plus the offset of ndShowInfo.
    const engine::Vec2 at = configPos() + (info ? info->getPosition() : engine::Vec2(0, 0));
    replaceStatusView(std::string(kCapitalLayout), uiNode.get(), at);
    const double owner = num(rec, "countryId");
    if (auto country = playerdata::countryRecord(dataOf(getApp()), core::Value(owner)); country && showView) {
      // The order is fixed by the text's placeholders: level, force, then rank.
      const core::Value v[] = {core::Value(num(country, "level")), core::Value(num(country, "force")),
                               core::Value(war.GetCountryRank(owner))};
      if (engine::Node* desc = app::ViewUtil::BoundNode(*showView, "capitalDesc"))
        app::ViewUtil::SetLocalString(desc, core::Args(v, 3));
    }
  } else if (num(rec, "attackCountry") != 0) {
    show(node("ndCastellan"), false);
    replaceStatusView(std::nullopt, nullptr, {0, 0});
  }
}

void registerUIWarCity() { app::registerView<UIWarCity>(UIWarCity::kViewName); }

}  // namespace campaignmap
