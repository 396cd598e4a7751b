#include "app/views/war/uiwarbattleui.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/models/citybattle/battlehud.hpp"
#include "app/models/citybattle/records.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/war/uiwarbattlerank.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

const char* const kTags[] = {"wararmy",           "warguidearmy",  "team",
                             "warbattleteam",     "warcitybattle", "warcitybattlejoiner",
                             "warcitybattlerank", "warcity",       "battledevote"};

core::Ref<core::Table> filter(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

void fill(engine::Node* label, const core::Value& v) {
  if (dynamic_cast<engine::ui::Text*>(label)) app::ViewUtil::SetLocalString(label, core::Args(&v, 1));
}

void placeAtX0(engine::Node* n) {
  if (n) n->setPosition({0, n->getPosition().y});
}

std::string holyText(const campaignmap::HolyActiviryMgr::ShownRank& rank) {
  if (const double* n = std::get_if<double>(&rank)) return core::formatNumber(*n);
  if (const std::string* s = std::get_if<std::string>(&rank)) return *s;
  return "";
}

}  // namespace

void UIWarBattleUI::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  cityId_ = core::arg(args, 0).numberOr(0);
  onClick(bound(*this, "btClose"), [this] {
    core::Ref<guide::GuideWarMgr> guide = getApp().managerIfAny<guide::GuideWarMgr>();
    if (citybattle::closeRefused(guide && guide->isGuide, cityId_)) {
      app::toasts().show(citybattle::kTutorialNoLeave, false);
      return;
    }
    app::ViewStack::openBottom();
  });
  onClick(bound(*this, "btDevoteRank"), [this] { openRank(); });
  for (const char* name : {"btAtk", "btDef"})
    onClick(bound(*this, name), [this] {
      if (core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>())
        war->triggerWarCityOpt(campaignmap::CampaignMapMgr::CityOpt::MOVEARMY, cityId_);
    });
  if (auto* hint = boundButton(*this, "btHintHoly")) app::BaseUtil::SetHintString(hint, kHolyHint, hint);
  onClick(bound(*this, "btHolyReward"), [this] {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (scene && app::ModuleCatalog::instance().hasView(std::string("app.views.") + kHolyView)) {
      const core::Value parent{core::Ref<core::HostObject>(scene)};
      getApp().createView(kHolyView, core::Args(&parent, 1));
    }
  });
  std::vector<std::string> tags(std::begin(kTags), std::end(kTags));
  app::ViewUtil::ListenPlayerDataChange(this, tags, [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
  const float half = engine::Director::instance().getVisibleSize().height / 2;
  if (engine::Node* top = bound(*this, "ndTop")) top->setPosition({top->getPosition().x, half});
  if (engine::Node* bottom = bound(*this, "ndBottom")) bottom->setPosition({bottom->getPosition().x, -half});
}

void UIWarBattleUI::showSide(const char* side, const std::string& flag, const std::string& name) {
  const bool atk = std::string(side) == "Atk";
  if (engine::Node* icon = bound(*this, std::string("ndIcon") + side))
    app::PortraitUtil::SetIcon(icon, core::Value(atk ? "other/attack1" : "other/defence1"));
  core::Ref<app::ViewBase>& view = atk ? flagAtk_ : flagDef_;
  engine::Node* holder = bound(*this, std::string("ndFlag") + side);
  if (!view && holder) {
    view = getApp().createView(kFlagView);
    if (view) holder->addChild(view);
  }
  if (view)
    view->invoke("onUpdate", core::Value(filter({{"width", core::Value(0)}, {"height", core::Value(0)}})), flag);
  setText(bound(*this, std::string("lbCountryName") + side), name);
}

void UIWarBattleUI::onUpdate() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return;
  core::Ref<core::HostObject> found;
  if (!battle_) {
    auto f = filter({{"cityId", core::Value(cityId_)}});
    found = data->GetPlayerDataOne("warcitybattle", f.get());
  } else {
    found = data->GetPlayerData("warcitybattle", app::numberField(battle_, "dataId"));
  }
  if (!found) return;
  battle_ = found;
  const core::Value battle(battle_);
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  auto cf = filter({{"cityId", core::Value(cityId_)}});
  const core::Value city(data->GetPlayerDataOne("warcity", cf.get()));
  auto jf = filter({{"warPlayerId", data->m_nPlayerID}});
  const core::Value joiner(data->GetPlayerDataOne("warjoiner", jf.get()));
  const core::Value tmpl = war ? war->GetWarMapTmpl(cityId_) : core::Value();
  const double owner = city.isNil() ? 0 : app::numberField(city, "countryId");
  const double ownCountry = joiner.isNil() ? 0 : app::numberField(joiner, "countryId");
  if (!defCountryId) defCountryId = owner;
  rewarddevote = war ? app::numberField(war->GetWarCityBuildingPowerTmpl(cityId_), "hitgatecountrydevote") : 0;

  const citybattle::CountryName nameOf = [&](double id) {
    return war ? core::toDisplayText(war->GetHomePlaceName(core::Value(id))) : std::string();
  };
  const citybattle::SideHead def = citybattle::defenderHead(owner, nameOf);
  const citybattle::SideHead atk = citybattle::attackerHead(app::recordField(battle, "attackCountry"), nameOf);
  showSide("Def", def.flag, def.name);
  showSide("Atk", atk.flag, atk.name);
  fill(bound(*this, "lbArmyAmtDef"), core::Value(app::numberField(battle, "defenceAmt")));
  fill(bound(*this, "lbArmyAmtAtk"), core::Value(app::numberField(battle, "attackAmt")));

  const double buff = app::numberField(tmpl, "buffType", -1);
  const std::vector<engine::Node*> buffs = boundList(*this, "ndCityBuff");
  for (std::size_t i = 0; i < buffs.size(); ++i) show(buffs[i], static_cast<double>(i + 1) == buff);
  const double status = city.isNil() ? -1 : app::numberField(city, "status", -1);
  const std::vector<engine::Node*> marks = boundList(*this, "ndCityStatus");
  for (std::size_t i = 0; i < marks.size(); ++i) show(marks[i], static_cast<double>(i) == status);

  onUpdateHoly();

  const bool defend = citybattle::actionButton(owner, ownCountry) == citybattle::ActionButton::Defend;
  show(bound(*this, "btDef"), defend);
  show(bound(*this, "btAtk"), !defend);
  placeAtX0(bound(*this, defend ? "btDef" : "btAtk"));

  updateStrip(ownCountry);

  const bool panel = citybattle::devotePanelShown(owner, ownCountry, war && war->IsWarBigCity(cityId_));
  show(bound(*this, "ndDevote"), panel);
  if (panel) {
    auto df =
        filter({{"battleId", core::Value(app::numberField(battle, "dataId"))}, {"warPlayerId", data->m_nPlayerID}});
    const core::Value devote(data->GetPlayerDataOne("battledevote", df.get()));
    fill(bound(*this, "lbDevote"), core::Value(devote.isNil() ? 0 : app::numberField(devote, "devote")));
    const std::vector<citybattle::RankRow> rows =
        citybattle::readRankingRows(*data, app::numberField(battle, "dataId"));
    std::string rank = citybattle::kUnranked;
    for (const citybattle::RankRow& r : rows)
      if (r.own && r.rank) rank = std::to_string(*r.rank);
    fill(bound(*this, "lbDevoteRank"), core::Value(rank));
  }
  show(bound(*this, "btDevoteReward"), false);
}

