/*
 * Loads skeletons by JSON name and shares the result, either at once or with the reading and
 * parsing done on one worker thread per request. Both ways end in Impl::finish on the main thread,
 * which fetches the page textures, recomputes the texture coordinates and fills the cache. An
 * async request waits in loading and order until pollCompleted, run by the director's frame hook,
 * finds it finished, joins its thread and runs its callbacks. The mutex covers just the handover
 * of a worker's result; the maps and the order list are not touched by workers.
 */
#include "engine/skeleton/skeleton_cache.hpp"

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/log.hpp"
#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"

namespace engine::skeleton {

// The body bone sits 32 above the root and its 64 by 64 picture is centred on it, so the figure
// stands on the root, from y 0 to 64. The one animation lifts it by 4 and back within a second.
const char* placeholderSkeletonJson() {
  return R"({
"skeleton": { "hash": "placeholder", "width": 64, "height": 64 },
"bones": [
	{ "name": "root" },
	{ "name": "body", "parent": "root", "y": 32 }
],
"slots": [
	{ "name": "body", "bone": "body", "attachment": "body" }
],
"skins": {
	"default": {
		"body": {
			"body": { "width": 64, "height": 64 }
		}
	}
},
"animations": {
	"animation": {
		"bones": {
			"body": {
				"translate": [
					{ "time": 0, "x": 0, "y": 0 },
					{ "time": 0.5, "x": 0, "y": 4 },
					{ "time": 1, "x": 0, "y": 0 }
				]
			}
		}
	}
}
}
)";
}

// The region must be called body: the attachment gives no path, so its own name is what the parser
// looks up in the atlas. The region fills the whole page.
const char* placeholderSkeletonAtlas() {
  return R"(
skeleton.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 64, 64
  orig: 64, 64
  offset: 0, 0
  index: -1
)";
}

namespace {

// What a worker can do without the main thread: read and parse.
struct Parsed {
  std::shared_ptr<SkeletonData> data;
  std::string error;
  // Set only when a text could not be read, never for a parse error; finish lets a placeholder
  // stand in for the first case alone.
  bool missing = false;
};

Parsed readAndParse(const std::string& json, const std::string& atlas, float scale) {
  Parsed p;
  const FileUtils& files = FileUtils::instance();
  auto jsonText = files.getStringFromFile(json);
  if (!jsonText) {
    p.missing = true;
    p.error = "skeleton file not found: " + json;
    return p;
  }
  auto atlasText = files.getStringFromFile(atlas);
  if (!atlasText) {
    p.missing = true;
    p.error = "skeleton atlas not found: " + atlas;
    return p;
  }
  auto parsed = parseSkeleton(*jsonText, json, *atlasText, atlas, scale);
  if (parsed)
    p.data = std::move(*parsed);
  else
    p.error = parsed.errorText();
  return p;
}

}  // namespace

struct SkeletonDataCache::Impl {
  // One name's load in flight. The worker holds a plain pointer to it, so it must outlive the
  // thread: order owns it until pollCompleted takes it over and joins.
  struct Request {
    std::string json, atlas;
    float scale = 1;
    // Grows when the same name is asked for again before delivery; empty functions may be in it
    // and are skipped then.
    std::vector<Done> callbacks;
    std::thread worker;
    bool finished = false;  // guarded by mutex
    Parsed result;          // guarded by mutex until finished
  };

  std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
  std::map<std::string, std::shared_ptr<Request>> loading;
  std::vector<std::shared_ptr<Request>> order;  // by start, for joining
  // Not cleared with the cache, so a name removed and loaded again logs no second line.
  std::set<std::string> placeholdersReported;
  std::mutex mutex;
  int frameHook = 0;

  // Main thread: textures, placeholders, the cache entry.
  LoadedSkeleton finish(const std::string& json, const std::string& atlas, float scale, Parsed parsed) {
    LoadedSkeleton out;
    if (parsed.missing && assets::placeholderArt()) return placeholder(json, scale);
    if (!parsed.data) {
      out.error = parsed.error;
      return out;
    }
    const std::string folder = folderOf(atlas);
    auto& textures = assets::TextureCache::instance();
    for (AtlasPage& page : parsed.data->atlas.pages) {
      assets::LoadedTexture t = textures.addImage(folder + page.name);
      if (!t.texture) {
        out.error = t.error.empty() ? "skeleton picture not found: " + folder + page.name : t.error;
        // A page that fails leaves before the cache is written, so a failed name is tried afresh
        // on the next call.
        return out;
      }
      page.texture = t.texture;
      out.placeholder = out.placeholder || t.placeholder;
    }
    // The parser worked from the page sizes in the atlas text; with the textures set, their real
    // sizes are used.
    parsed.data->updateTextureCoordinates();
    // Copied into the cache before the move below, which leaves parsed.data null.
    cache[json] = parsed.data;
    out.data = std::move(parsed.data);
    return out;
  }

