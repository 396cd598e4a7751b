#include "app/views/war/dispatchcard.hpp"

#include <map>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/citybattle/records.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "app/views/team/teamfatigue.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

core::Ref<core::HostObject> hostField(const core::Value& t, std::string_view name) {
  const core::Value v = app::recordField(t, name);
  return v.isHost() ? v.hostRef() : nullptr;
}

void slideTo(engine::Node* n, float y, float seconds) {
  if (!n) return;
  n->stopAllActions();
  n->runAction(engine::MoveTo::create(seconds, {n->getPosition().x, y}));
}

}  // namespace

void DispatchCard::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* sel = bound(*this, "ndSel")) selY = sel->getPosition().y;
  // The button takes its own taps: a tap on it never also chooses the card.
  onTapSwallowed(bound(*this, "btTiredHint"), [this] { onTiredHint(); });
}

double DispatchCard::fatigueNow() const {
  return team ? team::tiredPoints(app::numberField(team, "tiredTime") - now()) : 0;
}

void DispatchCard::onTiredHint() {
  if (team) team::clearFatigueWithItems(*this, app::numberField(team, "dataId"));
}

void DispatchCard::drawTeam(const core::Value& teamInfo, std::optional<double> tiredCap) {
  entry = teamInfo;
  team = hostField(teamInfo, "data");
  warArmy = hostField(teamInfo, "warArmy");
  if (teamInfo.isTable()) teamInfo.asTable().set("isGray", core::Value(false));
  drawHero();
  const core::Value power[] = {core::Value(
      team ? getApp().manager<soldier::SoldierManager>()->GetTeamFightPower(app::numberField(team, "dataId")) : 0)};
  setFormat(bound(*this, "lbFightPower"), core::Args(power, 1));
  drawFatigue(tiredCap);
  show(bound(*this, "imgBusy"), false);
  drawSoldiers();
}

void DispatchCard::drawHero() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto hero = team ? data.GetPlayerData("hero", app::numberField(team, "heroId")) : nullptr;
  const core::Value tmpl =
      hero ? getApp().manager<hero::HeroManager>()->GetHeroTemplate(app::numberField(hero, "tmplId")) : core::Value();
  if (engine::Node* icon = bound(*this, "heroIcon")) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    engine::Node* clip = app::PortraitUtil::CreateClipping(icon, core::Value(kHeadMask), o);
    const std::string face = app::textField(tmpl, "icon");
    app::PortraitUtil::SetHeroHead(clip, face.empty() ? std::nullopt : std::optional<std::string>(face));
  }
  if (engine::Node* q = bound(*this, "heroQuality"))
    app::QualityUtil::SetQuality(*q, app::numberField(tmpl, "quality"));
  setText(bound(*this, "heroName"), app::textField(tmpl, "name"));
  setText(bound(*this, "heroStarNum"), core::formatNumber(app::numberField(hero, "star")));
  if (engine::Node* type = bound(*this, "heroType")) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    app::PortraitUtil::SetIcon(type, core::Value("herotype/" + core::formatNumber(app::numberField(tmpl, "type"))), o);
  }
  const core::Value level[] = {core::Value(app::numberField(hero, "level"))};
  setFormat(bound(*this, "heroLevel"), core::Args(level, 1));
}

void DispatchCard::drawFatigue(std::optional<double> tiredCap) {
  engine::Node* label = bound(*this, "lbTired");
  engine::Node* full = bound(*this, "lbTiredFull");
  engine::Node* button = bound(*this, "btTiredHint");
  const double until = app::numberField(team, "tiredTime");
  auto drawPoints = [label, full, tiredCap](double points) {
    const core::Value v[] = {core::Value(points)};
    setFormat(label, core::Args(v, 1));
    show(full, tiredCap && points >= *tiredCap);
  };
  if (team && until > now()) {
    show(label, true);
    drawPoints(fatigueNow());
    if (button)
      app::TimeUtil::SetTimeCountDown(*button, {}, until, {}, [drawPoints](std::int64_t remaining) {
        drawPoints(team::tiredPoints(static_cast<double>(remaining)));
      });
  } else {
    show(label, false);
    show(full, tiredCap && 0 >= *tiredCap);
    if (button) app::TimeUtil::StopTimeCountDown(*button);
  }
}

