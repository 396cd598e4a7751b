#pragma once
// The in-process notification bus: raise a notification by id, queued for
// the next frame or delivered at once; listeners register per id. Listeners
// get the extra arguments they were added with and read the notification's
// own arguments through curNotifyParam().

#include <concepts>
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/director.hpp"
#include "engine/scheduler.hpp"

namespace app {

class NotifyDispatch {
 public:
  struct IdHash {
    std::size_t operator()(const core::Value& v) const noexcept { return v.hash(); }
  };

  struct Notification {
    core::Value m_nType;
    // Arguments given, empty ones (also trailing ones) counted.
    int m_nParam = 0;
    std::vector<core::Value> m_Params;

    // Exactly m_nParam arguments, empty ones in their places.
    std::vector<core::Value> GetParam() const;
  };

  struct Listener {
    core::Ref<core::Callable> callback;
    std::vector<core::Value> params;
    int nParam = 0;
  };

  // An id's listeners. A delivery walks the list as it stood when it began
  // (listeners may add and remove entries while they run): it shares the
  // list, and a change made meanwhile goes to a copy.
  class Listeners {
   public:
    std::size_t size() const { return list_->size(); }
    const std::vector<Listener>& view() const { return *list_; }
    std::shared_ptr<const std::vector<Listener>> shared() const { return list_; }
    std::vector<Listener>& edit();

   private:
    std::shared_ptr<std::vector<Listener>> list_ = std::make_shared<std::vector<Listener>>();
  };

  // Queued notifications in the order raised. Other code walks it and
  // removes entries.
  static std::list<Notification> s_NotificationList;
  static std::unordered_map<core::Value, Listeners, IdHash> s_ListenerMap;
  // The notification being delivered; null outside any delivery.
  static const Notification* s_curNotify;

  // Registers the per-frame dispatcher (every frame). Called once.
  static void Init(engine::Scheduler& scheduler = engine::Director::instance().scheduler());

  static void AddNotification(const core::Value& id, core::Args args = {});
  static void DispatchNotification(const core::Value& id, core::Args args = {});
  static void AddNotifyListener(const core::Value& id, core::Ref<core::Callable> callback, core::Args params = {});
  // Removes the earliest entry of id holding this very callback.
  static bool RemoveNotifyListener(const core::Value& id, const core::Ref<core::Callable>& callback);
  // The current notification's arguments; nothing outside a delivery.
  static std::vector<core::Value> curNotifyParam();

  template <class... A>
  requires(sizeof...(A) > 0 && (std::constructible_from<core::Value, A> &&
                                ...)) static void AddNotification(const core::Value& id, A&&... a) {
    const core::Value argv[] = {core::Value(std::forward<A>(a))...};
    AddNotification(id, core::Args(argv, sizeof...(A)));
  }
  template <class... A>
  requires(sizeof...(A) > 0 && (std::constructible_from<core::Value, A> &&
                                ...)) static void DispatchNotification(const core::Value& id, A&&... a) {
    const core::Value argv[] = {core::Value(std::forward<A>(a))...};
    DispatchNotification(id, core::Args(argv, sizeof...(A)));
  }
  template <class... A>
  requires(sizeof...(A) > 0 && (std::constructible_from<core::Value, A> &&
                                ...)) static void AddNotifyListener(const core::Value& id,
                                                                    core::Ref<core::Callable> callback, A&&... a) {
    const core::Value argv[] = {core::Value(std::forward<A>(a))...};
    AddNotifyListener(id, std::move(callback), core::Args(argv, sizeof...(A)));
  }

  // The per-frame run: delivers the queue, including what listeners queue
  // meanwhile, and reports a run that took more than a second.
  static void DispatchNotifications();

  // Forgets queue, listeners and current notification (tests).
  static void Reset();

 private:
  static void deliver(const Notification& n);
};

}  // namespace app
