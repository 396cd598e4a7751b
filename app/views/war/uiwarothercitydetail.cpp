/*
 * Fills a city popup from two sources: the city's template and config give the fixed facts, and
 * the player's "warcity" record gives what changes. The creation step binds the layout, writes the
 * fixed part and asks the server for the city's public buildings. drawCity redraws the changing
 * part; it runs at creation, when "warcity" data changes and after an accepted reply. It then
 * picks the big city block or the activity block, or neither. cityId has to be set before drawing,
 * because the lookups go by it.
 */
#include "app/views/war/uiwarothercitydetail.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;

namespace {

constexpr core::LogDomain kLog("war");

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

}  // namespace

// Picture, name, owner and force are written once here. What has to follow later data changes
// belongs in drawCity, since that is what the listener and the reply run.
void UIWarOtherCityDetail::onCreate(core::Args args) {
  parent_ = parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  auto& war = *getApp().manager<CampaignMapMgr>();
  const core::Value tmpl = war.GetWarMapTmpl(cityId);
  if (engine::Node* icon = bound(*this, "ndIcon")) {
    app::PortraitUtil::SetIcon(icon, core::Value("#" + app::textField(war.GetCityConfig(cityId), "icon")));
    war.SetWarCityIconScale(cityId, *icon);
  }
  // The order counts: the label's format takes the name as its first value and the level as its
  // second.
  const core::Value name[] = {app::recordField(tmpl, "name"), app::recordField(tmpl, "level")};
  setFormat(bound(*this, "lbName"), core::Args(name, 2));
  auto rec = campaignmap::recordWhere(dataOf(getApp()), "warcity", "cityId", core::Value(cityId));
  setText(bound(*this, "lbCountryName"), core::toDisplayText(war.GetHomePlaceName(app::recordField(rec, "countryId"))));
  const core::Value force(app::numberField(tmpl, "force"));
  setFormat(bound(*this, "lbForce"), core::Args(&force, 1));
  // Drawn before the request goes out, so the popup shows the data already held without waiting
  // for the reply.
  drawCity();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity"},
                                        [this](const core::Value&, const core::Value&) { drawCity(); });
  auto reply =
      app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                   // The error text; the buildings come as a push.
                                   native::ReplyReader r(a);
                                   // The text is read before ok() is asked, because ok() tells
                                   // whether that read worked. A reply that can't be read is
                                   // logged and changes nothing on the view.
                                   const std::string error = r.text();
                                   if (!r.ok()) {
                                     kLog.error("the city's buildings reply is refused: %s", r.error().c_str());
                                     return core::Value();
                                   }
                                   // An empty text means the request was accepted. The redraw lets
                                   // the garrison figure count the buildings' armies that are held
                                   // by then.
                                   if (error.empty()) drawCity();
                                   return core::Value();
                                 }));
  const core::Value field(cityId);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqPublicBuild, core::Args(&field, 1), true,
                                             core::Value(reply));
  // Opened last, when the view is bound and drawn. Without a parent the popup isn't opened from
  // here.
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIWarOtherCityDetail::drawCity() {
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto rec = campaignmap::recordWhere(dataOf(getApp()), "warcity", "cityId", core::Value(cityId));
  const double max = app::numberField(war.GetWarMapTmpl(cityId), "durable");
  // A template without durability hides the whole block, and the same test keeps the division
  // below from a zero divisor.
  show(bound(*this, "ndDurable"), max > 0);
  if (max > 0) {
    const double durable = app::numberField(rec, "durable");
    // Rounding down keeps the bar below full until the city really is: 995 of 1000 gives 99.5 and
    // shows 99.
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgDurable")))
      bar->setPercent(static_cast<float>(std::floor(durable * 100 / max)));
    const core::Value v[] = {core::Value(durable), core::Value(max)};
    setFormat(bound(*this, "lbDurable"), core::Args(v, 2));
  }
  // The garrison is the city's own NPC amount plus the "armyAmt" of its public buildings: 40 and
  // 15 show as 55.
  const core::Value army(war.GetCityNpcAmount(cityId) + war.SumWarCityPublicBuild(cityId, 1, "armyAmt"));
  setFormat(bound(*this, "lbArmyAmt"), core::Args(&army, 1));
  const core::Value level(war.GetCityNpcLv(cityId));
  setFormat(bound(*this, "lbArmyLv"), core::Args(&level, 1));
  const core::Value teams(app::numberField(rec, "teamAmt"));
  setFormat(bound(*this, "lbPlayerArmyAmt"), core::Args(&teams, 1));
  const bool big = war.IsWarBigCity(cityId);
  // The big city block wins over the activity block, so the two never show together even if a big
  // city's record has an activity type.
  const bool activity = !big && app::numberField(rec, "activityType") > 0;
  show(bound(*this, "lyBigCity"), big);
  show(bound(*this, "lyActivity"), activity);
  if (big) drawFarms();
  if (activity) drawActivity();
}

