#include "engine/assets/texture_cache.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "engine/assets/image_decode.hpp"
#include "engine/assets/placeholder.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"

namespace engine::assets {

struct TextureCache::Impl {
  struct Entry {
    std::shared_ptr<render::Texture> texture;
    int refs = 0;
    bool placeholder = false;
  };
  struct Job {
    std::string name;
    std::string path;  // empty: not found
  };
  struct Request {
    std::string name;
    Done done;
  };

  // Main thread only.
  std::map<std::string, Entry> cache;
  PlaceholderLru placeholders;                    // the placeholder entries of cache, for the bound
  std::deque<Request> requests;                   // in call order
  std::map<std::string, int> waiting;             // name -> requests not yet called back
  std::map<std::string, LoadedTexture> outcomes;  // finished loads still owed callbacks
  std::map<std::string, Decoded> arrived;         // from the worker, not yet installed
  std::set<std::string> queued;                   // names the worker has or will have
  bool polling = false;

  // Shared with the worker.
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  std::deque<std::pair<std::string, Decoded>> finished;
  int busy = 0;
  bool started = false;  // main thread only
  std::atomic<int> reads{0};

  // One worker for the program's life. A detached thread is no longer
  // joinable, so the flag, not the thread, says it runs: each load would
  // otherwise start another worker that never ends.
  void startWorker() {
    if (started) return;
    started = true;
    // The cache lives for the whole program; the worker sleeps at exit.
    std::thread([this] { run(); }).detach();
  }

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !jobs.empty(); });
        job = std::move(jobs.front());
        jobs.pop_front();
        ++busy;
      }
      Decoded d = decode(job.name, job.path);
      {
        std::lock_guard lock(mutex);
        finished.emplace_back(job.name, std::move(d));
        --busy;
      }
      idle.notify_all();
    }
  }

  Decoded decode(const std::string& name, const std::string& path) {
    if (path.empty()) return {{}, "image " + name + ": file not found in the search paths"};
    Decoded d = decodeImageFile(path, name);
    ++reads;
    return d;
  }

  // Turns a decode into a cache entry (or a placeholder, or the error).
  LoadedTexture install(const std::string& name, Decoded d) {
    auto it = cache.find(name);
    if (it != cache.end()) return {it->second.texture, "", it->second.placeholder};
    if (d.error.empty()) {
      render::Texture::Made made = render::Texture::deferred(std::move(d.image));
      if (made.texture) {
        cache[name] = {made.texture, 0, false};
        return {made.texture, "", false};
      }
      d.error = "image " + name + ": " + made.error;
    }
    if (!placeholderArt()) return {nullptr, d.error, false};
    warnPlaceholder(name, d.error);
    auto texture = placeholderTexture(name, kPlaceholderSize, kPlaceholderSize);
    cache[name] = {texture, 0, true};
    // Who holds the dropped one keeps it: textures are reference counted.
    if (auto dropped = placeholders.use(name)) cache.erase(*dropped);
    return {texture, "", true};
  }

  // A hit: a placeholder becomes the most recently used.
  LoadedTexture hit(const std::string& name, const Entry& e) {
    if (e.placeholder) placeholders.use(name);
    return {e.texture, "", e.placeholder};
  }

  void erase(std::map<std::string, Entry>::iterator it) {
    if (it->second.placeholder) placeholders.forget(it->first);
    cache.erase(it);
  }
};

TextureCache& TextureCache::instance() {
  // Never destroyed, like the director: its worker may still be asleep at exit.
  static TextureCache* cache = [] {
    auto* c = new TextureCache();
    Director::instance().addFrameHook([c] { c->pollCompleted(); });
    return c;
  }();
  return *cache;
}

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}

LoadedTexture TextureCache::addImage(const std::string& name) {
  Impl& m = *impl_;
  auto it = m.cache.find(name);
  if (it != m.cache.end()) return m.hit(name, it->second);
  LoadedTexture out = m.install(name, m.decode(name, FileUtils::instance().fullPathForFilename(name)));
  return out;
}