void UIWarBattleUI::onUpdateHoly() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return;
  auto hf = filter({{"cityId", core::Value(cityId_)}});
  const bool holy = static_cast<bool>(data->GetPlayerDataOne("holycity", hf.get()));
  show(bound(*this, "lbHoly"), holy);
  if (!holy) return;
  core::Ref<campaignmap::HolyActiviryMgr> mgr = getApp().managerIfAny<campaignmap::HolyActiviryMgr>();
  const auto [rank, score] = mgr ? mgr->GetPlayerRank() : std::pair<campaignmap::HolyActiviryMgr::ShownRank, double>{};
  const citybattle::HolyTexts t = citybattle::holyTexts(score, 0);
  fill(bound(*this, "lbHolyScore"), core::Value(t.score));
  fill(bound(*this, "lbHolyRank"), core::Value(score == 0 ? t.rank : holyText(rank)));
}

void UIWarBattleUI::updateStrip(double) {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<team::TeamManager> teams = getApp().managerIfAny<team::TeamManager>();
  std::vector<core::Ref<core::HostObject>> all;
  if (teams) all = teams->GetAllTeams();
  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  const std::vector<engine::Node*> rows = boundList(*this, "team");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::Node* row = rows[i];
    if (!row) continue;
    citybattle::StripRow shown;
    core::Value team;
    if (i < all.size() && data) {
      team = core::Value(all[i]);
      const double teamId = app::numberField(team, "dataId");
      auto af = filter({{"armyPlayerId", data->m_nPlayerID}, {"teamId", core::Value(teamId)}});
      const core::Value army(data->GetPlayerDataOne("wararmy", af.get()));
      auto bf = filter(
          {{"armyPlayerId", data->m_nPlayerID}, {"teamId", core::Value(teamId)}, {"cityId", core::Value(cityId_)}});
      const core::Value fighter(data->GetPlayerDataOne("warbattleteam", bf.get()));
      if (!army.isNil()) shown = citybattle::stripRow(&army, fighter.isNil() ? nullptr : &fighter, cityId_);
    }
    const bool on = shown.kind != citybattle::StripRow::Kind::Empty;
    engine::Node* head = bound(*row, "ndHead");
    if (on && data) {
      const double heroId = app::numberField(team, "heroId");
      core::Ref<core::HostObject> hero = data->GetPlayerData("hero", heroId);
      if (!hero) core::raise(citybattle::missingHeroError(heroId));
      core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
      const core::Value tmpl = heroes ? heroes->GetHeroTemplate(app::numberField(hero, "tmplId")) : core::Value();
      if (head)
        app::PortraitUtil::SetIcon(head, core::Value("head/" + core::formatNumber(app::numberField(tmpl, "icon"))),
                                   {.stencil = std::string("clipping/herohead")});
    } else if (head) {
      app::PortraitUtil::SetIcon(head, core::Value());
    }
    show(bound(*row, "lbStatus"), on);
    show(bound(*row, "imgStatus"), on);
    setText(bound(*row, "lbStatus"), shown.status);
    const bool marching = shown.kind == citybattle::StripRow::Kind::Marching;
    show(bound(*row, "lyTime"), marching);
    if (marching) {
      if (engine::Node* time = bound(*row, "lbTime")) app::TimeUtil::SetTimeCountDown(*time, {}, shown.arrival);
    }
    engine::Node* frame = bound(*row, "lyTired");
    if (!on) {
      show(frame, false);
      if (frame) app::TimeUtil::StopTimeCountDown(*frame);
      continue;
    }
    showFatigue(*row, team, now);
    // The fatigue falls by itself: redrawn each second until it is gone.
    const double tiredTime = app::numberField(team, "tiredTime");
    if (!frame) continue;
    if (tiredTime > now)
      app::TimeUtil::SetTimeCountDown(*frame, {}, tiredTime, {}, [row, team](std::int64_t) {
        showFatigue(*row, team, static_cast<double>(app::SyncTimer::GetServerTime().first));
      });
    else
      app::TimeUtil::StopTimeCountDown(*frame);
  }
}

