/*
 * Greys node trees or switches them to overlay drawing, picking the engine call that fits the
 * node's kind. A table keyed by node address holds each node's grey state and a text's former
 * colour; SetNodeOverlay reads the grey state to choose its look, so greying has to come before
 * overlay. Recursive calls walk down through lookChildren and store a callback by way of
 * PortraitUtil that repeats the call when a picture arrives. The module and the common view
 * operation at the end offer the same functions to data.
 */
#include "app/controls/component/colorutil.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/bindstate.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/log.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/text/label.hpp"
#include "engine/tilemap/tile_map_node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text.hpp"

namespace app {
namespace {

using engine::Node;
using engine::render::Look;

const core::LogDomain kLog("ui");

struct LookState {
  bool isGray = false;
  std::optional<bool> nodeGray;
  std::optional<engine::ui::Color4B> colorUtilValue;
};

// Each entry goes when its node is destroyed (whenNodeDestroyed), so an
// address never finds the state of a node that was there before.
std::unordered_map<const Node*, std::unique_ptr<LookState>>& states() {
  // Never destroyed: nodes released at exit still find the map.
  static auto* map = new std::unordered_map<const Node*, std::unique_ptr<LookState>>();
  return *map;
}

// Looks without creating, so merely asking about a node adds no entry and no destruction hook; the
// queries below then answer false or nothing.
const LookState* findState(const Node& node) {
  auto& map = states();
  auto it = map.find(&node);
  return it == map.end() ? nullptr : it->second.get();
}

// Finds the node's entry or creates it. Only creation registers the destruction hook, so there is
// one hook per entry. The reference stays good while other nodes gain entries, but not beyond the
// node's own life.
LookState& state(Node& node) {
  auto& map = states();
  auto it = map.find(&node);
  if (it != map.end()) return *it->second;
  LookState& s = *map.emplace(&node, std::make_unique<LookState>()).first->second;
  ViewUtil::whenNodeDestroyed(node, [n = &node] {
    auto& m = states();
    auto found = m.find(n);
    if (found == m.end()) return;
    // Out of the map before it goes.
    std::unique_ptr<LookState> gone = std::move(found->second);
    m.erase(found);
  });
  return s;
}

ColorUtil::ProgramCheck& programCheck() {
  static ColorUtil::ProgramCheck check;
  return check;
}

bool programAvailable(Look look) {
  const ColorUtil::ProgramCheck& check = programCheck();
  // With no check installed the program counts as available.
  return !check || check(engine::render::programName(look));
}

// The node that draws: a widget passes its look on to its own pictures.
void applyLook(Node& node, Look look) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(&node))
    w->setLook(look);
  else if (auto* s = dynamic_cast<engine::render::SpriteNode*>(&node))
    s->setLook(look);
  else if (auto* r = dynamic_cast<engine::ui::ImageRenderer*>(&node))
    r->setLook(look);
}

void grayText(engine::ui::Text& text, LookState& s, bool grey) {
  if (grey) {
    // Saved on the first greying only: a repeated one would store the grey level as the original
    // colour, and the restore could not bring the real one back.
    if (!s.colorUtilValue) s.colorUtilValue = text.getTextColor();
    const std::uint8_t l = ColorUtil::grayLevel(s.colorUtilValue->rgb());
    // The level is worked out from the saved colour but the alpha is the current one, so a fade
    // made while grey survives a repeated greying. The restore puts back the saved colour with its
    // saved alpha.
    text.setTextColor({l, l, l, text.getTextColor().a});
  } else if (s.colorUtilValue) {
    text.setTextColor(*s.colorUtilValue);
    s.colorUtilValue.reset();
  }
}

core::Value nodeValue(Node& n) { return core::Value(core::Ref<core::HostObject>(&n)); }

}  // namespace

