/*
 * Loads lists of resource tags for views and shares the loaded items between calls. Each call
 * turns its tags into items up front, then handles them strictly one after another, reporting
 * progress after each. resRef_ counts the holders of a tag over all calls, while a call's held
 * flags record which counts are its own. Unload gives those counts back, and the last holder of a
 * tag unloads its item. A call still loading is only marked by Unload and is released once the
 * current tag is done.
 */
#include "packages/mvc/viewresloader.hpp"

#include <cmath>
#include <set>
#include <string_view>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/staticresets.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/layout/layout.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/resfiles.hpp"
#include "packages/resource/res.hpp"

namespace app {
namespace {

// The tag rules: kind -> item.
ResItem tagToResItem(const std::string& path, const std::string& kind) {
  // The file ending comes from the kind: path "a/b" with kind "png" gives the url "a/b.png".
  if (kind == "jpg" || kind == "png") return makeResItem(path, RES_TYPE::IMAGE, path + "." + kind);
  if (kind == "skeleton")
    return makeResItem(path, RES_TYPE::SKELETON, path + "/skeleton.json", path + "/skeleton.png",
                       path + "/skeleton.atlas");
  if (kind == "spritesheet" || kind == "plist")
    return makeResItem(path, RES_TYPE::SHEET, path + ".plist", path + ".pvr.ccz");
  if (kind == "particle") return makeResItem(path, "particle", path + ".plist");
  // Null marks an unknown kind; both callers log it and give up.
  return nullptr;
}

// A "module#view" cycle would otherwise recurse without end.
constexpr int kMaxViewDepth = 32;
int viewDepth = 0;

}  // namespace

// Clones each item as well as the record, since copying the vector alone would leave the listener
// sharing item objects with the loader.
ViewResInfo ViewResLoader::copyOf(const ViewResInfo& info) {
  ViewResInfo copy = info;
  for (auto& item : copy.resItemAry)
    if (item) item = std::make_shared<ResItemInfo>(*item);
  return copy;
}

std::optional<std::string> ViewResLoader::Load(const std::vector<std::string>& tags, Progress onProgress) {
  return load(tags, std::move(onProgress), true);
}

std::optional<std::string> ViewResLoader::load(const std::vector<std::string>& tags, Progress onProgress, bool copies) {
  if (tags.empty()) return std::nullopt;
  // The counter tells apart calls made at the same floored server time; it wraps to 0 after
  // 0xFFFFFF.
  callSeq_ = (callSeq_ + 1) & 0xFFFFFF;
  auto call = std::make_shared<Call>();
  call->info.callTag = core::strprintf("%.0f_%u", std::floor(serverTime()), callSeq_);
  std::set<std::string_view> seen;
  for (const auto& tag : tags) {
    // A repeated tag is dropped, so one call holds at most one count per tag. The views in the set
    // point into tags, which stays unchanged meanwhile.
    if (!seen.insert(tag).second) continue;
    auto dot = tag.find('.');
    ResItem item;
    if (dot != std::string::npos) {
      // The kind lies between the first and second dot: "a/b.png.x" gives path "a/b" and kind
      // "png". GetResItem splits at the last dot instead.
      auto dot2 = tag.find('.', dot + 1);
      std::string kind = tag.substr(dot + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot - 1);
      item = tagToResItem(tag.substr(0, dot), kind);
    }
    if (!item) {
      core::printError("can't convert resTag %s to resItem", tag.c_str());
      // One bad tag rejects the whole list. Nothing has been requested or counted yet, so there is
      // nothing to give back.
      return std::nullopt;
    }
    call->info.resTagAry.push_back(tag);
    call->info.resItemAry.push_back(item);
  }
  call->held.assign(call->info.resTagAry.size(), false);
  call->copies = copies && onProgress;
  call->listenHandler = onProgress ? std::move(onProgress) : Progress([](const ViewResInfo&) {});
  // Registered before loading starts, because tags may complete within loadNext and a listener may
  // already unload by the callTag it is shown.
  viewResMap_[call->info.callTag] = call;
  std::string callTag = call->info.callTag;
  loadNext(call);
  return callTag;
}

// Handles tags until one is in flight, the call has handled them all, or
// it has been released.
void ViewResLoader::loadNext(const std::shared_ptr<Call>& call) {
  for (;;) {
    auto& info = call->info;
    if (info.loadIdx >= static_cast<int>(info.resTagAry.size())) {
      call->listenHandler = nullptr;
      info.listening = false;
      return;
    }
    // Advanced before the tag is handled, so in a progress report loadIdx is the number of tags
    // done, and it equals the list size at the last one.
    const int i = info.loadIdx++;
    const std::string tag = info.resTagAry[static_cast<std::size_t>(i)];
    const ResItem item = info.resItemAry[static_cast<std::size_t>(i)];
    auto ref = resRef_.find(tag);
    // A counted tag has already been loaded, so another holder needs no request.
    if (ref != resRef_.end()) {
      ++ref->second;
      call->held[static_cast<std::size_t>(i)] = true;
    } else if (std::string missing = missingResourceFile(*item); !missing.empty()) {
      // The loader would drop this request without calling back and the
      // call would never complete: the tag is done without a count.
      reportMissingResourceFile("ViewResLoader resTag " + tag, missing);
    } else {
      // inRequest lets loaded() recognise a callback made inside loadItemAsync. It then only
      // counts and sets syncCompleted, and this loop carries on, so a run of immediate completions
      // does not nest calls.
      call->inRequest = true;
      call->syncCompleted = false;
      bool accepted =
          RES().ResLoader.loadItemAsync(item, true, [call, i](const std::string&, core::Args) { loaded(call, i); });
      call->inRequest = false;
      if (accepted && !call->syncCompleted) {
        call->waiting = true;
        return;
      }
    }
    if (!reportProgress(call)) return;
  }
}

// Two calls may request the same tag before either has counted it. The first to arrive sets the
// count to 1; the second raises it to 2 and hands its own loader reference back, so a tag keeps
// one loader reference however many calls hold it.
void ViewResLoader::count(const std::shared_ptr<Call>& call, int index) {
  const auto i = static_cast<std::size_t>(index);
  const std::string& tag = call->info.resTagAry[i];
  auto ref = resRef_.find(tag);
  if (ref == resRef_.end()) {
    resRef_[tag] = 1;  // the url reference just taken is the shared one
  } else {
    ++ref->second;
    RES().ResLoader.unloadRes(call->info.resItemAry[i]);
  }
  call->held[i] = true;
}

void ViewResLoader::loaded(const std::shared_ptr<Call>& call, int index) {
  // countedIdx is one past the last index counted: at 3, a second callback for index 2 stops here.
  // A released call must not count either, as nothing would give that count back.
  if (call->released || call->countedIdx >= index + 1) return;
  call->countedIdx = index + 1;
  count(call, index);
  if (call->inRequest) {
    call->syncCompleted = true;
    return;
  }
  call->waiting = false;
  if (!reportProgress(call)) return;
  loadNext(call);
}

bool ViewResLoader::reportProgress(const std::shared_ptr<Call>& call) {
  if (!call->info.cleanUp && call->listenHandler) {
    // A copy is run, so the handler survives even if the call's slot is cleared while it executes.
    Progress handler = call->listenHandler;
    if (call->copies)
      handler(copyOf(call->info));
    else
      handler(call->info);  // internal readers of loadIdx only
  }
  // Tested after the handler, so an Unload made inside it takes effect here and the caller stops
  // walking the tags.
  if (call->info.cleanUp) {
    release(call);
    return false;
  }
  return true;
}

void ViewResLoader::Unload(const std::optional<std::string>& callTag) {
  if (!callTag) return;
  auto it = viewResMap_.find(*callTag);
  if (it == viewResMap_.end()) return;
  // Holds the call through release, which erases the map's own reference to it.
  std::shared_ptr<Call> call = it->second;
  if (call->info.cleanUp) return;
  call->info.cleanUp = true;
  // Loading: released once the tag being handled is done.
  if (!call->info.listening) release(call);
}

void ViewResLoader::release(const std::shared_ptr<Call>& call) {
  if (call->released) return;
  call->released = true;
  // Only tags already started can be held; those passed over for a missing file have no count.
  // With a count of 2 the tag drops to 1 and stays loaded; with 1 the entry goes and the item is
  // unloaded.
  for (int i = 0; i < call->info.loadIdx; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!call->held[k]) continue;
    auto ref = resRef_.find(call->info.resTagAry[k]);
    if (ref == resRef_.end()) continue;
    if (ref->second > 1) {
      --ref->second;
    } else {
      resRef_.erase(ref);
      RES().ResLoader.unloadRes(call->info.resItemAry[k]);
    }
  }
  viewResMap_.erase(call->info.callTag);
  call->listenHandler = nullptr;
}

