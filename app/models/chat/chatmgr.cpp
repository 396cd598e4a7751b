/*
 * Collects unseen chat records into a queue ordered by time and hands them out one by one. Changes
 * to the talk data run update, which scans all rows against the newest time seen, and PopNewChat
 * takes from the front. A player reset empties the queue but keeps that time.
 */
#include "app/models/chat/chatmgr.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace chat {

using app::numberField;

ChatMgr::ChatMgr(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}

void ChatMgr::init() {
  // Must be set before the first update, or every line already in the mirror would count as new.
  maxTalkTime_ = app::serverTime();
  update();
  // The callbacks hold this as a bare pointer; the weak flag expires with the manager and turns a
  // late call into a no-op.
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::ListenPlayerDataChange(this, {"talk"}, [this, alive](const core::Value&, const core::Value&) {
    if (alive.lock()) update();
  });
  app::ViewUtil::ListenPlayerDataChange(this, {"playerReset"}, [this, alive](const core::Value&, const core::Value&) {
    if (!alive.lock()) return;
    newTalkAry_.clear();
    update();
  });
}

void ChatMgr::update() {
  const bool open = app::ViewUtil::FindSceneView(kChatWindow).has_value();
  double newest = maxTalkTime_;
  getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("talk")->forEach(
      [&](const core::Value&, const core::Value& row) {
        if (!row.isHost()) return;
        const double time = numberField(row, "time");
        // Compares with the old maximum, not with newest, so rows may come in any order: after
        // 100, both 105 and 103 are queued.
        if (!open && time > maxTalkTime_) newTalkAry_.push_back(row.hostRef());
        newest = std::max(newest, time);
      });
  maxTalkTime_ = newest;
  std::stable_sort(newTalkAry_.begin(), newTalkAry_.end(), [](const Record& a, const Record& b) {
    const double ta = numberField(a, "time"), tb = numberField(b, "time");
    if (ta != tb) return ta < tb;
    return numberField(a, "dataId") < numberField(b, "dataId");
  });
  // After the sort the oldest lines are in front, so an overflow drops those: of 23 lines the
  // first 3 go.
  if (newTalkAry_.size() > kQueueMax)
    newTalkAry_.erase(newTalkAry_.begin(), newTalkAry_.end() - static_cast<std::ptrdiff_t>(kQueueMax));
}

Record ChatMgr::PopNewChat() {
  if (newTalkAry_.empty()) return nullptr;
  Record first = newTalkAry_.front();
  newTalkAry_.erase(newTalkAry_.begin());
  return first;
}

void ChatMgr::drain() {
  while (PopNewChat()) {
  }
}

void registerChatMgr() { app::registerManager<ChatMgr>(ChatMgr::kKey); }

}  // namespace chat
