/*
 * Draws the common parts of a battle screen into a view owned by the caller, finding the nodes by
 * name. The main pass is draw: it keeps the battle record, reads the city, its owner and template,
 * and from these fills the sides, marks, holy line, buttons, team strip and contribution panel.
 * The citybattle functions decide what is to be shown, while this code fetches the records and
 * sets the nodes. The handlers set by wire run later and use what draw stored, so the rankings
 * open only after a battle has been drawn.
 */
#include "app/views/war/battleboard.hpp"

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
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/war/citykit.hpp"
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

// Lookups take the table as a raw pointer, so the caller keeps the returned reference in a local
// until the lookup is done.
core::Ref<core::Table> filter(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

// A null node or one that is not a text is skipped, so a layout may leave a label out.
void fill(engine::Node* label, const core::Value& v) {
  if (dynamic_cast<engine::ui::Text*>(label)) app::ViewUtil::SetLocalString(label, core::Args(&v, 1));
}

// Only x changes. Whichever of the attack and defend buttons is visible is moved to the same spot,
// while each keeps its own height.
void placeAtX0(engine::Node* n) {
  if (n) n->setPosition({0, n->getPosition().y});
}

// A rank arrives either as a number or as ready text; anything else becomes an empty string.
std::string holyText(const campaignmap::HolyActiviryMgr::ShownRank& rank) {
  if (const double* n = std::get_if<double>(&rank)) return core::formatNumber(*n);
  if (const std::string* s = std::get_if<std::string>(&rank)) return *s;
  return "";
}

}  // namespace

// The holycity records are not in this list, so a change to them alone has to be drawn through
// drawHoly.
std::vector<std::string> battleTags() {
  return {"wararmy",           "warguidearmy", "team",        "warbattleteam", "warcitybattle", "warcitybattlejoiner",
          "warcitybattlerank", "warcity",      "battledevote"};
}

// The manager keeps the callback beyond this call, so it holds only a weak reference to the
// screen's flag and does not prolong the screen's life.
void takeTeamDrops(app::MyApp& app, std::weak_ptr<bool> alive, TeamDrops fn) {
  core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return;
  war->SetBattleTeamDropCallBack(
      [alive, fn = std::move(fn)](double id, const std::vector<campaignmap::CampaignMapMgr::Drop>& drops,
                                  double streak) {
        // Once the screen has released its flag, fn must not run, since it may refer to the
        // screen.
        if (alive.expired()) return;
        // The manager has its own drop type, so each drop is copied field by field into the type
        // that fn takes.
        std::vector<drop::Drop> shown;
        for (const auto& d : drops) shown.push_back({d.type, d.param, d.amount});
        fn(id, std::move(shown), streak);
      });
}

// The handlers capture this board, so it must live as long as the buttons can be clicked.
void BattleBoard::wire(bool tutorialGuard) {
  onClick(bound(view_, "btClose"), [this, tutorialGuard] {
    // The guide is asked at each click, not when the button is wired, so a tutorial that has ended
    // meanwhile no longer blocks closing.
    core::Ref<guide::GuideWarMgr> guide = view_.getApp().managerIfAny<guide::GuideWarMgr>();
    if (tutorialGuard && citybattle::closeRefused(guide && guide->isGuide, cityId_)) {
      app::toasts().show(citybattle::kTutorialNoLeave, false);
      return;
    }
    app::ViewStack::openBottom();
  });
  onClick(bound(view_, "btDevoteRank"), [this] { openRank(); });
  // Both buttons do the same thing, asking to move an army to this city. They differ only in which
  // one draw makes visible.
  for (const char* name : {"btAtk", "btDef"})
    onClick(bound(view_, name), [this] {
      if (core::Ref<campaignmap::CampaignMapMgr> war = view_.getApp().managerIfAny<campaignmap::CampaignMapMgr>())
        war->triggerWarCityOpt(campaignmap::CampaignMapMgr::CityOpt::MOVEARMY, cityId_);
    });
  if (auto* hint = boundButton(view_, "btHintHoly")) app::BaseUtil::SetHintString(hint, kHolyHint, hint);
  onClick(bound(view_, "btHolyReward"), [this] {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    // The catalog knows the view with the "app.views." prefix, while createView takes the name
    // without it. If the catalog lacks the view, the click does nothing.
    if (scene && app::ModuleCatalog::instance().hasView(std::string("app.views.") + kHolyView)) {
      const core::Value parent{core::Ref<core::HostObject>(scene)};
      view_.getApp().createView(kHolyView, core::Args(&parent, 1));
    }
  });
}

