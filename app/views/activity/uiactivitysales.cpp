/*
 * Works out which daily pack the player may buy now, draws it, and sells it. onUpdateDailysell
 * reads the sale record, the player's info and the server time, and leaves the chosen pack and its
 * flying rewards in rewardtmpl_ and items_, which buy then uses. It runs on creation, on each
 * change of the sale data and when the count-down ends. A nil rewardtmpl_ means nothing is on
 * offer.
 */
#include "app/views/activity/uiactivitysales.hpp"

#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/eventpages.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/activity/pagelist.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

void UIActivitySalesNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIActivitySalesNode::onUpdate(const core::Value& record) {
  const drop::Drop d = bag::dropOf(bag::normaliseDrop(record));
  getApp().manager<drop::DropManager>()->SetDrop(d, nb::bound(*this, "ndIcon"), nb::boundText(*this, "lbAmt"),
                                                 nb::boundText(*this, "lbName"), nb::bound(*this, "itemQuality"));
}

void UIActivitySalesNode::Show(const std::string& animation, const std::string& skeleton) {
  engine::Node* slot = nb::bound(*this, "nodeskeleton");
  // A layout without this slot is left alone.
  if (!slot) return;
  if (app::PortraitUtil::IsSkeletonExist(skeleton)) {
    app::PortraitUtil::SetSkeletonAnima(slot, skeleton, animation);
  } else {
    slot->removeAllChildren();
  }
}

void UIActivitySales::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The visible area is three cells high, 3 * 110 = 330. The list has to be made before the first
  // onUpdateDailysell, which dereferences it on both of its paths.
  list_ = pageList(
      *this, "tableView", {kCellWidth, kCellHeight * 3}, UIActivitySalesNode::kViewName, kCellWidth, kCellHeight,
      [](engine::Node& cell, const core::Value& row, int) {
        if (auto* node = dynamic_cast<UIActivitySalesNode*>(&cell)) node->onUpdate(row);
      },
      [this](const core::Value&, int, engine::Node&) { onUpdateDailysell(); });
  nb::onClick(nb::bound(*this, "btBug"), [this] { buy(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"dailysell"},
                                        [this](const core::Value&, const core::Value&) { onUpdateDailysell(); });
  onUpdateDailysell();
}

