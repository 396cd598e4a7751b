/*
 * Keeps a tree of nodes and derives what each one shows and whether it is active. Geometry setters
 * only mark transforms stale; the local matrix is rebuilt when asked for and the world matrix
 * during a walk. Opacity and colour are instead pushed down the tree at once. Running state also
 * travels down through onEnter and onExit, and together with pausing and sight it decides whether
 * the scheduler and the action manager hold a node. Code that calls handlers works on copies or
 * searches again, because a handler may change the tree.
 */
#include "engine/node.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"

namespace engine {
namespace {
// One counter serves every tree, so arrivals stay comparable after a node moves between parents.
// The first value given is 1; a node never added or reordered keeps 0.
std::uint64_t nextArrival() {
  static std::uint64_t n = 0;
  return ++n;
}
}  // namespace

// Children may live on through references held elsewhere, so their raw parent pointers are cleared
// before this node goes. The scheduler, action manager, dispatcher and marks are then told to drop
// what they keep under this address.
Node::~Node() {
  for (auto& c : children_) c->parent_ = nullptr;
  Director& d = Director::instance();
  d.scheduler().forgetTarget(this);
  d.actionManager().removeAllActionsFromTarget(this);
  d.eventDispatcher().removeListenersForNode(this);
  detail::forgetNodeMarks(this);
}

void Node::setPosition(Vec2 p) {
  position_ = p;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
  anchor_ = a;
  markTransformDirty();
}

// The anchor is a fraction of the size, so a new size shifts the local transform too. The hook
// runs last and sees the new size.
void Node::setContentSize(Size s) {
  size_ = s;
  markTransformDirty();
  onContentSizeChanged();
}

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

void Node::setFlippedX(bool f) {
  flipX_ = f;
  markTransformDirty();
}

void Node::setFlippedY(bool f) {
  flipY_ = f;
  markTransformDirty();
}

void Node::setOpacity(std::uint8_t o) {
  opacity_ = o;
  inheritDisplayed();
}

void Node::setCascadeOpacityEnabled(bool on) {
  cascadeOpacity_ = on;
  // With the cascade off, children are recomputed against 255, which leaves their own opacity
  // unchanged.
  for (auto& c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setColor(Color3B c) {
  color_ = c;
  inheritDisplayed();
}

void Node::setCascadeColorEnabled(bool on) {
  cascadeColor_ = on;
  for (auto& c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B{});
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
  // The product is computed as int, so it cannot overflow, and the division rounds down: 128 under
  // a parent at 128 gives 16384 / 255 = 64.
  displayedOpacity_ = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
  // Without the cascade the children do not depend on this value, so the descent can stop here.
  if (cascadeOpacity_)
    for (auto& c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(Color3B p) {
  displayedColor_ = {static_cast<std::uint8_t>(color_.r * p.r / 255), static_cast<std::uint8_t>(color_.g * p.g / 255),
                     static_cast<std::uint8_t>(color_.b * p.b / 255)};
  if (cascadeColor_)
    for (auto& c : children_) c->updateDisplayedColor(displayedColor_);
}

// Starts again from the parent's displayed values, for when this node's own value or its parent
// has changed. A root, or a child of a node that does not cascade, starts from the neutral values.
void Node::inheritDisplayed() {
  updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B{});
}

void Node::setLocalZOrder(int z) {
  // Setting the same z-order must not count as a new arrival, or the node would jump in front of
  // its equals.
  if (z == zOrder_) return;
  zOrder_ = z;
  arrival_ = nextArrival();
  if (parent_) parent_->reorderDirty_ = true;
}

void Node::sortChildren() const {
  if (!reorderDirty_) return;
  // std::sort is not stable, so the arrival number settles ties. Written as z/arrival, 0/5, -1/9,
  // 0/3 becomes -1/9, 0/3, 0/5.
  std::sort(children_.begin(), children_.end(), [](const core::Ref<Node>& a, const core::Ref<Node>& b) {
    return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
  });
  reorderDirty_ = false;
}

const std::vector<core::Ref<Node>>& Node::getChildren() const {
  sortChildren();
  return children_;
}

void Node::addChild(const core::Ref<Node>& child, int zOrder) {
  if (!child || child.get() == this) return;
  // A node cannot go below its own descendant.
  for (Node* p = parent_; p; p = p->parent_)
    if (p == child.get()) return;
  // Holds the node while the old parent lets go of its reference.
  core::Ref<Node> keep = child;
  if (child->parent_) child->removeFromParent(false);
  child->parent_ = this;
  child->zOrder_ = zOrder;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  reorderDirty_ = true;
  child->markTransformDirty();
  child->inheritDisplayed();
  // The hold must be settled before onEnter, which reads it to decide whether to resume the node's
  // updates and actions.
  child->setHeldBySight(heldBySight_);
  if (running_) child->onEnter();
}

// Exit and cleanup run while the child is still attached, so its handlers can still reach the
// parent. A pointer that is not a direct child is ignored.
void Node::removeChild(Node* child, bool cleanup) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [child](const core::Ref<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  core::Ref<Node> keep = *it;  // stays alive through its own handlers
  if (running_) keep->onExit();
  if (cleanup) keep->cleanup();
  // The handlers may have changed the child list.
  it = std::find_if(children_.begin(), children_.end(), [child](const core::Ref<Node>& c) { return c.get() == child; });
  if (it != children_.end()) children_.erase(it);
  // A handler may already have given the child another parent; that new link must stay as it is.
  if (keep->parent_ == this) {
    keep->parent_ = nullptr;
    keep->markTransformDirty();
    keep->inheritDisplayed();
    // Only the hold from above is lifted: a child that is itself out of sight stays held.
    keep->setHeldBySight(false);
  }
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) removeChild(children_.back().get(), cleanup);
}

// Looks through a child's whole subtree before its next sibling, so a deep match under an earlier
// child wins over a direct child drawn later.
Node* Node::findChild(std::string_view name) const {
  for (const auto& c : getChildren()) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->findChild(name)) return n;
  }
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  for (const auto& c : getChildren())
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (const auto& c : getChildren())
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

const AffineTransform& Node::getNodeToParentTransform() const {
  if (localDirty_) {
    // Flipping is a negative scale. The anchor is fixed by the translation below, so the mirror
    // image turns about it.
    float sx = flipX_ ? -scaleX_ : scaleX_;
    float sy = flipY_ ? -scaleY_ : scaleY_;
    float cs = 1, sn = 0;
    // Without rotation the matrix gets exactly 1 and 0, with no trigonometry.
    if (rotation_ != 0) {
      double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
      cs = static_cast<float>(std::cos(rad));
      sn = static_cast<float>(std::sin(rad));
    }
    // Clockwise rotation with y upwards.
    AffineTransform& t = local_;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) lands
    // on (0, -1): right turns to down.
    t.a = cs * sx;
    t.b = -sn * sx;
    t.c = sn * sy;
    t.d = cs * sy;
    float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
    // Chosen so that the anchor lands on the position. With size 100 x 40, anchor (0.5, 0.5),
    // scale 2 and position (300, 200), the origin goes to (300 - 100, 200 - 40) = (200, 160).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    localDirty_ = false;
  }
  return local_;
}

// Multiplies the local matrices up to the root and does not read world_, so the result is right
// between walks too. Each ancestor goes on the left because it applies after what is below it.
AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Rect Node::getBoundingBox() const { return getNodeToParentTransform().apply(Rect(0, 0, size_.width, size_.height)); }

// The flag any tells the first rectangle from later ones; uniting with the empty starting box
// would pull the origin into the result. Only visible_ of descendants is tested, so the starting
// node counts even when hidden, and out-of-sight nodes count as well.
void Node::addCascadeBox(Rect& box, bool& any, const AffineTransform& world) const {
  if (size_.width != 0 && size_.height != 0) {
    Rect r = world.apply(Rect(0, 0, size_.width, size_.height));
    box = any ? box.unite(r) : r;
    any = true;
  }
  for (const auto& c : children_)
    if (c->visible_) c->addCascadeBox(box, any, world * c->getNodeToParentTransform());
}

Rect Node::getCascadeBoundingBox() const {
  Rect box;
  bool any = false;
  addCascadeBox(box, any, getNodeToWorldTransform());
  return any ? box : Rect();
}

Node::HandlerId Node::addHandler(Event event, Handler handler) {
  HandlerId id = nextHandler_++;
  handlers_.push_back({id, event, std::move(handler)});
  return id;
}

void Node::removeHandler(HandlerId id) {
  std::erase_if(handlers_, [id](const HandlerEntry& h) { return h.id == id; });
}

// Works on copies, so a handler may add or remove handlers: one added now waits for the next
// event, one removed now still runs this time. The reference keeps the node alive if a handler
// drops the last other one.
void Node::runHandlers(Event event) {
  core::Ref<Node> keep(this);
  std::vector<Handler> fns;
  for (const auto& h : handlers_)
    if (h.event == event) fns.push_back(h.fn);
  for (auto& fn : fns) core::guarded(fn);
}

// Works before the node enters a running tree: the slot is paused at once and onEnter resumes it.
void Node::scheduleUpdate(UpdateFn fn) {
  Scheduler& s = Director::instance().scheduler();
  s.scheduleUpdate(this, std::move(fn));
  if (!running_ || paused_ || heldBySight_) s.pauseTarget(this);
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

// Returns the action that really runs, which may be the copy; that pointer, not the argument, is
// the one to give to stopAction.
Action* Node::runAction(const core::Ref<Action>& action) {
  if (!action) return nullptr;
  // An action object runs in one place at a time; running it again runs a copy.
  core::Ref<Action> a = action->getTarget() ? action->clone() : action;
  Director::instance().actionManager().addAction(a, this, !running_ || paused_ || heldBySight_);
  return a.get();
}

void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return Director::instance().actionManager().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
  return Director::instance().actionManager().numberOfRunningActions(this);
}

// Affects this node alone, not its children. The flag outlasts leaving and entering the tree, as
// onEnter checks it.
void Node::pause() {
  paused_ = true;
  Director::instance().scheduler().pauseTarget(this);
  Director::instance().actionManager().pauseTarget(this);
}

void Node::resume() {
  paused_ = false;
  // Clearing the flag is enough here; onEnter or the return to sight resumes the node later.
  if (!running_ || heldBySight_) return;
  Director::instance().scheduler().resumeTarget(this);
  Director::instance().actionManager().resumeTarget(this);
}

// Actions, timers and listeners go before the handlers run, so what a cleanup handler sets up on
// this node is not swept away by this call. The handlers themselves stay registered.
void Node::cleanup() {
  core::Ref<Node> keep(this);
  Director& d = Director::instance();
  d.actionManager().removeAllActionsFromTarget(this);
  d.scheduler().unscheduleAllForTarget(this);
  d.eventDispatcher().removeListenersForNode(this);
  runHandlers(Event::Cleanup);
  std::vector<core::Ref<Node>> children = children_;
  for (auto& c : children) c->cleanup();
}

void Node::onEnter() {
  running_ = true;
  if (!paused_ && !heldBySight_) {
    Director::instance().scheduler().resumeTarget(this);
    Director::instance().actionManager().resumeTarget(this);
  }
  runHandlers(Event::Enter);
  std::vector<core::Ref<Node>> children = children_;
  for (auto& c : children) c->onEnter();
}

// Mirrors onEnter: children leave before this node's own handlers, and running_ falls last, so
// exit handlers still see a running node.
void Node::onExit() {
  Director::instance().scheduler().pauseTarget(this);
  Director::instance().actionManager().pauseTarget(this);
  std::vector<core::Ref<Node>> children = children_;
  for (auto& c : children) c->onExit();
  runHandlers(Event::Exit);
  running_ = false;
}

void Node::setOutOfSight(bool out) {
  if (out == outOfSight_) return;
  outOfSight_ = out;
  setHeldBySight(parent_ && parent_->heldBySight_);
  // Catch up when in sight again.
  worldDirty_ = true;
}

// Keeps the rule that a node is held when it or its parent is. If nothing changes here, the
// descendants already agree and the descent stops. A child marked itself stays held when its
// parent returns to sight.
void Node::setHeldBySight(bool fromAbove) {
  const bool held = fromAbove || outOfSight_;
  if (held == heldBySight_) return;
  heldBySight_ = held;
  if (running_) applyHold();
  for (auto& c : children_) c->setHeldBySight(held);
}

void Node::applyHold() {
  Director& d = Director::instance();
  if (!running_ || paused_ || heldBySight_) {
    d.scheduler().pauseTarget(this);
    d.actionManager().pauseTarget(this);
  } else {
    d.scheduler().resumeTarget(this);
    d.actionManager().resumeTarget(this);
  }
}

namespace {
// visit's fn as a walker.
struct FnWalker {
  // Refers to the caller's function, so the walker must not outlive the visit call. An empty
  // function still gets the transforms refreshed.
  const Node::VisitFn& fn;
  bool enter(Node&) { return true; }
  void at(Node& n, const AffineTransform& world) {
    if (fn) fn(n, world);
  }
  void leave(Node&) {}
};
}  // namespace

template <class W>
void Node::walk(const AffineTransform& parent, bool parentDirty, W& walker) {
  // The parent's own flag is already cleared at this point, so a skipped node has to remember the
  // change itself.
  if (!visible_ || outOfSight_) {
    // Catch up when shown again.
    if (parentDirty) worldDirty_ = true;
    return;
  }
  // A change anywhere above forces a recompute here and is passed on to the children; clean
  // branches keep their cached matrix.
  bool dirty = parentDirty || worldDirty_;
  if (dirty) {
    world_ = parent * getNodeToParentTransform();
    worldDirty_ = false;
  }
  if (!walker.enter(*this)) {
    // This node's flag was just cleared, so the children left out must carry the change until a
    // later walk reaches them.
    if (dirty)
      for (auto& c : children_) c->worldDirty_ = true;
    return;
  }
  sortChildren();
  std::size_t i = 0, n = children_.size();
  // Children with negative z-order come before the node, the others after it: z-orders -1, 0 and 3
  // give -1, the node, 0, 3.
  for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->walk(world_, dirty, walker);
  walker.at(*this, world_);
  for (; i < n; ++i) children_[i]->walk(world_, dirty, walker);
  walker.leave(*this);
}

// Below a parent the walk counts as dirty, because the ancestors' cached matrices may be behind;
// their transform is computed afresh. From a root the nodes' own flags are enough.
void Node::visit(const VisitFn& fn) {
  FnWalker w{fn};
  if (parent_)
    walk(parent_->getNodeToWorldTransform(), true, w);
  else
    walk(AffineTransform::identity(), false, w);
}

void Node::visit(Walker& walker) {
  if (parent_)
    walk(parent_->getNodeToWorldTransform(), true, walker);
  else
    walk(AffineTransform::identity(), false, walker);
}

}  // namespace engine
