#pragma once
// The type loaders of the resource loader: each puts one kind of resource
// into the engine's caches and takes it out again. Completion callbacks
// always run on the main thread.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "packages/resource/resitem.hpp"

namespace app {

class ResLoader;

class AnalyzerBase {
 public:
  virtual ~AnalyzerBase() = default;
  // The class name, for the loader's log.
  virtual const char* className() const = 0;
  // Loads synchronously; nothing when already cached.
  virtual void loadItem(const ResItem& item) = 0;
  // Loads asynchronously, then onComplete(item's name, extra).
  virtual void loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) = 0;
  // Takes the item's data out of the engine's caches.
  virtual void unloadRes(const ResItem& item) = 0;
  virtual void dump() = 0;
};

// Textures through the texture cache, one read in flight at a time.
class ImageAnalyzer final : public AnalyzerBase {
 public:
  const char* className() const override { return "ImageAnalyzer"; }
  void loadItem(const ResItem& item) override;
  void loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) override;
  void unloadRes(const ResItem& item) override;
  void dump() override;

  // Requests waiting behind the read in flight (tests).
  std::size_t queued() const { return m_tLoadingQueue.size(); }
  bool loading() const { return m_bLoading; }

 private:
  struct Request {
    ResItem item;
    ResOnComplete onComplete;
    ResExtra extra;
  };
  void startNext();
  void finish(Request& request);
  void onRead(Request request, bool gotTexture);

  std::deque<Request> m_tLoadingQueue;
  bool m_bLoading = false;
  bool starting_ = false;  // startNext is on the stack
  // Engine callbacks that outlive this loader find the token gone.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// Sheets: their textures through the image loader, then their frames.
class SpriteSheetAnalyzer final : public AnalyzerBase {
 public:
  explicit SpriteSheetAnalyzer(ResLoader& loader);
  const char* className() const override { return "SpriteSheetAnalyzer"; }
  void loadItem(const ResItem& item) override;
  void loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) override;
  void unloadRes(const ResItem& item) override;
  void dump() override {}

 private:
  void addFrames(const ResItem& item);
  std::shared_ptr<AnalyzerBase> image_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// Skeletons: their textures through the image loader, then their data.
class SkeletonAnalyzer final : public AnalyzerBase {
 public:
  explicit SkeletonAnalyzer(ResLoader& loader);
  const char* className() const override { return "SkeletonAnalyzer"; }
  void loadItem(const ResItem& item) override;
  void loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) override;
  // The textures go; the skeleton data stays cached.
  void unloadRes(const ResItem& item) override;
  void dump() override;

 private:
  std::shared_ptr<AnalyzerBase> image_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// Music and sound effects through the audio engine (one loader, two kinds).
class SoundAnalyzer final : public AnalyzerBase {
 public:
  const char* className() const override { return "SoundAnalyzer"; }
  void loadItem(const ResItem& item) override;
  void loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) override;
  // Effects are unloaded; music never is.
  void unloadRes(const ResItem& item) override;
  void dump() override {}
};

// The error report that leaves the message delegate's waits in place. It
// lives above this package, so the app wires it in; until then an error line.
using ResKeepWaitsReport = std::function<void(const std::string& text)>;
void setResKeepWaitsReport(ResKeepWaitsReport report);

}  // namespace app
