#include "app/controls/common/notifydispatch.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/clock.hpp"

namespace app {

std::list<NotifyDispatch::Notification> NotifyDispatch::s_NotificationList;
std::unordered_map<core::Value, NotifyDispatch::Listeners, NotifyDispatch::IdHash> NotifyDispatch::s_ListenerMap;
const NotifyDispatch::Notification* NotifyDispatch::s_curNotify = nullptr;

namespace {

NotifyDispatch::Notification makeNotification(const core::Value& id, core::Args args) {
  NotifyDispatch::Notification n;
  n.m_nType = id;
  n.m_nParam = static_cast<int>(args.size());
  n.m_Params.assign(args.begin(), args.end());
  return n;
}

// The current notification goes back to the one it replaced, also when a
// listener raises: a stale pointer would outlive the notification.
class CurrentScope {
 public:
  explicit CurrentScope(const NotifyDispatch::Notification& n) : saved_(NotifyDispatch::s_curNotify) {
    NotifyDispatch::s_curNotify = &n;
  }
  ~CurrentScope() { NotifyDispatch::s_curNotify = saved_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  const NotifyDispatch::Notification* saved_;
};

// How often each player-data tag went out in one run, in first-seen order.
class TagTally {
 public:
  void count(const core::Value& changeList) {
    if (!changeList.isTable()) return;
    changeList.asTable().forEach([this](const core::Value& tag, const core::Value&) {
      std::string name = core::toDisplayText(tag);
      auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == name; });
      if (it == counts_.end())
        counts_.emplace_back(std::move(name), 1);
      else
        ++it->second;
    });
  }
  const std::vector<std::pair<std::string, int>>& counts() const { return counts_; }

 private:
  std::vector<std::pair<std::string, int>> counts_;
};

void reportSlowRun(std::int64_t seconds, const TagTally& tally) {
  Session* session = app::session();
  if (!session) return;
  session->reportBug("DispatchNotifications use long time " + std::to_string(seconds));
  for (const auto& [tag, n] : tally.counts())
    session->reportBug("data " + tag + " dispatch " + std::to_string(n) + " times");
}

}  // namespace

std::vector<core::Value> NotifyDispatch::Notification::GetParam() const {
  std::vector<core::Value> out(static_cast<std::size_t>(std::max(m_nParam, 0)));
  std::copy_n(m_Params.begin(), std::min(out.size(), m_Params.size()), out.begin());
  return out;
}

void NotifyDispatch::Init(engine::Scheduler& scheduler) {
  notifyTagTable();
  core::printInfo("notify dispatch initialization");
  scheduler.schedule([](float) { DispatchNotifications(); }, 0);
}

void NotifyDispatch::AddNotification(const core::Value& id, core::Args args) {
  if (id.isNil()) core::printError("add nil notification");
  s_NotificationList.push_back(makeNotification(id, args));
}

void NotifyDispatch::DispatchNotification(const core::Value& id, core::Args args) {
  deliver(makeNotification(id, args));
}

void NotifyDispatch::AddNotifyListener(const core::Value& id, core::Ref<core::Callable> callback, core::Args params) {
  if (id.isNil()) core::raise("AddNotifyListener: notification id is nil");
  if (!callback) core::raise("AddNotifyListener: callback is nil");
  Listener entry{std::move(callback), std::vector<core::Value>(params.begin(), params.end()),
                 static_cast<int>(params.size())};
  core::printInfo("add notify listener param num:%d", entry.nParam);
  s_ListenerMap[id].edit().push_back(std::move(entry));
}

bool NotifyDispatch::RemoveNotifyListener(const core::Value& id, const core::Ref<core::Callable>& callback) {
  auto list = s_ListenerMap.find(id);
  if (list != s_ListenerMap.end()) {
    const auto& seen = list->second.view();
    auto found = std::find_if(seen.begin(), seen.end(), [&](const Listener& l) { return l.callback == callback; });
    if (found != seen.end()) {
      const auto at = found - seen.begin();
      auto& entries = list->second.edit();
      entries.erase(entries.begin() + at);
      if (entries.empty()) s_ListenerMap.erase(list);
      core::printInfo("remove listener success");
      return true;
    }
  }
  core::printInfo("remove listener failed, type:%s", core::toDisplayText(id).c_str());
  return false;
}

std::vector<core::Value> NotifyDispatch::curNotifyParam() {
  if (!s_curNotify) return {};
  return s_curNotify->GetParam();
}

std::vector<NotifyDispatch::Listener>& NotifyDispatch::Listeners::edit() {
  if (list_.use_count() > 1) list_ = std::make_shared<std::vector<Listener>>(*list_);
  return *list_;
}

void NotifyDispatch::deliver(const Notification& n) {
  CurrentScope current(n);
  if (n.m_nType.isNil()) return;
  auto list = s_ListenerMap.find(n.m_nType);
  if (list == s_ListenerMap.end()) return;
  const std::shared_ptr<const std::vector<Listener>> listeners = list->second.shared();
  for (const Listener& l : *listeners) {
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(l.nParam, 0)), l.params.size());
    l.callback->call(core::Args(l.params.data(), count));
  }
}

void NotifyDispatch::DispatchNotifications() {
  const std::int64_t start = engine::deviceSeconds();
  TagTally tally;
  // A listener that raises abandons the run; what is still queued goes out
  // next frame.
  while (!s_NotificationList.empty()) {
    Notification n = std::move(s_NotificationList.front());
    s_NotificationList.pop_front();
    if (n.m_nType == core::Value(NOTIFY_TAG::PLAYERDATA_CHANGE) && !n.m_Params.empty()) tally.count(n.m_Params[0]);
    deliver(n);
  }
  const std::int64_t took = engine::deviceSeconds() - start;
  if (took > 1) reportSlowRun(took, tally);
}

void NotifyDispatch::Reset() {
  s_NotificationList.clear();
  s_ListenerMap.clear();
  s_curNotify = nullptr;
}

[[maybe_unused]] const bool kResetListed = addStaticReset("NotifyDispatch", &NotifyDispatch::Reset);

}  // namespace app
