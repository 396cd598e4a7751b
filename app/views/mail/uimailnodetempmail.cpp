/*
 * Fills one inbox row from a report's record and keeps the height stored in the hosting list in
 * step with it. onCreate finds the list and measures the body; onUpdate then sets the texts and
 * flag, lays out rewards and losses, and fits the body before reading the row's height. It also
 * keeps the record and its exTag for openDetail, which sends the tag and opens the detail view
 * when the answer comes.
 */
#include "app/views/mail/uimailnodetempmail.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/mail/replay.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

using app::nodebits::bound;
using app::nodebits::show;

void UIMailNodeTempMail::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value list = core::arg(args, 0);
  list_ = list.isHost() ? dynamic_cast<app::HugeListView*>(&list.asHost()) : nullptr;
  // The bottom line: the first flag's origin within the row.
  float bottom = 0;
  if (engine::Node* flag = bound(*this, "flagSta", 0))
    bottom = convertToNodeSpace(flag->getParent() ? flag->getParent()->convertToWorldSpace(flag->getPosition())
                                                  : flag->getPosition())
                 .y;
  // Measured once here, while the row still has its layout's shape; onUpdate adds entries later
  // and calls fit after them.
  body_.measure(*this, {"bgDrop", "bgCost"}, bottom);
  app::nodebits::onClick(bound(*this, "btDetail"), [this] { openDetail(); });
}

void UIMailNodeTempMail::openDetail() {
  if (!updated_) return;
  // The callback holds its own record, so if the row is updated with another entry while the
  // request runs, the details still open for the report that was pressed.
  const core::Value record = record_;
  app::sendWaiting(*this, native::MSG_TAG::Mail_Detail, {core::Value(exTag_)},
                   [record](const std::string&) { app::sceneViews().open(kDetailView, core::Args(&record, 1)); });
}

void UIMailNodeTempMail::onUpdate(const core::Value& entry) {
  app::MyApp& app = getApp();
  auto data = app.manager<playerdata::PlayerDataMgr>();
  const core::Value record = app::recordField(entry, "data");
  const bool temp = app::textField(record, "tag") == "tempmail";
  app::nodebits::setText(bound(*this, "mailName"), app::textField(record, "name"));
  app::nodebits::setRich(bound(*this, "mailDesc"), app::textField(record, "desc"));

  // Exactly the flag whose index equals the status is shown: status 1 shows the second flag, and a
  // status with no matching index shows none. Temporary reports use the first flag whatever their
  // record says.
  const double flag = temp ? 0 : app::numberField(record, "status");
  for (int i = 0;; ++i) {
    engine::Node* f = bound(*this, "flagSta", i);
    if (!f) break;
    show(f, i == flag);
  }
  record_ = record;
  exTag_ = app::textField(record, "exTag");
  updated_ = true;

  const Attachments a = reportAttachments(*data, temp ? "tempmailitem" : "mailitem", app::numberField(record, "dataId"),
                                          soldierKnown(app));
  engine::Node* content = bound(*this, "mailContent");
  show(*this, "bgDrop", !a.rewards.empty());
  if (!a.rewards.empty()) flowEntries(app, a.rewards, content, bound(*this, "ndDrop"));
  engine::Node* cost = bound(*this, "ndCost");
  show(cost, !a.losses.empty());
  show(*this, "ndCostEmpty", a.losses.empty());
  if (!a.losses.empty()) flowEntries(app, a.losses, content, cost);

  const double since = app::numberField(record, temp ? "refreshTime" : "time");
  app::nodebits::setText(bound(*this, "mailTime"),
                         ageText(static_cast<double>(app::SyncTimer::GetServerTime().first) - since));
  body_.fit();

  if (!list_) return;
  const core::Value key = app::recordField(entry, "tag");
  // Read after fit, since the entries laid out above can change the height. With 180 cached, a
  // measured 180 leaves the list alone, while 210 is stored and marks it dirty; an entry without a
  // cached number counts as changed.
  const double height = getCascadeBoundingBox().size.height;
  const core::Value cached = list_->cellHeight->get(key);
  if (!cached.isNumber() || cached.asNumber() != height) {
    list_->cellHeight->set(key, core::Value(height));
    list_->isDirty = true;
  }
}

}  // namespace mail
