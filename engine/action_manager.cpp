/*
 * Steps running actions through one live entry per target: elements_ owns the entries and fixes
 * their order, and index_ finds the live one for a node. While update walks the lists, nothing is
 * erased from them: removed actions leave null slots, new ones go to added, and dropped targets
 * are marked dead. compact then clears this up, at once outside a frame or at the end of update.
 */
#include "engine/action_manager.hpp"

#include <algorithm>

#include "engine/action.hpp"
#include "engine/node.hpp"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(const core::Ref<Action>& action, Node* target, bool paused) {
  if (!action || !target) return;
  Element* e = find(target);
  if (!e) {
    // Allocated singly so that its address holds when elements_ grows; index_ and a running update
    // keep plain pointers to it.
    elements_.push_back(std::make_unique<Element>());
    e = elements_.back().get();
    e->target = target;
    // The argument counts only for a new entry; an existing one keeps its own state.
    e->paused = paused;
    index_[target] = e;
  }
  action->startWithTarget(target);
  (updating_ ? e->added : e->actions).push_back(action);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Element* e = find(action->getTarget());
  if (!e) return;
  for (auto* list : {&e->actions, &e->added})
    for (auto& a : *list)
      if (a.get() == action) {
        // The slot is emptied before stop runs, so code called from there does not find the action
        // again; keep holds it alive meanwhile.
        core::Ref<Action> keep = a;
        a = nullptr;
        keep->stop();
        compact();
        return;
      }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (tag == Action::kNoTag) return;
  if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* e = find(target);
  if (!e) return;
  // With the target out of the index, an action added by a stop callback below gets a fresh entry
  // instead of joining this dying one.
  index_.erase(target);
  e->dead = true;
  std::vector<core::Ref<Action>> stopping;
  for (auto* list : {&e->actions, &e->added})
    for (auto& a : *list)
      if (a) stopping.push_back(std::move(a));
  for (auto& a : stopping) a->stop();
  compact();
}

void ActionManager::removeAll() {
  std::vector<Node*> targets;
  for (auto& e : elements_)
    if (!e->dead) targets.push_back(e->target);
  for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* e = find(target);
  if (!e || tag == Action::kNoTag) return nullptr;
  for (auto* list : {&e->actions, &e->added})
    for (auto& a : *list)
      if (a && a->getTag() == tag) return a.get();
  return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
  Element* e = find(target);
  if (!e) return 0;
  std::size_t n = 0;
  for (auto* list : {&e->actions, &e->added})
    n += static_cast<std::size_t>(
        std::count_if(list->begin(), list->end(), [](const core::Ref<Action>& a) { return bool(a); }));
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

void ActionManager::compact() {
  if (updating_) return;
  for (auto& e : elements_) {
    std::erase_if(e->actions, [](const core::Ref<Action>& a) { return !a; });
    for (auto& a : e->added)
      if (a) e->actions.push_back(std::move(a));
    e->added.clear();
    // A dead entry must not touch index_: the same node may already have a newer entry there.
    if (e->actions.empty() && !e->dead) {
      index_.erase(e->target);
      e->dead = true;
    }
  }
  std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->dead; });
}

void ActionManager::update(float dt) {
  // An update called from inside an action is ignored.
  if (updating_) return;
  updating_ = true;
  std::size_t n = elements_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Element* e = elements_[i].get();
    if (e->dead || e->paused) continue;
    // The target stays alive through its own actions' callbacks (a node
    // that no reference owns is left alone rather than freed here).
    core::Ref<Node> keep(e->target->referenceCount() > 0 ? e->target : nullptr);
    // The conditions are read anew each round, since a step can pause or drop the target; the
    // remaining actions then get no step in this frame.
    for (std::size_t j = 0; j < e->actions.size() && !e->dead && !e->paused; ++j) {
      core::Ref<Action> a = e->actions[j];
      if (!a) continue;
      a->step(dt);
      if (e->dead || !e->actions[j]) continue;  // removed while it ran
      if (a->isDone()) {
        e->actions[j] = nullptr;
        a->stop();
      }
    }
  }
  // Cleared first, because compact does nothing while the flag is set.
  updating_ = false;
  compact();
}

}  // namespace engine
