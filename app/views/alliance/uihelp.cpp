/*
 * Runs the building help list, the popup that hands out a red packet and the record of one packet,
 * drawing on rows mirrored on the client. Each popup fills its layout in onCreate, wires its
 * buttons and, as its last step, opens itself over the parent node from its arguments; closing
 * goes through the same parent. The help list gathers its rows again in Rebuild, at creation and
 * on table changes, while the red packet popups read their data once. Taps send a message and
 * leave the outcome to the reply handler, so a help just given shows up through the tables, not
 * through a local edit.
 */
#include "app/views/alliance/uihelp.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/alliancerules.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using listbits::format;

constexpr core::LogDomain kLog("alliance");
// Serves the texts of the record popup only; whether a packet is used up is decided by
// redPacketUsedUp.
constexpr double kRobTimes = team::LogicGlobalDef::Country_RedTotleRobTime;

void popupClose(engine::Node* parent, engine::Node* view) { app::SecondaryView::CloseSecondaryView(parent, view); }

// Shared by the send popup, the record popup and its rows, so each of their layouts has to name
// its coin picture iconCoin and its amount labelCoin. The cast gives null when labelCoin is absent
// or is not a Text.
void paidCurrency(app::MyApp& app, engine::Node& view, double amount) {
  app.manager<currency::CurrencyManager>()->SetCurrency(currency::CURRENCY_TYPE::RMB, amount, bound(view, "iconCoin"),
                                                        dynamic_cast<engine::ui::Text*>(bound(view, "labelCoin")),
                                                        nullptr);
}

}  // namespace

// Looks the rows up again on each call, so the size of the result is the number of helps given at
// that moment.
Records helpsOf(app::MyApp& app, double requestId) {
  return listbits::mirrorRows(app, "countryBuildingHelpmember", "countryBuildingHelpId", requestId);
}

// ---- help row

void UIHelpNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* icon = bound(*this, "nodeIcon")) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value(kHammer), now);
  }
  app::nodebits::onTap(bound(*this, "btnHelp"), [this] { help(); });
}

void UIHelpNode::onUpdate(const core::Value& helpData) {
  // The button's handler runs on a later tap and reads the request from here, so this has to
  // follow the row whenever a reused cell gets new data.
  help_ = helpData;
  const double wanted = numberField(helpData, "helpTotleAmount");
  const double helps = static_cast<double>(helpsOf(getApp(), numberField(helpData, "dataId")).size());
  app::nodebits::setText(bound(*this, "labelName"), textField(helpData, "helpPlayerName"));
  app::nodebits::setText(bound(*this, "labelTitle"), textField(helpData, "helpPlayerTitle"));
  const core::Value building =
      getApp().manager<city::CityMgr>()->GetBuildingTmpl(numberField(helpData, "helpBuilding"));
  format(bound(*this, "labelInfo"), {core::Value(textField(building, "name")), recordField(helpData, "helpBuildLv")});
  // No wanted helps: an empty bar.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "barHelp")))
    bar->setPercent(wanted > 0 ? static_cast<float>(std::clamp(helps * 100 / wanted, 0.0, 100.0)) : 0.0f);
  // The label shows the plain count while the bar is clamped: 3 helps of 5 fill 60 percent, and 6
  // of 5 would still read 6 but fill 100.
  format(bound(*this, "labelAmount"), {core::Value(helps), core::Value(wanted)});
}