// The side is also the ending of the node names: "Atk" leads to ndIconAtk, ndFlagAtk and
// lbCountryNameAtk. It must be exactly "Atk" or "Def".
void BattleBoard::showSide(const char* side, const std::string& flag, const std::string& name) {
  const bool atk = std::string(side) == "Atk";
  if (engine::Node* icon = bound(view_, std::string("ndIcon") + side))
    app::PortraitUtil::SetIcon(icon, core::Value(atk ? "other/attack1" : "other/defence1"));
  // This is a reference to the member, so the flag view made on the first call is stored there and
  // reused on later draws instead of adding another child.
  core::Ref<app::ViewBase>& view = atk ? flagAtk_ : flagDef_;
  engine::Node* holder = bound(view_, std::string("ndFlag") + side);
  if (!view && holder) {
    view = view_.getApp().createView(kFlagView);
    if (view) holder->addChild(view);
  }
  if (view)
    view->invoke("onUpdate", core::Value(filter({{"width", core::Value(0)}, {"height", core::Value(0)}})), flag);
  setText(bound(view_, std::string("lbCountryName") + side), name);
}

void BattleBoard::drawCityMarks(const core::Value& tmpl, const core::Value& city) { showCityMarks(view_, tmpl, city); }

// A null record or missing player data leaves the previous drawing as it is.
void BattleBoard::draw(const core::Ref<core::HostObject>& found) {
  auto* data = view_.getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data || !found) return;
  // Stored because openRank needs the battle's id at a later click.
  battle_ = found;
  const core::Value battle(battle_);
  core::Ref<campaignmap::CampaignMapMgr> war = view_.getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  auto cf = filter({{"cityId", core::Value(cityId_)}});
  const core::Value city(data->GetPlayerDataOne("warcity", cf.get()));
  const core::Value tmpl = war ? war->GetWarMapTmpl(cityId_) : core::Value();
  const double owner = city.isNil() ? 0 : app::numberField(city, "countryId");
  const double ownCountry = playerdata::warCountry(*data).id;
  // Set on the first draw only. If the city belongs to country 3 then and to country 5 later, this
  // stays 3, and the rankings still go by the first defender.
  if (!defCountryId) defCountryId = owner;
  rewarddevote = war ? app::numberField(war->GetWarCityBuildingPowerTmpl(cityId_), "hitgatecountrydevote") : 0;

  // Given to the head functions as a callback, so that they ask for a name only when they need
  // one. Without the map manager the name is empty.
  const citybattle::CountryName nameOf = [&](double id) {
    return war ? core::toDisplayText(war->GetHomePlaceName(core::Value(id))) : std::string();
  };
  const citybattle::SideHead def = citybattle::defenderHead(owner, nameOf);
  // The attacking country goes through recordField, not numberField, so attackerHead receives the
  // value as it is stored.
  const citybattle::SideHead atk = citybattle::attackerHead(app::recordField(battle, "attackCountry"), nameOf);
  showSide("Def", def.flag, def.name);
  showSide("Atk", atk.flag, atk.name);
  fill(bound(view_, "lbArmyAmtDef"), core::Value(app::numberField(battle, "defenceAmt")));
  fill(bound(view_, "lbArmyAmtAtk"), core::Value(app::numberField(battle, "attackAmt")));

  drawCityMarks(tmpl, city);
  drawHoly();

  // Compares the city's present owner with the player's country. Exactly one of the two buttons is
  // shown, and the choice is made anew on each draw.
  const bool defend = citybattle::actionButton(owner, ownCountry) == citybattle::ActionButton::Defend;
  show(bound(view_, "btDef"), defend);
  show(bound(view_, "btAtk"), !defend);
  placeAtX0(bound(view_, defend ? "btDef" : "btAtk"));

  updateStrip();

  const bool panel = citybattle::devotePanelShown(owner, ownCountry, war && war->IsWarBigCity(cityId_));
  show(bound(view_, "ndDevote"), panel);
  if (panel) {
    // A contribution record belongs to one player in one battle, so both ids are needed. No record
    // counts as 0.
    auto df =
        filter({{"battleId", core::Value(app::numberField(battle, "dataId"))}, {"warPlayerId", data->m_nPlayerID}});
    const core::Value devote(data->GetPlayerDataOne("battledevote", df.get()));
    fill(bound(view_, "lbDevote"), core::Value(devote.isNil() ? 0 : app::numberField(devote, "devote")));
    const std::vector<citybattle::RankRow> rows =
        citybattle::readRankingRows(*data, app::numberField(battle, "dataId"));
    // The unranked text stays unless the player's own row carries a rank: rank 12 gives "12",
    // while an own row without a rank changes nothing.
    std::string rank = citybattle::kUnranked;
    for (const citybattle::RankRow& r : rows)
      if (r.own && r.rank) rank = std::to_string(*r.rank);
    fill(bound(view_, "lbDevoteRank"), core::Value(rank));
  }
  show(bound(view_, "btDevoteReward"), false);
}

