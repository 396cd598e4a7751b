/*
 * Prepares and adjusts the nodes of views: label texts, sprite frames, skeletons, radial bars,
 * layout views, node boxes and texts drawn as pictures. What must outlast a call, such as a
 * label's text key, a view's timeline or the list of character nodes, is stored as a bound field
 * on the node itself. Texts are walked by UTF-8 character through one length helper, and boxes are
 * computed by recursion through the children. The last part wraps these functions as callables
 * that check and convert data arguments, and registers them as module methods, some also as common
 * view operations.
 */
#include "app/controls/component/viewutil_nodes.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/host_convert.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/utf8.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/layout/layout.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "packages/resource/res.hpp"

namespace app::ViewUtil {
namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

constexpr std::string_view kLocalString = "localString";
constexpr std::string_view kSfStrList = "sfStrList";
// Size of the frame a character node shows, 0 when it shows none; SetSpriteFrameStr writes it in
// its first loop and reads it back when it places the nodes.
constexpr std::string_view kFrameWidth = "frameWidth";
constexpr std::string_view kFrameHeight = "frameHeight";
// The picture child of an image-font character node.
constexpr std::string_view kCharPicture = "sfStrSpr";
constexpr std::string_view kTimeLine = "timeLine";
constexpr const char* kLayoutView = "base.view.uiemptyview";

// The timeline a view of CreateUIView keeps as its field.
struct TimeLineField final : core::HostObject {
  // A host object around the timeline, so that it fits in a Value and thus in a bound field.
  explicit TimeLineField(core::Ref<engine::layout::Timeline> t) : timeline(std::move(t)) {}
  std::string_view typeName() const override { return "Timeline"; }
  core::Ref<engine::layout::Timeline> timeline;
};

// Code point of the character at text[i] of len bytes: the lead byte's
// payload bits, then six bits of each further byte.
std::uint32_t codePointAt(std::string_view text, std::size_t i, std::size_t len) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // Covers ASCII and also a lead byte at the very end of the text whose further bytes are missing;
  // such a byte stands for itself.
  if (len == 1) return lead;
  const std::size_t announced = core::utf8LeadLength(lead);
  // The shift follows the announced length, not len, so a character cut short still has its lead
  // byte masked rightly. For the bytes E4 B8 AD the mask is 0x7F >> 3 = 0x0F and cp starts at 4;
  // the next bytes make it 0x138 and then 0x4E2D.
  std::uint32_t cp = lead & (0x7Fu >> announced);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  return cp;
}

// Byte offsets where the characters start, and the text's size last.
std::vector<std::size_t> charStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); i += Utf8CharAt(text, i)) starts.push_back(i);
  // The closing entry makes starts[n] a valid cut for every n up to the number of characters: "ab"
  // gives 0, 1, 2.
  starts.push_back(text.size());
  return starts;
}

engine::render::SpriteNode* charPicture(Node& charNode) {
  return dynamic_cast<engine::render::SpriteNode*>(charNode.getChildByName(kCharPicture));
}

// Takes away the picture and keeps the character node, so that a later, longer text can use the
// node again.
void clearCharPicture(Node& charNode) {
  if (Node* pic = charNode.getChildByName(kCharPicture)) charNode.removeChild(pic);
}

// Shows the frame centred on the character node, reusing its picture.
void showCharPicture(Node& charNode, const engine::assets::SpriteFrame& frame) {
  engine::render::SpriteNode* pic = charPicture(charNode);
  if (!pic) {
    auto made = engine::render::SpriteNode::create();
    made->setName(std::string(kCharPicture));
    made->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The parent's reference keeps the picture alive once made goes out of scope, so the raw
    // pointer stays usable below.
    charNode.addChild(made);
    pic = made.get();
  }
  engine::assets::setSpriteFrame(*pic, frame);
}

Node* nodeArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isHost() ? dynamic_cast<Node*>(&v.asHost()) : nullptr;
}

