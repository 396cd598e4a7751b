#pragma once
// The back-navigation stack: functions that reopen a place, newest last.
// Change listeners run, in list order, after every change of the stack.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/callable.hpp"
#include "core/table.hpp"

namespace app {

class ViewStack {
 public:
  // Public, a list data shares: the tutorial appends its trigger here.
  // Entries that are not functions are passed over.
  static const core::Ref<core::Table> changeListener;

  static std::size_t size();
  static void pushView(core::Ref<core::Callable> reopen);
  // The newest function (null when the stack is empty); listeners are
  // notified either way.
  static core::Ref<core::Callable> popView();
  // Back: reopens the newest place.
  static void openTop();
  // Home: empties the stack and leaves every scene above the root.
  static void openBottom();

  // Installed by the scene stack; unset, openBottom only empties the stack.
  static void setPopToRoot(std::function<void()> popToRoot);

  // Empties the stack and the listener list and drops the hook (tests).
  static void Reset();

 private:
  static void notifyChange();
};

}  // namespace app