void UIWarBattleUI::showFatigue(engine::Node& row, const core::Value& team, double now) {
  const double tired = citybattle::fatigue(team, now);
  show(bound(row, "lyTired"), tired > 0);
  if (!(tired > 0)) return;
  fill(bound(row, "lbTired"), core::Value(tired));
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(row, "pgTired")))
    bar->setPercent(static_cast<float>(std::floor(std::min(tired, 100.0))));
  if (engine::Node* label = bound(row, "lbTired")) app::QualityUtil::SetTiredColor(*label, tired);
}

void UIWarBattleUI::openRank() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  if (!data || !battle_) return;
  double home = -1;
  if (defCountryId) {
    auto wf = filter({{"countryId", core::Value(*defCountryId)}});
    if (core::Ref<core::HostObject> c = data->GetPlayerDataOne("warcountry", wf.get()))
      home = app::numberField(c, "homeCity");
  }
  engine::Node* scene = engine::Director::instance().getRunningScene();
  const core::Value parent = scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value();
  const double battleId = app::numberField(battle_, "dataId");
  const std::string view = citybattle::rankView(home, cityId_);
  const core::Value level(war ? app::numberField(war->GetWarMapTmpl(cityId_), "level") : 0);
  const core::Value args[] = {parent, core::Value(battleId), level};
  getApp().createView(view, core::Args(args, view == citybattle::kCapitalRankView ? 2 : 3));
}

void registerUIWarBattleUI() { app::registerView<UIWarBattleUI>(UIWarBattleUI::kViewName); }

}  // namespace war