Node& requireNode(core::Args a, std::size_t i, const char* op) {
  Node* n = nodeArg(a, i);
  // i counts from zero while the raised message counts arguments from one, hence i + 1.
  if (!n) core::raiseBadArgument(i + 1, op, "node", core::arg(a, i).kindName());
  return *n;
}

// Each axis falls back on its own: {x = 3} with the fallback (0.5, 0.5) gives (3, 0.5). Anything
// but a table gives the whole fallback.
Vec2 vecArg(core::Args a, std::size_t i, Vec2 fallback) {
  const core::Value& v = core::arg(a, i);
  if (!v.isTable()) return fallback;
  const core::Table& t = v.asTable();
  return Vec2(static_cast<float>(t.get("x").numberOr(fallback.x)), static_cast<float>(t.get("y").numberOr(fallback.y)));
}

// A null node becomes an empty Value, so data callers get nil rather than a reference to nothing.
core::Value nodeValue(Node* n) { return n ? core::Value(core::Ref<Node>(n)) : core::Value(); }

// Both are module methods and common view operations.
const core::Ref<core::Callable>& setLocalStringOp() {
  // Held in a function-local static, so the module and the view operations share one callable,
  // made on first use. The arguments after the label go on to the localization.
  static const core::Ref<core::Callable> op = core::function(
      [](core::Args a) { return nodeValue(SetLocalString(&requireNode(a, 0, "SetLocalString"), argsFrom(a, 1))); });
  return op;
}

const core::Ref<core::Callable>& setSimpleSkeletonOp() {
  static const core::Ref<core::Callable> op = core::function([](core::Args a) {
    core::Ref<engine::skeleton::SkeletonNode> made = SetSimpleSkeleton(nodeArg(a, 0), textArg(a, 1));
    return made ? core::Value(made) : core::Value();
  });
  return op;
}

const core::Ref<core::Callable>& createRadialProgressOp() {
  static const core::Ref<core::Callable> op = core::function([](core::Args a) {
    auto* sprite = dynamic_cast<engine::render::SpriteNode*>(nodeArg(a, 0));
    // The cast also gives null for a missing node, so that case and a node of another kind are
    // both reported here.
    if (!sprite) core::raiseBadArgument(1, "CreateRadialProgress", "sprite", core::arg(a, 0).kindName());
    return core::Value(CreateRadialProgress(*sprite));
  });
  return op;
}

const core::Ref<core::Callable>& setSpriteFrameOp() {
  static const core::Ref<core::Callable> op = core::function([](core::Args a) {
    // A nil name becomes an empty one, which SetSpriteFrame takes as the order to hide the node.
    return nodeValue(SetSpriteFrame(nodeArg(a, 0), core::arg(a, 1).isNil() ? std::string() : textArg(a, 1)));
  });
  return op;
}

}  // namespace

// ---- texts ----

std::size_t Utf8CharAt(std::string_view text, std::size_t i) {
  // Byte length of the character at i, cut to what is left of the text so that no walk runs past
  // the end: a three-byte lead with two bytes left gives 2. i must be below text.size(), since
  // text[i] is read.
  return std::min(core::utf8LeadLength(static_cast<unsigned char>(text[i])), text.size() - i);
}

namespace {
// A character is wide by its lead byte, even when the text cuts it short.
bool isWide(std::string_view text, std::size_t i) {
  return core::utf8LeadLength(static_cast<unsigned char>(text[i])) > 1;
}
}  // namespace

StringLen GetStringLen(std::string_view text) {
  StringLen len;
  for (std::size_t i = 0; i < text.size(); i += Utf8CharAt(text, i)) {
    ++len.chars;
    // Width counts columns, two for a multi-byte character. One ASCII letter and one three-byte
    // character give chars 2 and width 3.
    len.width += isWide(text, i) ? 2 : 1;
  }
  return len;
}

