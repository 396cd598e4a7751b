#pragma once
// ViewUtil, the toolbox half: translated texts and sprite frames in nodes,
// a centred row of nodes, finding views and nodes in the running scene,
// texts drawn from image-font frames, measuring and cutting UTF-8 texts, a
// tap anywhere on the screen and the name of a movement's direction.
//
// Texts are walked with core::utf8LeadLength, the one table of character
// lengths by lead byte; a character cut short by the end of a text ends
// there, so no walk reads past a text (server names arrive unchecked).
//
// What these operations keep on a node rides on it as named fields
// (SetBoundField): a label's "localString", the character nodes
// "sfStrList" of an image-font text and each character's "frameWidth" and
// "frameHeight".

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace engine::layout {
class Timeline;
}
namespace engine::render {
class SpriteNode;
}
namespace engine::skeleton {
class SkeletonNode;
}
namespace engine::ui {
class RadialProgress;
}

namespace app {
class ServiceModule;
}

namespace app::ViewUtil {

// ---- texts ----

// Bytes of the character starting at text[i] (i < size): its lead byte's
// length, cut to what is left of the text.
std::size_t Utf8CharAt(std::string_view text, std::size_t i);

struct StringLen {
  std::size_t chars = 0;  // characters
  std::size_t width = 0;  // one-byte characters count 1, longer ones 2
};
StringLen GetStringLen(std::string_view text);
// Whether some character is longer than one byte.
bool IsStringChn(std::string_view text);
// The text when it has at most limit characters; else its first (limit -
// the end mark's characters) characters and the end mark, exactly limit
// characters long (the end mark alone when it is that long or longer).
std::string CheckLongString(std::string_view text, std::size_t limit, std::string_view endMark);

// ---- labels and frames ----

// The first call keeps the label's text as its key "localString"; every
// call sets the text to the lookup of that key filled with args. Returns
// the label. Raises for a node that is not a text label.
engine::Node* SetLocalString(engine::Node* label, core::Args args = {});
// The key SetLocalString keeps on the label, if any.
std::optional<std::string> LocalStringOf(const engine::Node& label);
// No name: hides the node. Else shows the loaded frame on a sprite (as its
// frame) or an image view (as its image) and makes the node visible; other
// kinds are only shown. Returns the node.
engine::Node* SetSpriteFrame(engine::Node* node, std::string_view frameName);

// Declares the skeleton resource item of the folder path (its
// "skeleton.json", "skeleton.png" and "skeleton.atlas"), loads it and adds a
// skeleton node of it to node. The skeleton node's cleanup takes it out of
// its parent and unloads the item. Null for an absent node, or (with an
// error line) when the skeleton cannot be made.
core::Ref<engine::skeleton::SkeletonNode> SetSimpleSkeleton(engine::Node* node, const std::string& path);
// Puts a radial progress bar of the sprite's picture where the sprite stood
// (its parent, position and anchor) and takes the sprite out.
core::Ref<engine::ui::RadialProgress> CreateRadialProgress(engine::render::SpriteNode& sprite);
// A generic layout view of the layout under parent, its layout timeline
// ("timeLine") running on it and playing animation in a loop.
core::Ref<engine::Node> CreateUIView(engine::Node& parent, const std::string& layout, const std::string& animation);
// The timeline CreateUIView keeps on its view (null for other nodes).
engine::layout::Timeline* CreatedTimeline(engine::Node& view);

// ---- rows and boxes ----

// The node's content rectangle united with its children's boxes (each
// shifted by its child's position), times the node's scale.
engine::Rect NodeBox(const engine::Node& node);
// Lays the visible nodes out as a row centred in their parent: only x
// positions change; hidden nodes keep theirs and take no room.
void CenterWithParent(const std::vector<engine::Node*>& nodes);
// The node's content size becomes the size of NodeBox.
void SetContentSizeWithChildren(engine::Node& node);

// ---- the running scene ----

struct SceneView {
  engine::Node* view = nullptr;
  std::size_t index = 0;  // among the scene's children, from 1
  std::size_t count = 0;  // the scene's children
};
// The first direct child of the running scene of that name (a view by its
// creation name); nothing when none matches or no scene runs.
std::optional<SceneView> FindSceneView(std::string_view name);
// The first node of that name, depth first in pre-order from the running
// scene itself; null when none matches.
engine::Node* SearchUINode(std::string_view name);
// Claims and swallows every touch on the touch node and calls callback
// when a touch ends (not when it is cancelled). Without a touch node an
// empty one is added to the running scene at z-order 101 and stays there.
// Returns the touch node, so that a caller can remove the one made here.
engine::Node* SetScreenTouch(std::function<void()> callback, engine::Node* touchNode = nullptr);
constexpr int kScreenTouchZOrder = 101;

// ---- image-font texts ----

constexpr std::string_view kFontFramePrefix = "mainmenu/fnt";
// Draws text from frames named prefix + code point + ".png" as one child
// node per character ("sfStrList", reused and extended, never shortened);
// characters whose frame is not loaded take no room. The block stands on a
// common baseline, aligned on the node's origin by anchor.
void SetSpriteFrameStr(engine::Node& node, std::string_view text, float spacing = 0,
                       engine::Vec2 anchor = engine::Vec2(0.5f, 0.5f), std::string_view prefix = kFontFramePrefix);
// The character nodes of SetSpriteFrameStr (empty before the first call).
std::vector<engine::Node*> SpriteFrameStrNodes(engine::Node& node);
// Calls fn with the picture of each character node that shows one.
void ForEachSpriteFrameSpr(engine::Node& node, const std::function<void(engine::render::SpriteNode&)>& fn);

// ---- directions ----

// "Right", "RightUp", "Up", ... for the 45-degree sector around the vector
// (y up); a zero vector gives "LeftUp".
std::string GetAnimationDirection(engine::Vec2 v);

// Adds the operations above to a viewUtil module and SetLocalString and
// SetSpriteFrame to the common view operations.
void addViewUtilNodes(ServiceModule& module);
void registerViewUtilNodes();

}  // namespace app::ViewUtil
