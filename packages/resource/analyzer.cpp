/*
 * Carries out the loading and releasing of images, sprite sheets, skeletons and sounds against the
 * engine's shared caches. Images go through a queue with one asynchronous read in flight. Sheets
 * and skeletons first send their textures to the image loader they took at construction, and add
 * their own data once those requests have completed. Missing files and failed reads are reported,
 * and asynchronous requests still complete, so callers can count completions. Weak copies of a
 * loader's token let late engine callbacks notice that the loader is gone.
 */
#include "packages/resource/analyzer.hpp"

#include <utility>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "packages/resource/resloader.hpp"

namespace app {
namespace {

using engine::assets::SpriteFrameCache;
using engine::assets::TextureCache;
using engine::skeleton::SkeletonDataCache;

// Kept inside a function, the report is created on first use, so another static initialiser may
// set it before this file's own statics would have been ready.
ResKeepWaitsReport& keepWaitsReport() {
  static ResKeepWaitsReport report;
  return report;
}

// The text is passed as an argument, not as the format, so a percent sign in a url prints as it
// is.
void reportKeepingWaits(const std::string& text) {
  if (keepWaitsReport())
    keepWaitsReport()(text);
  else
    core::printError("%s", text.c_str());
}

// A completion callback at a callback boundary: what it raises is reported,
// so the loader's own state always moves on.
void callBack(const ResOnComplete& onComplete, const std::string& name, const ResExtra& extra) {
  if (onComplete) core::guarded([&] { onComplete(name, core::Args(extra.data(), extra.size())); });
}

bool cached(const std::string& url) { return TextureCache::instance().getTextureForKey(url) != nullptr; }

// Called from the sheet and skeleton constructors. A missing image loader is just reported here,
// and needImage raises once a load needs it.
std::shared_ptr<AnalyzerBase> imageAnalyzerOf(ResLoader& loader) {
  auto image = loader.getAnalyzer(RES_TYPE::IMAGE);
  if (!image) core::printError("can't find image analyzer!!!!");
  return image;
}

// The image loader is captured once, at construction, so registering one later does not help an
// analyzer built before it.
AnalyzerBase& needImage(const std::shared_ptr<AnalyzerBase>& image, const char* who) {
  if (!image) core::raise(std::string(who) + ": no image analyzer was registered before it");
  return *image;
}

// The name stays empty because the texture requests made here ignore the name handed to their
// callback.
ResItem textureItem(const std::string& path) { return makeResItem("", RES_TYPE::IMAGE, path); }

// Requests every texture of the item from the image loader; then() runs
// once all have completed (at once when there are none).
void loadTexturesAsync(AnalyzerBase& image, const ResItem& item, std::function<void()> then) {
  const std::vector<std::string> paths = splitTextures(item->textures);
  if (paths.empty()) return then();
  // Counted in full before the first request, since a cached texture completes inside
  // loadItemAsync. With three paths, two of them cached, the count goes 3, 2, 1 within the loop
  // and reaches 0 when the third read ends; counting up per request would run then() too early.
  auto left = std::make_shared<std::size_t>(paths.size());
  auto done = std::make_shared<std::function<void()>>(std::move(then));
  for (const std::string& path : paths)
    image.loadItemAsync(textureItem(path),
                        [left, done](const std::string&, core::Args) {
                          if (--*left == 0) (*done)();
                        },
                        {});
}

void loadTextures(AnalyzerBase& image, const ResItem& item) {
  for (const std::string& path : splitTextures(item->textures)) image.loadItem(textureItem(path));
}

// Also when another loaded item names the same file: textures are reference
// counted, so what that item holds stays drawable.
void removeTextures(const ResItem& item) {
  for (const std::string& path : splitTextures(item->textures)) TextureCache::instance().removeTexture(path);
}

}  // namespace

void setResKeepWaitsReport(ResKeepWaitsReport report) { keepWaitsReport() = std::move(report); }

// ImageAnalyzer

void ImageAnalyzer::loadItem(const ResItem& item) {
  // Checked before the path lookup, so an image already in the cache costs no file access and no
  // log line.
  if (cached(item->url)) return;
  const std::string full = engine::FileUtils::instance().fullPathForFilename(item->url);
  if (full.empty()) {
    // With placeholder art the cache stands a picture in for the file.
    if (!engine::assets::placeholderArt()) {
      core::printError("file %s not exist", item->url.c_str());
      return;
    }
    core::printInfo("file %s not exist", item->url.c_str());
  } else {
    core::printInfo("direct load image %s", full.c_str());
  }
  engine::assets::LoadedTexture t = TextureCache::instance().addImage(item->url);
  if (!t.texture) core::printError("%s", t.error.c_str());
}

void ImageAnalyzer::loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) {
  // A cached image completes before this call returns, ahead of requests still queued. Callers
  // must have their state ready before they ask.
  if (cached(item->url)) {
    callBack(onComplete, item->name, extra);
    return;
  }
  m_tLoadingQueue.push_back({item, std::move(onComplete), std::move(extra)});
  if (!m_bLoading) startNext();
}

