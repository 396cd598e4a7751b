/*
 * Sends the bag's use and view requests and shows the outcome of a use. A chest passes through an
 * optional confirmation and an optional choice before its request goes out; a use of several goes
 * out directly. Both end in send, which ties the template, the chosen position and the count to
 * the reply, because OnUseReply takes these from its arguments and not from the server's answer.
 * The steps that run later hold the app by reference count and depend on no bag panel.
 */
#include "app/views/bag/itemuse.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {

namespace {

const core::LogDomain kLog("bag");

// The rewards of the last use, in record order.
core::Value tempDrops(app::MyApp& app) {
  auto data = app.manager<playerdata::PlayerDataMgr>();
  std::vector<std::pair<double, core::Value>> rows;
  data->GetPlayerDataAll("tempdrop")->forEach([&](const core::Value& key, const core::Value& record) {
    rows.emplace_back(key.numberOr(0), record);
  });
  // Sorted by numeric key, so the popup's order does not depend on the order in which the table is
  // visited: keys 10 and 2 come out as 2, then 10.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  auto list = core::Table::make();
  for (auto& [id, record] : rows) list->push(record);
  return core::Value(list);
}

void send(app::MyApp& app, std::vector<core::Value> fields, double tmplId, double choosePos, double count) {
  // The reply callback holds this reference, so the app object still exists when the answer
  // arrives.
  core::Ref<app::MyApp> held(&app);
  auto reply = core::function(
      [held, tmplId, choosePos, count](core::Args a) { OnUseReply(*held, tmplId, choosePos, count, core::arg(a, 0)); });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Item_UseItem, core::Args(fields.data(), fields.size()),
                                             true, core::Value(reply));
}

void sendChest(app::MyApp& app, double dataId, double tmplId, double pos) {
  // The position goes out in the request and is also kept for the reply, where it selects the
  // popup; the 1 is the number of chests.
  send(app, {core::Value(dataId), core::Value(1), core::Value(pos)}, tmplId, pos, 1);
}

}  // namespace

std::function<bool(double)>& giftCardPieceCheck() {
  // One shared function object, created on the first call and returned by reference, so an
  // assignment through one caller is seen by the others.
  static std::function<bool(double)> check;
  return check;
}

bool ViewNewEntry(const core::Value& record, const std::string& tag) {
  // The record must be a host object because the mark is cleared through setMember below.
  if (!record.isHost() || app::numberField(record, "new") != 1) return false;
  const core::Value fields[] = {core::Value(tag), core::Value(app::numberField(record, "dataId"))};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Item_ViewItem, core::Args(fields, 2));
  // Clearing the mark locally, without waiting for an answer, keeps the next update of the same
  // record from sending the request again.
  record.asHost().setMember("new", core::Value(0));
  return true;
}

void UseChest(app::MyApp& app, const core::Value& record) {
  // Everything the use needs is taken now: the panel may show another
  // stack before the player confirms or chooses.
  const double dataId = app::numberField(record, "dataId");
  const double tmplId = app::numberField(record, "tmplId");
  const core::Value tmpl = app.manager<item::ItemManager>()->GetItemTemplate(tmplId);
  const bool choose = app::numberField(tmpl, "subtype") == item::ItemManager::TreasureSubTypeDef::ItemType_Choose;
  core::Ref<app::MyApp> held(&app);
  // Captures by value, since it may run after UseChest has returned, when the player confirms. A
  // chest without a choice is sent at once with position 0; otherwise the choice view's callback
  // sends it, and nothing is sent if that view does not open.
  auto proceed = [held, dataId, tmplId, tmpl, choose] {
    if (!choose) {
      sendChest(*held, dataId, tmplId, 0);
      return;
    }
    auto onChoose = core::function(
        [held, dataId, tmplId](core::Args a) { sendChest(*held, dataId, tmplId, core::arg(a, 0).numberOr(0)); });
    const core::Value args[] = {app::recordField(tmpl, "dropList"), core::Value(onChoose),
                                app::recordField(tmpl, "name")};
    if (!app::sceneViews().open(kChooseView, args)) kLog.info("no choice view for chest %g", tmplId);
  };
  const auto& giftCard = giftCardPieceCheck();
  // The function is tested before it is called, because calling an empty std::function throws.
  if (giftCard && giftCard(tmplId)) {
    app::alerts().confirm(kGiftCardText, proceed, {}, "确定", "取消");
    return;
  }
  proceed();
}

// Passes choosePos 0, so a successful reply shows the tempdrop records. The amount is sent as
// given; keeping it within the stack is up to the caller.
void UseMany(app::MyApp& app, const core::Value& record, double amount) {
  send(app, {core::Value(app::numberField(record, "dataId")), core::Value(amount)}, app::numberField(record, "tmplId"),
       0, amount);
}

void OnUseReply(app::MyApp& app, double tmplId, double choosePos, double count, const core::Value& reply) {
  native::ReplyReader r(core::Args(&reply, 1));
  const std::string error = r.text();
  // Asked after the text has been read and before the text is used, so a reply that could not be
  // read is logged and not taken for one without an error.
  if (!r.ok()) {
    kLog.error("the item use reply is refused: %s", r.error().c_str());
    return;
  }
  if (!error.empty()) {
    app::toasts().show(error, false);
    return;
  }
  const core::Value tmpl = app.manager<item::ItemManager>()->GetItemTemplate(tmplId);
  // For a choice the reward is built from the template: position 2 shows dropList entry 2 as a
  // list of one. Otherwise the tempdrop records are shown. If the chosen entry is no table, no
  // popup opens, but the report below is still sent.
  if (choosePos != 0) {
    const core::Value list = app::recordField(tmpl, "dropList");
    const core::Value entry = list.isTable() ? list.asTable().get(choosePos) : core::Value();
    if (entry.isTable()) {
      auto one = core::Table::make();
      auto drop = core::Table::map({{"type", app::recordField(entry, "type")},
                                    {"param", app::recordField(entry, "param")},
                                    {"amount", app::recordField(entry, "amount")}});
      one->push(core::Value(drop));
      const core::Value args[] = {core::Value(one)};
      app::sceneViews().open(kActivityGetView, args);
    }
  } else {
    const core::Value args[] = {tempDrops(app)};
    app::sceneViews().open(kBagGetView, args);
  }
  // Reached only after a reply without an error text; with no session the report is skipped.
  if (app::Session* session = app::session()) {
    const core::Value values[] = {core::Value(0), app::recordField(tmpl, "name"), core::Value(count), core::Value(0)};
    session->gatherGameData(kPurchaseToolsReport, values);
  }
}

}  // namespace bag