// Tests run from the specific kinds to the broad ones, and the first match wins. GrayNode casts
// statically on the answer, so a kind may only be returned for a node that really has the class
// cast to there.
NodeKind nodeKind(const Node& node) {
  const Node* n = &node;
  if (dynamic_cast<const engine::ui::LoadingBar*>(n)) return NodeKind::LoadingBar;
  if (dynamic_cast<const engine::ui::ImageView*>(n)) return NodeKind::ImageView;
  if (dynamic_cast<const engine::ui::Button*>(n)) return NodeKind::Button;
  if (dynamic_cast<const engine::ui::Text*>(n)) return NodeKind::Text;
  if (dynamic_cast<const RichText*>(n)) return NodeKind::RichText;
  if (dynamic_cast<const engine::render::SpriteNode*>(n)) return NodeKind::Sprite;
  if (dynamic_cast<const engine::ui::RadialProgress*>(n)) return NodeKind::ProgressTimer;
  if (dynamic_cast<const engine::skeleton::SkeletonNode*>(n)) return NodeKind::Skeleton;
  // These broad classes come last: a button or text tested against Widget first would end up as
  // Other and lose its own treatment.
  if (dynamic_cast<const engine::ui::Widget*>(n) || dynamic_cast<const engine::render::RenderNode*>(n) ||
      dynamic_cast<const engine::ui::TableViewCell*>(n) || dynamic_cast<const engine::tilemap::TileMapNode*>(n))
    return NodeKind::Other;
  return NodeKind::PlainNode;
}

// Returns counted references in a list of its own, so a walk can go on even if the node's child
// list changes under it.
std::vector<core::Ref<Node>> lookChildren(const Node& node) {
  std::vector<core::Ref<Node>> out;
  const auto* widget = dynamic_cast<const engine::ui::Widget*>(&node);
  const auto* rich = dynamic_cast<const engine::ui::RichTextWidget*>(&node);
  for (const core::Ref<Node>& c : node.getChildren()) {
    // Skipped under a widget only; a label or image renderer below any other node is walked like
    // the rest.
    if (widget &&
        (dynamic_cast<const engine::ui::ImageRenderer*>(c.get()) || dynamic_cast<const engine::text::Label*>(c.get())))
      continue;
    if (rich && c.get() == rich->getInnerRenderer()) continue;
    out.push_back(c);
  }
  return out;
}

void setLookCallBack(Node& node, const std::string& key, std::function<void()> fn) {
  PortraitUtil::SetIconCompleteCallBack(&node, key, std::move(fn));
}

bool hasLookCallBack(const Node& node, std::string_view key) {
  return PortraitUtil::HasIconCompleteCallBack(&node, key);
}

void reapplyNodeLook(Node& node) { PortraitUtil::RunIconCompleteCallBacks(&node); }