void ViewResLoader::LoadViewRes(engine::Node& view, const std::vector<std::string>& tags, Progress onProgress,
                                std::function<void()> onComplete) {
  auto progress = [onProgress, onComplete](const ViewResInfo& copy) {
    if (onProgress) onProgress(copy);
    // For three tags the reports carry 1, 2 and 3, and only the last completes.
    if (copy.loadIdx == static_cast<int>(copy.resTagAry.size()) && onComplete) onComplete();
  };
  // Without a caller's progress callback nobody needs the copies.
  std::optional<std::string> callTag = load(tags, progress, static_cast<bool>(onProgress));
  // An empty or rejected list starts no call and sends no report, so completion is signalled here
  // instead.
  if (!callTag && onComplete) onComplete();
  view.addHandler(engine::Node::Event::Cleanup, [callTag] { Unload(callTag); });
}

std::vector<std::string> ViewResLoader::GetViewResTagAry(const ViewClassFields* viewClass) {
  std::vector<ResRequire> list;
  if (viewClass && viewClass->RES_REQUIRE) list = *viewClass->RES_REQUIRE;
  // limit covers the entries not produced by expansion. For [a, m#view, b] the second is erased,
  // limit falls to 2 and m's tags go to the end: [a, b, x, y]. The walk stops after b, so added
  // tags are taken as they are.
  std::size_t limit = list.size();
  std::size_t i = 0;
  while (i < limit) {
    ResRequire entry = list[i];
    std::vector<std::string> more;
    if (entry.fn) {
      more = entry.fn();
    } else if (auto hash = entry.tag.find('#');
               hash != std::string::npos && entry.tag.compare(hash + 1, std::string::npos, "view") == 0) {
      more = GetViewResTagAry(entry.tag.substr(0, hash));
    } else {
      ++i;
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    --limit;
    for (auto& t : more) list.emplace_back(std::move(t));
  }
  std::vector<std::string> tags;
  tags.reserve(list.size());
  for (const auto& e : list) tags.push_back(e.tag);
  if (viewClass && viewClass->RESOURCE_FILENAME)
    for (auto& t : engine::layout::Layout::getTextures(*viewClass->RESOURCE_FILENAME)) tags.push_back(std::move(t));
  return tags;
}

std::vector<std::string> ViewResLoader::GetViewResTagAry(const std::string& module) {
  if (!ModuleCatalog::instance().hasView(module))
    core::raise(core::strprintf("ViewResLoader: view module \"%s\" not found", module.c_str()));
  // The nested lookup raises once 32 are already open. The guard below lowers the depth on every
  // exit, including a raise.
  if (viewDepth >= kMaxViewDepth)
    core::raise(core::strprintf("ViewResLoader: view module \"%s\" requires itself", module.c_str()));
  ++viewDepth;
  struct Depth {
    ~Depth() { --viewDepth; }
  } depth;
  return GetViewResTagAry(ModuleCatalog::instance().findViewClass(module));
}

// An optional parameter follows the first "@": "a/b.png@x@y" gives the item for "a/b.png" with
// param "x", and the rest is ignored. Without an "@" param stays unset, which differs from an
// empty one.
ResItem ViewResLoader::GetResItem(const std::string& tag) {
  auto at = tag.find('@');
  std::string resTag = tag.substr(0, at);
  std::optional<std::string> param;
  if (at != std::string::npos) {
    auto at2 = tag.find('@', at + 1);
    param = tag.substr(at + 1, at2 == std::string::npos ? std::string::npos : at2 - at - 1);
  }
  auto dot = resTag.rfind('.');
  ResItem item = dot == std::string::npos ? nullptr : tagToResItem(resTag.substr(0, dot), resTag.substr(dot + 1));
  if (!item) {
    core::printError("can't get resTag %s resItem tailTag %s", resTag.c_str(),
                     dot == std::string::npos ? "nil" : resTag.substr(dot + 1).c_str());
    return nullptr;
  }
  item->param = param;
  return item;
}

int ViewResLoader::refOf(const std::string& tag) {
  auto it = resRef_.find(tag);
  return it == resRef_.end() ? 0 : it->second;
}

// Forgets the bookkeeping only, with no unload requests to the loader. A callTag from before is no
// longer found, so a later Unload with it does nothing.
void ViewResLoader::Reset() {
  resRef_.clear();
  viewResMap_.clear();
  callSeq_ = 0;
  viewDepth = 0;
}

[[maybe_unused]] const bool kResetListed = addStaticReset("ViewResLoader", &ViewResLoader::Reset);

}  // namespace app