void DispatchCard::drawSoldiers() {
  std::map<double, core::Ref<core::HostObject>> byPos;
  if (team)
    if (const core::Value stacks = team->member("teamsoldier"); stacks.isTable())
      stacks.asTable().forEach([&](const core::Value&, const core::Value& s) {
        if (s.isHost()) byPos[app::numberField(s, "pos")] = s.hostRef();
      });
  auto& soldiers = *getApp().manager<soldier::SoldierManager>();
  const std::vector<engine::Node*> slots = boundList(*this, "soldier");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::Node* s = slots[i];
    if (!s) continue;
    engine::Node* icon = bound(*s, "ndIcon");
    auto it = byPos.find(static_cast<double>(i + 1));
    if (it == byPos.end()) {
      if (icon) app::PortraitUtil::SetIcon(icon, core::Value());
      setText(bound(*s, "lbAmt"), "");
      grey(s, false);
      continue;
    }
    const double amount = app::numberField(it->second, "amount");
    const core::Value tmpl = soldiers.GetSoldierTemplate(app::numberField(it->second, "tmplId"));
    if (icon) {
      app::PortraitUtil::IconOptions o;
      o.sync = true;
      app::PortraitUtil::SetIcon(icon, core::Value("head/" + app::textField(tmpl, "resid")), o);
    }
    setText(bound(*s, "lbAmt"), soldier::amountText(amount));
    grey(s, amount == 0);
  }
}

// ---- the roadblock attack's card ----

void UIWarDispatchTeamNodePathBreak::onUpdate(const core::Value& teamInfo, bool isSelect) {
  drawTeam(teamInfo, std::nullopt);
  engine::Node* sel = bound(*this, "ndSel");
  if (isSelect) {
    drawChosen();
    if (sel && sel->getPosition().y < 0) slideTo(sel, 0, kSlideTime);
  } else if (sel && sel->getPosition().y > selY) {
    slideTo(sel, selY, kSlideTime);
  }
  show(bound(*this, "lbLocate"), isSelect);
  show(bound(*this, "lbTimeBg"), isSelect);
}

void UIWarDispatchTeamNodePathBreak::drawChosen() {
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  double city = app::numberField(warArmy, "cityId");
  if (!warArmy) {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    const playerdata::WarCountry side = playerdata::warCountry(data);
    auto country =
        side.joiner ? campaignmap::recordWhere(data, "warcountry", "countryId", core::Value(side.id)) : nullptr;
    city = app::numberField(country, "homeCity");
  }
  const core::Value name[] = {core::Value(app::textField(war.GetWarMapTmpl(city), "name"))};
  setFormat(bound(*this, "lbLocate"), core::Args(name, 1));
  showTravelTime(team::LogicGlobalDef::War_PathBreakMoveTime);
}

void DispatchCard::showTravelTime(double seconds) {
  engine::Node* box = bound(*this, "lbTimeBg");
  engine::Node* time = bound(*this, "lbTime");
  const core::Value text[] = {core::Value(app::TimeUtil::DescTime("hhmmss", seconds, true, 2))};
  setFormat(time, core::Args(text, 1));
  if (!box) return;
  if (!timeBgX_) {
    timeBgX_ = box->getPosition().x;
    timeBgWidth_ = box->getContentSize().width;
  }
  const float textWidth = time ? time->getContentSize().width : 0;
  box->setPosition({*timeBgX_ - (*timeBgWidth_ + textWidth) / 2, box->getPosition().y});
}