// Can run without draw, because it needs only the city id. A city without a holycity record hides
// the line and leaves its texts alone.
void BattleBoard::drawHoly() {
  auto* data = view_.getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return;
  auto hf = filter({{"cityId", core::Value(cityId_)}});
  const bool holy = static_cast<bool>(data->GetPlayerDataOne("holycity", hf.get()));
  show(bound(view_, "lbHoly"), holy);
  if (!holy) return;
  core::Ref<campaignmap::HolyActiviryMgr> mgr = view_.getApp().managerIfAny<campaignmap::HolyActiviryMgr>();
  const auto [rank, score] = mgr ? mgr->GetPlayerRank() : std::pair<campaignmap::HolyActiviryMgr::ShownRank, double>{};
  const citybattle::HolyTexts t = citybattle::holyTexts(score, 0);
  fill(bound(view_, "lbHolyScore"), core::Value(t.score));
  // With score 0 the rank text comes from holyTexts; with score 25 it is the rank the manager
  // returned. Without a manager the score is 0, so the first case applies.
  fill(bound(view_, "lbHolyRank"), core::Value(score == 0 ? t.rank : holyText(rank)));
}

// Row i shows the team at index i of GetAllTeams. Rows beyond the last team are still visited, so
// that an earlier team's head and count-down are cleared.
void BattleBoard::updateStrip() {
  auto* data = view_.getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<team::TeamManager> teams = view_.getApp().managerIfAny<team::TeamManager>();
  std::vector<core::Ref<core::HostObject>> all;
  if (teams) all = teams->GetAllTeams();
  // Fatigue ends at a time compared with the server's clock, so the local clock would not do. All
  // rows share this one reading.
  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  const std::vector<engine::Node*> rows = boundList(view_, "team");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::Node* row = rows[i];
    if (!row) continue;
    // Replaced only when the team has a wararmy record; otherwise the row is drawn from this
    // default.
    citybattle::StripRow shown;
    core::Value team;
    if (i < all.size() && data) {
      team = core::Value(all[i]);
      const double teamId = app::numberField(team, "dataId");
      auto af = filter({{"armyPlayerId", data->m_nPlayerID}, {"teamId", core::Value(teamId)}});
      const core::Value army(data->GetPlayerDataOne("wararmy", af.get()));
      // The city is part of this filter, so a fight the team has in another city is not taken for
      // one here. A null pointer tells stripRow that there is none.
      auto bf = filter(
          {{"armyPlayerId", data->m_nPlayerID}, {"teamId", core::Value(teamId)}, {"cityId", core::Value(cityId_)}});
      const core::Value fighter(data->GetPlayerDataOne("warbattleteam", bf.get()));
      if (!army.isNil()) shown = citybattle::stripRow(&army, fighter.isNil() ? nullptr : &fighter, cityId_);
    }
    const bool on = shown.kind != citybattle::StripRow::Kind::Empty;
    engine::Node* head = bound(*row, names_.head);
    if (on && data) {
      const double heroId = app::numberField(team, "heroId");
      core::Ref<core::HostObject> hero = data->GetPlayerData("hero", heroId);
      // A team on show must have its hero record; a missing one raises an error and ends the
      // drawing.
      if (!hero) core::raise(citybattle::missingHeroError(heroId));
      core::Ref<hero::HeroManager> heroes = view_.getApp().managerIfAny<hero::HeroManager>();
      const core::Value tmpl = heroes ? heroes->GetHeroTemplate(app::numberField(hero, "tmplId")) : core::Value();
      if (head)
        app::PortraitUtil::SetIcon(head, core::Value("head/" + core::formatNumber(app::numberField(tmpl, "icon"))),
                                   {.stencil = std::string("clipping/herohead")});
    } else if (head) {
      // A nil icon replaces the face that an earlier draw may have left.
      app::PortraitUtil::SetIcon(head, core::Value());
    }
    show(bound(*row, "lbStatus"), on);
    show(bound(*row, names_.statusImage), on);
    setText(bound(*row, "lbStatus"), shown.status);
    const bool marching = shown.kind == citybattle::StripRow::Kind::Marching;
    show(bound(*row, "lyTime"), marching);
    if (marching) {
      if (engine::Node* time = bound(*row, "lbTime")) app::TimeUtil::SetTimeCountDown(*time, {}, shown.arrival);
    }
    engine::Node* frame = bound(*row, names_.tired);
    // Hiding the frame is not enough: a count-down still running on it would call showFatigue and
    // could show it again on an empty row.
    if (!on) {
      show(frame, false);
      if (frame) app::TimeUtil::StopTimeCountDown(*frame);
      continue;
    }
    showFatigue(*row, team, now, names_);
    // The fatigue falls by itself: redrawn each second until it is gone.
    const double tiredTime = app::numberField(team, "tiredTime");
    if (!frame) continue;
    // The callback copies the team and the names and calls a static method, so it does not use
    // this board. It keeps a plain pointer to the row, which has to exist while the count-down on
    // its frame runs.
    if (tiredTime > now)
      app::TimeUtil::SetTimeCountDown(*frame, {}, tiredTime, {}, [row, team, names = names_](std::int64_t) {
        showFatigue(*row, team, static_cast<double>(app::SyncTimer::GetServerTime().first), names);
      });
    else
      app::TimeUtil::StopTimeCountDown(*frame);
  }
}

