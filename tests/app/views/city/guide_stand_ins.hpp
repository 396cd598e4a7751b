#pragma once
// The tutorial manager and the quest and war-tutorial services as the city
// scene uses them, doing what their interfaces promise and recording it:
// - the tutorial service: pauseTrigger (pause, tag, owner node) sets or
//   clears a tag (the node's name when none is given); with an owner node
//   the tag goes when the node is cleaned up; clearing the last tag
//   triggers. trigger, unless paused, schedules one pass for the next frame
//   (several calls in a frame make one pass).
// - the quest resume service: resumeGoTo runs, once, the kept rest of a
//   quest's action list; nothing when none is kept.
// - the war tutorial service: watchOver finishes the war demonstration when
//   the "player" record's warGuide is 2, else does nothing.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/services/questresume.hpp"
#include "app/controls/common/services/wartutorial.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "engine/node.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace citytest {

class GuideMgrStandIn final : public testsupport::TutorialStandIn {
 public:
  static inline std::set<std::string> paused;
  static inline int passes = 0;
  static inline int calls = 0;  // Trigger asked for, paused or not
  static inline bool scheduled = false;
  static GuideMgrStandIn& instance() {
    static GuideMgrStandIn s;
    return s;
  }
  void trigger() override {
    ++calls;
    pass();
  }
  void pauseTrigger(bool pause, const std::string& tagGiven, engine::Node* owner) override {
    const std::string tag = !tagGiven.empty() ? tagGiven : (owner ? owner->getName() : "");
    if (pause) {
      if (paused.insert(tag).second && owner) owner->addHandler(engine::Node::Event::Cleanup, [tag] { release(tag); });
      return;
    }
    release(tag);
  }
  static void reset() {
    paused.clear();
    passes = 0;
    calls = 0;
    scheduled = false;
  }

 private:
  static void release(const std::string& tag) {
    if (paused.erase(tag) && paused.empty()) pass();
  }
  static void pass() {
    if (!paused.empty() || scheduled) return;
    scheduled = true;
    app::ViewUtil::CallLater([] {
      scheduled = false;
      ++passes;
    });
  }
};

// The quest's resumed go-to after an entry, as a service.
class QuestResumeStandIn final : public app::QuestResume {
 public:
  // The rest of an interrupted action list, and how often one ran.
  static inline std::vector<std::function<void()>> kept;
  static inline int resumed = 0;
  void resumeGoTo() override {
    auto rest = std::move(kept);
    kept.clear();
    if (!rest.empty()) ++resumed;
    for (auto& step : rest) step();
  }
  static void reset() {
    kept.clear();
    resumed = 0;
  }
  static QuestResumeStandIn& instance() {
    static QuestResumeStandIn s;
    return s;
  }
};

// The war tutorial's step after an entry, as a service.
class WarTutorialStandIn final : public app::WarTutorial {
 public:
  static inline int asked = 0;
  static inline int finished = 0;
  void watchOver() override {
    ++asked;
    auto& data = *app::AppStatic->manager<playerdata::PlayerDataMgr>();
    auto player = data.GetPlayerDataOne("player");
    if (player && player->member("warGuide").numberOr(0) == 2) ++finished;
  }
  static void reset() {
    asked = 0;
    finished = 0;
  }
  static WarTutorialStandIn& instance() {
    static WarTutorialStandIn s;
    return s;
  }
};

}  // namespace citytest