// Sends the requesting player's id first and the request's dataId second. The handler captures
// nothing from the row, so it stays valid when the row is gone before the reply arrives.
void UIHelpNode::help() {
  const core::Value fields[] = {recordField(help_, "helpPlayerId"), recordField(help_, "dataId")};
  // The row leaves with the pushed help; the toast stands either way.
  auto reply = core::function([](core::Args a) {
    // The result reads three ways: no value ends the handler without a toast, an empty text is
    // success, and other text is the error to show.
    const std::optional<std::string> error = listbits::replyError(a);
    if (!error) return;
    if (error->empty())
      app::toasts().show(app::Localization::GetDescText(kContribution, 1), true);
    else
      app::toasts().show(listbits::shown(*error), false);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Country_HelpMember, core::Args(fields, 2), true,
                                             core::Value(reply));
}

// ---- help list

void UIHelp::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = listbits::parentArg(args);
  auto update = [](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UIHelpNode*>(&cell)) node->onUpdate(row);
  };
  // The list starts empty and is filled by Rebuild further down, so it has to exist and hang in
  // the tree before that call.
  list_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(UIHelpNode::kViewName),
                                              kListWidth, kRowHeight, {}, update);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  // A layout without nodeTableView still gets its list, attached to the popup itself.
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
  app::nodebits::onTap(bound(*this, "btnHelpAll"), [this] { helpAll(); });
  app::nodebits::onTap(bound(*this, "btnClose"), [this] { close(); });
  // Both tables matter: a new request adds a row, and a new help can remove one, because the
  // player has now helped or the request has all the helps it wanted.
  app::ViewUtil::ListenPlayerDataChange(
      this, app::ViewUtil::PlayerDataTags{"countryBuildingHelp", "countryBuildingHelpmember"},
      [this](const core::Value&, const core::Value&) { Rebuild(); });
  Rebuild();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Keeps a request when it is still running, belongs to someone else, has no help from this player
// and has fewer helps than wanted. With 5 wanted, 4 helps from others keep it and the fifth drops
// it.
void UIHelp::Rebuild() {
  const double now = app::serverTime();
  const double me = listbits::playerId(getApp());
  rows_.clear();
  for (const Record& r : listbits::mirrorRows(getApp(), "countryBuildingHelp")) {
    // A request whose end time equals the current server time already counts as over.
    if (numberField(r, "endTime") <= now || numberField(r, "helpPlayerId") == me) continue;
    const Records helps = helpsOf(getApp(), numberField(r, "dataId"));
    const bool helped =
        std::any_of(helps.begin(), helps.end(), [me](const Record& h) { return numberField(h, "helpPlayerId") == me; });
    if (helped || static_cast<double>(helps.size()) >= numberField(r, "helpTotleAmount")) continue;
    rows_.push_back(r);
  }
  std::vector<core::Value> values(rows_.begin(), rows_.end());
  // rows_ is brought up to date even without a list, since helpAll and rows() read it.
  if (!list_) return;
  app::TableViewUtil::UpdateData(*list_, values);
  // Each rebuild scrolls back to the first row, so a table change also moves a player who had
  // scrolled down.
  list_->setContentOffset(list_->minContainerOffset());
}

