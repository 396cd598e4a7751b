#pragma once
// The reference-counting core of the resource package: one type loader per
// kind, references counted per url, single items and whole groups loaded
// synchronously or asynchronously, and a resource freed at once when the
// last reference of its url goes.
//
// isCache says whether a load takes a reference; the overloads without it
// take one. Completion callbacks run on the main thread, possibly before
// the call that asked for them returns (cached textures, sounds).

#include <map>
#include <memory>
#include <string>

#include "packages/resource/analyzer.hpp"
#include "packages/resource/resitem.hpp"

namespace app {

class ResLoader {
 public:
  ResLoader();
  ~ResLoader();
  ResLoader(const ResLoader&) = delete;
  ResLoader& operator=(const ResLoader&) = delete;

  // The first loader registered for a kind stays.
  void setAnalyzer(const std::string& kind, std::shared_ptr<AnalyzerBase> analyzer);
  // Null when no loader takes the kind.
  std::shared_ptr<AnalyzerBase> getAnalyzer(const std::string& kind) const;

  void loadItem(const ResItem& item, bool isCache = true);
  // False (nothing counted, never called back) when no loader takes the kind.
  bool loadItemAsync(const ResItem& item, bool isCache, ResOnComplete onComplete, ResExtra extra = {});
  bool loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra = {});

  // onComplete(groupName, extra) once, after the last item.
  void loadGroup(const ResGroup& group, const std::string& groupName, bool isCache, ResOnComplete onComplete,
                 ResExtra extra = {});
  void loadGroup(const ResGroup& group, const std::string& groupName, ResOnComplete onComplete, ResExtra extra = {});
  // As loadGroup, with onProgress(loaded before this item, total) per item.
  void loadGroupProgress(const ResGroup& group, const std::string& groupName, ResOnProgress onProgress, bool isCache,
                         ResOnComplete onComplete, ResExtra extra = {});
  void loadGroupProgress(const ResGroup& group, const std::string& groupName, ResOnProgress onProgress,
                         ResOnComplete onComplete, ResExtra extra = {});
  void loadGroupSync(const ResGroup& group, const std::string& groupName, bool isCache = true);

  // Releases one reference of the item's url.
  void unloadRes(const ResItem& item);
  void unloadGroup(const ResGroup& group);
  void dump() const;

  // The url's reference count, 0 when it holds none.
  int refCount(const std::string& url) const;

 private:
  void loadGroupWith(const ResGroup& group, const std::string& groupName, ResOnProgress onProgress, bool isCache,
                     ResOnComplete onComplete, ResExtra extra);

  std::map<std::string, std::shared_ptr<AnalyzerBase>> m_tAnalyzer;
  std::map<std::string, int> m_tRefCount;
};

}  // namespace app
