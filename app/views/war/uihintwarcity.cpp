/*
 * Fills two tooltips from the player-data mirror once, at creation; nothing here redraws them when
 * records change. Both find the city's hold record by city id, pass its guildId to drawGuild for
 * flag and label, and take name and level from the map manager's template. The first then compares
 * that guild with the player's own to choose between two buttons; the second adds the declaring
 * guild from the "wardeclare" records. The tap handlers work on the cityId stored at creation and
 * look records up again where they need them.
 */
#include "app/views/war/uihintwarcity.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/guildwar.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/war/seasonkit.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;

namespace {

constexpr const char* kDarkTiny = "黑";
constexpr const char* kDarkName = "黑暗守军";

core::Ref<core::HostObject> holdOf(app::MyApp& app, double cityId) {
  return campaignmap::guildHoldRecord(*app.manager<playerdata::PlayerDataMgr>(), cityId);
}

// Fills the label with the template's name and level, in that order. A city without a template
// leaves the label's text untouched.
void drawCityName(app::MyApp& app, engine::Node* label, double cityId) {
  const core::Value tmpl = app.manager<CampaignMapMgr>()->GetWarMapTmpl(cityId);
  if (!label || !tmpl.isTable()) return;
  const core::Value v[] = {app::recordField(tmpl, "name"), app::recordField(tmpl, "level")};
  app::ViewUtil::SetLocalString(label, core::Args(v, 2));
}

}  // namespace

void drawGuild(app::MyApp& app, engine::Node* flagHolder, engine::Node* label, double guildId) {
  // Guild 0 has to be caught before the lookup below: it stands for the garrison and needs no
  // guild record.
  if (guildId == 0) {
    showGuildFlag(app, flagHolder, core::Value(0), core::Value(0), core::Value(0));
    const core::Value v[] = {core::Value(app::Localization::GetDescText(kDarkTiny)),
                             core::Value(app::Localization::GetDescText(kDarkName))};
    if (label) app::ViewUtil::SetLocalString(label, core::Args(v, 2));
    return;
  }
  core::Ref<core::HostObject> guild = app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("guild", guildId);
  // Leaving before the flag is touched keeps flag and label in step; neither changes without the
  // other.
  if (!guild) return;
  showGuildFlag(app, flagHolder, guild->member("flag"), guild->member("fColor"), guild->member("fEmblem"));
  const core::Value v[] = {guild->member("tinyName"), guild->member("name")};
  if (label) app::ViewUtil::SetLocalString(label, core::Args(v, 2));
}

// ---- the city hint ----

void UIHintWarCity::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  cityId = core::arg(args, 0).numberOr(0);
  core::Ref<core::HostObject> hold = holdOf(getApp(), cityId);
  const double owner = app::numberField(hold, "guildId");
  // A hold with guildId 0 draws the dark garrison, while no hold at all draws nothing. The test on
  // hold keeps these two cases apart.
  if (hold) drawGuild(getApp(), bound(*this, "ndFlag"), bound(*this, "lbGuildName"), owner);
  drawCityName(getApp(), bound(*this, "lbCityName"), cityId);
  // Walks ndIncome 1, 2, 3 and so on until an index is not bound, so the rows must be numbered
  // without a gap; rows after a gap would keep lbHolyValue as laid out.
  for (int i = 1; engine::Node* row = bound(*this, "ndIncome", i); ++i) show(bound(*row, "lbHolyValue"), false);

  const campaignmap::guildwar::OwnGuild own =
      campaignmap::guildwar::ownGuild(*getApp().manager<playerdata::PlayerDataMgr>());
  // Owner 0 is ruled out by itself, so a garrison city never counts as the player's own. With own
  // guild 12, a hold of guild 12 shows the visit button; a hold of guild 15 or 0, or no hold,
  // shows the declare button.
  const bool member = own.member && hold && owner != 0 && own.id() == owner;
  show(bound(*this, "btDeclareWar"), !member);
  show(bound(*this, "btVisitCity"), member);
  onTap(bound(*this, "btDeclareWar"), [this] { open(kDeclareView); });
  onTap(bound(*this, "btVisitCity"), [this] { open(kInfoView); });
}

// Members are still read after HideHint, so this relies on the hint object outliving that call.
// The hold is looked up afresh because it may have changed since the hint was drawn.
void UIHintWarCity::open(const char* view) {
  HideHint();
  // Both dialogs draw the city's hold: without it there is nothing to open.
  if (!holdOf(getApp(), cityId)) return;
  const core::Value city(cityId);
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(view, core::Args(&city, 1));
}

// ---- the battle hint ----

void UIHintWarCityBattle::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  cityId = core::arg(args, 0).numberOr(0);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  drawCityName(getApp(), bound(*this, "lbCityName"), cityId);
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  app::PortraitUtil::SetIcon(bound(*this, "ndIconDef"), core::Value(kDefenceIcon), o);
  app::PortraitUtil::SetIcon(bound(*this, "ndIconAtk"), core::Value(kAttackIcon), o);
  if (core::Ref<core::HostObject> hold = holdOf(getApp(), cityId))
    drawGuild(getApp(), bound(*this, "ndFlagDef"), bound(*this, "lbGuildNameDef"), app::numberField(hold, "guildId"));
  core::Ref<core::HostObject> declared = campaignmap::recordWhere(data, "wardeclare", "cityId", core::Value(cityId));
  // An attacker of guild 0 would be the dark garrison; a declaration always
  // names a guild, so a missing one leaves the line as laid out.
  if (declared && app::numberField(declared, "guildId") != 0)
    drawGuild(getApp(), bound(*this, "ndFlagAtk"), bound(*this, "lbGuildNameAtk"),
              app::numberField(declared, "guildId"));
  onTap(bound(*this, "btDispatch"), [this] {
    HideHint();
    getApp().manager<CampaignMapMgr>()->triggerWarCityOpt(CampaignMapMgr::CityOpt::MOVEARMY, cityId);
  });
  onTap(bound(*this, "btEnterBattle"), [this] {
    HideHint();
    getApp().manager<CampaignMapMgr>()->EnterCityBattle(cityId);
  });
}

void registerGuildWarHints() {
  app::registerView<UIHintWarCity>(UIHintWarCity::kViewName);
  app::registerView<UIHintWarCityBattle>(UIHintWarCityBattle::kViewName);
}

}  // namespace war
