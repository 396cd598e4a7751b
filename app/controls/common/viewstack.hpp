#pragma once
// The back-navigation stack: functions that reopen a place, newest last.
// Change listeners run, in list order, after every change of the stack.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/callable.hpp"

namespace app {

class ViewStack {
 public:
  // Public: the tutorial appends its trigger here.
  static std::vector<core::Ref<core::Callable>> changeListener;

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

  // Empties the stack and drops the listeners and the hook (tests).
  static void Reset();

 private:
  static void notifyChange();
};

}  // namespace app
