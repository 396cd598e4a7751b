/*
 * Draws a popup over one war city and lets the viewer open a fief there or give it up. onCreate
 * settles the city id, fills the sites, the conditions and the status, and registers listeners
 * that redraw them when player records change. The conditions leave their result in canBePower,
 * which the status and the button read later. The viewer's standing is gathered by standingNow and
 * judged by fiefStatusOf for the drawing and by mayOpenFief for the tap. Opening a fief waits for
 * the server's reply, while giving one up asks for confirmation first.
 */
#include "app/views/campaignmap/uiwarcitypower.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/campaignmap/hintcityfarm.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

// These are the number suffixes of the ndCond nodes, not places in a list, so they have to change
// together with the layout.
constexpr int kContributionRow = 1;
constexpr int kRouteRow = 4;

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

}  // namespace

// The order matters: components are bound before the first bound() lookup, cityId is set before a
// drawing reads it, and drawConditions runs before drawStatus, which greys the button by
// canBePower.
void UIWarCityPower::onCreate(core::Args args) {
  parent_ = war::parentArg(args, 0);
  // The id passes through realCity first, so the records and requests below use the city
  // GuideWarMgr answers with, which need not be the one the caller named.
  cityId = getApp().manager<guide::GuideWarMgr>()->realCity(core::arg(args, 1).numberOr(0));
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  drawFarms();
  app::ViewUtil::ListenPlayerDataChange(this, {"warPrivateBuild"},
                                        [this](const core::Value&, const core::Value&) { drawFarms(); });
  drawConditions();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity", "warjoiner", "warpathbreak"},
                                        [this](const core::Value&, const core::Value&) { drawConditions(); });
  // The conditions were already drawn from the records at hand; this second drawing follows the
  // server's answer, and an answer with an error leaves the first one standing.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            if (war::replyError(war::replyOf(a)).empty()) drawConditions();
                                            return core::Value();
                                          }));
  const core::Value field(cityId);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqPublicBuild, core::Args(&field, 1), true,
                                             core::Value(reply));
  drawStatus();
  app::ViewUtil::ListenPlayerDataChange(this, {"warjoiner", "warplyPowerCity"},
                                        [this](const core::Value&, const core::Value&) { drawStatus(); });
  onTap(bound(*this, "btBePower"), [this] { onBePower(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Walks the layout's slots from 1 until one is missing, so they must be numbered without a gap. A
// slot with no site is hidden but still visited: with 5 slots and 3 site templates, slots 4 and 5
// disappear, and a later redraw can show them again.
void UIWarCityPower::drawFarms() {
  auto& war = *getApp().manager<CampaignMapMgr>();
  const core::Ref<core::Table> builds = war.GetWarCityBuildingTmpls(cityId, false);
  for (int i = 1;; ++i) {
    engine::Node* slot = bound(*this, "lyFarm", i);
    if (!slot) break;
    const core::Value tmpl = builds->get(core::Value(i));
    show(slot, tmpl.isTable());
    if (!tmpl.isTable()) continue;
    const core::Value tmplId = app::recordField(tmpl, "tmplid");
    const core::Value site = war.GetWarCitySubTmpl(tmplId.numberOr(0));
    app::PortraitUtil::SetIcon(bound(*slot, "ndIcon"), core::Value("#" + app::textField(site, "icon")));
    setText(bound(*slot, "lbName"), app::textField(tmpl, "name"));
    onTap(slot, [this, slot, tmpl, tmplId] {
      // Looked up at the tap, not at the drawing. The length of the upgrade table is the highest
      // level handed to the hint; without a table it is 1.
      const core::Value levels = getApp().manager<CampaignMapMgr>()->GetWarCityBuildingUpgradeTmpl(tmplId, cityId);
      const double maxLevel = levels.isTable() ? static_cast<double>(levels.asTable().length()) : 1;
      const core::Value args[] = {tmpl, core::Value(maxLevel)};
      core::Ref<app::ViewBase> hint = getApp().createView(HintCityFarm::kViewName, core::Args(args, 2));
      auto* shown = dynamic_cast<app::HintBase*>(hint.get());
      if (!shown) return;
      shown->ShowHint(slot->convertToWorldSpace({slot->getContentSize().width / 2, 0}), app::HintBase::DOWN);
    });
  }
}

// Shows one of the two labels and gives the value text that label's colour, so the colours
// themselves stay in the layout. A row the layout lacks is passed over.
void UIWarCityPower::drawCondition(int row, bool met, const char* hint) {
  engine::Node* cond = bound(*this, "ndCond", row);
  if (!cond) return;
  engine::Node* match = bound(*cond, "lbMatch");
  engine::Node* notMatch = bound(*cond, "lbNotMatch");
  show(match, met);
  show(notMatch, !met);
  engine::Node* button = bound(*cond, "btHint");
  show(button, !met);
  if (auto* w = dynamic_cast<engine::ui::Widget*>(button))
    app::BaseUtil::SetHintString(w, app::Localization::GetDescText(hint), w, app::HintBase::UP);
  auto* value = dynamic_cast<engine::ui::Text*>(bound(*cond, "lbVal"));
  if (auto* from = dynamic_cast<engine::ui::Text*>(met ? match : notMatch); value && from)
    value->setTextColor(from->getTextColor());
}

void UIWarCityPower::drawConditions() {
  auto& data = dataOf(getApp());
  auto& war = *getApp().manager<CampaignMapMgr>();
  const playerdata::WarCountry side = playerdata::warCountry(data);
  // The contribution is the sum of both fields: totalDevote 300 and devote 50 make 350, which
  // meets a need of 320. An exact match is enough too.
  const double contribution = app::numberField(side.joiner, "totalDevote") + app::numberField(side.joiner, "devote");
  const double needed = app::numberField(war.GetWarCityBuildingPowerTmpl(cityId), "countrydevote");
  if (engine::Node* cond = bound(*this, "ndCond", kContributionRow)) {
    const core::Value v[] = {core::Value(contribution), core::Value(needed)};
    setFormat(bound(*cond, "lbVal"), core::Args(v, 2));
  }
  const bool rich = contribution >= needed;
  drawCondition(kContributionRow, rich, "可以通过国战战斗获得贡献");
  const double country = side.id;
  auto mine = playerdata::countryRecord(data, core::Value(country));
  const double capital = app::numberField(mine, "homeCity");
  // The capital itself needs no route, so the path search is skipped there. Elsewhere GetMovePath
  // has to find one for the viewer's country; without a joiner record the condition fails whatever
  // the map says.
  const bool linked = side.joiner && (capital == cityId || war.GetMovePath(capital, cityId, country).route.has_value());
  drawCondition(kRouteRow, linked, "清理黑暗守军或占领城市保持连通性");
  canBePower = rich && linked;
}

// Takes a fresh snapshot and stores nothing, so a tap is judged by the records and server time of
// that moment, not by those of the last drawing. held asks for a record of this city, while
// fiefCount counts the player's fief records whatever their city.
FiefStanding UIWarCityPower::standingNow() const {
  auto& data = dataOf(getApp());
  auto joiner = playerdata::ownRecord(data, "warjoiner", "warPlayerId");
  FiefStanding s;
  s.held = static_cast<bool>(recordWhere(data, "warplyPowerCity", "cityId", core::Value(cityId)));
  s.now = now();
  s.occupyColdTime = app::numberField(joiner, "occupyColdTime");
  const core::Value title =
      getApp().manager<CampaignMapMgr>()->GetWarTitleTmpl(joiner ? app::numberField(joiner, "workId") : 0);
  s.hasTitle = title.isTable();
  s.cityPowerNum = app::numberField(title, "citypowernum");
  s.fiefCount = static_cast<double>(data.GetPlayerDataAmount("warplyPowerCity"));
  return s;
}

void UIWarCityPower::drawStatus() {
  standing = standingNow();
  const FiefStatus status = fiefStatusOf(standing);
  engine::Node* cd = bound(*this, "lbStaCd");
  show(bound(*this, "lbStaNor"), status == FiefStatus::Normal);
  show(cd, status == FiefStatus::Cooldown);
  show(bound(*this, "lbStaFull"), status == FiefStatus::Full);
  setText(bound(*this, "btBePowerTitle"),
          app::Localization::GetDescText(status == FiefStatus::Held ? "放弃领地" : "开辟封地"));
  // The countdown runs during a cooldown and calls drawStatus again, so the panel moves on without
  // a record change. In other states it is stopped, so that one started earlier does not go on
  // with this label.
  if (cd) {
    if (status == FiefStatus::Cooldown)
      app::TimeUtil::SetTimeCountDown(*cd, {}, standing.occupyColdTime, [this] { drawStatus(); });
    else
      app::TimeUtil::StopTimeCountDown(*cd);
  }
  engine::Node* button = bound(*this, "btBePower");
  // A held fief leaves here: the button then means giving up, which onBePower allows without
  // looking at canBePower or the cooldown.
  if (!button || status == FiefStatus::Held) return;
  app::ColorUtil::GrayNode(*button, status != FiefStatus::Normal || !canBePower);
}

// The devotion record is found by the city record's dataId, not by cityId, so the city is looked
// up first; -1 stands in when it has no record. The result is rounded down: if the rate were 0.5,
// 1001 silver would give back 500.
double UIWarCityPower::compensation() const {
  auto& data = dataOf(getApp());
  auto city = recordWhere(data, "warcity", "cityId", core::Value(cityId));
  core::Table filter;
  filter.set("warcityId", city ? city->member("dataId") : core::Value(-1));
  filter.set("cityPlayerId", data.m_nPlayerID);
  auto devote = data.GetPlayerDataOne("warDevotePlayer", &filter);
  return std::floor(app::numberField(devote, "totalSilver") * LogicGlobalDef::War_GiveupCityPowerReturndSiver);
}

void UIWarCityPower::onBePower() {
  const FiefStanding s = standingNow();
  if (s.held) {
    // Runs on confirmation. The request has no reply handler, so the popup closes at once; the
    // amount in the question was worked out before the player answered.
    auto ok = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] {
                                           const core::Value field(cityId);
                                           app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_GiveupCityPower,
                                                                               core::Args(&field, 1));
                                           war::closePopup(*this);
                                         }));
    app::alerts().confirm(app::Localization::GetDescText(kGiveUpText, core::formatNumber(compensation())), ok);
    return;
  }
  // A tap that may not open a fief ends here without a message. The standing is fresh, but
  // canBePower is the value left by the last drawConditions.
  if (!mayOpenFief(s, canBePower)) return;
  // Success and failure both close the popup and differ just in the toast, which on failure
  // carries the text from replyError.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const std::string error = war::replyError(war::replyOf(a));
                                            if (error.empty())
                                              app::toasts().show(app::Localization::GetDescText(kOpenedText), true);
                                            else
                                              app::toasts().show(error, false);
                                            war::closePopup(*this);
                                            return core::Value();
                                          }));
  const core::Value fields[] = {dataOf(getApp()).m_nPlayerID, core::Value(cityId)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_BeCityPower, core::Args(fields, 2), true,
                                             core::Value(reply));
}

void registerUIWarCityPower() { app::registerView<UIWarCityPower>(UIWarCityPower::kViewName); }

}  // namespace campaignmap