// True for any multi-byte character, not for Chinese alone: an accented Latin letter is enough.
// Empty text gives false.
bool IsStringChn(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += Utf8CharAt(text, i))
    if (isWide(text, i)) return true;
  return false;
}

// limit counts characters, not bytes or columns, and the end mark is part of it. With limit 5, the
// mark "..." and the text "abcdefgh", 5 - 3 = 2 characters are kept and the result is "ab...".
std::string CheckLongString(std::string_view text, std::size_t limit, std::string_view endMark) {
  const std::vector<std::size_t> starts = charStarts(text);
  const std::size_t chars = starts.size() - 1;
  if (chars <= limit) return std::string(text);
  const std::size_t markChars = GetStringLen(endMark).chars;
  // A mark that fills the limit leaves no room for text and is returned whole, even when it is
  // longer than the limit. The test also keeps limit - markChars from wrapping below zero.
  if (markChars >= limit) return std::string(endMark);
  return std::string(text.substr(0, starts[limit - markChars])) + std::string(endMark);
}

// ---- labels and frames ----

std::optional<std::string> LocalStringOf(const Node& label) {
  const core::Value key = BoundField(const_cast<Node&>(label), kLocalString);
  if (!key.isText()) return std::nullopt;
  return std::string(key.asText());
}

Node* SetLocalString(Node* label, core::Args args) {
  auto* text = dynamic_cast<engine::ui::Text*>(label);
  if (!text) core::raise("SetLocalString: node is not a text label");
  std::optional<std::string> key = LocalStringOf(*text);
  // On the first call the label's present text is the key, and it is saved before the translation
  // overwrites it. Later calls start from the saved key; without it, a second call would look up
  // the text already translated.
  if (!key) {
    key = text->getString();
    SetBoundField(*text, kLocalString, core::Value(*key));
  }
  text->setString(core::toDisplayText(Localization::GetDesc(*key, args)));
  return label;
}

Node* SetSpriteFrame(Node* node, std::string_view frameName) {
  if (!node) return nullptr;
  // Hides the node and leaves its frame as it is, so a later call with a name only has to set the
  // frame and show it.
  if (frameName.empty()) {
    node->setVisible(false);
    return node;
  }
  const std::string name(frameName);
  if (auto* sprite = dynamic_cast<engine::render::SpriteNode*>(node)) {
    // A frame the cache does not have leaves the old picture in place. The node is made visible
    // below in either case.
    if (auto frame = engine::assets::SpriteFrameCache::instance().getSpriteFrame(name))
      engine::assets::setSpriteFrame(*sprite, *frame);
  } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) {
    image->loadTexture("#" + name);
  }
  node->setVisible(true);
  return node;
}

core::Ref<engine::skeleton::SkeletonNode> SetSimpleSkeleton(Node* node, const std::string& path) {
  if (!node) return {};
  Res& res = RES();
  // path is both the name of the resource and the folder of its files; loading and unloading go by
  // the same string.
  res.ResConfig.createCustomItem(path, RES_TYPE::SKELETON, path + "/skeleton.json", path + "/skeleton.png",
                                 path + "/skeleton.atlas");
  res.loadRes(path);
  auto made = engine::skeleton::SkeletonNode::createFromFiles(path + "/skeleton.json", path + "/skeleton.atlas");
  if (!made.node) {
    // Balances the loadRes above when no node came of it; on success the cleanup handler does this
    // instead.
    res.unloadRes(path);
    core::printError("SetSimpleSkeleton %s: %s", path.c_str(), made.error.c_str());
    return {};
  }
  Node* skeleton = made.node.get();
  // The handler captures a raw pointer: a counted reference to the node, held by the node's own
  // handler, would be a cycle that keeps it alive.
  skeleton->addHandler(Node::Event::Cleanup, [skeleton, path] {
    if (Node* parent = skeleton->getParent()) parent->removeChild(skeleton, false);
    RES().unloadRes(path);
  });
  node->addChild(made.node);
  return made.node;
}