void TextureCache::addImageAsync(const std::string& name, Done done) {
  Impl& m = *impl_;
  auto it = m.cache.find(name);
  if (it != m.cache.end()) {
    const LoadedTexture t = m.hit(name, it->second);
    if (done) done(t);
    return;
  }
  m.requests.push_back({name, std::move(done)});
  ++m.waiting[name];
  if (m.queued.insert(name).second) {
    // The search paths belong to the main thread: resolve here.
    std::string path = FileUtils::instance().fullPathForFilename(name);
    {
      std::lock_guard lock(m.mutex);
      m.jobs.push_back({name, std::move(path)});
    }
    m.startWorker();
    m.wake.notify_one();
  }
}

void TextureCache::pollCompleted() {
  Impl& m = *impl_;
  if (m.polling) return;  // a callback polling again
  m.polling = true;
  struct Unflag {
    bool& flag;
    ~Unflag() { flag = false; }
  } guard{m.polling};
  {
    std::lock_guard lock(m.mutex);
    for (auto& [name, d] : m.finished) m.arrived[name] = std::move(d);
    m.finished.clear();
  }
  while (!m.requests.empty()) {
    const std::string name = m.requests.front().name;
    auto outcome = m.outcomes.find(name);
    if (outcome == m.outcomes.end()) {
      auto got = m.arrived.find(name);
      if (got == m.arrived.end()) break;  // the oldest is not done: keep call order
      LoadedTexture t = m.install(name, std::move(got->second));
      m.arrived.erase(got);
      m.queued.erase(name);
      outcome = m.outcomes.emplace(name, std::move(t)).first;
    }
    const LoadedTexture result = outcome->second;
    Done done = std::move(m.requests.front().done);
    m.requests.pop_front();
    if (--m.waiting[name] == 0) {
      m.waiting.erase(name);
      m.outcomes.erase(name);
    }
    if (done) done(result);
  }
}

void TextureCache::waitForLoads() {
  Impl& m = *impl_;
  std::unique_lock lock(m.mutex);
  m.idle.wait(lock, [&m] { return m.jobs.empty() && m.busy == 0; });
}

bool TextureCache::isLoading(const std::string& name) const { return impl_->waiting.count(name) > 0; }

std::shared_ptr<render::Texture> TextureCache::getTextureForKey(const std::string& name) const {
  auto it = impl_->cache.find(name);
  return it == impl_->cache.end() ? nullptr : it->second.texture;
}

void TextureCache::retain(const std::string& name) {
  auto it = impl_->cache.find(name);
  if (it != impl_->cache.end()) ++it->second.refs;
}

void TextureCache::release(const std::string& name) {
  auto it = impl_->cache.find(name);
  if (it == impl_->cache.end()) return;
  if (it->second.refs <= 1)
    impl_->erase(it);
  else
    --it->second.refs;
}

int TextureCache::referenceCount(const std::string& name) const {
  auto it = impl_->cache.find(name);
  return it == impl_->cache.end() ? 0 : it->second.refs;
}

void TextureCache::removeTexture(const std::string& name) {
  auto it = impl_->cache.find(name);
  if (it != impl_->cache.end()) impl_->erase(it);
}

void TextureCache::removeUnusedTextures() {
  for (auto it = impl_->cache.begin(); it != impl_->cache.end();) {
    if (it->second.refs <= 0 && it->second.texture.use_count() == 1)
      impl_->erase(it++);
    else
      ++it;
  }
}

void TextureCache::removeAll() {
  impl_->cache.clear();
  impl_->placeholders.clear();
}

std::string TextureCache::getCachedTextureInfo() const {
  std::string out;
  long long bytes = 0;
  for (const auto& [name, e] : impl_->cache) {
    const int w = e.texture ? e.texture->width() : 0, h = e.texture ? e.texture->height() : 0;
    out += "\"" + name + "\" rc=" + std::to_string(e.refs) + " size=" + std::to_string(w) + "x" + std::to_string(h) +
           (e.placeholder ? " placeholder" : "") + "\n";
    bytes += 4LL * w * h;
  }
  out += "textures: " + std::to_string(impl_->cache.size()) + ", " + std::to_string(bytes / 1024) + " KB";
  return out;
}

int TextureCache::fileReads() const { return impl_->reads.load(); }

}  // namespace engine::assets