namespace ColorUtil {

// For example (200, 100, 50) gives 42.52 + 71.52 + 3.61 = 117.65, floored to 117.
std::uint8_t grayLevel(engine::Color3B c) {
  const double l = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
  return static_cast<std::uint8_t>(std::floor(l));
}

void GrayNode(Node& node, bool isGray, bool isRecursive, std::optional<bool> nodeIsGray) {
  LookState& s = state(node);
  if (nodeIsGray) s.nodeGray = *nodeIsGray;
  // The node's own flag wins over a false from above: after a call with nodeIsGray true,
  // GrayNode(node, false) still draws it grey until a call passes nodeIsGray false. An omitted
  // nodeIsGray leaves the flag as it was.
  const bool grey = isGray || s.nodeGray.value_or(false);
  switch (nodeKind(node)) {
    case NodeKind::Sprite:
      // Sets a plain grey or normal look, which replaces an overlay look; an overlay that should
      // remain has to be applied again afterwards.
      static_cast<engine::render::SpriteNode&>(node).setLook(grey ? Look::Grey : Look::Normal);
      break;
    case NodeKind::Text: grayText(static_cast<engine::ui::Text&>(node), s, grey); break;
    case NodeKind::RichText: static_cast<RichText&>(node).setGray(grey); break;
    case NodeKind::ImageView:
    case NodeKind::LoadingBar:
      static_cast<engine::ui::ImageWidget&>(node).setLook(grey ? Look::Grey : Look::Normal);
      break;
    // The kit's disabled look; the button still takes touches.
    case NodeKind::Button: static_cast<engine::ui::Button&>(node).setBright(!grey); break;
    case NodeKind::PlainNode: break;
    case NodeKind::Other:
      // A panel's fill and picture: a button made of a bare plate would
      // otherwise look active while greyed.
      if (auto* panel = dynamic_cast<engine::ui::Layout*>(&node)) {
        panel->setLook(grey ? Look::Grey : Look::Normal);
        break;
      }
      // Nodes of Other kind that are no panel are only logged, like the two kinds below; their
      // state is still recorded and their children still walked.
      [[fallthrough]];
    case NodeKind::ProgressTimer:
    case NodeKind::Skeleton:
      kLog.debug("unknow node %s at ColorUtil.GrayNode", std::string(node.typeName()).c_str());
      break;
  }
  // Recorded for kinds that draw no differently too, and before the children are visited.
  s.isGray = grey;
  if (!isRecursive) return;
  // Stores the isGray passed in, not the combined result, so each re-run consults the node's own
  // flag as it is then. The raw pointer suffices because the entry lives on the node, and a
  // counted one would keep the node alive.
  setLookCallBack(node, kGrayKey, [n = &node, isGray] { GrayNode(*n, isGray, true); });
  // Children get the combined result: a node grey by its own flag greys its subtree even when
  // isGray is false.
  for (const core::Ref<Node>& c : lookChildren(node)) GrayNode(*c, grey, true);
}

void SetNodeOverlay(Node& node, bool isOverlay, bool isRecursive) {
  const NodeKind kind = nodeKind(node);
  // Progress timers and skeletons keep their look, but the walk still goes on into their children.
  if (kind != NodeKind::ProgressTimer && kind != NodeKind::Skeleton) {
    const bool grey = isGray(node);
    Look look = grey ? Look::Grey : Look::Normal;
    if (isOverlay) {
      look = grey ? Look::GreyOverlay : Look::Overlay;
      // Checked for switching on only, as the grey and normal looks need no overlay program.
      // Returning here also skips this node's subtree and stores no re-application.
      if (!programAvailable(look)) {
        kLog.info("no program %s: overlay left as it is", grey ? kGrayOverlayProgram : kOverlayProgram);
        return;
      }
    }
    applyLook(node, look);
  }
  if (!isRecursive) return;
  // Grey is read again when this runs, so a node greyed since then gets the grey overlay.
  setLookCallBack(node, kOverlayKey, [n = &node, isOverlay] { SetNodeOverlay(*n, isOverlay, true); });
  for (const core::Ref<Node>& c : lookChildren(node)) SetNodeOverlay(*c, isOverlay, true);
}

bool isGray(const Node& node) {
  const LookState* s = findState(node);
  return s && s->isGray;
}

std::optional<bool> nodeGray(const Node& node) {
  const LookState* s = findState(node);
  return s ? s->nodeGray : std::nullopt;
}

std::optional<engine::ui::Color4B> savedTextColor(const Node& node) {
  const LookState* s = findState(node);
  return s ? s->colorUtilValue : std::nullopt;
}

void setProgramCheck(ProgramCheck check) { programCheck() = std::move(check); }

core::Value module() {
  static core::Ref<ServiceModule> m = [] {
    auto mod = ServiceModule::create("ColorUtil");
    mod->method("GrayNode", core::function([](core::Args a) {
                  Node& node = core::argAs<Node>(a, 0, "GrayNode");
                  // An omitted isRecursive means true here, and an omitted nodeIsGray stays empty,
                  // which leaves the node's own flag alone.
                  GrayNode(node, core::argAs<bool>(a, 1, "GrayNode"),
                           core::argAs<std::optional<bool>>(a, 2, "GrayNode").value_or(true),
                           core::argAs<std::optional<bool>>(a, 3, "GrayNode"));
                  return nodeValue(node);
                }))
        .method("SetNodeOverlay", core::function([](core::Args a) {
                  Node& node = core::argAs<Node>(a, 0, "SetNodeOverlay");
                  SetNodeOverlay(node, core::argAs<bool>(a, 1, "SetNodeOverlay"),
                                 core::argAs<std::optional<bool>>(a, 2, "SetNodeOverlay").value_or(true));
                  return nodeValue(node);
                }));
    return mod;
  }();
  return core::Value(m);
}

}  // namespace ColorUtil

void registerColorUtil() {
  ServiceCatalog::instance().provide("component", "colorUtil", ColorUtil::module);
  // Goes through the module's method, so argument checks and defaults are kept in one place.
  ViewUtil::RegisterCommonViewOperation(
      "GrayNode", core::function([](core::Args a) { return ColorUtil::module().asHost().call("GrayNode", a); }));
}

}  // namespace app