// Works out the fatigue from the record and the given time alone, so the draw and the count-down
// can share it.
void BattleBoard::showFatigue(engine::Node& row, const core::Value& team, double now, StripNames names) {
  const double tired = citybattle::fatigue(team, now);
  show(bound(row, names.tired), tired > 0);
  if (!(tired > 0)) return;
  fill(bound(row, "lbTired"), core::Value(tired));
  // The bar takes whole percents up to 100: 87.6 sets 87 and 130 sets 100. The label and its
  // colour use the value without rounding or cap.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(row, names.tiredBar)))
    bar->setPercent(static_cast<float>(std::floor(std::min(tired, 100.0))));
  if (engine::Node* label = bound(row, "lbTired")) app::QualityUtil::SetTiredColor(*label, tired);
}

void BattleBoard::openRank() {
  auto* data = view_.getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<campaignmap::CampaignMapMgr> war = view_.getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  // Before the first draw there is no battle record, and the click does nothing.
  if (!data || !battle_) return;
  // Stays -1 when no defender is noted or that country has no warcountry record, so rankView is
  // told of no home city.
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
  // The capital's ranking view takes the parent and battle id only; the other also gets the city's
  // level as a third argument.
  view_.getApp().createView(view, core::Args(args, view == citybattle::kCapitalRankView ? 2 : 3));
}

}  // namespace war
