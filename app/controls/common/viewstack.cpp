/*
 * Keeps one process-wide stack of reopen functions for back navigation. Pushing and popping both
 * end by calling the listeners; going back pops and runs the newest function, going home clears
 * the stack and runs the installed hook. Reset empties the listener table but keeps the same
 * table, so references to it stay good.
 */
#include "app/controls/common/viewstack.hpp"
#include "app/controls/common/staticresets.hpp"

#include <utility>

namespace app {

const core::Ref<core::Table> ViewStack::changeListener = core::Table::make();

namespace {
std::vector<core::Ref<core::Callable>>& stack() {
  static std::vector<core::Ref<core::Callable>> s;
  return s;
}
std::function<void()>& popToRootHook() {
  static std::function<void()> f;
  return f;
}
}  // namespace

std::size_t ViewStack::size() { return stack().size(); }

void ViewStack::pushView(core::Ref<core::Callable> reopen) {
  stack().push_back(std::move(reopen));
  notifyChange();
}

core::Ref<core::Callable> ViewStack::popView() {
  core::Ref<core::Callable> top;
  if (!stack().empty()) {
    top = std::move(stack().back());
    stack().pop_back();
  }
  notifyChange();
  return top;
}

// The pop comes first, so a place that pushes itself while reopening lands on the shortened stack.
// Listeners run before and after the reopening, but just once when the stack is empty.
void ViewStack::openTop() {
  core::Ref<core::Callable> reopen = popView();
  if (!reopen) return;
  reopen->invoke();
  notifyChange();
}

void ViewStack::openBottom() {
  stack().clear();
  if (popToRootHook()) {
    auto hook = popToRootHook();  // the hook may replace itself
    hook();
  }
  notifyChange();
}

void ViewStack::setPopToRoot(std::function<void()> popToRoot) { popToRootHook() = std::move(popToRoot); }

void ViewStack::notifyChange() {
  // A listener may add or remove listeners while they run.
  const std::vector<core::Value> listeners = changeListener->arrayPart();
  for (const auto& l : listeners)
    if (l.isCallable()) l.asCallable().invoke();
}

void ViewStack::Reset() {
  stack().clear();
  changeListener->clear();
  popToRootHook() = nullptr;
}

[[maybe_unused]] const bool kResetListed = addStaticReset("ViewStack", &ViewStack::Reset);

}  // namespace app
