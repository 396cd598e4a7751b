/*
 * Ties callbacks to the life of nodes and to the scheduler. A player-data change travels as a
 * small table under one notification id, and the listeners made here look their tags up in that
 * table. The repeating timer and the per-frame stack of a node sit in a map keyed by the node's
 * address; an entry is made on first use and erased by a hook on the node's destruction. The delay
 * queue and its clock belong to the whole program and are what ResetCalls clears. The registration
 * functions at the end convert data arguments and then call the same operations.
 */
#include "app/controls/component/viewutil_calls.hpp"

#include <ctime>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/bindstate.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/scheduler.hpp"

namespace app::ViewUtil {

// Lets the node's state end a stack whose node is gone.
struct EnterFrameAccess {
  static void detach(EnterFrameStack& s) {
    // With the node pointer gone first, a later addEnterFrame returns at once and removeEnterFrame
    // leaves the update slot alone.
    s.node_ = nullptr;
    // A pass still running switches to its list of names before the entries vanish; it then finds
    // none of them and ends.
    s.changing();
    s.stack_.clear();
  }
};

namespace {

using engine::Node;

engine::Scheduler& scheduler() { return engine::Director::instance().scheduler(); }

const core::Value& changeId() {
  static const core::Value id(NOTIFY_TAG::PLAYERDATA_CHANGE);
  return id;
}

// ---- node state: the repeating timer and the per-frame stack ----

struct NodeState {
  // Zero stands for no timer and is tested before the id is unscheduled.
  engine::Scheduler::Id freqId = 0;  // _callFreqId
  // True while a cleanup handler that stops the timer is attached, so replacing the timer ten
  // times adds one handler, not ten. The handler resets it, so a timer set after a cleanup
  // attaches a new one.
  bool freqClean = false;            // _callFreqIdClean
  core::Ref<EnterFrameStack> enterFrame;
};

// Never destroyed: nodes may still go while the program exits.
std::unordered_map<const Node*, NodeState>& nodeStates() {
  static auto* states = new std::unordered_map<const Node*, NodeState>();
  return *states;
}

// Looks without creating, so a question about a node adds neither state nor a destroy hook.
NodeState* findState(const Node* node) {
  auto& m = nodeStates();
  auto it = m.find(node);
  return it == m.end() ? nullptr : &it->second;
}

// Runs from the destroy hook, so the pointer serves as a map key only and is not dereferenced.
void forgetNode(const Node* node) {
  auto& m = nodeStates();
  auto it = m.find(node);
  if (it == m.end()) return;
  if (it->second.freqId) scheduler().unschedule(it->second.freqId);
  // The reference is taken out before the erase, so detach works on a live stack. Clearing the
  // stack frees callbacks whose captures may come back into this map; by then the entry is gone.
  core::Ref<EnterFrameStack> stack = std::move(it->second.enterFrame);
  m.erase(it);
  if (stack) EnterFrameAccess::detach(*stack);
}

NodeState& stateOf(Node* node) {
  // try_emplace tells a new entry from an old one, so the hook is attached once per entry. The
  // returned reference survives the adding of other nodes, because unordered_map does not move its
  // elements on a rehash.
  auto [it, fresh] = nodeStates().try_emplace(node);
  // The state goes with the node itself; a cleanup leaves it.
  if (fresh) whenNodeDestroyed(*node, [node] { forgetNode(node); });
  return it->second;
}

Node* requireNode(Node* node, const char* operation) {
  if (!node) core::raise(std::string(operation) + ": node is nil");
  return node;
}

// ---- player-data listeners ----

struct Listening {
  std::vector<core::Value> tags;
  std::shared_ptr<PlayerDataCallback> callback;
  core::Ref<core::Callable> entry;  // as registered; node owners only
  bool alive = true;

  // Safe to repeat: alive drops first, so the destructor after a cleanup, or a nested call, does
  // nothing more.
  void detach() {
    if (!alive) return;
    alive = false;
    callback.reset();
    if (entry) {
      // Moved to a local, so the callable lives through its own removal while the member is
      // already empty.
      core::Ref<core::Callable> e = std::move(entry);
      NotifyDispatch::RemoveNotifyListener(changeId(), e);
    }
  }
  // For a node listener the cleanup handler holds the lasting strong reference, so releasing that
  // handler is enough to unregister the entry.
  ~Listening() { detach(); }

