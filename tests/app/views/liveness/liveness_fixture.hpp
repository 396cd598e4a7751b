#pragma once
// The liveness pages' app: the war models on the sample season map, the
// drop and item models, the message registry (the activity table's info
// functions reach it), the liveness manager over the game's tables or over
// texts a test gives for some of them, and the liveness views, over a plain
// running scene at the server's noon.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/controls/message/services.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/liveness/registration.hpp"
#include "tests/app/models/campaignmap/campaignmap_scene_fixture.hpp"

namespace livenesstest {

class LivenessViews : public campaignmaptest::CampaignMapSceneFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    app::registerMessageServices();
    drop::registerDropModels();
    item::registerItemModels();
    app::registerUIEmptyView();
    app::registerHintViews();
    liveness::registerLivenessViews();
    s.manager(liveness::LivenessMgr::kKey, [this](app::MyApp& app, const std::string& key) {
      liveness::LivenessMgr::Options o;
      o.reader = [this](std::string_view name) -> std::optional<std::string> {
        if (auto it = files.find(std::string(name)); it != files.end()) return it->second;
        return app::gameFileReader()(name);
      };
      return core::Ref<app::ManagerBase>(core::make<liveness::LivenessMgr>(app, key, std::move(o)));
    });
    registerViews(s);
  }
  // What a test adds (stand-in views).
  virtual void registerViews(testsupport::StandIns&) {}
  // Table texts by game name ("config/war/forcebonustime") in place of the game's.
  std::map<std::string, std::string> files;
};

}  // namespace livenesstest
