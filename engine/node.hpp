#pragma once
// Scene-graph node: a named tree of reference-counted nodes. A node may
// carry several handlers for each of enter, exit and cleanup; all of them
// run, and a node's cleanup handlers run before its children are cleaned up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/host.hpp"

namespace engine {

class Node : public core::HostObject {
 public:
  enum class Event { Enter, Exit, Cleanup };
  using Handler = std::function<void()>;
  using HandlerId = std::uint64_t;

  Node() = default;
  ~Node() override;
  static core::Ref<Node> create() { return core::Ref<Node>(new Node()); }

  std::string_view typeName() const override { return "Node"; }

  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int getLocalZOrder() const { return zOrder_; }
  void setLocalZOrder(int z) { zOrder_ = z; }

  Node* getParent() const { return parent_; }
  const std::vector<core::Ref<Node>>& getChildren() const { return children_; }
  void addChild(const core::Ref<Node>& child, int zOrder = 0);
  // Detaches the child; with cleanup, its cleanup handlers (and its
  // descendants') run first.
  void removeChild(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  // First node of that name below this one, depth first.
  Node* findChild(std::string_view name) const;

  HandlerId addHandler(Event event, Handler handler);
  void removeHandler(HandlerId id);
  bool isRunning() const { return running_; }

  // Runs the cleanup handlers, then the children's cleanup.
  void cleanup();
  void onEnter();
  void onExit();

 private:
  void runHandlers(Event event);

  struct HandlerEntry {
    HandlerId id;
    Event event;
    Handler fn;
  };
  std::string name_;
  int zOrder_ = 0;
  bool running_ = false;
  Node* parent_ = nullptr;
  std::vector<core::Ref<Node>> children_;
  std::vector<HandlerEntry> handlers_;
  HandlerId nextHandler_ = 1;
};

}  // namespace engine