  LoadedSkeleton placeholder(const std::string& json, float scale) {
    LoadedSkeleton out;
    auto parsed = parseSkeleton(placeholderSkeletonJson(), "placeholder skeleton", placeholderSkeletonAtlas(),
                                "placeholder atlas", scale);
    if (!parsed) {
      out.error = parsed.errorText();
      return out;
    }
    std::shared_ptr<SkeletonData> data = std::move(*parsed);
    std::string name = json;
    const std::string suffix = "/skeleton.json";
    // Shortens hero/skeleton.json to hero for the picture and the log; a name that is nothing but
    // the suffix stays whole.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.resize(name.size() - suffix.size());
    for (AtlasPage& page : data->atlas.pages) {
      auto made = render::Texture::deferred(assets::placeholderImage(name, page.width, page.height));
      if (!made.texture) {
        out.error = json + ": " + made.error;
        return out;
      }
      assets::markMissingFile(made.texture, name);
      page.texture = made.texture;
    }
    data->updateTextureCoordinates();
    data->name = json;
    data->placeholder = true;
    if (placeholdersReported.insert(name).second)
      core::printInfo("skeleton %s is missing: a placeholder stands in", name.c_str());
    // Cached like a real skeleton, so the files are not looked for again until the name is
    // removed.
    cache[json] = data;
    out.data = std::move(data);
    out.placeholder = true;
    return out;
  }
};

SkeletonDataCache& SkeletonDataCache::instance() {
  static SkeletonDataCache cache;
  return cache;
}

SkeletonDataCache::SkeletonDataCache() : impl_(std::make_unique<Impl>()) {
  impl_->frameHook = Director::instance().addFrameHook([this] { pollCompleted(); });
}

SkeletonDataCache::~SkeletonDataCache() {
  // The hook captures this, so it goes first; then the workers are joined, since they still write
  // to the requests and lock the mutex in impl_.
  Director::instance().removeFrameHook(impl_->frameHook);
  for (auto& r : impl_->order)
    if (r->worker.joinable()) r->worker.join();
}

LoadedSkeleton SkeletonDataCache::addSkeletonData(const std::string& json, const std::string& atlas, float scale) {
  // The JSON name alone is the key: once it is cached, the atlas and scale passed here have no
  // effect.
  if (auto it = impl_->cache.find(json); it != impl_->cache.end())
    return LoadedSkeleton{it->second, "", it->second->placeholder};
  return impl_->finish(json, atlas, scale, readAndParse(json, atlas, scale));
}

void SkeletonDataCache::addSkeletonDataAsync(const std::string& json, const std::string& atlas, float scale,
                                             Done done) {
  if (auto it = impl_->cache.find(json); it != impl_->cache.end()) {
    if (done) done(LoadedSkeleton{it->second, "", it->second->placeholder});
    return;
  }
  if (auto it = impl_->loading.find(json); it != impl_->loading.end()) {
    // The request already running keeps its own atlas and scale; this call adds just its callback.
    it->second->callbacks.push_back(std::move(done));
    return;
  }
  auto request = std::make_shared<Impl::Request>();
  request->json = json;
  request->atlas = atlas;
  request->scale = scale;
  request->callbacks.push_back(std::move(done));
  impl_->loading[json] = request;
  impl_->order.push_back(request);
  Impl* impl = impl_.get();
  Impl::Request* r = request.get();
  request->worker = std::thread([impl, r] {
    Parsed parsed = readAndParse(r->json, r->atlas, r->scale);
    std::lock_guard<std::mutex> lock(impl->mutex);
    r->result = std::move(parsed);
    r->finished = true;
  });
}

void SkeletonDataCache::pollCompleted() {
  if (impl_->order.empty()) return;  // every frame: no lock while nothing loads
  std::vector<std::shared_ptr<Impl::Request>> finished;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (auto it = impl_->order.begin(); it != impl_->order.end();) {
      if ((*it)->finished) {
        finished.push_back(*it);
        it = impl_->order.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& r : finished) {
    // The worker sets finished while it still holds the lock, so it may not have returned yet;
    // destroying a joinable std::thread would end the program.
    if (r->worker.joinable()) r->worker.join();
    // Erased before the callbacks run, so a callback that asks for the same name hits the cache or
    // starts a new request instead of growing the vector being walked.
    impl_->loading.erase(r->json);
    LoadedSkeleton loaded;
    // A sync load of the same name may have landed meanwhile.
    if (auto it = impl_->cache.find(r->json); it != impl_->cache.end())
      loaded = LoadedSkeleton{it->second, "", it->second->placeholder};
    else
      loaded = impl_->finish(r->json, r->atlas, r->scale, std::move(r->result));
    for (auto& done : r->callbacks)
      if (done) done(loaded);
  }
}

// Stays true after the worker is done, until pollCompleted delivers the request.
bool SkeletonDataCache::isLoading(const std::string& json) const { return impl_->loading.count(json) != 0; }

void SkeletonDataCache::waitForLoads() {
  for (auto& r : impl_->order)
    if (r->worker.joinable()) r->worker.join();
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::getSkeletonData(const std::string& json) const {
  auto it = impl_->cache.find(json);
  return it == impl_->cache.end() ? nullptr : it->second;
}

// A load in flight is not cancelled and puts the name back into the cache when it is delivered.
void SkeletonDataCache::removeSkeletonData(const std::string& json) { impl_->cache.erase(json); }

void SkeletonDataCache::removeAll() { impl_->cache.clear(); }

std::string SkeletonDataCache::description() const {
  std::string out;
  for (const auto& [name, data] : impl_->cache) {
    out += "skeleton ";
    out += name;
    out += ": " + std::to_string(data->bones.size()) + " bones, " + std::to_string(data->animations.size()) +
           " animations";
    if (data->placeholder) out += " (placeholder)";
    out += "\n";
  }
  return out;
}

}  // namespace engine::skeleton