core::Ref<engine::ui::RadialProgress> CreateRadialProgress(engine::render::SpriteNode& sprite) {
  // The parent may hold the only reference to the sprite, so this one carries it from leaving the
  // parent until the bar has been made from it.
  core::Ref<Node> keep(&sprite);
  // Parent and order are read before the removal, after which the sprite has no parent to ask.
  Node* parent = sprite.getParent();
  const int z = sprite.getLocalZOrder();
  sprite.removeFromParent(false);
  core::Ref<engine::ui::RadialProgress> bar = engine::ui::RadialProgress::create(&sprite);
  // The bar takes over the sprite's anchor, position and order, and so stands where the sprite
  // stood. When the sprite had no parent, the bar has none either and the caller must add it.
  bar->setAnchorPoint(sprite.getAnchorPoint());
  bar->setPosition(sprite.getPosition());
  if (parent) parent->addChild(bar, z);
  return bar;
}

core::Ref<Node> CreateUIView(Node& parent, const std::string& layout, const std::string& animation) {
  if (!AppStatic) core::raise("CreateUIView: no app");
  const core::Value argv[] = {core::Value(layout)};
  core::Ref<ViewBase> view = AppStatic->createView(kLayoutView, core::Args(argv, 1));
  parent.addChild(view);
  // A layout without a timeline gives a still view: the field stays unset, and CreatedTimeline
  // returns null for it.
  if (core::Ref<engine::layout::Timeline> timeline = engine::layout::Layout::createTimeline(layout)) {
    SetBoundField(*view, kTimeLine, core::Value(core::make<TimeLineField>(timeline)));
    view->runAction(timeline);
    timeline->play(animation, true);
  }
  return view;
}

engine::layout::Timeline* CreatedTimeline(Node& view) {
  const core::Value v = BoundField(view, kTimeLine);
  // The cast turns away a field of that name holding some other host object; an unset field
  // already fails isHost.
  auto* field = v.isHost() ? dynamic_cast<TimeLineField*>(&v.asHost()) : nullptr;
  return field ? field->timeline.get() : nullptr;
}

// ---- rows and boxes ----

namespace {
// A child's box in its parent's space.
Rect placedBox(const Node& child) {
  // NodeBox has applied the child's own scale already, so only the position is left to add.
  Rect b = NodeBox(child);
  b.origin.x += child.getPosition().x;
  b.origin.y += child.getPosition().y;
  return b;
}
}  // namespace

// Joins the node's own rectangle, laid around its anchor, with the boxes of its children, which
// come back here through placedBox. Hidden children count too, and rotation is not considered. A
// node of size 100 x 40 with anchor (0.5, 0.5), scale 2 and no children starts as (-50, -20, 100,
// 40) and returns (-100, -40, 200, 80).
Rect NodeBox(const Node& node) {
  const engine::Size size = node.getContentSize();
  const Vec2 anchor = node.getAnchorPoint();
  // 0 - x, not -x: no negative zero in boxes (they are logged).
  Rect box(0 - anchor.x * size.width, 0 - anchor.y * size.height, size.width, size.height);
  for (const core::Ref<Node>& child : node.getChildren()) {
    const Rect b = placedBox(*child);
    const float left = std::min(box.minX(), b.minX()), bottom = std::min(box.minY(), b.minY());
    const float right = std::max(box.maxX(), b.maxX()), top = std::max(box.maxY(), b.maxY());
    box = Rect(left, bottom, right - left, top - bottom);
  }
  // Scale is applied after the children are joined in, so it covers them too, and the scales of
  // nested nodes multiply on the way up.
  const float sx = node.getScaleX(), sy = node.getScaleY();
  return Rect(box.origin.x * sx, box.origin.y * sy, box.size.width * sx, box.size.height * sy);
}

