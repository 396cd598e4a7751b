#pragma once
// Scene-graph node: a named tree of reference-counted nodes with a 2D
// transform, opacity and colour. A node may carry several handlers for each
// of enter, exit and cleanup; all of them run, and a node's cleanup handlers
// run before its children are cleaned up. Cleanup stops the node's actions,
// update slot and touch listeners; it does not destroy the node.
//
// Children are drawn by local z-order, ties by order of arrival; the order is
// sorted lazily, when it is next asked for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/host.hpp"
#include "engine/geometry.hpp"

namespace engine {

class Action;

class Node : public core::HostObject {
 public:
  enum class Event { Enter, Exit, Cleanup };
  using Handler = std::function<void()>;
  using HandlerId = std::uint64_t;
  using UpdateFn = std::function<void(float dt)>;
  // Called in draw order with each visible node and its world transform.
  using VisitFn = std::function<void(Node&, const AffineTransform&)>;
  static constexpr int kNoTag = -1;

  Node() = default;
  ~Node() override;
  static core::Ref<Node> create() { return core::Ref<Node>(new Node()); }

  std::string_view typeName() const override { return "Node"; }

  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // Geometry. Rotation is in degrees, clockwise; flipping mirrors the node
  // about its anchor point.
  Vec2 getPosition() const { return position_; }
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getAnchorPoint() const { return anchor_; }
  void setAnchorPoint(Vec2 a);
  Size getContentSize() const { return size_; }
  void setContentSize(Size s);
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  float getScale() const { return scaleX_; }
  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float s) { setScale(s, scaleY_); }
  void setScaleY(float s) { setScale(scaleX_, s); }
  float getRotation() const { return rotation_; }
  void setRotation(float degrees);
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setFlippedX(bool f);
  void setFlippedY(bool f);
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // Opacity and colour; the displayed ones include what cascades from the
  // ancestors that cascade (on by default).
  std::uint8_t getOpacity() const { return opacity_; }
  void setOpacity(std::uint8_t o);
  std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeOpacityEnabled(bool on);
  Color3B getColor() const { return color_; }
  void setColor(Color3B c);
  Color3B getDisplayedColor() const { return displayedColor_; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeColorEnabled(bool on);

  // A changed z-order also counts as a new arrival among equal z-orders.
  int getLocalZOrder() const { return zOrder_; }
  void setLocalZOrder(int z);
  std::uint64_t getOrderOfArrival() const { return arrival_; }

  Node* getParent() const { return parent_; }
  // In draw order.
  const std::vector<core::Ref<Node>>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  // Adding a child that has a parent moves it without cleanup: its actions,
  // update slot and listeners go with it.
  void addChild(const core::Ref<Node>& child, int zOrder = 0);
  // Detaches the child; with cleanup, its cleanup handlers (and its
  // descendants') run first.
  void removeChild(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  // First node of that name below this one, depth first.
  Node* findChild(std::string_view name) const;
  // Direct children only.
  Node* getChildByName(std::string_view name) const;
  Node* getChildByTag(int tag) const;

  // Transforms between this node's space, its parent's and the world's (the
  // space of the root of its tree).
  const AffineTransform& getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToWorldSpace(Vec2 p) const { return getNodeToWorldTransform().apply(p); }
  Vec2 convertToNodeSpace(Vec2 p) const { return getWorldToNodeTransform().apply(p); }
  // The node's content rectangle in its parent's space.
  Rect getBoundingBox() const;
  // In world space: the node's content rectangle together with those of its
  // visible descendants; hidden subtrees and zero-size rectangles are
  // skipped. Empty (all zero) when nothing is left.
  Rect getCascadeBoundingBox() const;

  HandlerId addHandler(Event event, Handler handler);
  void removeHandler(HandlerId id);
  bool isRunning() const { return running_; }

  // The per-frame update slot: a new one replaces the old. It runs only
  // while the node is running and not paused.
  void scheduleUpdate(UpdateFn fn);
  void unscheduleUpdate();

  // Actions run while the node is running and not paused.
  Action* runAction(const core::Ref<Action>& action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // Holds (or lets go of) the update slot and the actions while running.
  void pause();
  void resume();

  // Runs the cleanup handlers, then the children's cleanup.
  void cleanup();
  void onEnter();
  void onExit();

  // Walks the visible tree in draw order, bringing cached world transforms
  // up to date, and calls fn (when given) for each node. fn must not add or
  // remove nodes.
  void visit(const VisitFn& fn = {});
  // The same walk, telling also where each subtree opens and closes, so a
  // walker keeps what the ancestors imply without looking up the tree.
  class Walker {
   public:
    // Before the node's subtree, its world transform current; false leaves
    // the subtree out (its transforms catch up on a later walk).
    virtual bool enter(Node& node) = 0;
    // In draw order, as visit's fn.
    virtual void at(Node& node, const AffineTransform& world) = 0;
    // After the subtree of a node entered.
    virtual void leave(Node& node) = 0;

   protected:
    ~Walker() = default;
  };
  void visit(Walker& walker);
  // The world transform the last visit cached.
  const AffineTransform& getVisitedTransform() const { return world_; }

  // Out of sight: the walks leave the subtree out as if hidden (isVisible
  // is unchanged), and its update slots, timers and actions hold until it
  // is in sight again. Whoever marks it brings it up to date on return.
  void setOutOfSight(bool out);
  bool isOutOfSight() const { return outOfSight_; }

  // Which of the scene renderer's kinds the node is, 0 for a node that
  // draws nothing itself: the frame's walk tells them apart without a cast.
  std::uint8_t drawTag() const { return drawTag_; }

 protected:
  // After setContentSize (widgets resize what they draw).
  virtual void onContentSizeChanged() {}
  void setDrawTag(std::uint8_t tag) { drawTag_ = tag; }

 private:
  void runHandlers(Event event);
  void sortChildren() const;
  void markTransformDirty() { localDirty_ = worldDirty_ = true; }
  void updateDisplayedOpacity(std::uint8_t parentOpacity);
  void updateDisplayedColor(Color3B parentColor);
  void inheritDisplayed();
  template <class W>
  void walk(const AffineTransform& parent, bool parentDirty, W& walker);
  // The scheduler and actions hold the node while it is not running, paused
  // or below an out-of-sight node.
  void applyHold();
  void setHeldBySight(bool held);
  void addCascadeBox(Rect& box, bool& any, const AffineTransform& world) const;

  struct HandlerEntry {
    HandlerId id;
    Event event;
    Handler fn;
  };
  std::string name_;
  int tag_ = kNoTag;
  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool flipX_ = false, flipY_ = false;
  bool visible_ = true;
  std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
  bool cascadeOpacity_ = true;
  Color3B color_, displayedColor_;
  bool cascadeColor_ = true;
  int zOrder_ = 0;
  std::uint64_t arrival_ = 0;
  bool running_ = false;
  bool paused_ = false;
  bool outOfSight_ = false;
  bool heldBySight_ = false;  // this node or an ancestor is out of sight
  std::uint8_t drawTag_ = 0;
  Node* parent_ = nullptr;
  mutable std::vector<core::Ref<Node>> children_;
  mutable bool reorderDirty_ = false;
  mutable AffineTransform local_;
  mutable bool localDirty_ = true;
  bool worldDirty_ = true;
  AffineTransform world_;
  std::vector<HandlerEntry> handlers_;
  HandlerId nextHandler_ = 1;
};

}  // namespace engine
