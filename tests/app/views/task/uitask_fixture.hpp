/*
 * Sets up an app with the quest model and lets tests fill task records, open the quest window and
 * read its rows. A test calls runScene first, then row for its records, then open, because a
 * window without a parent attaches to the running scene. The quest model reads its templates from
 * the test reader and reports reward flights into flown, while messages land in toasts. Frames
 * advance through step alone, so nothing moves between two calls.
 */
#pragma once
// The quest window over a scene: the player data over the shipped schema,
// the currency and cost managers, the quest model over the quest tests'
// templates with its reward flights recorded, recording toasts, and the
// window made as the HUD makes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/task/uitask.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/models/task/task_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace taskviewtest {

using task::TaskMgr;
using taskview::UITask;
using taskview::UITinyTask;

// One recorded reward flight. The anchor is a plain pointer that keeps no node alive, so compare
// it while the window still exists.
struct Flown {
  double type, param, amount;
  engine::Node* anchor;
};

class UITaskFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    app::ViewUtil::ResetCalls();
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyManager();
    cost::registerCostMgr();
    taskview::registerTaskViews();
    // Registered before the app is created, so that the app builds its quest model through this
    // factory. The flight callback captures the fixture and writes to flown, so the model must not
    // outlive the fixture; TearDown lets go of the app for that.
    standIns_
        .manager(TaskMgr::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   TaskMgr::Options o;
                   o.reader = tasktest::fixtureReader();
                   o.flight = [this](const app::DropFlight& e, engine::Node* anchor) {
                     flown.push_back({e.droptype, e.dropparam, e.dropamount, anchor});
                   };
                   return core::Ref<app::ManagerBase>(new TaskMgr(app, key, std::move(o)));
                 })
        .service<app::Toasts>(toasts);
    app_ = app::MyApp::create();
    // The schema has to be in place before the data is reset and before a test syncs records.
    data().setDataStruct(native::playerdata::parseSchema(testsupport::shippedSchema(), "schema"));
    data().resetData();
    testsupport::clearLog();
  }
  void TearDown() override {
    app::SecondaryView::Reset();
    scene_ = nullptr;
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    app_ = nullptr;
    app::AppStatic = nullptr;
    testsupport::resetAppSingletons();
  }
  void runScene() {
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    step(0);
  }
  // Rounds to whole frames of 1/60 second and runs at least one: 0.3 gives 18 frames, 0 gives 1.
  static void step(float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0f / 60);
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void row(double dataId, double tmplId, double value, double complete = 0) {
    testsupport::syncRecord(
        data(), "task", dataId,
        {{"tmplId", core::Value(tmplId)}, {"value", core::Value(value)}, {"completeTmplId", core::Value(complete)}});
  }
  // The window made as the HUD makes it: without a parent.
  UITask& open() {
    // view_ holds a reference, so the returned window stays valid even after it closes itself.
    view_ = app_->createView(UITask::kViewName);
    step(0.3f);
    return dynamic_cast<UITask&>(*view_);
  }
  // The row views on screen, top first.
  std::vector<UITinyTask*> cells(UITask& w) {
    std::vector<std::pair<float, UITinyTask*>> found;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      // Looks at the visible flag of the row and of its direct parent, not at ancestors further
      // up.
      if (auto* t = dynamic_cast<UITinyTask*>(&n); t && t->isVisible() && t->getParent() && t->getParent()->isVisible())
        found.emplace_back(-testsupport::worldBox(*t).minY(), t);
      // Adding the negated lower edge makes an ascending sort run from top to bottom: edges 300
      // and 200 become -300 and -200, and the higher row comes first.
      for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(w);
    std::sort(found.begin(), found.end());
    std::vector<UITinyTask*> out;
    for (auto& [y, t] : found) out.push_back(t);
    return out;
  }
  static std::string text(engine::Node& view, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(view, name));
    return t ? t->getString() : "<none>";
  }
  // False for a name that is not bound as well as for a hidden node, so a misspelt name passes a
  // check for false.
  static bool shown(engine::Node& view, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(view, name);
    return n && n->isVisible();
  }

  std::vector<Flown> flown;
  testsupport::RecordingToasts toasts;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
  core::Ref<app::ViewBase> view_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace taskviewtest
