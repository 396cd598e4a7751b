#pragma once
// Skeleton data by JSON file name, for the whole program: loaded once,
// shared by every node made from it, kept until removed. The atlas pages'
// pictures come from the texture cache.
//
// With placeholder art on (the default), a missing skeleton (its JSON or
// atlas file) resolves to our own small placeholder skeleton whose picture
// carries the name, with one info line per name; off, the load fails with
// an error naming the file. A file that is there but bad is always an error.

#include <functional>
#include <memory>
#include <string>

#include "engine/skeleton/skeleton_data.hpp"

namespace engine::skeleton {

struct LoadedSkeleton {
  std::shared_ptr<const SkeletonData> data;  // null only on failure
  std::string error;                         // names the file
  bool placeholder = false;
};

class SkeletonDataCache {
 public:
  static SkeletonDataCache& instance();
  ~SkeletonDataCache();

  // Loads on first use; a cached name is not read again (nor is its atlas).
  LoadedSkeleton addSkeletonData(const std::string& json, const std::string& atlas, float scale = 1);
  // Reads and parses on a worker thread; callbacks run on the main thread
  // (from the director's frame, or pollCompleted) in the order the loads
  // finish. Two calls for one name read it once. A name already cached
  // calls back before addSkeletonDataAsync returns.
  using Done = std::function<void(const LoadedSkeleton&)>;
  void addSkeletonDataAsync(const std::string& json, const std::string& atlas, float scale, Done done);
  // Delivers finished async loads; the director's frame calls it.
  void pollCompleted();
  bool isLoading(const std::string& json) const;
  // Blocks until every async read has finished; their callbacks still wait
  // for the next pollCompleted. Main thread.
  void waitForLoads();

  // Null when not cached.
  std::shared_ptr<const SkeletonData> getSkeletonData(const std::string& json) const;
  // Nodes made from it keep their data.
  void removeSkeletonData(const std::string& json);
  void removeAll();
  // One line per cached skeleton (for the resource dump).
  std::string description() const;

  struct Impl;

 private:
  SkeletonDataCache();
  std::unique_ptr<Impl> impl_;
};

// The texts of the placeholder skeleton (also shipped under
// res/skeleton/placeholder/).
const char* placeholderSkeletonJson();
const char* placeholderSkeletonAtlas();

}  // namespace engine::skeleton
