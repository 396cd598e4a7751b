#pragma once
// The war-map model with the UI services recorded: alerts, toasts, views
// and scenes opened, the war-map scene's camera and the war gate, and a
// hero template for the army names. A running scene stands in for the
// screen, so that views can be found on it by name.

#include <string>
#include <vector>

#include "app/controls/common/services/herotemplates.hpp"
#include "app/controls/common/services/warmapscreens.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace campaignmaptest {

class NamedHeroes final : public app::HeroTemplates {
 public:
  core::Value heroTemplate(double id) override {
    if (id != 11) return {};
    return core::Value(core::Table::map({{core::Value("name"), core::Value("关羽")}}));
  }
};

class RecordingWarMapScene final : public app::WarMapScene {
 public:
  bool moveCameraToCity(double cityId) override {
    moved.push_back(cityId);
    return true;
  }
  void setInitFunc(std::function<void()> fn) override { initFunc = std::move(fn); }
  std::vector<double> moved;
  std::function<void()> initFunc;
};

class RecordingWarGate final : public app::WarGate {
 public:
  void enterWarMap() override { ++entered; }
  int entered = 0;
};

class WarPushesFixture : public CampaignMapFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    s.service<app::Alerts>(alerts)
        .service<app::HeroTemplates>(heroes)
        .service<app::WarMapScene>(mapScene)
        .service<app::WarGate>(gate)
        .service<app::SceneViews>(views)
        .service<app::SceneEntry>(entry);
  }
  void SetUp() override {
    CampaignMapFixture::SetUp();
    root = engine::Node::create();
    engine::Director::instance().runWithScene(root);
  }
  // A node of that name on the running scene (a view by its name).
  core::Ref<engine::Node> onScene(const std::string& name) {
    core::Ref<engine::Node> n = engine::Node::create();
    n->setName(name);
    root->addChild(n);
    return n;
  }
  std::vector<std::string> alertTexts() const {
    std::vector<std::string> out;
    for (const auto& a : alerts.shown) out.push_back(a.text);
    return out;
  }
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& [text, good] : toasts.shown) out.push_back(text);
    return out;
  }

  testsupport::RecordingAlerts alerts;
  NamedHeroes heroes;
  RecordingWarMapScene mapScene;
  RecordingWarGate gate;
  testsupport::RecordingSceneViews views;
  testsupport::RecordingSceneEntry entry;
  core::Ref<engine::Node> root;
};

}  // namespace campaignmaptest
