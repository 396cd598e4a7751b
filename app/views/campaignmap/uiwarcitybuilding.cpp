/*
 * Runs the popup in which a player builds up a war city's public buildings for silver and clears
 * the build cooldown. Opening it asks the server for the building records, takes the city's
 * building templates into builds and draws the list and the detail of the selected one. The
 * selection is a 1-based index into builds, with 0 for none. Taps send messages without changing
 * the shown state themselves; listeners on the player records then redraw the panel, mostly
 * through refresh.
 */
#include "app/views/campaignmap/uiwarcitybuilding.hpp"

#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/fiefrules.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/campaignmap/upgradeinfo.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;
namespace G = LogicGlobalDef;

namespace {

constexpr int kSilver = currency::CURRENCY_TYPE::Silver;
// What the popup's text calls gold is the RMB currency type.
constexpr int kGold = currency::CURRENCY_TYPE::RMB;
constexpr float kCellSize = 200;

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// A building's standing. The defaults, level 1 with 0 points, hold for a building that has no
// record yet. cur and next are the upgrade rows of this level and the one after, and stay nil
// where the table has none.
struct Progress {
  double level = 1, points = 0;
  core::Value levels, cur, next;
};

// Joins the building's record with its upgrade table, whose rows are keyed by level. At level 3 of
// 3, cur is row 3 and next is nil, which refresh takes as the sign that no further level exists.
Progress progressOf(app::MyApp& app, const core::Value& tmpl) {
  Progress p;
  const core::Value tmplId = app::recordField(tmpl, "tmplid");
  if (auto rec = recordWhere(dataOf(app), "warPublicBuild", "tmplId", tmplId)) {
    p.level = app::numberField(rec, "level");
    p.points = app::numberField(rec, "exp");
  }
  p.levels = app.manager<CampaignMapMgr>()->GetWarCityBuildingUpgradeTmpl(tmplId);
  if (p.levels.isTable()) {
    p.cur = p.levels.asTable().get(core::Value(p.level));
    p.next = p.levels.asTable().get(core::Value(p.level + 1));
  }
  return p;
}

// Serves both a list cell and the popup itself, so the two layouts must use the same node names
// for bar, label and icon. The points needed come from the current level's row.
void drawProgress(engine::Node& on, const Progress& p) {
  const double needed = app::numberField(p.cur, "exp");
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(on, "pgExp")))
    bar->setPercent(static_cast<float>(buildPercent(p.points, needed)));
  const core::Value v[] = {core::Value(p.points), core::Value(needed)};
  setFormat(bound(on, "lbExp"), core::Args(v, 2));
  // SetIcon draws "icon/" + name + ".png".
  app::PortraitUtil::SetIcon(bound(on, "ndIcon"), core::Value(app::textField(p.cur, "icon")));
}

}  // namespace