  void deliver() {
    if (!alive) return;
    // Called with a copy: the callback may end this listener while it runs.
    // Made only for a call: most listeners hear of none of their tags.
    if (tags.empty()) {
      const std::shared_ptr<PlayerDataCallback> cb = callback;
      (*cb)(core::Value(1), core::Value());
      return;
    }
    // The change list is read from the dispatcher's current notification, not from an argument;
    // when there is none, nothing runs.
    const NotifyDispatch::Notification* n = NotifyDispatch::s_curNotify;
    if (!n || n->m_Params.empty() || !n->m_Params[0].isTable()) return;
    const core::Table& list = n->m_Params[0].asTable();
    // The first listed tag with a non-nil value wins and the rest are not looked at. With tags
    // {gold, level} and a change list {level: 5}, gold is missing, so the callback gets (level,
    // 5).
    for (const core::Value& tag : tags) {
      const core::Value* v = list.find(tag);
      if (!v || v->isNil()) continue;
      const std::shared_ptr<PlayerDataCallback> cb = callback;
      // The value lives in the change list, which the callback may alter; the copies keep both
      // arguments steady for the whole call.
      const core::Value tagCopy = tag, value = *v;
      (*cb)(tagCopy, value);
      return;
    }
  }
};

void listen(core::HostObject* owner, const PlayerDataTags& tags, PlayerDataCallback callback) {
  if (!callback) core::raise("ListenPlayerDataChange: callback is nil");
  auto l = std::make_shared<Listening>();
  l->tags.reserve(tags.names.size());
  for (const auto& t : tags.names) l->tags.emplace_back(t);
  l->callback = std::make_shared<PlayerDataCallback>(std::move(callback));
  // A null owner also casts to null, and so takes the program-long branch together with hosts that
  // are not nodes.
  Node* node = dynamic_cast<Node*>(owner);
  if (!node) {
    // Lives as long as the program: the entry owns it.
    NotifyDispatch::AddNotifyListener(changeId(), core::function([l](core::Args) { l->deliver(); }));
    return;
  }
  // Held weakly, because the Listening owns its entry: a strong capture would close a cycle and
  // keep the listener registered after its node is gone.
  std::weak_ptr<Listening> weak = l;
  l->entry = core::function([weak](core::Args) {
    if (auto held = weak.lock()) held->deliver();
  });
  NotifyDispatch::AddNotifyListener(changeId(), l->entry);
  // Ends with the node's cleanup, or with the node when it never gets one;
  // a listener ended during a delivery is not called any more.
  node->addHandler(Node::Event::Cleanup, [l] { l->detach(); });
}

// A nil value becomes an empty table because deliver skips nil entries; without it, a change sent
// with no value would reach no listener that has tags.
core::Ref<core::Table> changeList(std::string_view tag, core::Value value) {
  auto list = core::Table::make();
  list->set(tag, value.isNil() ? core::Value(core::Table::make()) : std::move(value));
  return list;
}

// ---- delay queue ----

struct DelayQueue {
  std::deque<std::function<void()>> calls;
  engine::Scheduler::Id entry = 0;
  // True from the scheduling of the queue's timer until a run empties the queue or a reset; entry
  // has a meaning only in that time.
  bool exists = false;
};

DelayQueue& delayQueue() {
  static auto* q = new DelayQueue();
  return *q;
}

std::function<double()>& processorClock() {
  static auto* c = new std::function<double()>();
  return *c;
}

// Dividing by CLOCKS_PER_SEC turns the ticks of std::clock into the seconds in which the budget is
// given.
double processorNow() {
  const auto& c = processorClock();
  return c ? c() : static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The time is checked between calls, so one slow call can overrun the budget. With 0.01 s and
// calls of 0.004 s each, calls start at 0, 0.004 and 0.008; at 0.012 the loop stops and the rest
// wait for the next run.
void runDelayQueue() {
  DelayQueue& q = delayQueue();
  const double deadline = processorNow() + kDelayQueueBudget;
  bool first = true;
  while (!q.calls.empty() && (first || processorNow() < deadline)) {
    first = false;
    // Out of the queue before it runs: a failing one is not repeated.
    std::function<void()> call = std::move(q.calls.front());
    q.calls.pop_front();
    if (call) core::guarded(call);
  }
  // Checked after the loop because the calls may have queued more, or may have reset the queue and
  // its timer already.
  if (q.calls.empty() && q.exists) {
    scheduler().unschedule(q.entry);
    q.entry = 0;
    q.exists = false;
  }
}

// ---- data side ----

Node* nodeArg(core::Args a, std::size_t i) {
  // A value that is no host, or a host that is no Node, gives null; the operation called decides
  // whether that is an error.
  const core::Value& v = core::arg(a, i);
  return v.isHost() ? dynamic_cast<Node*>(&v.asHost()) : nullptr;
}

std::function<void()> plainCall(core::Ref<core::Callable> fn) {
  return [fn] { fn->call({}); };
}

}  // namespace

// ---- player data ----

PlayerDataTags PlayerDataTags::fromValue(const core::Value& v) {
  PlayerDataTags tags;
  if (v.isText()) {
    tags.names.emplace_back(v.asText());
  } else if (v.isTable()) {
    // An empty or all-nil table leaves no names, and no names means every change, so such a list
    // hears everything rather than nothing.
    for (const core::Value& t : v.asTable().arrayPart())
      if (!t.isNil()) tags.names.push_back(t.isText() ? std::string(t.asText()) : core::toDisplayText(t));
  } else if (!v.isNil()) {
    // Any other value becomes one tag by its display text, the same conversion the registered
    // dispatch methods apply to their tag.
    tags.names.push_back(core::toDisplayText(v));
  }
  return tags;
}

void ListenPlayerDataChange(core::HostObject* owner, const PlayerDataTags& tags, PlayerDataCallback callback) {
  listen(owner, tags, std::move(callback));
}

void ListenPlayerDataChange(core::HostObject* owner, const PlayerDataTags& tags, core::Ref<core::Callable> callback) {
  if (!callback) core::raise("ListenPlayerDataChange: callback is nil");
  // Read now, because tags belongs to the caller and may be gone when the callback runs.
  const bool everything = tags.hearsEverything();
  listen(owner, tags, [callback, everything](const core::Value& tag, const core::Value& value) {
    if (everything)
      callback->invoke(1);
    else
      callback->invoke(tag, value);
  });
}

void DispatchPlayerDataChange(std::string_view tag, const core::Value& value) {
  NotifyDispatch::AddNotification(changeId(), core::Value(changeList(tag, value)));
}

void DispatchPlayerDataChangeImmediately(std::string_view tag) {
  NotifyDispatch::DispatchNotification(changeId(), core::Value(changeList(tag, {})));
}

void RemovePlayerDataChange(std::string_view tag) {
  const core::Value key(tag);
  auto& queue = NotifyDispatch::s_NotificationList;
  for (auto it = queue.begin(); it != queue.end();) {
    // The id and the parameter count are tested before the first parameter is read, so other kinds
    // of notification in the same queue are passed over.
    const bool match = it->m_nType == changeId() && it->m_nParam >= 1 && !it->m_Params.empty() &&
                       it->m_Params[0].isTable() && it->m_Params[0].asTable().get(key).truthy();
    if (match) {
      it = queue.erase(it);
      core::printInfo("notify removed");
    } else {
      ++it;
    }
  }
}

// ---- safe callbacks ----

core::Ref<core::Callable> SafeAckFunc(engine::Node* node, core::Ref<core::Callable> callback, bool keepAlive) {
  requireNode(node, "SafeAckFunc");
  struct Holder {
    core::Ref<core::Callable> fn;
    Node* node = nullptr;  // until the node's cleanup or end
    Node::HandlerId handler = 0;
  };
  // Shared by the wrapper and the node's cleanup handler. The cleanup empties it, and so does the
  // first call without keepAlive; from then on the wrapper returns an empty value.
  auto holder = std::make_shared<Holder>(Holder{std::move(callback), node});
  auto clear = std::make_shared<OnDestroy>([holder] {
    holder->fn = nullptr;
    holder->node = nullptr;
  });
  holder->handler = node->addHandler(Node::Event::Cleanup, [clear] { clear->fn(); });
  return core::function([holder, keepAlive](core::Args args) -> core::Value {
    if (!holder->fn) return {};
    // A copy: the call may clear the holder (the node's cleanup).
    core::Ref<core::Callable> fn = holder->fn;
    if (!keepAlive) {
      // Emptied before the call, so a callback that calls its own wrapper again finds it spent.
      holder->fn = nullptr;
      // Spent: a long-lived node must not gather a handler per reply.
      if (Node* n = std::exchange(holder->node, nullptr)) n->removeHandler(holder->handler);
    }
    return fn->call(args);
  });
}

std::function<void()> SafeAckFunc(engine::Node* node, std::function<void()> callback, bool keepAlive) {
  // An empty callback stays a null callable, so the result can still be called and does nothing.
  core::Ref<core::Callable> fn;
  if (callback) fn = core::function([cb = std::move(callback)](core::Args) { cb(); });
  core::Ref<core::Callable> wrapper = SafeAckFunc(node, std::move(fn), keepAlive);
  return [wrapper] { wrapper->call({}); };
}

// ---- scheduled calls ----

void CallLater(std::function<void()> callback, float delay) {
  if (!callback) core::raise("CallLater: callback is nil");
  struct Pending {
    float remaining;
    engine::Scheduler::Id id = 0;
    std::function<void()> fn;
  };
  // Shared, because the scheduled lambda needs an id that schedule returns only after the lambda
  // was handed over.
  auto p = std::make_shared<Pending>(Pending{delay, 0, std::move(callback)});
  p->id = scheduler().schedule(
      [p](float dt) {
        // Counts frame time down itself. With a delay of 0.05 and frames of 0.02 s, remaining goes
        // 0.03, 0.01, -0.01, and the callback runs on the third frame.
        p->remaining -= dt;
        if (p->remaining > 0) return;
        // The entry goes before the callback runs, so a failing callback is not run again on a
        // later frame.
        scheduler().unschedule(p->id);
        std::function<void()> fn = std::move(p->fn);
        if (fn) fn();
      },
      0);
}

void DelayCallQueue(std::function<void()> callback) {
  DelayQueue& q = delayQueue();
  q.calls.push_back(std::move(callback));
  // The flag alone is not enough: the scheduler may have dropped its entries meanwhile, and the
  // queue would then grow without running.
  if (q.exists && scheduler().isScheduled(q.entry)) return;
  q.exists = true;
  q.entry = scheduler().schedule([](float) { runDelayQueue(); }, kDelayQueuePeriod);
}

std::size_t DelayCallQueueSize() { return delayQueue().calls.size(); }

void setProcessorClock(std::function<double()> clock) { processorClock() = std::move(clock); }

void SetFrequenceCall(engine::Node* node, float period, std::function<void()> callback) {
  requireNode(node, "SetFrequenceCall");
  NodeState& st = stateOf(node);
  // The old timer stops in either case, so an empty callback means stop and a new one starts its
  // period afresh.
  if (st.freqId) {
    scheduler().unschedule(st.freqId);
    st.freqId = 0;
  }
  if (!callback) return;
  st.freqId = scheduler().schedule([cb = std::move(callback)](float) { cb(); }, period);
  if (st.freqClean) return;
  st.freqClean = true;
  // The state is looked up by node rather than captured, since its entry may have been erased by
  // then.
  node->addHandler(Node::Event::Cleanup, [node] {
    NodeState* s = findState(node);
    if (!s) return;
    if (s->freqId) scheduler().unschedule(s->freqId);
    s->freqId = 0;
    s->freqClean = false;
  });
}

bool HasFrequenceCall(const engine::Node* node) {
  const NodeState* st = findState(node);
  return st && st->freqId && scheduler().isScheduled(st->freqId);
}

// ---- per-frame callbacks ----

void EnterFrameStack::changing() {
  // Stops at the first pass already walking by name, because the passes outside it were switched
  // at that time or earlier.
  for (Pass* p = pass_; p && !p->byName; p = p->outer) {
    // Until now the stack was as the pass found it.
    p->left.clear();
    // With A, B, C on the stack and B running, next is 2 and left becomes {C}. If B now removes A,
    // C still runs, where index 2 would have missed it.
    for (std::size_t i = p->next; i < stack_.size(); ++i) p->left.push_back(stack_[i].first);
    p->byName = true;
  }
}

void EnterFrameStack::addEnterFrame(const std::string& name, Callback callback) {
  if (!node_) return;
  changing();
  auto shared = std::make_shared<const Callback>(std::move(callback));
  bool replaced = false;
  // A known name keeps its place in the order and gets the new callback; a new name goes to the
  // end.
  for (auto& [n, fn] : stack_)
    if (n == name) {
      fn = std::move(shared);
      replaced = true;
      break;
    }
  if (!replaced) stack_.emplace_back(name, std::move(shared));
  made_ = true;
  // The update slot is taken when one entry is left after the change, and taken again when that
  // sole entry is replaced. With two or more the slot is already held.
  if (stack_.size() != 1) return;
  node_->unscheduleUpdate();
  core::Ref<EnterFrameStack> self(this);
  node_->scheduleUpdate([self](float dt) { self->onEnterFrame(dt); });
}

void EnterFrameStack::removeEnterFrame(const std::string& name) {
  // Before the first add the update slot may belong to someone else.
  if (!made_) return;
  // Called even when the name turns out to be absent; a running pass then goes on by name with the
  // same result.
  changing();
  std::erase_if(stack_, [&](const auto& e) { return e.first == name; });
  if (stack_.empty() && node_) node_->unscheduleUpdate();
}

void EnterFrameStack::onEnterFrame(float dt) {
  // A callback may drop the last outside reference to the stack; this one holds it to the end of
  // the pass.
  core::Ref<EnterFrameStack> keep(this);
  Pass pass;
  pass.outer = pass_;
  pass_ = &pass;
  // Takes the pass off the chain even when a callback throws, or pass_ would point to a dead
  // local. Declared after keep, it is destroyed while the stack still lives.
  struct Unlink {
    EnterFrameStack& s;
    Pass& p;
    ~Unlink() { s.pass_ = p.outer; }
  } unlink{*this, pass};
  // Added during the pass: from the next frame. Removed before its turn:
  // not run. Replaced before its turn: the new one runs.
  while (!pass.byName && pass.next < stack_.size()) {
    // next moves on before the call, so changing() lists only the entries after the running one.
    std::shared_ptr<const Callback> call = stack_[pass.next++].second;
    if (*call) (*call)(dt);
  }
  while (pass.byName && pass.nextLeft < pass.left.size()) {
    const std::string& name = pass.left[pass.nextLeft++];
    for (const auto& [n, fn] : stack_)
      if (n == name) {
        // The call may change stack_ and invalidate n and fn; the break leaves the loop before
        // either is used again.
        std::shared_ptr<const Callback> call = fn;
        if (*call) (*call)(dt);
        break;
      }
  }
}

bool EnterFrameStack::hasEnterFrame(std::string_view name) const {
  for (const auto& e : stack_)
    if (e.first == name) return true;
  return false;
}

core::Ref<EnterFrameStack> extendEnterFrame(engine::Node* node) {
  requireNode(node, "extendEnterFrame");
  NodeState& st = stateOf(node);
  if (!st.enterFrame) st.enterFrame = core::make<EnterFrameStack>(node);
  return st.enterFrame;
}

// ---- registry ----

void addViewUtilCalls(ServiceModule& m) {
  m.method("ListenPlayerDataChange", core::function([](core::Args a) {
             const core::Value& owner = core::arg(a, 0);
             // An owner that is no host object becomes null, which makes the listener last as long
             // as the program.
             ListenPlayerDataChange(owner.isHost() ? &owner.asHost() : nullptr,
                                    PlayerDataTags::fromValue(core::arg(a, 1)),
                                    callableArg(a, 2, "ListenPlayerDataChange"));
           }))
      .method("DispatchPlayerDataChange", core::function([](core::Args a) {
                DispatchPlayerDataChange(core::toDisplayText(core::arg(a, 0)), core::arg(a, 1));
              }))
      .method("DispatchPlayerDataChangeImmediately", core::function([](core::Args a) {
                DispatchPlayerDataChangeImmediately(core::toDisplayText(core::arg(a, 0)));
              }))
      .method("RemovePlayerDataChange",
              core::function([](core::Args a) { RemovePlayerDataChange(core::toDisplayText(core::arg(a, 0))); }))
      .method(
          "SafeAckFunc", core::function([](core::Args a) {
            return core::Value(SafeAckFunc(nodeArg(a, 0), callableArg(a, 1, "SafeAckFunc"), core::arg(a, 2).truthy()));
          }))
      .method("CallLater", core::function([](core::Args a) {
                CallLater(plainCall(callableArg(a, 0, "CallLater")), static_cast<float>(core::arg(a, 1).numberOr(0)));
              }))
      .method("DelayCallQueue",
              core::function([](core::Args a) { DelayCallQueue(plainCall(callableArg(a, 0, "DelayCallQueue"))); }))
      .method("SetFrequenceCall", core::function([](core::Args a) {
                std::function<void()> cb;
                // A nil third argument leaves cb empty, which stops the timer; other values have
                // to pass callableArg.
                if (!core::arg(a, 2).isNil()) cb = plainCall(callableArg(a, 2, "SetFrequenceCall"));
                SetFrequenceCall(nodeArg(a, 0), static_cast<float>(core::arg(a, 1).numberOr(0)), std::move(cb));
              }))
      .method("extendEnterFrame",
              core::function([](core::Args a) { return core::Value(extendEnterFrame(nodeArg(a, 0))); }));
}

void registerViewUtilCalls() {
  ServiceCatalog::instance().extendModule("component", "viewUtil", [](ServiceModule& m) { addViewUtilCalls(m); });
}

void ResetCalls() {
  // Node timers and per-frame stacks are not touched here; their state goes with each node.
  DelayQueue& q = delayQueue();
  if (q.exists) scheduler().unschedule(q.entry);
  q.calls.clear();
  q.entry = 0;
  q.exists = false;
  processorClock() = nullptr;
}

// The constant exists for its initialiser, which hands ResetCalls to addStaticReset while the
// program's statics are set up.
[[maybe_unused]] const bool kResetListed = addStaticReset("ViewUtil", &ResetCalls);

}  // namespace app::ViewUtil