// ---- the assassination's card ----

void UIWarDispatchTeambeForeNode::onUpdate(const core::Value& teamInfo, double city, double country,
                                           std::optional<double> chosen) {
  cityId = city;
  countryId = country;
  selTeamId = chosen;
  const double cap = app::numberField(getApp().manager<campaignmap::CampaignMapMgr>()->GetWarCityCofig(), "tired");
  drawTeam(teamInfo, cap);
  show(bound(*this, "lbTimeBg"), false);
  show(bound(*this, "lbLocate"), false);
  if (engine::Node* sel = bound(*this, "ndSel")) {
    const bool mine = selTeamId && warArmy && app::numberField(warArmy, "teamId") == *selTeamId;
    sel->stopAllActions();
    sel->setPosition({sel->getPosition().x, mine ? 0.0f : selY});
  }
}

// ---- the tutorial's card ----

void UIWarDispatchTeamNodeGuide::onUpdate(const core::Value& teamInfo, double city) {
  (void)city;
  drawTeam(teamInfo, std::nullopt);
  if (team) {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    if (!data.GetPlayerData("hero", app::numberField(team, "heroId")))
      core::raise("can't find team hero " + core::formatNumber(app::numberField(team, "heroId")));
    auto f = core::Table::map(
        {{core::Value("armyPlayerId"), data.m_nPlayerID}, {core::Value("teamId"), app::recordField(team, "dataId")}});
    warArmy = data.GetPlayerDataOne("wararmy", f.get());
  }
  engine::Node* tired = bound(*this, "lbTired");
  const core::Value zero[] = {core::Value(0)};
  setFormat(tired, core::Args(zero, 1));
  show(tired, false);
  show(bound(*this, "lbTiredFull"), false);
  if (engine::Node* button = bound(*this, "btTiredHint")) app::TimeUtil::StopTimeCountDown(*button);
  if (!teamInfo.isTable()) return;
  core::Table& e = teamInfo.asTable();
  if (e.get("sel").isNil()) e.set("sel", core::Value(true));
  const bool chosen = e.get("sel").truthy();
  engine::Node* sel = bound(*this, "ndSel");
  if (chosen) {
    drawPlace();
    showTravelTime(0);
    if (sel && sel->getPosition().y < 0) slideTo(sel, 0, kSlideTime);
  } else if (sel && sel->getPosition().y > selY) {
    slideTo(sel, selY, kSlideTime);
  }
}

void UIWarDispatchTeamNodeGuide::drawPlace() {
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const char* format = kStationed;
  double city = 0;
  if (!warArmy) {
    const playerdata::WarCountry side = playerdata::warCountry(data);
    auto country =
        side.joiner ? campaignmap::recordWhere(data, "warcountry", "countryId", core::Value(side.id)) : nullptr;
    city = app::numberField(country, "homeCity");
  } else if (const std::optional<citybattle::March> march = citybattle::marchEnd(core::Value(warArmy))) {
    format = kMarching;
    city = static_cast<double>(march->city);
  } else {
    city = app::numberField(warArmy, "cityId");
  }
  setText(bound(*this, "lbLocate"),
          app::Localization::GetDescText(format, app::textField(war.GetWarMapTmpl(city), "name")));
}

void UIWarDispatchTeamNodeGuide::onTouch() {
  if (!entry.isTable()) return;
  core::Table& e = entry.asTable();
  e.set("sel", core::Value(!e.get("sel").truthy()));
}

void registerDispatchCards() {
  app::registerView<UIWarDispatchTeamNodeGuide>(UIWarDispatchTeamNodeGuide::kViewName);
  app::registerView<UIWarDispatchTeamNodePathBreak>(UIWarDispatchTeamNodePathBreak::kViewName);
  app::registerView<UIWarDispatchTeambeForeNode>(UIWarDispatchTeambeForeNode::kViewName);
}

}  // namespace war