void UIWarCityBuilding::onCreate(core::Args args) {
  parent_ = war::parentArg(args, 0);
  // The guide manager maps the given id first; later lookups and messages all use the mapped one.
  cityId = getApp().manager<guide::GuideWarMgr>()->realCity(core::arg(args, 1).numberOr(0));
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  const core::Value field(cityId);
  // Sent without a reply handler: the panel picks up changed building records through the listener
  // registered further down.
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_ReqPublicBuild, core::Args(&field, 1));
  drawDevote();
  app::ViewUtil::ListenPlayerDataChange(this, {"warDevotePlayer"},
                                        [this](const core::Value&, const core::Value&) { drawDevote(); });
  const core::Ref<core::Table> all = getApp().manager<CampaignMapMgr>()->GetWarCityBuildingTmpls(cityId, true);
  // Must be filled before the list is made, which takes its row count from builds.
  for (const core::Value& t : all->arrayPart()) builds.push_back(t);
  // A city without public buildings shows an empty list and selects none.
  selected = builds.empty() ? 0 : 1;
  list = war::listIn(getApp(), bound(*this, "lyList"), kCellLayout, kCellSize, builds.size(),
                     [this](engine::Node& cell, const core::Value& row, int) {
                       // List rows count from 0 and the selection from 1: row 0 becomes index 1
                       // and draws builds[0]. A row that is not a whole number falls back to -1,
                       // becomes index 0 and is refused by the range check.
                       const int index = core::wholeOr<int>(row, -1) + 1;
                       if (index >= 1 && index <= static_cast<int>(builds.size()))
                         drawCell(cell, builds[index - 1], index);
                     });
  refresh();
  app::ViewUtil::ListenPlayerDataChange(this, {"warPublicBuild", "warjoiner", "player"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
  onTap(bound(*this, "btClearCd"), [this] { onClearCd(); });
  onTap(bound(*this, "btUpgrade"), [this] { onBuild(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Devotion records refer to the city by its record's dataId, not by the city id, so the city
// record is looked up first. Without one the filter asks for -1; leaving the field out would let
// another city's devotion through.
void UIWarCityBuilding::drawDevote() {
  auto& data = dataOf(getApp());
  auto city = recordWhere(data, "warcity", "cityId", core::Value(cityId));
  core::Table filter;
  filter.set("warcityId", city ? city->member("dataId") : core::Value(-1));
  auto devote = data.GetPlayerDataOne("warDevotePlayer", &filter);
  const core::Value v(app::numberField(devote, "cityDevote"));
  setFormat(bound(*this, "lbCityDevote"), core::Args(&v, 1));
}

// The highest level shown is the number of rows in the upgrade table, or 0 without a table. Every
// reload binds the tap again with the index the cell now stands for.
void UIWarCityBuilding::drawCell(engine::Node& cell, const core::Value& tmpl, int index) {
  const Progress p = progressOf(getApp(), tmpl);
  const double maxLevel = p.levels.isTable() ? static_cast<double>(p.levels.asTable().length()) : 0;
  const core::Value v[] = {core::Value(app::textField(tmpl, "name")), core::Value(p.level), core::Value(maxLevel)};
  setFormat(bound(cell, "lbLevel"), core::Args(v, 3));
  drawProgress(cell, p);
  show(bound(cell, "imgSel"), index == selected);
  onTap(bound(cell, "lyBg"), [this, index] { select(index); });
}

// Goes through the full refresh because the highlight is drawn by the cells, which must be
// reloaded to move it.
void UIWarCityBuilding::select(int index) {
  selected = index;
  refresh();
}

// Redraws the list, the cooldown and the selected building's detail from the current records. The
// cooldown comes before the early return because it belongs to the player and is shown even when
// no building is selected.
void UIWarCityBuilding::refresh() {
  if (list) list->reloadDataInPlace();
  // Guards the access to builds[selected - 1] below.
  const bool any = selected >= 1 && selected <= static_cast<int>(builds.size());
  show(bound(*this, "ndDetail"), any);
  drawCd();
  if (!any) return;
  const core::Value& tmpl = builds[selected - 1];
  const Progress p = progressOf(getApp(), tmpl);
  const core::Value v[] = {core::Value(app::textField(tmpl, "name")), core::Value(p.level)};
  setFormat(bound(*this, "lbBuildName"), core::Args(v, 2));
  drawProgress(*this, p);
  setRich(bound(*this, "lbDesc"), GetUpgradeInfo(tmpl, p.level, 1));
  const bool hasNext = p.next.isTable();
  show(bound(*this, "lyNextDesc"), hasNext);
  if (hasNext) setRich(bound(*this, "lbNextDesc"), GetUpgradeInfo(tmpl, p.level + 1, 1));
  auto& cy = *getApp().manager<currency::CurrencyManager>();
  engine::ui::Text* cost = boundText(*this, "lbCostVal");
  cy.SetCurrency(kSilver, G::War_Upgradebuild_CostSilver, bound(*this, "currency"), cost, nullptr);
  const bool enough = cy.CheckCurrency(kSilver, G::War_Upgradebuild_CostSilver);
  // White when the silver suffices; otherwise green and blue drop to 0 and the cost turns red.
  setColour(cost, 255, enough ? 255 : 0, enough ? 255 : 0);
}

// Not clamped: with a cooldown ending at 1000 the result is 60 at 940 and -10 at 1010, so callers
// must expect zero and negative values.
double UIWarCityBuilding::remainingCd() const {
  return app::numberField(playerdata::ownRecord(dataOf(getApp()), "warjoiner", "warPlayerId"), "buildColdTime") - now();
}

void UIWarCityBuilding::drawCd() {
  engine::Node* bg = bound(*this, "cdTimeBg");
  engine::Node* label = bound(*this, "lbCdTime");
  auto* text = dynamic_cast<engine::ui::Text*>(label);
  if (!text) return;
  // Remembers the layout's colour before the first change. Read later, it could be the red set
  // below, and the label would never return to normal.
  if (!cdColour_) cdColour_ = text->getTextColor();
  const double end =
      app::numberField(playerdata::ownRecord(dataOf(getApp()), "warjoiner", "warPlayerId"), "buildColdTime");
  if (now() >= end) {
    show(bg, false);
    app::TimeUtil::StopTimeCountDown(*label);
    return;
  }
  show(bg, true);
  // Red from the same limit at which onBuild refuses, so a red time tells the player that building
  // is blocked.
  auto colour = [this, text](double left) {
    text->setTextColor(left >= G::War_Citybuild_MaxColdTime ? engine::ui::Color4B{255, 0, 0, 255} : *cdColour_);
  };
  // Sets the colour at once instead of leaving it to the countdown's tick.
  colour(end - now());
  // At the end, refresh leads back here, where the time has passed and the background is hidden.
  app::TimeUtil::SetTimeCountDown(
      *label, {}, end, [this] { refresh(); }, [colour](std::int64_t left) { colour(static_cast<double>(left)); });
}

// Clears the cooldown for a price worked out from the time left. No price means nothing to do, a
// price of zero or less sends at once, and a positive one asks the player first.
void UIWarCityBuilding::onClearCd() {
  if (selected == 0) return;
  const std::optional<double> price = clearPrice(remainingCd(), G::War_Upgradebuild_ClearColdtime);
  if (!price) return;
  app::MyApp& game = getApp();
  auto send = [&game] {
    const core::Value field = dataOf(game).m_nPlayerID;
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ClearBuildCd, core::Args(&field, 1), true);
  };
  if (*price <= 0) {
    send();
    return;
  }
  // Fixed at the tap, so the amount checked on confirmation is the one the question named,
  // although the cooldown runs on meanwhile.
  const double gold = *price;
  auto ok = app::ViewUtil::SafeAckFunc(
      this, std::function<void()>([this, gold, send] {
        // The balance is checked on confirmation and not before the question, as it may change
        // while the question is open.
        if (!getApp().manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, kGold, gold, true).first) return;
        send();
      }));
  app::alerts().confirm(
      app::Localization::GetDescText(kClearText, core::formatNumber(gold), app::Localization::GetDescText("gold")), ok);
}

// Checks selection, cooldown and silver in that order before sending. A running cooldown alone
// does not block: if the limit were 600, 599 left would pass and 600 would be refused.
void UIWarCityBuilding::onBuild() {
  if (selected == 0) return;
  if (remainingCd() >= G::War_Citybuild_MaxColdTime) {
    app::toasts().show(app::Localization::GetDescText(kCoolingText), false);
    return;
  }
  if (!getApp()
           .manager<cost::CostMgr>()
           ->CheckCost(cost::CostType::Currency, kSilver, G::War_Upgradebuild_CostSilver, true)
           .first)
    return;
  // Handled after the panel closed too: the toasts need nothing of it.
  auto reply = core::function([](core::Args a) {
    const std::string error = war::replyError(war::replyOf(a));
    if (!error.empty()) {
      app::toasts().show(error, false);
      return core::Value();
    }
    using app::Localization;
    // These amounts come from the global settings, not from the reply, and are shown just when the
    // reply carries no error.
    app::toasts().show(Localization::GetDescText("建设度+{1}", core::formatNumber(G::War_Upgradebuild_AddExp)), true);
    app::toasts().show(Localization::GetDescText("本城贡献+{1}", core::formatNumber(G::War_Upgradebuild_CityDevote)),
                       true);
    app::toasts().show(Localization::GetDescText("国家贡献+{1}", core::formatNumber(G::War_Upgradebuild_CountryDevote)),
                       true);
    return core::Value();
  });
  // The selection is not 0 here, and it is set either to 1 for a filled list or to a drawn cell's
  // index, so it points into builds.
  const core::Value fields[] = {dataOf(getApp()).m_nPlayerID, core::Value(cityId),
                                app::recordField(builds[selected - 1], "tmplid")};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_UpgradeCityBuilding, core::Args(fields, 3), true,
                                             core::Value(reply));
}

void registerUIWarCityBuilding() { app::registerView<UIWarCityBuilding>(UIWarCityBuilding::kViewName); }

}  // namespace campaignmap
