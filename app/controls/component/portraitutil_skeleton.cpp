// PortraitUtil's skeleton half: one skeleton animation per node (reused
// while its path stays), soldier models that attack on a tap, and the
// start and end callbacks deferred to the next frame.

#include <utility>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/portraitutil_detail.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/error.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/widget.hpp"
#include "packages/resource/res.hpp"

namespace app::PortraitUtil {
namespace detail {

void registerSkeleton(const std::string& path) {
  RES().ResConfig.createCustomItem(path, RES_TYPE::SKELETON, path + "/skeleton.json", path + "/skeleton.png",
                                   path + "/skeleton.atlas");
}

core::Ref<engine::skeleton::SkeletonNode> makeAnima(const std::string& path) {
  auto made = engine::skeleton::SkeletonNode::createFromFiles(path + "/skeleton.json", path + "/skeleton.atlas");
  if (!made.node) core::raise(made.error);
  return made.node;
}

}  // namespace detail

namespace {

using detail::PortraitState;
using detail::RecordRef;
using engine::Node;
using engine::skeleton::SkeletonNode;
using engine::skeleton::TrackEntry;

void skeletonCleanup(PortraitState& st) {
  st.skcleanupInfo.cleanup();
  st.skName.reset();
  st.skPath.reset();
}

void modelCleanup(PortraitState& st) {
  st.mdcleanupInfo.cleanup();
  st.modelName.reset();
}

// Common head of a completion: false when the record only gives back.
bool stillWanted(Node* node, const RecordRef& rec, std::optional<std::string> PortraitState::*field,
                 const std::optional<std::string>& path, detail::RecordList PortraitState::*list) {
  rec->loaded = true;
  if (rec->destroyed) {
    rec->release();
    return false;
  }
  PortraitState& st = detail::stateOf(*node);
  if (st.*field == path) return true;
  rec->release();
  (st.*list).forgetSpent();
  return false;
}

// Takes the node's callback (start or end) and runs it on the next frame,
// if the node is still there then.
void deferTaken(Node* node, const std::weak_ptr<int>& alive, core::Ref<core::Callable> PortraitState::*field) {
  if (alive.expired()) return;
  PortraitState& st = detail::stateOf(*node);
  core::Ref<core::Callable> fn = std::exchange(st.*field, nullptr);
  if (!fn) return;
  ViewUtil::CallLater(ViewUtil::SafeAckFunc(node, [fn] { fn->call({}); }));
}

void skeletonLanded(Node* node, const RecordRef& rec, const std::optional<std::string>& path) {
  if (!stillWanted(node, rec, &PortraitState::skPath, path, &PortraitState::skcleanupInfo)) return;
  const core::Ref<Node> keep(node);
  PortraitState& st = detail::stateOf(*node);
  if (st.skAnima && st.curAnimaPath != st.skPath) {
    st.skAnima->removeFromParent();
    st.skAnima = nullptr;
    st.curAnimaPath.reset();
  }
  if (path && !st.skAnima) {
    st.skAnima = detail::makeAnima(*path);
    node->addChild(st.skAnima);
    st.curAnimaPath = path;
  }
  st.skcleanupInfo.landed(rec);
  if (!st.skAnima) return;
  SkeletonNode& anima = *st.skAnima;
  PortraitState& as = detail::stateOf(anima);
  const std::weak_ptr<int> alive = st.alive;
  if (st.skStartFunc && !as.startListener) {
    as.startListener = true;
    anima.setStartListener([node, alive](const TrackEntry&) { deferTaken(node, alive, &PortraitState::skStartFunc); });
  }
  if (st.skEndFunc && !as.endListener) {
    as.endListener = true;
    anima.setCompleteListener([node, alive](const TrackEntry&) { deferTaken(node, alive, &PortraitState::skEndFunc); });
  }
  const std::string name = st.skName.value_or("animation");
  anima.setAnimation(0, name, !st.skEndFunc);
  as.curAnimaName = name;
}

void modelLanded(Node* node, const RecordRef& rec, const std::string& path) {
  if (!stillWanted(node, rec, &PortraitState::modelName, path, &PortraitState::mdcleanupInfo)) return;
  const core::Ref<Node> keep(node);
  PortraitState& st = detail::stateOf(*node);
  if (st.modelAnima) st.modelAnima->removeFromParent();
  st.modelAnima = detail::makeAnima(path);
  node->addChild(st.modelAnima);
  st.modelAnima->setAnimation(0, "idle", true);
  detail::stateOf(*st.modelAnima).curAnimaName = "idle";
  st.mdcleanupInfo.landed(rec);
}

void modelTapped(Node* node, const std::weak_ptr<int>& alive) {
  if (alive.expired()) return;
  PortraitState& st = detail::stateOf(*node);
  if (!st.modelAnima || !st.modelName) return;
  SkeletonNode* anima = st.modelAnima.get();
  PortraitState& as = detail::stateOf(*anima);
  if (as.curAnimaName != "idle") return;
  if (!as.showEvent) {
    as.showEvent = true;
    anima->setCompleteListener([anima](const TrackEntry&) {
      anima->setAnimation(0, "idle", true);
      detail::stateOf(*anima).curAnimaName = "idle";
    });
  }
  as.curAnimaName = "attack";
  anima->setAnimation(0, "attack", false);
}

}  // namespace

bool IsSkeletonExist(const std::string& skPath) {
  return engine::FileUtils::instance().isFileExist(skPath + "/skeleton.json");
}

Node* SetSkeletonAnima(Node* node, const std::optional<std::string>& skPath, const std::string& skName,
                       core::Ref<core::Callable> endFunc, core::Ref<core::Callable> startFunc) {
  detail::requireNode(node, "SetSkeletonAnima");
  PortraitState& st = detail::stateOf(*node);
  if (st.skName == skName && st.skPath == skPath && st.skEndFunc == endFunc && st.skStartFunc == startFunc) return node;
  st.skName = skName;
  st.skPath = skPath;
  st.skEndFunc = std::move(endFunc);
  st.skStartFunc = std::move(startFunc);
  RecordRef rec = st.skcleanupInfo.add();
  detail::installCleanup(*node, st.skcleanupInfo, skeletonCleanup);
  std::vector<std::string> keys;
  if (skPath) {
    detail::registerSkeleton(*skPath);
    keys.push_back(*skPath);
  }
  detail::load(rec, std::move(keys), false, "PortraitUpdateSkeleton" + skPath.value_or(""),
               [node, rec, skPath] { skeletonLanded(node, rec, skPath); });
  return node;
}

void SetHeroHead(Node* node, const std::optional<std::string>& icon) {
  detail::requireNode(node, "SetHeroHead");
  if (!icon) {
    SetIcon(node, core::Value());
    SetSkeletonAnima(node, std::nullopt);
    return;
  }
  const std::string skeleton = "skeleton/herohead/b" + *icon;
  if (IsSkeletonExist(skeleton)) {
    SetIcon(node, core::Value());
    SetSkeletonAnima(node, skeleton, "idle");
    return;
  }
  SetSkeletonAnima(node, std::nullopt);
  IconOptions still;
  still.sync = true;
  SetIcon(node, core::Value("head/b" + *icon), still);
}

Node* SetSoldierModel(Node* node, const std::string& resid, engine::ui::Widget* showTouch) {
  detail::requireNode(node, "SetSoldierModel");
  const std::string path = "skeleton/soldier/" + resid;
  PortraitState& st = detail::stateOf(*node);
  if (st.modelName == path) return node;
  st.modelName = path;
  RecordRef rec = st.mdcleanupInfo.add();
  detail::installCleanup(*node, st.mdcleanupInfo, modelCleanup);
  detail::registerSkeleton(path);
  detail::load(rec, {path}, false, "PortraitUpdateModel" + path, [node, rec, path] { modelLanded(node, rec, path); });
  if (showTouch) {
    PortraitState& ws = detail::stateOf(*showTouch);
    if (!ws.showClickHandler) {
      ws.showClickHandler = true;
      showTouch->addClickEventListener(
          [node, alive = std::weak_ptr<int>(st.alive)](engine::ui::Widget*) { modelTapped(node, alive); });
    }
  }
  return node;
}

std::optional<std::string> SkeletonPath(const Node* node) { return detail::fieldOf(node, &PortraitState::skPath); }

std::optional<std::string> SkeletonName(const Node* node) { return detail::fieldOf(node, &PortraitState::skName); }

core::Ref<core::Callable> SkeletonEndFunc(const Node* node) { return detail::fieldOf(node, &PortraitState::skEndFunc); }

SkeletonNode* SkeletonAnima(const Node* node) { return detail::nodeOf(node, &PortraitState::skAnima); }

std::optional<std::string> ModelName(const Node* node) { return detail::fieldOf(node, &PortraitState::modelName); }

SkeletonNode* ModelAnima(const Node* node) { return detail::nodeOf(node, &PortraitState::modelAnima); }

std::optional<std::string> CurAnimaName(const Node* anima) {
  return detail::fieldOf(anima, &PortraitState::curAnimaName);
}

}  // namespace app::PortraitUtil
