#pragma once
// The war-map view's app: the war models over sample season map 1, the
// view and its march figures, stand-ins for the four marker kinds (each
// records what the view asks of it) and for the tutorial's triggers, in a
// host scene that holds a node named as the war-map scene. Frames step the
// director; the budget's processor clock is the test's.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/campaignmap/uiline.hpp"
#include "engine/assets/sprite.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace campaignmapviewtest {

using campaignmap::CampaignMap;
using campaignmaptest::Fields;
using campaignmaptest::kPlayer;
using core::Value;

// A marker view: a small placeholder picture, and a log of the calls.
class MarkerStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  static inline std::vector<std::string> log;
  // What a touch opens (the popup); a test may hand its own.
  static inline core::Value touchReply = core::Value("hint");
  std::string_view typeName() const override { return "MarkerStandIn"; }
  void onCreate(core::Args) override {
    auto spr = engine::assets::makeSprite("#campaign/500.png");
    addChild(spr);
  }
  core::Value call(std::string_view m, core::Args a) override {
    const std::string id = core::formatNumber(numberOf(core::arg(a, 0), "tmplid"));
    if (m == "beforeSetVisible") {
      log.push_back(std::string(core::arg(a, 0).truthy() ? "+" : "-") + getName());
    } else if (m == "onUpdate") {
      cityConfig = core::arg(a, 0);
      ++updates;
      log.push_back("update " + id);
    } else if (m == "UpdateScale") {
      scale = core::arg(a, 0).numberOr(0);
    } else if (m == "onTouch") {
      ++touched;
      return touchReply;
    } else {
      return ViewBase::call(m, a);
    }
    return {};
  }
  void setMember(std::string_view name, const core::Value& v) override {
    if (name == "cityConfig")
      cityConfig = v;
    else
      ViewBase::setMember(name, v);
  }
  static double numberOf(const core::Value& t, const char* name) {
    return t.isTable() ? t.asTable().get(name).numberOr(0) : 0;
  }
  core::Value cityConfig;
  double scale = 0;
  int updates = 0, touched = 0;
};

// The tutorial: holds as "+tag" and "-tag", client guides kept; isFuncOpen
// for the functions in `open`.
class GuideStandIn final : public testsupport::TutorialStandIn {
 public:
  static inline std::vector<std::string> pauses;
  static inline std::set<double> open;
  static inline std::vector<core::Value> clientGuides;
  static GuideStandIn& instance() {
    static GuideStandIn s;
    return s;
  }
  void pauseTrigger(bool hold, const std::string& tag, engine::Node*) override {
    pauses.push_back((hold ? "+" : "-") + tag);
  }
  bool isFuncOpen(double funcId) override { return open.count(funcId) > 0; }
  void addClientGuide(const core::Value& guide) override { clientGuides.push_back(guide); }
};

class CampaignMapViews : public campaignmaptest::CampaignMapFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    if (missingKind.empty()) {
      campaignmap::registerCampaignMapViews();
    } else {
      // The map and its march figures alone: no marker kind is registered
      // but the stand-ins below.
      app::registerView<CampaignMap>(CampaignMap::kViewName);
      campaignmap::registerUIMarchNode();
    }
    for (const char* kind : kinds)
      if (std::string(kind) != missingKind) s.view<MarkerStandIn>(kind);
    s.service<app::Tutorial>(GuideStandIn::instance());
  }
  void SetUp() override {
    MarkerStandIn::log.clear();
    MarkerStandIn::touchReply = core::Value("hint");
    GuideStandIn::pauses.clear();
    GuideStandIn::clientGuides.clear();
    GuideStandIn::open.clear();
    CampaignMapFixture::SetUp();
    engine::FileUtils::instance().addSearchPath(std::string(GAME_SOURCE_DIR) + "/res");
    CampaignMap::processClock = [this] { return cpu; };
    seasonOne(3, 1);
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"cityId", Value(101)}}}});
    push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}}},
                        {2, {{"countryId", Value(2)}, {"homeCity", Value(201)}}}});
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    host_ = engine::Node::create();
    host_->setName(CampaignMap::kSceneName);
    scene_->addChild(host_);
    frames(1);
  }
  void TearDown() override {
    view_ = nullptr;
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    host_ = nullptr;
    CampaignMap::processClock = [] { return 0.0; };
    CampaignMapFixture::TearDown();
  }
  CampaignMap& open(core::Value mapInfo = {}) {
    if (mapInfo.isNil()) mapInfo = Value(core::Table::make());
    mapInfo_ = mapInfo;
    const Value args[] = {Value(), Value(), mapInfo};
    core::Ref<app::ViewBase> v = app_->createView(CampaignMap::kViewName, core::Args(args, 3));
    host_->addChild(v);
    view_ = core::Ref<CampaignMap>(dynamic_cast<CampaignMap*>(v.get()));
    return *view_;
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      testsupport::settleLoads();
      engine::Director::instance().step(dt);
    }
  }
  void seconds(double s, float dt = 1.0f / 60) { frames(static_cast<int>(s / dt + 0.5), dt); }
  std::vector<std::string> sent(int number) {
    std::vector<std::string> out;
    const std::string head = "sent " + std::to_string(number) + "[";
    for (const std::string& t : wire.trace)
      if (t.rfind(head, 0) == 0) out.push_back(t);
    return out;
  }
  MarkerStandIn* marker(const std::string& key) {
    auto it = view_->m_tUsedCity.find(key);
    return it == view_->m_tUsedCity.end() ? nullptr : dynamic_cast<MarkerStandIn*>(it->second.get());
  }
  static constexpr const char* kinds[] = {CampaignMap::kWarCity, CampaignMap::kRaidNode, CampaignMap::kPathBreak,
                                          CampaignMap::kCityFarm};
  double cpu = 0;
  std::string missingKind;  // a kind left unregistered
  core::Value mapInfo_;
  core::Ref<engine::Node> scene_, host_;
  core::Ref<CampaignMap> view_;
};

}  // namespace campaignmapviewtest
