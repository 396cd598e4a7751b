/*
 * Shows who holds a city and what the post earns, and provides the helpers for the garrison's hero
 * and for opening the shadow screen. The garrison's face comes from garrisonHero, which takes the
 * first team of the city and has garrisonTeam build its data; showHero then puts it into a head
 * view kept in its holder. CastellanBlock::draw chooses between garrison and player castellan, and
 * runs again through the protection count-down.
 */
#include "app/views/war/castellankit.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/castellanrules.hpp"
#include "app/models/campaignmap/shadowrules.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uicityshadow.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

using namespace app::nodebits;

namespace {

// The name under which heroHeadIn finds its own head again, so no other child of a holder may use
// it.
constexpr const char* kHeadName = "keptHead";

}  // namespace

// Gives nil when there is no team manager or the template yields no table, so callers must accept
// nil.
core::Value garrisonTeam(app::MyApp& app, double teamTmplId) {
  core::Ref<combatteam::CombatTeamMgr> teams = app.managerIfAny<combatteam::CombatTeamMgr>();
  if (!teams) return {};
  core::Value info = teams->GetTeamInfoByTmpl(core::Value(teamTmplId));
  if (!info.isTable()) return {};
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const double oreLevel = app::numberField(data.GetPlayerDataOne("wartime"), "oreLevel");
  // The adjustment for the ore level is made on info itself, so it has to come before info is
  // returned.
  app.manager<combat::CombatManager>()->ApplyPlayerLvMonster(info, teamTmplId, oreLevel);
  return info;
}

core::Value garrisonHero(app::MyApp& app, double cityId) {
  core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  // The first team stands for the whole garrison. Without a map manager or a first team, the hero
  // is nil.
  const std::optional<double> first =
      war ? campaignmap::firstGarrisonTeamId(war->GetWarCityArmyTmpl(cityId)) : std::nullopt;
  return first ? combat::records::heroDisplay(garrisonTeam(app, *first)) : core::Value();
}

// Each holder gets one head: the first call creates it and later calls return the same one, so
// redrawing does not pile up views. The result is null without a holder, when no view is made, or
// when the child is not a UIHeroHead.
heroview::UIHeroHead* heroHeadIn(app::MyApp& app, engine::Node* holder) {
  if (!holder) return nullptr;
  if (engine::Node* kept = holder->getChildByName(kHeadName)) return dynamic_cast<heroview::UIHeroHead*>(kept);
  core::Ref<app::ViewBase> v = app.createView(heroview::UIHeroHead::kViewName, core::Args());
  if (!v) return nullptr;
  // Without the name the next call would not find this head and would add a second one on top.
  v->setName(kHeadName);
  holder->addChild(v);
  return dynamic_cast<heroview::UIHeroHead*>(v.get());
}

void showHero(app::MyApp& app, engine::Node* holder, const core::Value& hero) {
  if (heroview::UIHeroHead* head = heroHeadIn(app, holder)) head->Update(hero, core::Value(), {});
}

// The text is passed through GetDescText here, so callers hand over the untranslated string.
// Without a toast service nothing is shown.
void badNews(const std::string& text) {
  if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(text), false);
}

bool phantomsBarred(app::MyApp& app) {
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  // When there is no warstatus to read, 1 is used in its place.
  return campaignmap::shadow::barred(app::numberField(data.GetPlayerDataOne("player"), "warstatus", 1));
}

void openShadow(app::MyApp& app, double cityId) {
  // The bar is checked before opening, so a barred player gets the message and no screen.
  if (phantomsBarred(app)) return badNews(campaignmap::shadow::kBarredText);
  const core::Value city(cityId);
  app::sceneViews().open(UICityShadow::kViewName, core::Args(&city, 1));
}

void CastellanBlock::draw() {
  app::MyApp& app = owner_.getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  engine::Node* head = bound(owner_, "ndCastellanHead");
  engine::Node* time = bound(owner_, "lbCastellanTime");
  engine::Node* protectTime = bound(owner_, "lbCastellanProtectTime");
  engine::Node* protect = bound(owner_, "lyCastellanProtect");
  // Both count-downs stop before the holder is known. One left from an earlier castellan would go
  // on writing its time and could call draw again for a protection that no longer applies.
  if (time) app::TimeUtil::StopTimeCountDown(*time);
  if (protectTime) app::TimeUtil::StopTimeCountDown(*protectTime);

  const core::Ref<core::HostObject> castellan = campaignmap::castellanOf(data, cityId_);
  // This comes first because the other branch reads the castellan's name and end time from the
  // record.
  if (campaignmap::garrisonHolds(castellan)) {
    setText(bound(owner_, "lbCastellanName"), app::Localization::GetDescText("守城将领"));
    show(bound(owner_, "lbCastellanTimeEmpty"), true);
    show(time, false);
    show(protect, false);
    showHero(app, head, garrisonHero(app, cityId_));
  } else {
    setText(bound(owner_, "lbCastellanName"), app::textField(core::Value(castellan), "name"));
    show(bound(owner_, "lbCastellanTimeEmpty"), false);
    show(time, true);
    const double endTime = app::numberField(castellan, "endTime");
    if (time) app::TimeUtil::SetTimeCountDown(*time, {}, endTime);
    // The player's own post hides the button and never shows protection.
    const bool self = app::numberField(castellan, "armyPlayerId") == data.m_nPlayerID.numberOr(0);
    show(bound(owner_, "btCastellan"), !self);
    const double protectEnd = campaignmap::castellanProtectEnd(endTime);
    const bool protectedNow = !self && serverNow() < protectEnd;
    show(protect, protectedNow);
    // Drawing again from the count-down takes the protection mark away once serverNow has reached
    // protectEnd. The callback holds this, so the block must outlive the count-down.
    if (protectedNow && protectTime) app::TimeUtil::SetTimeCountDown(*protectTime, {}, protectEnd, [this] { draw(); });
    // A post without teams shows no one rather than the last face.
    showHero(app, head, campaignmap::castellanHeroData(campaignmap::castellanFaceTeam(data, castellan)));
  }
  // The income is shown for either kind of holder, so it stands after both branches.
  const core::Value perHour(campaignmap::incomePerHour(income_, team::LogicGlobalDef::War_CastellanIncomeTime));
  setFormat(bound(owner_, "ndRwdVal"), core::Args(&perHour, 1));
  if (core::Ref<currency::CurrencyManager> money = app.managerIfAny<currency::CurrencyManager>())
    money->SetCurrency(currency_, std::nullopt, bound(owner_, "ndRwdType"), nullptr, nullptr);
}

}  // namespace war