void CenterWithParent(const std::vector<Node*>& nodes) {
  std::vector<std::pair<Node*, Rect>> row;
  float total = 0;
  Node* parent = nullptr;
  for (Node* n : nodes) {
    // Null and hidden nodes take no room in the row and are not moved.
    if (!n || !n->isVisible()) continue;
    row.emplace_back(n, NodeBox(*n));
    total += row.back().second.size.width;
    // The last visible node decides whose width is used; the nodes are taken to share one parent.
    parent = n->getParent();
  }
  if (row.empty()) return;
  // For a parent 200 wide and boxes of 30 and 50, start is 100 - 40 = 60, so the boxes begin at 60
  // and 90.
  float start = (parent ? parent->getContentSize().width : 0) / 2 - total / 2;
  for (auto& [n, box] : row) {
    // Taking off the box's left edge puts that edge, not the node's anchor, at start. A box
    // reaching from -15 to 15 and due at 60 gets x = 75. The height of the node stays as it was.
    n->setPosition(start - box.origin.x, n->getPosition().y);
    start += box.size.width;
  }
}

void SetContentSizeWithChildren(Node& node) {
  for (const core::Ref<Node>& child : node.getChildren()) {
    const Rect b = placedBox(*child);
    core::printInfo("merge child %s box %f/%f/%f/%f", child->getName().c_str(), b.origin.x, b.origin.y, b.size.width,
                    b.size.height);
  }
  // The loop above only logs; NodeBox walks the children again for the size. At scale 1 the result
  // is not smaller than the old content size, because that rectangle is part of the box.
  const Rect box = NodeBox(node);
  node.setContentSize(box.size);
}

// ---- the running scene ----

std::optional<SceneView> FindSceneView(std::string_view name) {
  Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return std::nullopt;
  const auto& children = scene->getChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    Node* child = children[i].get();
    const auto* view = dynamic_cast<const ViewBase*>(child);
    // The first match wins. A view is compared by the name it has as a ViewBase, any other child
    // by its node name. The index counts from one: the second of three children gives index 2 and
    // count 3.
    if ((view ? view->getName() : child->getName()) == name) return SceneView{child, i + 1, children.size()};
  }
  return std::nullopt;
}

Node* SearchUINode(std::string_view name) {
  Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  // The scene itself is tested first, and only then is the search handed down to findChild.
  if (scene->getName() == name) return scene;
  return scene->findChild(name);
}

Node* SetScreenTouch(std::function<void()> callback, Node* touchNode) {
  if (!touchNode) {
    Node* scene = engine::Director::instance().getRunningScene();
    if (!scene) core::raise("SetScreenTouch: no running scene");
    core::Ref<Node> made = Node::create();
    scene->addChild(made, kScreenTouchZOrder);
    // The scene holds the node from here on, so the raw pointer stays valid after made is gone.
    touchNode = made.get();
  }
  auto listener = engine::TouchListener::create();
  listener->swallow = true;
  // Accepts every touch without testing its position, so the size of touchNode plays no part in
  // this handler.
  listener->onBegan = [](const engine::Touch&) { return true; };
  // An empty callback is allowed; the touch is then accepted and nothing runs.
  listener->onEnded = [cb = std::move(callback)](const engine::Touch&) {
    if (cb) cb();
  };
  engine::Director::instance().eventDispatcher().addListener(listener, touchNode);
  return touchNode;
}

// ---- image-font texts ----

std::vector<Node*> SpriteFrameStrNodes(Node& node) {
  std::vector<Node*> out;
  const core::Value list = BoundField(node, kSfStrList);
  if (!list.isTable()) return out;
  // The list may hold spare nodes from an earlier, longer text, and they are returned as well;
  // they carry no picture.
  for (const core::Value& v : list.asTable().arrayPart())
    if (v.isHost())
      if (auto* n = dynamic_cast<Node*>(&v.asHost())) out.push_back(n);
  return out;
}

