/*
 * Puts icons, optionally cut by a mask, on nodes and accounts for the resources they use. A
 * request writes its wanted paths into the node's PortraitState at once, adds a LoadRecord with
 * its keys and starts the load. On landing the paths are compared again: a match changes the
 * sprites and then releases earlier loaded records, a mismatch releases only its own. Cleanup or
 * destruction of the node marks pending records, so a late landing returns its keys without
 * touching the node. GetIconNode works apart from this state.
 */
#include "app/controls/component/portraitutil.hpp"

#include <unordered_map>
#include <utility>

#include "app/controls/component/bindstate.hpp"
#include "app/controls/component/portraitutil_detail.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/assets/sprite.hpp"
#include "packages/resource/res.hpp"

namespace app::PortraitUtil {
namespace detail {
namespace {

// Never destroyed: nodes released at exit still find it. An entry goes
// with its node (whenNodeDestroyed), so no address is ever found again.
std::unordered_map<const engine::Node*, std::unique_ptr<PortraitState>>& states() {
  static auto* map = new std::unordered_map<const engine::Node*, std::unique_ptr<PortraitState>>();
  return *map;
}

void forget(const engine::Node* node) {
  auto& map = states();
  auto it = map.find(node);
  if (it == map.end()) return;
  // Out of the map first: the state holds the last references of child
  // nodes, whose own states then leave the same map.
  std::unique_ptr<PortraitState> gone = std::move(it->second);
  map.erase(it);
}

}  // namespace

void LoadRecord::release() {
  // The keys leave the record before the first unload, so a second release, even one reached from
  // inside unloadRes, gives nothing back twice.
  const std::vector<std::string> held = std::move(keys);
  keys.clear();
  for (const std::string& key : held) RES().unloadRes(key);
}

RecordRef RecordList::add() {
  forgetSpent();
  // Shared with the load's callback, which must still be able to read `destroyed` after this list
  // and its node are gone.
  records.push_back(std::make_shared<LoadRecord>());
  return records.back();
}

// Call it after the new picture is on the node, so the old one's resources go only when nothing
// here shows them. With A loaded, B landing and C pending, A is released and dropped, B keeps its
// keys and C is untouched.
void RecordList::landed(const RecordRef& rec) {
  // Copies: releasing may run engine code, never this list's owner.
  std::vector<RecordRef> earlier;
  for (const RecordRef& r : records)
    if (r != rec && r->loaded) earlier.push_back(r);
  for (const RecordRef& r : earlier) r->release();
  forgetSpent();
}

void RecordList::forgetSpent() {
  // Spent means loaded with no keys left. A pending record stays even if its key list is empty,
  // since its landing is still to come.
  std::erase_if(records, [](const RecordRef& r) { return r->loaded && r->keys.empty(); });
}

// Loaded records give their keys back now. Pending ones are only marked, and their own landing
// returns the keys once the load is through.
void RecordList::cleanup() {
  std::vector<RecordRef> loaded;
  for (const RecordRef& r : records) {
    r->destroyed = true;
    if (r->loaded) loaded.push_back(r);
  }
  std::erase_if(records, [](const RecordRef& r) { return r->loaded; });
  for (const RecordRef& r : loaded) r->release();
}

PortraitState::~PortraitState() {
  // Covers a node destroyed without a Cleanup event. After such an event the loaded records are
  // already gone from the lists, so nothing is released twice.
  for (RecordList* list : {&cleanupInfo, &cpcleanupInfo, &skcleanupInfo, &mdcleanupInfo}) list->cleanup();
}

PortraitState* findState(const engine::Node* node) {
  auto& map = states();
  auto it = map.find(node);
  return it == map.end() ? nullptr : it->second.get();
}

PortraitState& stateOf(engine::Node& node) {
  auto& map = states();
  auto it = map.find(&node);
  if (it != map.end()) return *it->second;
  PortraitState& s = *map.emplace(&node, std::make_unique<PortraitState>()).first->second;
  // Set only when the state is made, so once per node. The captured address serves as a map key
  // and is not dereferenced.
  ViewUtil::whenNodeDestroyed(node, [n = &node] { forget(n); });
  return s;
}

void installCleanup(engine::Node& node, RecordList& list, void (*listener)(PortraitState&)) {
  // However many requests a node gets, each list adds one handler; the flag lives as long as the
  // state.
  if (list.listening) return;
  list.listening = true;
  node.addHandler(engine::Node::Event::Cleanup, [n = &node, listener] {
    // The state is looked up when the event comes instead of being captured, so the handler holds
    // no reference that could outlive it.
    if (PortraitState* st = findState(n)) listener(*st);
  });
}

void requireNode(const engine::Node* node, const char* operation) {
  if (!node) core::raiseBadArgument(1, operation, "node", "nil");
}

void load(const RecordRef& rec, std::vector<std::string> keys, bool sync, const std::string& group, Landed landed) {
  if (keys.size() == 2 && keys[0] == keys[1]) keys.pop_back();  // one file, one reference
  // Stored before loading starts, because a sync load lands inside this call and its landing may
  // already release the record.
  rec->keys = keys;
  Res& res = RES();
  if (sync) {
    for (const std::string& key : keys) res.loadRes(key);
    landed();
    return;
  }
  // A request for no picture has nothing to wait for but must still land, since the landing is
  // what takes the old sprites off.
  if (keys.empty()) {
    landed();
    return;
  }
  auto done = [landed = std::move(landed)](const std::string&, core::Args) { landed(); };
  if (keys.size() == 1 && group.empty()) {
    res.loadResAsync(keys.front(), std::move(done));
    return;
  }
  // An existing group of that name is reused: it was made of the same keys.
  if (!res.getGroupByName(group)) res.createGroup(group, keys);
  res.loadGroup(group, std::move(done));
}

}  // namespace detail

namespace {

using detail::PortraitState;
using detail::RecordRef;
using engine::Node;
using engine::render::ClippingNode;
using engine::render::SpriteNode;

constexpr float kAlphaThreshold = 0.5f;

// What a request comes down to: an empty image means show no icon, an empty stencil means no mask.
// The landing carries a copy to compare with the state.
struct Resolved {
  std::optional<std::string> image;  // path, or "#" and a frame name
  std::optional<std::string> stencil;
};

// A function's result: a text or nothing.
std::optional<std::string> pathFromFunction(const core::Value& fn, const char* operation) {
  // The returned text is taken as the whole path: neither "icon/" nor a postfix is added, unlike
  // for a plain name.
  const core::Value v = fn.asCallable().call({});
  if (v.isNil()) return std::nullopt;
  if (!v.isText()) core::raise(std::string(operation) + ": the name function gave a " + v.kindName() + ", not a path");
  return std::string(v.asText());
}

std::optional<std::string> resolveImage(const core::Value& name, const std::string& postFix) {
  if (name.isNil()) return std::nullopt;
  if (name.isCallable()) return pathFromFunction(name, "SetIcon");
  if (!name.isText()) core::raiseBadArgument(2, "SetIcon", "string, function or nil", name.kindName());
  const std::string_view text = name.asText();
  // A sheet frame such as "#ui/star" stays as written, while "hero" with postfix ".png" becomes
  // "icon/hero.png".
  if (!text.empty() && text.front() == '#') return std::string(text);
  return "icon/" + std::string(text) + postFix;
}

std::string maskPath(const std::string& name) { return "icon/" + name + ".png"; }

// Whether held is "icon/" + name + postFix, without building that text.
bool isIconPath(const std::optional<std::string>& held, std::string_view name, std::string_view postFix) {
  constexpr std::string_view kPrefix = "icon/";
  // With the length fixed first, prefix, name and postfix must cover the whole text without
  // overlap: "icon/hero.png" is 5 + 4 + 4 characters.
  if (!held || held->size() != kPrefix.size() + name.size() + postFix.size()) return false;
  const std::string_view h = *held;
  return h.starts_with(kPrefix) && h.substr(kPrefix.size(), name.size()) == name && h.ends_with(postFix);
}

// The node already shows (or is loading) this request. Cells refresh with
// the same icon over and over, so this answers without making any text; a
// function name is resolved first.
bool sameRequest(const PortraitState& st, const core::Value& name, const IconOptions& options) {
  // The stencil has to agree both ways: a wanted one must equal the held path, and wanting none
  // requires that none is held.
  if (options.stencil ? !isIconPath(st.portraitStencil, *options.stencil, ".png") : st.portraitStencil.has_value())
    return false;
  if (name.isNil()) return !st.portraitName;
  // A function, or a name of a wrong kind, cannot be judged here; SetIcon resolves it, or raises,
  // and compares once more.
  if (!name.isText()) return false;
  const std::string_view text = name.asText();
  if (!text.empty() && text.front() == '#') return st.portraitName == text;
  return isIconPath(st.portraitName, text, options.postFix);
}

void registerImage(const std::string& image) {
  Res& res = RES();
  if (image.front() != '#') {
    res.ResConfig.createCustomItem(image, RES_TYPE::IMAGE, image);
    return;
  }
  // "#S/frame": the sheet S, up to the first "/".
  const std::size_t slash = image.find('/');
  // For "#heroes/01" the slash is at 7, so six characters from index 1 give "heroes" and the sheet
  // is spritesheets/heroes.plist. Without a slash everything after "#" names the sheet.
  const std::string sheet = image.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  res.ResConfig.createCustomItem(image, RES_TYPE::SHEET, "spritesheets/" + sheet + ".plist",
                                 "spritesheets/" + sheet + ".pvr.ccz");
}

core::Ref<SpriteNode> makeSprite(const std::string& image, engine::Vec2 anchor) {
  core::Ref<SpriteNode> sprite = engine::assets::makeSprite(image);
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(0, 0);
  return sprite;
}

core::Ref<ClippingNode> makeClip(const core::Ref<SpriteNode>& mask) {
  core::Ref<ClippingNode> clip = ClippingNode::create(mask);
  // Lets opacity set on the clipping node reach the picture inside it.
  clip->setCascadeOpacityEnabled(true);
  clip->setAlphaThreshold(kAlphaThreshold);
  return clip;
}

void removeNode(const core::Ref<Node>& n) {
  if (n) n->removeFromParent();
}

// The icon cleanup listener.
void iconCleanup(PortraitState& st) {
  st.cleanupInfo.cleanup();
  // With a mask the sprite is a child of the clipping node, so removing that one node takes both
  // off.
  removeNode(st.portraitStencilClip ? core::Ref<Node>(st.portraitStencilClip) : core::Ref<Node>(st.portraitSpr));
  st.portraitSpr = nullptr;
  st.portraitStencilSpr = nullptr;
  st.portraitStencilClip = nullptr;
  // The names must go as well: if they stayed, asking for the same icon after the cleanup would
  // count as already shown and nothing would load.
  st.portraitName.reset();
  st.portraitStencil.reset();
}

// Puts the request on the node; it is the node's current one.
void showIcon(Node& node, PortraitState& st, const Resolved& want, engine::Vec2 anchor) {
  // Sub nodes belong to the icon they were set for, so each landing that is still wanted clears
  // them before the new picture goes on.
  for (const core::Ref<Node>& sub : std::exchange(st.iconSubNode, {})) removeNode(sub);
  if (want.stencil) {
    if (!st.portraitStencilSpr) {
      st.portraitStencilSpr = makeSprite(*want.stencil, anchor);
      // The mask sprite is handed to the clipping node as its stencil and not added to the tree as
      // a child; only the clipping node becomes the node's child.
      st.portraitStencilClip = makeClip(st.portraitStencilSpr);
      node.addChild(st.portraitStencilClip);
      // Made again inside the clipping node.
      removeNode(std::exchange(st.portraitSpr, nullptr));
    } else {
      engine::assets::setSpriteImage(*st.portraitStencilSpr, *want.stencil);
      st.portraitStencilSpr->setAnchorPoint(anchor);
    }
  } else if (st.portraitStencilSpr) {
    // The picture goes away with the clipping node it sits in. Setting portraitSpr to null makes
    // the image step below create a new one directly on the node.
    removeNode(st.portraitStencilClip);
    st.portraitStencilSpr = nullptr;
    st.portraitStencilClip = nullptr;
    st.portraitSpr = nullptr;
  }
  if (want.image) {
    if (!st.portraitSpr) {
      st.portraitSpr = makeSprite(*want.image, anchor);
      // The parent depends on the mask step above, which is why that step has to run first.
      Node& parent = st.portraitStencilClip ? static_cast<Node&>(*st.portraitStencilClip) : node;
      parent.addChild(st.portraitSpr);
    } else {
      engine::assets::setSpriteImage(*st.portraitSpr, *want.image);
      st.portraitSpr->setAnchorPoint(anchor);
    }
  } else {
    removeNode(std::exchange(st.portraitSpr, nullptr));
  }
}

void runCallbacks(const PortraitState& st) {
  // Copied before any is run, so a callback may add or replace entries without disturbing the
  // loop.
  std::vector<std::function<void()>> calls;
  calls.reserve(st.addChildCallBack.size());
  for (const auto& [tag, fn] : st.addChildCallBack) calls.push_back(fn);
  for (const auto& fn : calls) core::guarded(fn);
}

void iconLanded(Node* node, const RecordRef& rec, const Resolved& want, engine::Vec2 anchor) {
  // Set before every exit, so that a record released below counts as spent and can leave the list.
  rec->loaded = true;
  // This test has to come before the node is touched: if the node was destroyed its pointer is
  // dead, and only the record can still be used.
  if (rec->destroyed) {
    rec->release();
    return;
  }
  PortraitState& st = detail::stateOf(*node);
  // If A is asked for and then B before A lands, the state already names B, so A's landing gives
  // its keys back and shows nothing. Asking for A again while both are pending lets the first A
  // landing show it, and the later one then replaces that record.
  if (st.portraitName != want.image || st.portraitStencil != want.stencil) {
    // A newer request owns the node.
    rec->release();
    st.cleanupInfo.forgetSpent();
    return;
  }
  // Callbacks run below may drop the last outside reference to the node; this one keeps the node
  // and its state alive to the end.
  const core::Ref<Node> keep(node);
  showIcon(*node, st, want, anchor);
  st.cleanupInfo.landed(rec);
  runCallbacks(st);
}

// Only the name and the loaded references are dropped. The clipping node and its sprite stay, so a
// later CreateClipping uses them again.
void clippingCleanup(PortraitState& st) {
  st.cpcleanupInfo.cleanup();
  st.clippingName.reset();
}

}  // namespace

Node* SetIcon(Node* node, const core::Value& name, const IconOptions& options) {
  detail::requireNode(node, "SetIcon");
  PortraitState& st = detail::stateOf(*node);
  if (sameRequest(st, name, options)) return node;
  // Resolved before the state is written, so a raise for a bad name leaves the node's current
  // request as it was.
  Resolved want{resolveImage(name, options.postFix), {}};
  if (options.stencil) want.stencil = maskPath(*options.stencil);
  if (st.portraitName == want.image && st.portraitStencil == want.stencil) return node;
  // Written before loading: a repeat of the call during the load returns early, and the landing
  // can tell whether it is still wanted.
  st.portraitName = want.image;
  st.portraitStencil = want.stencil;
  RecordRef rec = st.cleanupInfo.add();
  detail::installCleanup(*node, st.cleanupInfo, iconCleanup);
  std::vector<std::string> keys;
  if (want.image) {
    registerImage(*want.image);
    keys.push_back(*want.image);
  }
  if (want.stencil) {
    RES().ResConfig.createCustomItem(*want.stencil, RES_TYPE::IMAGE, *want.stencil);
    keys.push_back(*want.stencil);
  }
  // Only a picture with a mask needs a group, so that both files are in before either is shown.
  // The name is built from both paths, so the same pair always finds the same group.
  const std::string group =
      keys.size() == 2 ? "PortraitUpdateIcon" + want.image.value_or("nil") + "_" + want.stencil.value_or("nil") : "";
  detail::load(rec, std::move(keys), options.sync, group,
               [node, rec, want, anchor = options.anchor] { iconLanded(node, rec, want, anchor); });
  return node;
}

void SetIconCompleteCallBack(Node* node, const std::string& tag, std::function<void()> func) {
  detail::requireNode(node, "SetIconCompleteCallBack");
  // A second function under the same tag replaces the first. It is not run for an icon that has
  // already landed, and repeating the same request does not run it either, since SetIcon then
  // returns before loading.
  detail::stateOf(*node).addChildCallBack[tag] = std::move(func);
}

bool HasIconCompleteCallBack(const Node* node, std::string_view tag) {
  // Only looks the state up, so asking about a node that never had one does not create it.
  const PortraitState* st = detail::findState(node);
  return st && st->addChildCallBack.find(tag) != st->addChildCallBack.end();
}

void RunIconCompleteCallBacks(Node* node) {
  if (const PortraitState* st = detail::findState(node)) runCallbacks(*st);
}

void SetIconSubNode(Node* node, std::vector<core::Ref<Node>> subNodes) {
  detail::requireNode(node, "SetIconSubNode");
  // The nodes are not added to the tree here, only remembered, and the next wanted icon to land
  // removes them from their parents. Setting a new list forgets the old one without removing its
  // nodes.
  detail::stateOf(*node).iconSubNode = std::move(subNodes);
}

ClippingNode* CreateClipping(Node* node, const core::Value& name, const IconOptions& options) {
  detail::requireNode(node, "CreateClipping");
  std::optional<std::string> path;
  if (name.isCallable())
    path = pathFromFunction(name, "CreateClipping");
  else if (name.isText())
    path = "icon/" + std::string(name.asText()) + options.postFix;
  // Unlike SetIcon there is no "show nothing" case: nil, or a function that gives nil, raises.
  if (!path) core::raiseBadArgument(2, "CreateClipping", "a mask name or a function giving its path");
  PortraitState& st = detail::stateOf(*node);
  if (st.clippingName == path) return st.clippingNode.get();
  st.clippingName = path;
  RecordRef rec = st.cpcleanupInfo.add();
  detail::installCleanup(*node, st.cpcleanupInfo, clippingCleanup);
  RES().ResConfig.createCustomItem(*path, RES_TYPE::IMAGE, *path);
  // Made before the mask is loaded, so the caller gets a node to put content in at once. Later
  // masks change the image of this same sprite, and the returned pointer stays the same.
  if (!st.clippingNode) {
    st.clippingSprite = SpriteNode::create();
    st.clippingSprite->setAnchorPoint(options.anchor);
    st.clippingSprite->setPosition(0, 0);
    st.clippingNode = makeClip(st.clippingSprite);
    node->addChild(st.clippingNode);
  }
  detail::load(rec, {*path}, options.sync, "", [node, rec, path = *path, anchor = options.anchor] {
    rec->loaded = true;
    if (rec->destroyed) return rec->release();
    PortraitState& s = detail::stateOf(*node);
    // As with icons, a landing that no longer matches the wanted path returns its keys and leaves
    // the mask alone.
    if (s.clippingName != path) {
      rec->release();
      s.cpcleanupInfo.forgetSpent();
      return;
    }
    engine::assets::setSpriteImage(*s.clippingSprite, path);
    s.clippingSprite->setAnchorPoint(anchor);
    s.cpcleanupInfo.landed(rec);
  });
  return st.clippingNode.get();
}

core::Ref<Node> GetIconNode(const std::string& name, float scale, const std::optional<std::string>& stencilFileName) {
  core::Ref<Node> node = Node::create();
  node->setCascadeOpacityEnabled(true);
  // The key has no ".png", so it is a different resource entry from the one SetIcon makes for the
  // same file, and the two are loaded and released separately.
  const std::string key = "icon/" + name;
  const std::string file = key + ".png";
  Res& res = RES();
  res.ResConfig.createCustomItem(key, RES_TYPE::IMAGE, file);
  // Given back once: at the cleanup, or when the node goes without one.
  auto release = std::make_shared<ViewUtil::OnDestroy>([key] { RES().unloadRes(key); });
  node->addHandler(Node::Event::Cleanup, [release] {
    // Taking fn out first leaves the OnDestroy empty, so its own end does not unload the key a
    // second time.
    if (auto fn = std::exchange(release->fn, nullptr)) fn();
  });
  node->setScale(scale);
  // The hold keeps the node until its picture is in, cleaned up or not.
  res.loadResAsync(key, [hold = node, file, stencilFileName](const std::string&, core::Args) {
    core::Ref<SpriteNode> sprite = makeSprite(file, {0.5f, 0.5f});
    if (stencilFileName) {
      // The mask's file name is used as given; SetIcon's stencil would get "icon/" and ".png"
      // added.
      core::Ref<ClippingNode> clip = makeClip(makeSprite(*stencilFileName, {0.5f, 0.5f}));
      hold->addChild(clip);
      clip->addChild(sprite);
    } else {
      hold->addChild(sprite);
    }
  });
  return node;
}

// Gives the path last asked for, which may still be loading; it is not proof that the picture is
// on show.
std::optional<std::string> PortraitName(const Node* node) {
  return detail::fieldOf(node, &PortraitState::portraitName);
}

std::optional<std::string> PortraitStencil(const Node* node) {
  return detail::fieldOf(node, &PortraitState::portraitStencil);
}

// The sprite is made when an icon lands, so a node can have a portrait name well before it has
// this.
SpriteNode* PortraitSprite(const Node* node) { return detail::nodeOf(node, &PortraitState::portraitSpr); }

ClippingNode* PortraitClip(const Node* node) { return detail::nodeOf(node, &PortraitState::portraitStencilClip); }

std::optional<std::string> ClippingName(const Node* node) {
  return detail::fieldOf(node, &PortraitState::clippingName);
}

}  // namespace app::PortraitUtil
