#pragma once
// PortraitUtil puts icons, masked icons, skeleton animations and soldier
// models onto nodes that views already own. It loads through RES by
// reference count, asynchronously unless told otherwise, and keeps on each
// node what it was last asked to show, so that
//   - asking again for what a node already shows costs nothing;
//   - a load that lands after the node was asked for something else never
//     overwrites the newer request;
//   - sprites, masks, clipping nodes and animation nodes are reused when
//     only the picture or the animation changes;
//   - a node holds references only on what it shows: a request's references
//     go back once a newer one has landed (a reused list cell does not hoard
//     every texture it ever showed), and all of them at the node's cleanup.
//
// Icon names: a text N shows "icon/" + N + postFix; "#S/frame" shows the
// frame "S/frame" of the sheet "spritesheets/S.plist"; a function gives the
// path itself; nothing shows nothing. A mask T is "icon/" + T + ".png". A
// skeleton path P is a folder of skeleton.json, skeleton.atlas and
// skeleton.png.
//
// Effects that must also reach pictures landing later (grey, overlay,
// quality tint) register a callback with SetIconCompleteCallBack: every
// icon that lands on the node runs the node's callbacks.
//
// Main thread only. The state goes with the node.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace engine::render {
class ClippingNode;
class SpriteNode;
}  // namespace engine::render
namespace engine::skeleton {
class SkeletonNode;
}
namespace engine::ui {
class Widget;
}

namespace app::PortraitUtil {

struct IconOptions {
  std::optional<std::string> stencil;  // mask name T, "icon/" + T + ".png"
  std::string postFix = ".png";        // not applied to "#" names or function results
  engine::Vec2 anchor{0.5f, 0.5f};
  bool sync = false;  // loaded before the call returns
};

// name: a text, a function giving the path (or nothing), or nothing.
// Gives the node.
engine::Node* SetIcon(engine::Node* node, const core::Value& name, const IconOptions& options = {});
// Stores func under tag in the node's callback map, replacing an earlier
// one of that tag; every icon that lands on the node runs the whole map.
void SetIconCompleteCallBack(engine::Node* node, const std::string& tag, std::function<void()> func);
bool HasIconCompleteCallBack(const engine::Node* node, std::string_view tag);
// Runs the node's callback map as a landing icon does: in tag order, from a
// copy, so each callback may replace its own entry.
void RunIconCompleteCallBacks(engine::Node* node);
// A decoration dropped when the next icon lands on the node (not when it is
// asked for); replaces an earlier one.
void SetIconSubNode(engine::Node* node, std::vector<core::Ref<engine::Node>> subNodes);

// A clipping node made once on the node; its mask is "icon/" + name +
// postFix (name a text) or the function's path. Gives the clipping node.
engine::render::ClippingNode* CreateClipping(engine::Node* node, const core::Value& name,
                                             const IconOptions& options = {});

// A new node showing "icon/" + name + ".png" once loaded, clipped by the
// mask file when one is given.
core::Ref<engine::Node> GetIconNode(const std::string& name, float scale = 1,
                                    const std::optional<std::string>& stencilFileName = {});

// Whether the folder holds "skeleton.json".
bool IsSkeletonExist(const std::string& skPath);
// Plays skName of the skeleton at skPath on the node: looping without
// endFunc, once with it. startFunc and endFunc run on the frame after the
// animation's start and completion, while the node lives. No path removes
// the animation node. The same call again does nothing.
engine::Node* SetSkeletonAnima(engine::Node* node, const std::optional<std::string>& skPath,
                               const std::string& skName = "animation", core::Ref<core::Callable> endFunc = {},
                               core::Ref<core::Callable> startFunc = {});
// A hero's head: "skeleton/herohead/b" + icon looping "idle" when it
// exists, else the picture "head/b" + icon loaded at once; nothing clears
// both.
void SetHeroHead(engine::Node* node, const std::optional<std::string>& icon);
// "skeleton/soldier/" + resid looping "idle"; a tap on showTouch plays
// "attack" once, then "idle" again.
engine::Node* SetSoldierModel(engine::Node* node, const std::string& resid, engine::ui::Widget* showTouch = nullptr);

// What a node was last asked for and shows (nothing when absent).
std::optional<std::string> PortraitName(const engine::Node* node);     // path, or "#" and the frame
std::optional<std::string> PortraitStencil(const engine::Node* node);  // mask path
engine::render::SpriteNode* PortraitSprite(const engine::Node* node);  // portraitSpr
engine::render::ClippingNode* PortraitClip(const engine::Node* node);  // while a mask is in use
std::optional<std::string> ClippingName(const engine::Node* node);
std::optional<std::string> SkeletonPath(const engine::Node* node);  // skPath
std::optional<std::string> SkeletonName(const engine::Node* node);  // skName
core::Ref<core::Callable> SkeletonEndFunc(const engine::Node* node);
engine::skeleton::SkeletonNode* SkeletonAnima(const engine::Node* node);  // skAnima
std::optional<std::string> ModelName(const engine::Node* node);
engine::skeleton::SkeletonNode* ModelAnima(const engine::Node* node);
// The animation last started on an animation node of these operations.
std::optional<std::string> CurAnimaName(const engine::Node* anima);

// The module as data sees it: GetIconNode, SetIconCompleteCallBack,
// SetIcon, CreateClipping, SetSoldierModel, IsSkeletonExist,
// SetSkeletonAnima.
core::Value module();

}  // namespace app::PortraitUtil

namespace app {
// Provides "component"/"portraitUtil" and puts SetIcon on every bound view.
void registerPortraitUtil();
}  // namespace app
