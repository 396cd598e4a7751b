#pragma once
// Loads, before a scene shows, the resources a view class declares
// (RES_REQUIRE) and the textures of its layout, one resource tag after
// another with progress reports, and keeps them while a bound view lives.
// Tags held by some call are counted, not loaded again: one url reference
// per tag stands for all the calls that hold it.
//
// A tag whose file is missing is reported and handled as done without a
// count, so a call always completes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"
#include "packages/resource/resitem.hpp"

namespace app {

// One call, as progress callbacks see it (a deep copy).
struct ViewResInfo {
  std::string callTag;
  bool listening = true;  // false once the call has handled its last tag
  std::vector<std::string> resTagAry;
  std::vector<ResItem> resItemAry;
  bool cleanUp = false;
  int loadIdx = 0;
};

class ViewResLoader {
 public:
  using Progress = std::function<void(const ViewResInfo& copy)>;

  // The call tag, or nothing for a missing or empty list, or a tag without
  // a rule (reported; nothing of that call loads).
  static std::optional<std::string> Load(const std::vector<std::string>& tags, Progress onProgress = {});
  static void Unload(const std::optional<std::string>& callTag);
  // Loads the tags, calls onComplete once all are handled (at once when
  // Load gives no call tag) and releases them when view is cleaned up.
  static void LoadViewRes(engine::Node& view, const std::vector<std::string>& tags, Progress onProgress = {},
                          std::function<void()> onComplete = {});
  // The class's own RES_REQUIRE expanded, then its layout's textures.
  static std::vector<std::string> GetViewResTagAry(const ViewClassFields* viewClass);
  // By module ("app.views.city.uicity"); raises when no such view module.
  static std::vector<std::string> GetViewResTagAry(const std::string& module);
  // A tag with an optional "@" parameter; null (reported) without a rule.
  static ResItem GetResItem(const std::string& tag);

  // The shared count of a tag (0: none).
  static int refOf(const std::string& tag);
  static std::uint32_t callSeq() { return callSeq_; }
  static void setCallSeq(std::uint32_t seq) { callSeq_ = seq & 0xFFFFFF; }  // tests
  static std::size_t callCount() { return viewResMap_.size(); }
  // Forgets every count and call without releasing anything (tests).
  static void Reset();

 private:
  struct Call {
    ViewResInfo info;
    Progress listenHandler;
    std::vector<bool> held;      // per tag: this call holds a shared count
    bool waiting = false;        // a request of the current tag is in flight
    bool inRequest = false;      // inside loadItemAsync
    bool syncCompleted = false;  // ... which completed before returning
    bool released = false;
    int countedIdx = 0;  // completions counted so far (one per request)
    bool copies = true;  // progress callbacks get deep copies
  };
  static std::optional<std::string> load(const std::vector<std::string>& tags, Progress onProgress, bool copies);
  static void loadNext(const std::shared_ptr<Call>& call);
  static void count(const std::shared_ptr<Call>& call, int index);
  static void loaded(const std::shared_ptr<Call>& call, int index);
  // Reports progress; false when the call got released meanwhile.
  static bool reportProgress(const std::shared_ptr<Call>& call);
  static void release(const std::shared_ptr<Call>& call);
  static ViewResInfo copyOf(const ViewResInfo& info);

  static inline std::map<std::string, int> resRef_;
  static inline std::map<std::string, std::shared_ptr<Call>> viewResMap_;
  static inline std::uint32_t callSeq_ = 0;
};

}  // namespace app
