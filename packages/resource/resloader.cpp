/*
 * Hands each resource load to the analyzer registered for the item's kind and keeps a reference
 * count per url. The asynchronous group overloads all end in loadGroupWith, whose item callbacks
 * share one progress record. Unloading lowers the count, and the item goes to its analyzer only
 * when the last reference is given up. A load made with isCache false takes no reference, so an
 * unload for it would give up one taken by another load.
 */
#include "packages/resource/resloader.hpp"

#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/log.hpp"

namespace app {
namespace {

// The group may change under a callback: its items are walked from a copy.
std::vector<ResItem> itemsOf(const ResGroup& group) {
  std::vector<ResItem> items;
  items.reserve(group.size());
  // Null entries are dropped here, so a total taken from this list counts real items.
  for (const auto& [name, item] : group)
    if (item) items.push_back(item);
  return items;
}

}  // namespace

ResLoader::ResLoader() = default;
// A pending load can hold a node whose cleanup gives its item back here: the
// analyzers (and their requests) go first, while the counts still stand.
ResLoader::~ResLoader() {
  std::map<std::string, std::shared_ptr<AnalyzerBase>> analyzers = std::move(m_tAnalyzer);
  // A moved-from map is promised to be valid, not empty. Once cleared, an unloadRes coming from a
  // node's cleanup finds no analyzer and just lowers the count.
  m_tAnalyzer.clear();
  analyzers.clear();
}

void ResLoader::setAnalyzer(const std::string& kind, std::shared_ptr<AnalyzerBase> analyzer) {
  if (!analyzer) return;
  core::printInfo("set analyzer %s %s", kind.c_str(), analyzer->className());
  m_tAnalyzer.emplace(kind, std::move(analyzer));
}

std::shared_ptr<AnalyzerBase> ResLoader::getAnalyzer(const std::string& kind) const {
  auto it = m_tAnalyzer.find(kind);
  return it == m_tAnalyzer.end() ? nullptr : it->second;
}

void ResLoader::loadItem(const ResItem& item, bool isCache) {
  if (!item) core::raise("ResLoader:loadItem() - no item");
  auto analyzer = getAnalyzer(item->type);
  if (!analyzer) core::raise("ResLoader:loadItem() - no analyzer for the kind \"" + item->type + "\" of " + item->name);
  analyzer->loadItem(item);
  // Counted after the analyzer returns, so a load that raises leaves the count as it was.
  if (isCache) ++m_tRefCount[item->url];
}

bool ResLoader::loadItemAsync(const ResItem& item, ResOnComplete onComplete, ResExtra extra) {
  return loadItemAsync(item, true, std::move(onComplete), std::move(extra));
}

bool ResLoader::loadItemAsync(const ResItem& item, bool isCache, ResOnComplete onComplete, ResExtra extra) {
  if (!item) return false;
  auto analyzer = getAnalyzer(item->type);
  if (!analyzer) return false;
  // Copied because the record is shared and may change while the load runs; the rollback below
  // must use the url that was counted.
  const std::string url = item->url;
  // Counted at the request: a release before the arrival frees what is
  // cached by then, and what arrives later stays cached unreferenced.
  if (isCache) ++m_tRefCount[url];
  auto done = [isCache, onComplete = std::move(onComplete)](const std::string& name, core::Args extra) {
    core::printInfo("loadItemAsync item %s load complete isCache:%s", name.c_str(), isCache ? "true" : "false");
    if (onComplete) core::guarded([&] { onComplete(name, extra); });
  };
  // If a callback has already released the url, operator[] in the handler makes a new 0, which
  // drops to -1 and is erased again, so no entry at or below zero is left.
  try {
    analyzer->loadItemAsync(item, std::move(done), std::move(extra));
  } catch (...) {
    // A loader that refuses by raising has taken nothing.
    if (isCache && --m_tRefCount[url] <= 0) m_tRefCount.erase(url);
    throw;
  }
  return true;
}

void ResLoader::loadGroup(const ResGroup& group, const std::string& groupName, ResOnComplete onComplete,
                          ResExtra extra) {
  loadGroupWith(group, groupName, nullptr, true, std::move(onComplete), std::move(extra));
}

void ResLoader::loadGroup(const ResGroup& group, const std::string& groupName, bool isCache, ResOnComplete onComplete,
                          ResExtra extra) {
  loadGroupWith(group, groupName, nullptr, isCache, std::move(onComplete), std::move(extra));
}

void ResLoader::loadGroupProgress(const ResGroup& group, const std::string& groupName, ResOnProgress onProgress,
                                  ResOnComplete onComplete, ResExtra extra) {
  loadGroupWith(group, groupName, std::move(onProgress), true, std::move(onComplete), std::move(extra));
}

void ResLoader::loadGroupProgress(const ResGroup& group, const std::string& groupName, ResOnProgress onProgress,
                                  bool isCache, ResOnComplete onComplete, ResExtra extra) {
  loadGroupWith(group, groupName, std::move(onProgress), isCache, std::move(onComplete), std::move(extra));
}

void ResLoader::loadGroupWith(const ResGroup& group, const std::string& groupName, ResOnProgress onProgress,
                              bool isCache, ResOnComplete onComplete, ResExtra extra) {
  // One record for the callbacks of the whole group; it lives until the last callback holding it
  // is dropped.
  struct Progress {
    int loaded = 0;
    int total = 0;
    std::string name;
    ResOnProgress onProgress;
    ResOnComplete onComplete;
    ResExtra extra;
  };
  const std::vector<ResItem> items = itemsOf(group);
  auto state = std::make_shared<Progress>();
  // Set before the first load starts, since a callback may run inside loadItemAsync and compare
  // against it.
  state->total = static_cast<int>(items.size());
  state->name = groupName;
  state->onProgress = std::move(onProgress);
  state->onComplete = std::move(onComplete);
  state->extra = std::move(extra);
  core::printInfo("group total item:%.1f", static_cast<double>(state->total));
  auto complete = [state] {
    if (state->onComplete)
      core::guarded([&] { state->onComplete(state->name, core::Args(state->extra.data(), state->extra.size())); });
  };
  // With three items onProgress gets (0,3), (1,3) and (2,3); the increment after the third makes
  // loaded 3 and completes the group.
  auto itemDone = [state, complete] {
    if (state->onProgress) core::guarded([&] { state->onProgress(state->loaded, state->total); });
    if (++state->loaded == state->total) complete();
  };
  if (items.empty()) {
    // Nothing to wait for: complete now rather than never.
    complete();
    return;
  }
  for (const ResItem& item : items) {
    if (loadItemAsync(item, isCache, [itemDone](const std::string&, core::Args) { itemDone(); })) continue;
    // No loader takes the kind: it counts as done, so the group completes.
    core::printInfo("group %s: no loader takes %s of kind %s", groupName.c_str(), item->name.c_str(),
                    item->type.c_str());
    itemDone();
  }
}

// Unlike the asynchronous path, a kind without an analyzer raises out of the loop: items loaded
// before it keep their references and later ones are not tried.
void ResLoader::loadGroupSync(const ResGroup& group, const std::string&, bool isCache) {
  const std::vector<ResItem> items = itemsOf(group);
  core::printInfo("group total item:%.1f", static_cast<double>(items.size()));
  for (const ResItem& item : items) loadItem(item, isCache);
}

void ResLoader::unloadRes(const ResItem& item) {
  if (!item) return;
  auto it = m_tRefCount.find(item->url);
  core::printInfo("unloadRes %s", item->name.c_str());
  core::printInfo("%s ref count = %.1f", item->name.c_str(), it == m_tRefCount.end() ? 0.0 : double(it->second));
  if (it == m_tRefCount.end()) return;
  // From a count of 2 the first release leaves 1 and frees nothing; the second goes on to the
  // erase and the analyzer.
  if (it->second > 1) {
    --it->second;
    return;
  }
  // Erased before the analyzer is called, so code reached from its unload already sees a count of
  // 0.
  m_tRefCount.erase(it);
  if (auto analyzer = getAnalyzer(item->type)) analyzer->unloadRes(item);
}

// Items sharing a url each give up one reference, matching the one each took when the group was
// loaded with counting on.
void ResLoader::unloadGroup(const ResGroup& group) {
  for (const ResItem& item : itemsOf(group)) unloadRes(item);
}

void ResLoader::dump() const {
  for (const auto& [url, count] : m_tRefCount) core::printInfo("res %s refcount=%.1f", url.c_str(), double(count));
  for (const auto& [kind, analyzer] : m_tAnalyzer) analyzer->dump();
}

int ResLoader::refCount(const std::string& url) const {
  auto it = m_tRefCount.find(url);
  return it == m_tRefCount.end() ? 0 : it->second;
}

}  // namespace app
