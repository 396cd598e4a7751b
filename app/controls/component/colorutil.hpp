#pragma once
// ColorUtil draws a node tree grey (disabled, locked or empty things) or in
// overlay mode (pressed buttons, flashes). Both act by the node's exact kind
// and reach pictures that arrive later: working on a tree, they leave a
// re-application on every node it holds, which runs again whenever a
// picture lands on that node (reapplyNodeLook).
//
// What is kept on a node (it goes when the node is destroyed):
//   isGray     whether GrayNode last drew the node grey (overlay reads it)
//   nodeGray   the node's own grey flag: it stays grey whatever its parents
//              pass down
//   ColorUtilValue  a text's colour before it was greyed, while it is grey
//   the look re-applications, by key: "ColorUtil" (grey),
//              "ColorUtil_Overlay" (overlay) and the quality tint's key
//
// The widget kit's own drawing parts (the image renderers and labels inside
// a widget, a rich text's laid-out pieces) are the widget's business: the
// tree walks pass over them.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/ui/widget.hpp"

namespace app {

// What the look operations tell nodes apart by. A class derived from one of
// these counts as it; the kit's and the engine's other nodes are Other.
enum class NodeKind {
  Sprite,
  ImageView,
  Text,
  RichText,
  Button,
  LoadingBar,
  PlainNode,
  ProgressTimer,
  Skeleton,
  Other
};
NodeKind nodeKind(const engine::Node& node);
// The children a look operation walks into: the node's children as they
// are now, less the widget kit's own drawing parts.
std::vector<core::Ref<engine::Node>> lookChildren(const engine::Node& node);

// ---- Re-applying a node's look when a picture lands ----

// The re-applications are entries of the node's icon callback map
// (PortraitUtil::SetIconCompleteCallBack), which every landing icon runs.
// Stores fn under key, replacing an earlier one. fn must not hold a
// reference on the node (it lives on it).
void setLookCallBack(engine::Node& node, const std::string& key, std::function<void()> fn);
bool hasLookCallBack(const engine::Node& node, std::string_view key);
// The icon code calls this each time an icon (or any picture) lands on the
// node: the node's grey, overlay and quality re-applications run again over
// the node and its subtree as it is now, so a picture that loads after the
// effect shows the effect too. They run in the order of their keys (grey
// before overlay, whose program depends on the grey state), from a copy, so
// each may replace its own entry.
void reapplyNodeLook(engine::Node& node);

namespace ColorUtil {

inline constexpr const char* kGrayKey = "ColorUtil";
inline constexpr const char* kOverlayKey = "ColorUtil_Overlay";
// Programs by the names the feature code uses; they are the engine's
// built-in overlay programs.
inline constexpr const char* kOverlayProgram = "custom_overlay";
inline constexpr const char* kGrayOverlayProgram = "custom_grayoverlay";

// Greys (isGray) or restores the node and, when recursive, its subtree.
// nodeIsGray, when given, first becomes the node's own grey flag. A child
// whose own flag is set stays grey when its parent is restored.
void GrayNode(engine::Node& node, bool isGray, bool isRecursive = true, std::optional<bool> nodeIsGray = {});
// Switches the node and, when recursive, its subtree to or from overlay
// drawing ("custom_grayoverlay" over a grey node). When the program cannot
// be had, nothing changes at all.
void SetNodeOverlay(engine::Node& node, bool isOverlay, bool isRecursive = true);

bool isGray(const engine::Node& node);
std::optional<bool> nodeGray(const engine::Node& node);
// ColorUtilValue: the colour a grey text had before.
std::optional<engine::ui::Color4B> savedTextColor(const engine::Node& node);
// floor(0.2126 R + 0.7152 G + 0.0722 B), the grey text's level.
std::uint8_t grayLevel(engine::Color3B colour);

// Whether the engine can give the program of that engine name ("overlay",
// "grey_overlay"). The built-ins come with every renderer, so by default
// they are there; a host without them (or a test) says otherwise.
using ProgramCheck = std::function<bool(std::string_view engineProgram)>;
void setProgramCheck(ProgramCheck check);

// The module as data sees it: GrayNode(node, isGray, isRecursive,
// nodeIsGray), SetNodeOverlay(node, isOverlay, isRecursive).
core::Value module();

}  // namespace ColorUtil

// Provides "component"/"colorUtil" and the common view operation GrayNode.
void registerColorUtil();

}  // namespace app