void UIHelp::helpAll() {
  // The toast counts the requests listed at the last build.
  const std::size_t listed = rows_.size();
  // The count is captured by value because the table listener may rebuild rows_ before the reply
  // comes. With 4 requests listed the success toast reads +4; with none listed the message is
  // still sent, but success shows no toast.
  auto reply = core::function([listed](core::Args a) {
    const std::optional<std::string> error = listbits::replyError(a);
    if (!error) return;
    if (!error->empty())
      app::toasts().show(listbits::shown(*error), false);
    else if (listed > 0)
      app::toasts().show(app::Localization::GetDescText(kContribution, static_cast<double>(listed)), true);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Country_HelpAllMember, {}, true, core::Value(reply));
}

void UIHelp::close() { popupClose(parent_, this); }

// ---- red packets

std::string robDuration(double seconds) {
  // Negative and non-finite input becomes 0, which gives just the seconds text. Fractions are
  // dropped first, so all parts below are whole.
  const double d = std::isfinite(seconds) ? std::max(0.0, std::floor(seconds)) : 0.0;
  std::string out;
  if (d >= 3600) out += app::Localization::GetDescText("{1}小时", std::floor(d / 3600));
  // The test is on the whole duration, so minutes also appear as 0 after a full hour: 3725 gives 1
  // hour, 2 minutes, 5 seconds, and 3600 gives 1 hour, 0 minutes, 0 seconds.
  if (d >= 60) out += app::Localization::GetDescText("{1}分钟", std::floor(std::fmod(d, 3600) / 60));
  out += app::Localization::GetDescText("{1}秒", std::fmod(d, 60));
  return out;
}

void UIRed::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = listbits::parentArg(args);
  const double me = listbits::playerId(getApp());
  const Records mine = listbits::mirrorRows(getApp(), "countryPlayer", "plyId", me);
  // A player without a countryPlayer row gets an empty record, and both totals below then show 0.
  const Record account = mine.empty() ? Record() : mine.front();
  const Records items = listbits::mirrorRows(getApp(), "item", "tmplId", LogicGlobalDef::Country_RedItemTmplId);
  // Counts the stack of the first matching item row. The number is a snapshot from opening time,
  // and send tests this same value.
  packets_ = items.empty() ? 0 : numberField(items.front(), "stack");
  format(bound(*this, "labelRedGet"), {core::Value(account ? numberField(account, "totleAmt") : 0)});
  paidCurrency(getApp(), *this, account ? numberField(account, "totleCoin") : 0);
  // Has to come after the label and the coin amount are set, because their widths decide where the
  // group sits.
  centreGroup();
  format(bound(*this, "labelRedHave"), {core::Value(packets_)});
  if (engine::Node* box = bound(*this, "nodeBox")) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(box, core::Value(kBox), now);
  }
  app::nodebits::onTap(bound(*this, "btnSend"), [this] { send(); });
  app::nodebits::onTap(bound(*this, "btnClose"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIRed::centreGroup() {
  // The icon holder has no size of its own: its picture is a child, so the
  // row is measured with children.
  app::ViewUtil::CenterWithParent({bound(*this, "labelRedGet"), bound(*this, "iconCoin"), bound(*this, "labelCoin")});
}

// With no packet left a toast answers at once and no message goes out. Otherwise the popup stays
// open until the reply: success closes it, an error leaves it open for another try.
void UIRed::send() {
  if (packets_ <= 0) {
    app::toasts().show(app::Localization::GetDescText(kNoPacket), false);
    return;
  }
  const core::Value id(listbits::playerId(getApp()));
  // This handler uses the popup itself, unlike the help handlers, so it is bound to the view
  // through SafeAckFunc.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const std::optional<std::string> error = listbits::replyError(a);
                                            if (!error) return;
                                            if (error->empty())
                                              close();
                                            else
                                              app::toasts().show(listbits::shown(*error), false);
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Country_RedCreate, core::Args(&id, 1), true,
                                             core::Value(reply));
}

void UIRed::close() { popupClose(parent_, this); }

void UIRedRecordNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Saved before the first onUpdate overwrites the label, since that is the only moment the
  // layout's own text can be read.
  if (auto* time = dynamic_cast<engine::ui::Text*>(bound(*this, "labelTime"))) layoutTime_ = time->getString();
}

void UIRedRecordNode::onUpdate(const core::Value& takenData, bool bestTaken) {
  app::nodebits::show(bound(*this, "sprStar"), bestTaken);
  app::nodebits::setText(bound(*this, "labelName"), textField(takenData, "takePlayerName"));
  const double taken = numberField(takenData, "time");
  if (app::SyncTimer::HasLocalDate(taken)) {
    const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(taken);
    auto part = [&](const char* key) { return core::wholeOr<int>(d->get(key), 0); };
    char when[32];
    // Two digits for each part keep the rows aligned: 3 May, 9:07 becomes "05-03 09:07". A missing
    // part prints as 00.
    std::snprintf(when, sizeof when, "%.2d-%.2d %.2d:%.2d", part("month"), part("day"), part("hour"), part("min"));
    app::nodebits::setText(bound(*this, "labelTime"), when);
  } else {
    // A reused row shows the layout's text, not the row before's time.
    app::nodebits::setText(bound(*this, "labelTime"), layoutTime_);
    kLog.info("a red packet's take time %s has no date", core::formatNumber(taken).c_str());
  }
  paidCurrency(getApp(), *this, numberField(takenData, "value"));
}

