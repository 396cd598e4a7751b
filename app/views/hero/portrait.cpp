/*
 * Closes a view and then reports it to whoever opened it.
 */
#include "app/views/hero/portrait.hpp"

#include <utility>

#include "core/callable.hpp"

namespace heroview {

void RemoveThenCall(engine::Node& node, core::Value& callback) {
  // The callback slot may be the node's own member, so the node must outlive the removal.
  const core::Ref<engine::Node> keep(&node);
  const core::Value taken = std::exchange(callback, core::Value());
  node.removeFromParent();
  if (taken.isCallable()) taken.callableRef()->call({});
}

}  // namespace heroview