void UIActivitySales::onUpdateDailysell() {
  // Cleared before anything is looked up, so a sold-out result can't leave the last pack behind
  // for buy to use.
  rewardtmpl_ = core::Value();
  items_.clear();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto row = data.GetPlayerDataOne("dailysell");
  const double now = app::serverTime();
  const double refresh = app::numberField(row, "refreshTime");
  // An earlier day: not today and before now.
  const bool earlier = refresh != 0 && refresh < now && !app::sameServerDay(refresh, now);
  // Whether the record has an amount is passed apart from the amount itself, so a missing one can
  // be told from a real 0. A missing record counts as having none.
  const double n = salePackNumber(row && app::numberFieldIf(core::Value(row), "amount"),
                                  app::numberField(row, "amount"), refresh, earlier);
  core::Table filter;
  // The info row wanted is the one whose infoPlayerId matches the player's own id; if that finds
  // none, the unfiltered lookup below stands in.
  filter.set("infoPlayerId", app::recordField(core::Value(data.GetPlayerDataOne("player")), "playerId"));
  auto info = data.GetPlayerDataOne("dsplayerinfo", &filter);
  if (!info) info = data.GetPlayerDataOne("dsplayerinfo");
  const core::Value pack =
      getApp().manager<ActivityManager>()->GetDailySellTemplate(app::numberField(info, "worldLevel"), n);
  const core::Value drops = app::recordField(pack, "dropList");
  // A pack counts as on offer only when its dropList is a table, so a missing pack and a pack
  // without rewards both show the sold-out node.
  const bool onOffer = drops.isTable();
  nb::show(*this, "nodeCanbuy", onOffer);
  nb::show(*this, "nodeSoldout", !onOffer);
  if (!onOffer) {
    // Empties the list, or the rewards of the pack shown before would remain in it.
    app::TableViewUtil::UpdateData(*list_, {});
    return;
  }
  rewardtmpl_ = pack;
  nb::setText(nb::bound(*this, "giftName"), core::toDisplayText(app::recordField(pack, "desc")));
  std::vector<core::Value> rows = app::listRows(drops);
  for (const core::Value& d : rows) {
    const core::Value v = bag::normaliseDrop(d);
    // Kept as plain numbers for the flight after a purchase. This has to come before showRows,
    // which takes the rows by move.
    items_.push_back(
        {app::numberField(v, "droptype"), app::numberField(v, "dropparam"), app::numberField(v, "dropamount")});
  }
  showRows(*list_, std::move(rows));
  const double cyValue = app::numberField(pack, "cyValue"), showValue = app::numberField(pack, "showValue");
  // The two labels are easily swapped: costValue shows the list price, showValue, while
  // needCostValue shows cyValue, the price that buy checks.
  nb::setText(nb::bound(*this, "costValue"), core::toDisplayText(core::Value(showValue)));
  nb::setText(nb::bound(*this, "needCostValue"), core::toDisplayText(core::Value(cyValue)));
  // Without a list price the label keeps its layout text.
  if (const std::optional<std::string> off = discountText(cyValue, showValue)) {
    const core::Value arg(*off);
    app::ViewUtil::SetLocalString(nb::bound(*this, "discount"), core::Args(&arg, 1));
  }
  if (engine::Node* icon = nb::bound(*this, "costTypeNode")) {
    // Both prices are in the same currency, so one icon path serves both nodes. A type that isn't
    // a whole number falls back to 0.
    const core::Value path("currency/" +
                           std::string(currency::CURRENCY_NAME(core::wholeOr(app::numberField(pack, "cyType"), 0))));
    app::PortraitUtil::SetIcon(icon, path);
    app::PortraitUtil::SetIcon(nb::bound(*this, "needCostTypeNode"), path);
  }
  if (engine::Node* left = nb::bound(*this, "lastTime")) {
    // The next server midnight. At 10:00:00, 36000 seconds have passed, so the count-down ends
    // 86400 - 36000 = 50400 seconds from now. Its end calls onUpdateDailysell again, which picks
    // the new day's pack and starts the next count-down.
    const double midnight = now - app::TimeUtil::GetYMDT(now).secondsSinceMidnight + 86400;
    app::TimeUtil::SetTimeCountDown(*left, {}, midnight, [this] { onUpdateDailysell(); });
  }
}

void UIActivitySales::buy() {
  // Nil here means the last draw found no pack on offer.
  if (rewardtmpl_.isNil()) return;
  const int type = core::wholeOr(app::numberField(rewardtmpl_, "cyType"), 0);
  const auto [ok, have] =
      getApp().manager<cost::CostMgr>()->CheckCost(1, type, app::numberField(rewardtmpl_, "cyValue"), true);
  (void)have;
  // An unaffordable pack ends here, before any request is sent.
  if (!ok) return;
  // The rewards fly only once the server has sold the pack.
  app::sendWaiting(*this, native::MSG_TAG::Activity_DailySellBuy, {}, [this, items = items_](const std::string& err) {
    if (!err.empty()) return app::toasts().show(err, false);
    // These are the rewards copied at the tap. The sale data may change before the reply arrives,
    // and that redraw refills items_ with the next pack.
    for (const FlyDrop& d : items) flyReward(d, nb::bound(*this, "ndItem"));
  });
}

void registerUIActivitySales() {
  app::registerView<UIActivitySales>(UIActivitySales::kViewName);
  app::registerView<UIActivitySalesNode>(UIActivitySalesNode::kViewName);
}

}  // namespace activity
