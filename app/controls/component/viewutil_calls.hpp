#pragma once
// ViewUtil, the half that ties callbacks to the life of nodes: player-data
// listeners, reply callbacks that die with their node, one-shot and queued
// delayed calls, one repeating timer per node and named per-frame
// callbacks on a node.
//
// ViewUtil is a namespace so that its other half (layout binding) can add
// its operations to it from its own header.
//
// Whatever is bound to a node also goes when the node is destroyed without
// a cleanup, so nothing ever calls back into a freed node or view.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class ServiceModule;
}

namespace app::ViewUtil {

// The tags a listener hears: none (every change), one, or a list.
struct PlayerDataTags {
  PlayerDataTags() = default;
  PlayerDataTags(const char* tag) : names{tag} {}
  PlayerDataTags(std::string tag) : names{std::move(tag)} {}
  PlayerDataTags(std::initializer_list<std::string> tags) : names(tags) {}
  PlayerDataTags(std::vector<std::string> tags) : names(std::move(tags)) {}
  // From data: a text, a list of texts, or nothing.
  static PlayerDataTags fromValue(const core::Value& v);
  bool hearsEverything() const { return names.empty(); }

  std::vector<std::string> names;
};

// Called with the changed tag and its value in the change list; a listener
// without tags is called with the tag 1 and no value.
using PlayerDataCallback = std::function<void(const core::Value& tag, const core::Value& value)>;

// owner: a node (the listener goes with its cleanup) or anything else, null
// included (the listener lives as long as the program). The callback runs
// at most once per change notification.
void ListenPlayerDataChange(core::HostObject* owner, const PlayerDataTags& tags, PlayerDataCallback callback);
// The same for a callable from data: (tag, value), or (1) without tags.
void ListenPlayerDataChange(core::HostObject* owner, const PlayerDataTags& tags, core::Ref<core::Callable> callback);

// Queues PLAYERDATA_CHANGE with {tag: value} for the next frame; no value
// means an empty map.
void DispatchPlayerDataChange(std::string_view tag, const core::Value& value = {});
// Delivers PLAYERDATA_CHANGE with {tag: {}} to every listener now.
void DispatchPlayerDataChangeImmediately(std::string_view tag);
// Drops every queued change notification that carries the tag, whole.
void RemovePlayerDataChange(std::string_view tag);

// A wrapper that calls callback with its own arguments until the node's
// cleanup; without keepAlive it is spent after its first call.
core::Ref<core::Callable> SafeAckFunc(engine::Node* node, core::Ref<core::Callable> callback, bool keepAlive = false);
std::function<void()> SafeAckFunc(engine::Node* node, std::function<void()> callback, bool keepAlive = false);

// Calls callback once after delay seconds of frame time, never inside this
// call: with no delay on the next frame. Bound to no node.
void CallLater(std::function<void()> callback, float delay = 0);

// Appends callback to the program's delay queue, which runs every 0.1 s,
// in order, within a budget of 0.01 s of processor time per run (at least
// one callback per run).
void DelayCallQueue(std::function<void()> callback);
// The delay queue's length (0 when there is none).
std::size_t DelayCallQueueSize();
constexpr float kDelayQueuePeriod = 0.1f;
constexpr double kDelayQueueBudget = 0.01;
// The processor-time clock of the budget, in seconds; empty: std::clock.
void setProcessorClock(std::function<double()> clock);

// Starts, replaces or (without callback) stops the node's one repeating
// timer. The timer goes with the node's cleanup.
void SetFrequenceCall(engine::Node* node, float period, std::function<void()> callback = {});
// Whether the node has a repeating timer running.
bool HasFrequenceCall(const engine::Node* node);

// Named per-frame callbacks on one node, driven by the node's update slot
// (whatever else used that slot is replaced).
class EnterFrameStack final : public core::HostObject {
 public:
  using Callback = std::function<void(float dt)>;
  explicit EnterFrameStack(engine::Node* node) : node_(node) {}

  void addEnterFrame(const std::string& name, Callback callback);
  void removeEnterFrame(const std::string& name);
  void onEnterFrame(float dt);
  bool hasEnterFrame(std::string_view name) const;
  std::size_t size() const { return stack_.size(); }
  // Null once the node is gone.
  engine::Node* node() const { return node_; }

  std::string_view typeName() const override { return "EnterFrameStack"; }
  // addEnterFrame(name, callable), removeEnterFrame(name), onEnterFrame(dt).
  CORE_BOUND_MEMBERS(EnterFrameStack, HostObject)

 private:
  friend struct EnterFrameAccess;
  // A pass in progress (passes nest when a callback runs the stack). It
  // walks the stack in place until the stack first changes under it, then
  // by the names it had left at that moment: a pass runs what was there
  // when it began, by name, and nothing is copied in a frame where nothing
  // changes.
  struct Pass {
    std::size_t next = 0;           // walking in place: the next entry
    bool byName = false;            // the stack changed: walking `left`
    std::vector<std::string> left;  // names still to run, in order
    std::size_t nextLeft = 0;
    Pass* outer = nullptr;
  };
  // Before any change of the stack.
  void changing();
  engine::Node* node_;
  // Shared, so that a callback removed or replaced while it runs lives to
  // the end of its call.
  std::vector<std::pair<std::string, std::shared_ptr<const Callback>>> stack_;
  Pass* pass_ = nullptr;  // the innermost pass running
  bool made_ = false;     // the map exists from the first add on
};

// The node's per-frame stack, created on first use; the same one after.
core::Ref<EnterFrameStack> extendEnterFrame(engine::Node* node);

// Adds the operations above to a viewUtil module (by their names).
void addViewUtilCalls(ServiceModule& module);
// Makes the component registry's "viewUtil" carry the operations above,
// on top of whatever loader of it was provided before.
void registerViewUtilCalls();

// Forgets the delay queue and the processor clock (tests; the director's
// reset already dropped the scheduler entries).
void ResetCalls();

}  // namespace app::ViewUtil