// Walks the layout's rows from 1 until one is missing, so the layout sets how many buildings can
// show. With six rows and four buildings, rows 5 and 6 are hidden.
void UIWarOtherCityDetail::drawFarms() {
  auto& war = *getApp().manager<CampaignMapMgr>();
  const core::Ref<core::Table> builds = war.GetWarCityBuildingTmpls(cityId, false);
  for (int i = 1;; ++i) {
    engine::Node* row = bound(*this, "lyFarm", i);
    if (!row) break;
    const core::Value tmpl = builds->get(core::Value(i));
    show(row, tmpl.isTable());
    if (!tmpl.isTable()) continue;
    const core::Value tmplId = app::recordField(tmpl, "tmplid");
    app::PortraitUtil::SetIcon(bound(*row, "ndIcon"),
                               core::Value("#" + app::textField(war.GetWarCitySubTmpl(tmplId.numberOr(0)), "icon")));
    setText(bound(*row, "lbName"), app::textField(tmpl, "name"));
    // The handler keeps its own copies of the template and its id, but looks the upgrade levels up
    // at the tap, so the hint uses the data of that moment.
    onTap(row, [this, row, tmpl, tmplId] {
      const core::Value levels = getApp().manager<CampaignMapMgr>()->GetWarCityBuildingUpgradeTmpl(tmplId, cityId);
      // The highest level is the number of upgrade entries: five entries give 5. Without a table
      // the building counts as having one level.
      const double maxLevel = levels.isTable() ? static_cast<double>(levels.asTable().length()) : 1;
      const core::Value args[] = {tmpl, core::Value(maxLevel)};
      core::Ref<app::ViewBase> hint = getApp().createView(kFarmHint, core::Args(args, 2));
      // The hint points at the middle of the row's lower edge: for a row 200 wide that is the
      // local point (100, 0), turned into world space.
      if (auto* shown = dynamic_cast<app::HintBase*>(hint.get()))
        shown->ShowHint(row->convertToWorldSpace({row->getContentSize().width / 2, 0}), app::HintBase::DOWN);
    });
  }
}

void UIWarOtherCityDetail::drawActivity() {
  engine::Node* line = bound(*this, "lbHoly");
  auto part = [this](const char* name) { return bound(*this, name); };
  auto holy = campaignmap::recordWhere(dataOf(getApp()), "holycity", "cityId", core::Value(cityId));
  show(line, static_cast<bool>(holy));
  // Without a "holycity" record the line is already hidden, so its reward and count-down are left
  // as they were.
  if (!holy) return;
  const int code = currency::currencyCode(app::numberField(holy, "rwdParam"));
  getApp().manager<currency::CurrencyManager>()->SetCurrency(
      code, app::numberField(holy, "rwdAmount"), part("ndHolyRwdType"),
      dynamic_cast<engine::ui::Text*>(part("lbHolyRwdVal")), nullptr);
  if (engine::Node* time = part("lbHolyTime"))
    app::TimeUtil::SetTimeCountDown(*time, std::string(kHolyFormat), app::numberField(holy, "endTime"));
}

void registerUIWarOtherCityDetail() { app::registerView<UIWarOtherCityDetail>(UIWarOtherCityDetail::kViewName); }

}  // namespace war