// Works in two passes. The first gives each character a node and a picture and adds up the sizes;
// the second places the nodes, which needs the finished totals for the anchor. Character nodes are
// found again by their slot in the bound list, counted from one.
void SetSpriteFrameStr(Node& node, std::string_view text, float spacing, Vec2 anchor, std::string_view prefix) {
  core::Value listValue = BoundField(node, kSfStrList);
  if (!listValue.isTable()) {
    listValue = core::Value(core::Table::make());
    SetBoundField(node, kSfStrList, listValue);
  }
  // The bound field and listValue have to share one table: nodes put into list below are found
  // through the field on the next call.
  core::Table& list = listValue.asTable();
  auto& frames = engine::assets::SpriteFrameCache::instance();

  // A count shown anew every few seconds (action points, a timer) makes
  // no allocation once its character nodes exist: the frame name is built
  // in the thread's buffer, the sizes live on the nodes.
  thread_local std::string frameName;
  float totalWidth = 0, totalHeight = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = Utf8CharAt(text, i);
    const std::size_t slot = count + 1;
    Node* charNode = nullptr;
    if (slot <= list.length() && list.get(static_cast<double>(slot)).isHost())
      charNode = dynamic_cast<Node*>(&list.get(static_cast<double>(slot)).asHost());
    // Reached for a slot past the end of the list or one that holds no node. The new node goes
    // both under the parent and into the list, so the next call can use it again.
    if (!charNode) {
      core::Ref<Node> made = Node::create();
      node.addChild(made);
      list.set(core::Value(static_cast<double>(slot)), core::Value(made));
      charNode = made.get();
    }
    frameName.assign(prefix);
    char code[16];
    // The frame is named by the code point in decimal: "7" with the prefix "num_" asks for
    // num_55.png. A 32-bit number has at most ten digits, so sixteen characters are enough and
    // to_chars cannot fail.
    const auto written = std::to_chars(code, code + sizeof code, codePointAt(text, i, len));
    frameName.append(code, written.ptr);
    frameName += ".png";
    float w = 0, h = 0;
    if (auto frame = frames.findSpriteFrame(frameName)) {
      showCharPicture(*charNode, *frame);
      w = frame->originalSize.width;
      h = frame->originalSize.height;
    } else {
      // No stale character stays where this one was asked for.
      clearCharPicture(*charNode);
    }
    // A character without a frame stores 0, so the placing loop moves on by the spacing alone.
    // Writing it each time also replaces the size left by an earlier text.
    SetBoundField(*charNode, kFrameWidth, core::Value(static_cast<double>(w)));
    SetBoundField(*charNode, kFrameHeight, core::Value(static_cast<double>(h)));
    totalWidth += w;
    totalHeight = std::max(totalHeight, h);
    ++count;
    i += len;
  }
  // Slots past the new text keep their nodes but lose picture and size. Going from "100" to "99"
  // empties slot 3.
  for (std::size_t slot = count + 1; slot <= list.length(); ++slot) {
    const core::Value v = list.get(static_cast<double>(slot));
    if (auto* extra = v.isHost() ? dynamic_cast<Node*>(&v.asHost()) : nullptr) {
      clearCharPicture(*extra);
      SetBoundField(*extra, kFrameWidth, core::Value(0.0));
      SetBoundField(*extra, kFrameHeight, core::Value(0.0));
    }
  }

  // Spacing lies between characters only, so three of them have two gaps. The test keeps empty
  // text out, where the unsigned count - 1 would wrap to a huge number.
  if (count > 0) totalWidth += spacing * static_cast<float>(count - 1);
  float before = 0;
  for (std::size_t slot = 1; slot <= count; ++slot) {
    // The first loop has filled every slot up to count with a node, so the value is used here
    // without a test.
    auto* charNode = dynamic_cast<Node*>(&list.get(static_cast<double>(slot)).asHost());
    const auto w = static_cast<float>(BoundField(*charNode, kFrameWidth).numberOr(0));
    const auto h = static_cast<float>(BoundField(*charNode, kFrameHeight).numberOr(0));
    // Pictures are centred on their nodes, hence the half sizes. Two frames of 20 x 30 with
    // spacing 4 and anchor (0.5, 0.5) are 44 wide in all: x is 0 - 22 + 10 = -12, then 24 - 22 +
    // 10 = 12, and y is 15 - 15 = 0. Frames of different heights share their bottom edge.
    charNode->setPosition(before - totalWidth * anchor.x + w / 2, h / 2 - totalHeight * anchor.y);
    before += w + spacing;
  }
}

