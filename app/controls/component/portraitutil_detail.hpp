#pragma once
// What PortraitUtil keeps on a node, shared by its icon and skeleton
// halves: the fields of each kind of request, the load records that hold
// RES references, and the per-node lookup that goes with the node.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "engine/node.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace app::PortraitUtil::detail {

// One request: the RES keys it holds a reference on, given back once.
struct LoadRecord {
  bool destroyed = false;  // the node was cleaned up (or destroyed)
  bool loaded = false;
  std::vector<std::string> keys;
  void release();
};
using RecordRef = std::shared_ptr<LoadRecord>;

// The records of one kind of request on one node.
struct RecordList {
  std::vector<RecordRef> records;
  bool listening = false;  // the kind's cleanup listener is installed

  RecordRef add();
  // rec has landed on the node: every other record that landed before it
  // gives its references back now (they show nothing any more).
  void landed(const RecordRef& rec);
  // A stale record released itself: drop it.
  void forgetSpent();
  // The node's cleanup: all destroyed, the loaded ones released and gone;
  // those still loading release themselves when they land.
  void cleanup();
};

struct PortraitState {
  // icon
  std::optional<std::string> portraitName, portraitStencil;
  core::Ref<engine::render::SpriteNode> portraitSpr, portraitStencilSpr;
  core::Ref<engine::render::ClippingNode> portraitStencilClip;
  std::vector<core::Ref<engine::Node>> iconSubNode;
  std::map<std::string, std::function<void()>, std::less<>> addChildCallBack;  // by tag: runs in a fixed order
  RecordList cleanupInfo;
  // clipping
  std::optional<std::string> clippingName;
  core::Ref<engine::render::SpriteNode> clippingSprite;
  core::Ref<engine::render::ClippingNode> clippingNode;
  RecordList cpcleanupInfo;
  // skeleton animation
  std::optional<std::string> skPath, skName;
  core::Ref<core::Callable> skEndFunc, skStartFunc;
  core::Ref<engine::skeleton::SkeletonNode> skAnima;
  std::optional<std::string> curAnimaPath;
  RecordList skcleanupInfo;
  // soldier model
  std::optional<std::string> modelName;
  core::Ref<engine::skeleton::SkeletonNode> modelAnima;
  RecordList mdcleanupInfo;
  // on an animation node
  std::optional<std::string> curAnimaName;
  bool startListener = false, endListener = false, showEvent = false;
  // on a tap widget
  bool showClickHandler = false;
  // Listeners that outlive the node find it expired.
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  PortraitState() = default;
  PortraitState(const PortraitState&) = delete;
  PortraitState& operator=(const PortraitState&) = delete;
  // A node destroyed without a cleanup gives its references back too.
  ~PortraitState();
};

// Null when nothing was kept on the node.
PortraitState* findState(const engine::Node* node);
// Made on first use; goes when the node is destroyed.
PortraitState& stateOf(engine::Node& node);

// Installs the kind's cleanup listener on the node, the first time only.
void installCleanup(engine::Node& node, RecordList& list, void (*listener)(PortraitState&));
// Raises the bad-argument error for a missing node.
void requireNode(const engine::Node* node, const char* operation);

// A field of the node's state; empty when nothing was kept on the node.
template <class T>
T fieldOf(const engine::Node* node, T PortraitState::*field) {
  const PortraitState* st = findState(node);
  return st ? st->*field : T{};
}
template <class T>
T* nodeOf(const engine::Node* node, core::Ref<T> PortraitState::*field) {
  const PortraitState* st = findState(node);
  return st ? (st->*field).get() : nullptr;
}

// Completion of a load: once, possibly before the load call returns.
using Landed = std::function<void()>;
// Loads keys by the shared rules: sync (one reference each, landing at
// once); else two keys as the group groupPrefix + tag, one key alone, or
// no key (landing at once). The record holds the keys from here on.
void load(const RecordRef& rec, std::vector<std::string> keys, bool sync, const std::string& group, Landed landed);

// Registers a skeleton item keyed by its folder.
void registerSkeleton(const std::string& path);
// A fresh animation node of the folder's files (placeholder art stands in
// for missing ones).
core::Ref<engine::skeleton::SkeletonNode> makeAnima(const std::string& path);

}  // namespace app::PortraitUtil::detail
