#pragma once
// Runs the actions of every node, one step per frame, in the order the
// targets first got an action. Actions started during a frame take their
// first step on the next one. The manager does not own its targets: a node
// drops its actions when it is cleaned up or destroyed.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/object.hpp"

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on target. A paused target holds its actions.
  void addAction(const core::Ref<Action>& action, Node* target, bool paused);
  void removeAction(Action* action);
  // The first action of target with that tag.
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAll();
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t numberOfRunningActions(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  void update(float dt);

 private:
  struct Element {
    Node* target = nullptr;
    std::vector<core::Ref<Action>> actions;  // null: removed during a frame
    std::vector<core::Ref<Action>> added;    // started during a frame
    bool paused = false;
    bool dead = false;
  };
  Element* find(const Node* target) const;
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> index_;
  bool updating_ = false;
};

}  // namespace engine