void ForEachSpriteFrameSpr(Node& node, const std::function<void(engine::render::SpriteNode&)>& fn) {
  // Spare nodes and characters without a frame have no picture and are passed over.
  for (Node* charNode : SpriteFrameStrNodes(node))
    if (engine::render::SpriteNode* pic = charPicture(*charNode)) fn(*pic);
}

// ---- directions ----

std::string GetAnimationDirection(Vec2 v) {
  // Indexed by three bits, from high to low: the sign of u, the sign of w and the comparison of
  // the two. The order of the names belongs to the formula in the return and cannot change alone.
  static const char* const kNames[] = {"LeftUp", "Up", "Left", "LeftDown", "RightUp", "Right", "Down", "RightDown"};
  const double c = std::cos(std::numbers::pi / 8), s = std::sin(std::numbers::pi / 8);
  const auto dot = [](double ax, double ay, double bx, double by) { return ax * bx + ay * by; };
  const double x = v.x, y = v.y;
  // u and w measure v along two perpendicular axes turned by 22.5 degrees. Their signs give a
  // quadrant and the comparison below halves it, so each name covers 45 degrees centred on its
  // direction; Right reaches from -22.5 to 22.5 degrees.
  const double u = dot(x, y, -c, s);
  const double w = dot(x, y, s, c);
  const int a = u < 0 ? 1 : 0;
  const int b = w < 0 ? 1 : 0;
  // For v = (1, 0), u is about -0.92 and w about 0.38, so a = 1 and b = 0. The signs differ, so u
  // + w = -0.54 is tested and cc = 1; the index 4 + 0 + 1 = 5 is Right.
  const int cc = a == b ? (u - w < 0 ? 1 : 0) : (u + w < 0 ? 1 : 0);
  // The length of v does not matter. A zero vector has all three bits 0 and so gives LeftUp.
  return kNames[4 * a + 2 * b + cc];
}

// ---- registry ----

