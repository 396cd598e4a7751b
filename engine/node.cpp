#include "engine/node.hpp"

#include <algorithm>

namespace engine {

Node::~Node() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(const core::Ref<Node>& child, int zOrder) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->removeFromParent(false);
  child->parent_ = this;
  child->zOrder_ = zOrder;
  children_.push_back(child);
  if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const core::Ref<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  core::Ref<Node> keep = *it;  // stays alive through its own handlers
  if (running_) keep->onExit();
  if (cleanup) keep->cleanup();
  // The handlers may have changed the child list.
  it = std::find_if(children_.begin(), children_.end(), [child](const core::Ref<Node>& c) { return c.get() == child; });
  if (it != children_.end()) children_.erase(it);
  if (keep->parent_ == this) keep->parent_ = nullptr;
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) removeChild(children_.back().get(), cleanup);
}

Node* Node::findChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->findChild(name)) return n;
  }
  return nullptr;
}

Node::HandlerId Node::addHandler(Event event, Handler handler) {
  HandlerId id = nextHandler_++;
  handlers_.push_back({id, event, std::move(handler)});
  return id;
}

void Node::removeHandler(HandlerId id) {
  std::erase_if(handlers_, [id](const HandlerEntry& h) { return h.id == id; });
}

void Node::runHandlers(Event event) {
  core::Ref<Node> keep(this);
  std::vector<Handler> fns;
  for (const auto& h : handlers_)
    if (h.event == event) fns.push_back(h.fn);
  for (auto& fn : fns) core::guarded(fn);
}

void Node::cleanup() {
  core::Ref<Node> keep(this);
  runHandlers(Event::Cleanup);
  std::vector<core::Ref<Node>> children = children_;
  for (auto& c : children) c->cleanup();
}

void Node::onEnter() {
  running_ = true;
  runHandlers(Event::Enter);
  std::vector<core::Ref<Node>> children = children_;
  for (auto& c : children) c->onEnter();
}

void Node::onExit() {
  std::vector<core::Ref<Node>> children = children_;
  for (auto& c : children) c->onExit();
  runHandlers(Event::Exit);
  running_ = false;
}

}  // namespace engine