void ImageAnalyzer::finish(Request& request) { callBack(request.onComplete, request.item->name, request.extra); }

// Works through the queue until a read is in flight or nothing is left. Requests for cached or
// missing files complete inside the loop, so one call may finish several.
void ImageAnalyzer::startNext() {
  // A read that completes inside addImageAsync comes back here: the loop
  // below takes the next request, not a nested call.
  if (starting_) return;
  starting_ = true;
  while (!m_bLoading && !m_tLoadingQueue.empty()) {
    // Taken off the queue before its callback runs, because that callback may queue further
    // requests.
    Request request = std::move(m_tLoadingQueue.front());
    m_tLoadingQueue.pop_front();
    // Copied out because the request is moved away below while the url is still needed for the
    // read.
    const std::string url = request.item->url;
    if (cached(url)) {  // an earlier request of the url brought it
      finish(request);
      continue;
    }
    const std::string full = engine::FileUtils::instance().fullPathForFilename(url);
    if (full.empty()) {
      if (!engine::assets::placeholderArt()) {
        // Reported, and completed all the same: a caller waiting on it
        // (a group, a scene preload) must not wait for ever.
        core::printError("file %s not exist", url.c_str());
        finish(request);
        continue;
      }
      core::printInfo("file %s not exist", url.c_str());
    } else {
      core::printInfo("load image %s", full.c_str());
    }
    // Raised before the read is asked for: a read that completes inside addImageAsync lowers it
    // again in onRead. Raised afterwards, it would stay up with no read in flight and the queue
    // would stop.
    m_bLoading = true;
    std::weak_ptr<int> alive = token_;
    // Shared so that copying the callback copies a pointer; the request itself is moved out when
    // the read ends.
    auto shared = std::make_shared<Request>(std::move(request));
    TextureCache::instance().addImageAsync(url, [this, alive, shared](const engine::assets::LoadedTexture& t) {
      if (alive.expired()) return;
      onRead(std::move(*shared), t.texture != nullptr);
    });
  }
  starting_ = false;
}

// Ends one read: completes its request, then lets the queue go on.
void ImageAnalyzer::onRead(Request request, bool gotTexture) {
  const std::string url = request.item->url;
  // A failed asynchronous read gets one synchronous try before the caller hears of completion.
  if (!gotTexture) gotTexture = TextureCache::instance().addImage(url).texture != nullptr;
  // The completion callback may destroy this loader, so the token is checked again before a member
  // is touched.
  std::weak_ptr<int> alive = token_;
  finish(request);
  if (alive.expired()) return;
  if (!gotTexture)
    reportKeepingWaits(
        core::strprintf("can't load image %s glErr %d", url.c_str(), engine::assets::graphicsErrorCode()));
  // Lowered after the callback: a request made from inside it just joins the queue, and the call
  // below starts it in its turn.
  m_bLoading = false;
  startNext();
}

void ImageAnalyzer::unloadRes(const ResItem& item) { TextureCache::instance().removeTexture(item->url); }