void addViewUtilNodes(ServiceModule& m) {
  m.method("GetStringLen", core::function([](core::Args a) {
             const StringLen len = GetStringLen(textArg(a, 0));
             // Data callers get the pair as a list, the characters first and the width second.
             return core::Value(core::Table::list(
                 {core::Value(static_cast<double>(len.chars)), core::Value(static_cast<double>(len.width))}));
           }))
      .method("IsStringChn", core::function([](core::Args a) { return core::Value(IsStringChn(textArg(a, 0))); }))
      .method("CheckLongString", core::function([](core::Args a) {
                const double limit = core::argAs<double>(a, 1, "CheckLongString");
                // The cap keeps the conversion in range, since casting a double too large for
                // size_t is undefined. Zero, negative numbers and NaN all fail limit > 0 and
                // become 0, for which any text that is not empty yields the end mark alone.
                return core::Value(CheckLongString(textArg(a, 0),
                                                   limit > 0 ? static_cast<std::size_t>(std::min(limit, 1e15)) : 0,
                                                   core::arg(a, 2).isNil() ? std::string() : textArg(a, 2)));
              }))
      .method("SetLocalString", setLocalStringOp())
      .method("SetSpriteFrame", setSpriteFrameOp())
      .method("SetSimpleSkeleton", setSimpleSkeletonOp())
      .method("CreateRadialProgress", createRadialProgressOp())
      .method("CreateUIView", core::function([](core::Args a) {
                return core::Value(CreateUIView(requireNode(a, 0, "CreateUIView"), textArg(a, 1), textArg(a, 2)));
              }))
      .method("CenterWithParent", core::function([](core::Args a) {
                // A host that is no node goes in as null, which CenterWithParent skips; values
                // that are no hosts are left out here.
                std::vector<Node*> nodes;
                if (core::arg(a, 0).isTable())
                  for (const core::Value& v : core::arg(a, 0).asTable().arrayPart())
                    if (v.isHost()) nodes.push_back(dynamic_cast<Node*>(&v.asHost()));
                CenterWithParent(nodes);
              }))
      .method("SetContentSizeWithChildren", core::function([](core::Args a) {
                SetContentSizeWithChildren(requireNode(a, 0, "SetContentSizeWithChildren"));
              }))
      .method(
          "FindSceneView", core::function([](core::Args a) {
            const std::optional<SceneView> hit = FindSceneView(textArg(a, 0));
            if (!hit) return core::Value();
            return core::Value(core::Table::list({nodeValue(hit->view), core::Value(static_cast<double>(hit->index)),
                                                  core::Value(static_cast<double>(hit->count))}));
          }))
      .method("SearchUINode", core::function([](core::Args a) { return nodeValue(SearchUINode(textArg(a, 0))); }))
      .method("SetScreenTouch", core::function([](core::Args a) {
                core::Ref<core::Callable> fn = callableArg(a, 0, "SetScreenTouch");
                // The lambda holds its own reference to fn, so the callable lives as long as the
                // listener that may call it.
                return nodeValue(SetScreenTouch([fn] { fn->call({}); }, nodeArg(a, 1)));
              }))
      .method("SetSpriteFrameStr", core::function([](core::Args a) {
                Node& node = requireNode(a, 0, "SetSpriteFrameStr");
                // The default prefix stands in for nil only; an empty text given by the caller is
                // used as it is.
                const std::string prefix = core::arg(a, 4).isNil() ? std::string(kFontFramePrefix) : textArg(a, 4);
                SetSpriteFrameStr(node, textArg(a, 1), static_cast<float>(core::arg(a, 2).numberOr(0)),
                                  vecArg(a, 3, Vec2(0.5f, 0.5f)), prefix);
              }))
      .method("ForEachSpriteFrameSpr", core::function([](core::Args a) {
                Node& node = requireNode(a, 0, "ForEachSpriteFrameSpr");
                core::Ref<core::Callable> fn = callableArg(a, 1, "ForEachSpriteFrameSpr");
                // Capturing by reference is enough, because the function runs inside this call and
                // is not kept.
                ForEachSpriteFrameSpr(node, [&](engine::render::SpriteNode& pic) {
                  fn->invoke(core::Ref<engine::render::SpriteNode>(&pic));
                });
              }))
      .method("GetAnimationDirection",
              core::function([](core::Args a) { return core::Value(GetAnimationDirection(vecArg(a, 0, Vec2()))); }));
}

void registerViewUtilNodes() {
  // These are the same callable objects that addViewUtilNodes puts into the module, so both ways
  // of calling share one behaviour.
  RegisterCommonViewOperation("SetLocalString", setLocalStringOp());
  RegisterCommonViewOperation("SetSpriteFrame", setSpriteFrameOp());
  RegisterCommonViewOperation("SetSimpleSkeleton", setSimpleSkeletonOp());
  RegisterCommonViewOperation("CreateRadialProgress", createRadialProgressOp());
  ServiceCatalog::instance().extendModule("component", "viewUtil", [](ServiceModule& m) { addViewUtilNodes(m); });
}

}  // namespace app::ViewUtil
