/*
 * Turns a layout name into live nodes in two steps: read finds and parses the file into a shared,
 * constant description, and build makes the nodes and the bound timeline from it. load and
 * createNode run both steps, while createTimeline and getTextures stop at the description. Parsed
 * descriptions sit in a process-wide cache behind a mutex, which covers that cache alone and not
 * the text hook.
 */
#include "engine/layout/layout.hpp"

#include <map>
#include <mutex>

#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/node_types.hpp"

namespace engine::layout {

namespace {

TextHook& hook() {
  static TextHook h;
  return h;
}

struct CacheEntry {
  std::string text;
  std::shared_ptr<const LayoutDesc> desc;
};

// Small: a client shows some hundred layouts; past the bound it starts over.
constexpr std::size_t kCacheEntries = 512;

std::mutex& cacheMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, CacheEntry>& cache() {
  static std::map<std::string, CacheEntry> c;
  return c;
}

// Relies on a description that parseLayout has checked: neither an unknown type nor a slot out of
// range is caught here.
core::Ref<Node> buildNode(const NodeDesc& desc, BuildContext& ctx) {
  const TypeSpec* spec = findType(desc.type);
  core::Ref<Node> node = spec->create(desc, ctx);
  node->setName(desc.name);
  const auto& common = commonProps();
  for (const auto& [slot, value] : desc.props) {
    const std::size_t s = static_cast<std::size_t>(slot);
    // Slots count the type's own properties first, then the common ones: with 3 own properties,
    // slot 4 is common[1].
    const PropSpec& prop = s < spec->props.size() ? spec->props[s] : common[s - spec->props.size()];
    prop.apply(*node, value, ctx);
  }
  // Kept aside because each child overwrites ctx.path with its own path.
  const std::string path = ctx.path;
  for (std::size_t i = 0; i < desc.children.size(); ++i) {
    const NodeDesc& c = desc.children[i];
    ctx.path = path + "/" + nodePathSegment(c.name, i);
    core::Ref<Node> child = buildNode(c, ctx);
    // The child is complete by now, so the z order handed on is the one it has after its
    // properties were applied.
    if (spec->adopt)
      spec->adopt(*node, child);
    else
      node->addChild(child, child->getLocalZOrder());
  }
  ctx.path = path;
  return node;
}

}  // namespace

void Layout::setTextHook(TextHook h) { hook() = std::move(h); }

std::string Layout::translate(const std::string& text) { return hook() ? hook()(text) : text; }

std::string Layout::fileForName(std::string_view name) {
  if (name.ends_with(".json")) return std::string(name);
  return "res/" + std::string(name) + ".json";
}

core::Decoded<std::shared_ptr<const LayoutDesc>> Layout::read(std::string_view name) {
  const std::string file = fileForName(name);
  const std::string full = FileUtils::instance().fullPathForFilename(file);
  if (full.empty())
    return core::DataError{file, 0, "", "not found in the search paths (layout \"" + std::string(name) + "\")"};
  // The text is fetched on every call and compared with the cached one, so an edited file is
  // parsed again; the cache saves the parse, not the read.
  std::optional<std::string> text = FileUtils::instance().getStringFromFile(full);
  if (!text) return core::DataError{full, 0, "", "cannot read the file"};
  {
    std::lock_guard<std::mutex> lock(cacheMutex());
    auto it = cache().find(full);
    if (it != cache().end() && it->second.text == *text) return it->second.desc;
  }
  // Parsed outside the lock. Two threads that miss together both parse, and the later store
  // replaces the earlier; descriptions already handed out live on through their shared pointers.
  auto r = parseLayout(*text, full);
  // Failures are not kept, so a bad file is parsed and reported afresh each time.
  if (r) {
    std::lock_guard<std::mutex> lock(cacheMutex());
    if (cache().size() >= kCacheEntries) cache().clear();
    cache()[full] = CacheEntry{std::move(*text), *r};
  }
  return r;
}

void Layout::clearCache() {
  std::lock_guard<std::mutex> lock(cacheMutex());
  cache().clear();
}

LoadedLayout Layout::build(const LayoutDesc& desc) {
  LoadedLayout r;
  const TextHook h = hook();  // one hook for the whole build, even if a hook resets it
  BuildContext ctx{desc.file, h, desc.size, nodePathSegment(desc.root.name, 0), {}};
  // Sheets first: the nodes' "#frame" names need them. Pictures load as
  // the nodes that show them are built.
  for (const std::string& sheet : desc.sheets) {
    if (assets::SpriteFrameCache::instance().isSheetLoaded(sheet)) continue;
    // A sheet that fails adds an error and the build goes on.
    const std::string e = assets::SpriteFrameCache::instance().addSpriteFrames(sheet);
    if (!e.empty()) ctx.errors.push_back(desc.file + ": textures: " + e);
  }
  r.root = buildNode(desc.root, ctx);
  r.timeline = Timeline::create(desc.timeline, desc.file, desc.root.name);
  r.timeline->bind(r.root.get());
  r.textures = desc.textures;
  // A missing picture spoils the look, not the tree: the view still works.
  for (const auto& e : ctx.errors) core::printError("%s", e.c_str());
  return r;
}

LoadResult Layout::load(std::string_view name) {
  auto p = read(name);
  if (!p) return p.error();
  return build(**p);
}

// The cache is neither asked nor filled, so one label may carry different texts.
LoadResult Layout::loadFromText(std::string_view text, const std::string& label) {
  auto p = parseLayout(text, label);
  if (!p) return p.error();
  return build(**p);
}

core::Ref<Node> Layout::createNode(std::string_view name) {
  LoadResult r = load(name);
  if (!r) {
    core::printError("%s", r.errorText().c_str());
    return nullptr;
  }
  return r->root;
}

core::Ref<Timeline> Layout::createTimeline(std::string_view name) {
  auto p = read(name);
  if (!p) {
    core::printError("%s", p.errorText().c_str());
    return nullptr;
  }
  return Timeline::create((*p)->timeline, (*p)->file, (*p)->root.name);
}

std::vector<std::string> Layout::getTextures(std::string_view name) {
  auto p = read(name);
  if (!p) {
    core::printError("%s", p.errorText().c_str());
    return {};
  }
  return (*p)->textures;
}

}  // namespace engine::layout