// Takes the parent node and then the packet's record, of which dataId selects the takes and time
// starts the duration. One pass finds the player's own take, the latest time and the largest take;
// the texts and the list follow from those.
void UIRedRecord::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = listbits::parentArg(args);
  const core::Value red = core::arg(args, 1);
  const double me = listbits::playerId(getApp());
  takes_ = listbits::mirrorRows(getApp(), "countryRedTaken", "countryRedId", numberField(red, "dataId"));
  std::optional<Record> own, best;
  double last = 0;
  for (const Record& t : takes_) {
    if (numberField(t, "takePlayerId") == me) own = t;
    last = std::max(last, numberField(t, "time"));
    // Strictly greater, so among equal largest takes the first in table order wins. This runs
    // before the sort, which would otherwise decide ties by time.
    if (!best || numberField(t, "value") > numberField(*best, "value")) best = t;
  }
  // Newest first; the stable sort leaves takes with the same time in table order.
  std::stable_sort(takes_.begin(), takes_.end(),
                   [](const Record& a, const Record& b) { return numberField(a, "time") > numberField(b, "time"); });
  const bool usedUp = redPacketUsedUp(static_cast<double>(takes_.size()));
  // The star is kept as the take's dataId, not as an index, so sorting does not affect it. It
  // stays unset while takes remain, as a larger one could still come.
  if (usedUp && best) starred_ = numberField(*best, "dataId");

  // Either the text for having no take or the coin with its amount is visible, not both.
  app::nodebits::show(bound(*this, "labelSelfRecord"), !own);
  app::nodebits::show(bound(*this, "iconCoin"), own.has_value());
  app::nodebits::show(bound(*this, "labelCoin"), own.has_value());
  if (own) paidCurrency(getApp(), *this, numberField(*own, "value"));
  // A used-up packet tells how long it lasted, from its own time to the last take: handed out at
  // 1000 with the last take at 1125, it shows 2 minutes and 5 seconds. Otherwise the text gives
  // the takes so far out of the total.
  const std::string remain =
      usedUp ? app::Localization::GetDescText("{1}个红包   {2}被抢光", kRobTimes,
                                              robDuration(last - numberField(red, "time")))
             : app::Localization::GetDescText("已领取{1}/{2}个", static_cast<double>(takes_.size()), kRobTimes);
  app::nodebits::setText(bound(*this, "labelRemainInfo"), remain);

  // Reads starred_ when a row is drawn, so the star has to be settled before the list is created
  // with its values.
  auto update = [this](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UIRedRecordNode*>(&cell))
      node->onUpdate(row, starred_ && numberField(row, "dataId") == *starred_);
  };
  std::vector<core::Value> values(takes_.begin(), takes_.end());
  list_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(UIRedRecordNode::kViewName),
                                              kListWidth, kRowHeight, values, update);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
  list_->setContentOffset(list_->minContainerOffset());
  app::nodebits::onTap(bound(*this, "btnClose"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIRedRecord::close() { popupClose(parent_, this); }

// The row views are registered along with the popups because the lists create their cells by view
// name.
void registerUIHelp() {
  app::registerView<UIHelp>(UIHelp::kViewName);
  app::registerView<UIHelpNode>(UIHelpNode::kViewName);
  app::registerView<UIRed>(UIRed::kViewName);
  app::registerView<UIRedRecord>(UIRedRecord::kViewName);
  app::registerView<UIRedRecordNode>(UIRedRecordNode::kViewName);
}

}  // namespace alliance