void ImageAnalyzer::dump() { core::printInfo("%s", TextureCache::instance().getCachedTextureInfo().c_str()); }

// SpriteSheetAnalyzer

SpriteSheetAnalyzer::SpriteSheetAnalyzer(ResLoader& loader) : image_(imageAnalyzerOf(loader)) {}

void SpriteSheetAnalyzer::addFrames(const ResItem& item) {
  const std::string error = SpriteFrameCache::instance().addSpriteFrames(item->url);
  if (!error.empty()) core::printError("%s", error.c_str());
}

// The textures are put into the cache before the frames that refer to them; the asynchronous path
// keeps the same order.
void SpriteSheetAnalyzer::loadItem(const ResItem& item) {
  loadTextures(needImage(image_, className()), item);
  addFrames(item);
}

// If the loader is destroyed while the textures are being read, neither the frames are added nor
// onComplete called.
void SpriteSheetAnalyzer::loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) {
  std::weak_ptr<int> alive = token_;
  loadTexturesAsync(needImage(image_, className()), item,
                    [this, alive, item, onComplete = std::move(onComplete), extra = std::move(extra)] {
                      if (alive.expired()) return;
                      addFrames(item);
                      callBack(onComplete, item->name, extra);
                    });
}

void SpriteSheetAnalyzer::unloadRes(const ResItem& item) {
  removeTextures(item);
  SpriteFrameCache::instance().removeSpriteFramesFromFile(item->url);
}

// SkeletonAnalyzer

SkeletonAnalyzer::SkeletonAnalyzer(ResLoader& loader) : image_(imageAnalyzerOf(loader)) {}

void SkeletonAnalyzer::loadItem(const ResItem& item) {
  loadTextures(needImage(image_, className()), item);
  auto loaded = SkeletonDataCache::instance().addSkeletonData(item->url, item->atlas);
  if (!loaded.data) core::printError("%s", loaded.error.c_str());
}

void SkeletonAnalyzer::loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) {
  std::weak_ptr<int> alive = token_;
  // Captures the token and plain values but not this, as the skeleton step works on the shared
  // cache alone.
  auto then = [alive, item, onComplete = std::move(onComplete), extra = std::move(extra)] {
    // The token is checked twice, here after the textures and again after the skeleton data,
    // because the loader may go during either wait. In both cases onComplete does not run.
    if (alive.expired()) return;
    SkeletonDataCache::instance().addSkeletonDataAsync(
        item->url, item->atlas, 1, [alive, item, onComplete, extra](const engine::skeleton::LoadedSkeleton& l) {
          if (alive.expired()) return;
          // A bad skeleton is reported; the caller still hears of the end.
          if (!l.data) core::printError("%s", l.error.c_str());
          callBack(onComplete, item->name, extra);
        });
  };
  loadTexturesAsync(needImage(image_, className()), item, std::move(then));
}

void SkeletonAnalyzer::unloadRes(const ResItem& item) { removeTextures(item); }

void SkeletonAnalyzer::dump() { core::printInfo("%s", SkeletonDataCache::instance().description().c_str()); }

// SoundAnalyzer

void SoundAnalyzer::loadItem(const ResItem& item) {
  auto& audio = engine::audio::AudioEngine::instance();
  const std::string error =
      item->type == RES_TYPE::BGM ? audio.preloadBackgroundMusic(item->url) : audio.preloadEffect(item->url);
  // Sounds are not shipped with every build: a missing one is worth a line,
  // not the error road.
  if (!error.empty()) core::printInfo("%s", error.c_str());
}

// Preloading is synchronous, so onComplete runs before this returns, also when the sound is
// missing.
void SoundAnalyzer::loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) {
  loadItem(item);
  callBack(onComplete, item->name, extra);
}

void SoundAnalyzer::unloadRes(const ResItem& item) {
  if (item->type == RES_TYPE::SE) engine::audio::AudioEngine::instance().unloadEffect(item->url);
}

}  // namespace app
