#pragma once
// The war-city markers' app: the war models over sample map 1 with the
// game's art, the marker, ring and empty views, a stand-in map host (the
// open marker, the camera's touch flags and the three layers the map gives
// its markers), a popup stand-in that records its city, and a marker with
// an option ring for the base's open logic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/warcityrules.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/campaignmap/markerhost.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/campaignmap/uiwarcity.hpp"
#include "app/views/campaignmap/uiwarcityopt.hpp"
#include "core/callable.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/settle_loads.hpp"

namespace warcitytest {

using campaignmap::UICampaignCity;
using campaignmap::UIWarCity;
using campaignmaptest::Fields;
using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;

class HostStandIn final : public engine::Node, public campaignmap::MarkerHost {
 public:
  std::string_view typeName() const override { return "HostStandIn"; }
  app::ViewBase* openMarker() const override { return open; }
  void setOpenMarker(app::ViewBase* m) override { open = m; }
  double openCityId() const override { return openId; }
  void setOpenCityId(double id) override { openId = id; }
  bool touchMoved() const override { return moved; }
  void takeTouch() override { ++taken; }
  app::ViewBase* open = nullptr;
  double openId = 0;
  bool moved = false;
  int taken = 0;
  core::Ref<engine::Node> markers = engine::Node::create(), bg = engine::Node::create(), txt = engine::Node::create(),
                          ui = engine::Node::create();
};

// The popup: a tooltip of a small layout that keeps the city it was made for.
class PopupStandIn final : public app::HintBase {
 public:
  static inline const app::ViewClass<PopupStandIn> kViewClass{{.RESOURCE_FILENAME = "ui/troops/hint_troops"}};
  using HintBase::HintBase;
  static inline std::vector<double> made;
  std::string_view typeName() const override { return "PopupStandIn"; }
  void onHintCreate(core::Args a) override { made.push_back(core::arg(a, 0).numberOr(0)); }
};

// A marker of the base with an option ring of three operations; its ring's
// closeFunc counts.
class RingMarker final : public UICampaignCity {
 public:
  static constexpr const char* kViewName = "campaignmap.testringmarker";
  static inline const app::ViewClass<RingMarker> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/holycity_city"}};
  using UICampaignCity::UICampaignCity;
  std::string_view typeName() const override { return "RingMarker"; }
  int updates = 0, clicks = 0, closes = 0;
  bool withRing = true;
  void onUpdate(const core::Value& c) override {
    ++updates;
    UICampaignCity::onUpdate(c);
  }

 protected:
  void onCreate(core::Args args) override {
    UICampaignCity::onCreate(args);
    clickViewFunc = [this] { ++clicks; };
    optViewFunc = [this]() -> core::Ref<app::ViewBase> {
      if (!withRing) return nullptr;
      if (optView) return optView;
      auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
      auto types = war.CITY_OPT_TYPE();
      auto list = core::Table::make();
      for (const char* name : {"MOVEARMY", "VISITCITY", "CITYPOWER"}) {
        auto entry = core::Table::make();
        entry->set("type", types->get(name));
        entry->set("isGray", Value(std::string(name) == "CITYPOWER"));
        list->push(Value(entry));
      }
      const Value args[] = {Value(list), Value(tmplid()), Value(core::function([this](core::Args) {
                              ++closes;
                              return Value();
                            }))};
      return getApp().createView(campaignmap::UIWarCityOpt::kViewName, core::Args(args, 3));
    };
  }
};

// A view of a neighbour this build lacks: it only exists.
class QuietView final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "QuietView"; }
};

class WarCityMarkers : public campaignmaptest::CampaignMapFixture {
 protected:
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    app::registerUIEmptyView();
    campaignmap::registerCampaignMapViews();
    s.view<PopupStandIn>(UIWarCity::kHintView);
    s.view<RingMarker>(RingMarker::kViewName);
    s.service<app::SceneViews>(views);
    s.view<QuietView>("war.uiwardispatchteam");
  }
  void SetUp() override {
    PopupStandIn::made.clear();
    CampaignMapFixture::SetUp();
    // As the war-map scene does before the map shows.
    engine::assets::SpriteFrameCache::instance().addSpriteFrames("spritesheets/campaign.plist");
    // The sample's place table names countries; these tests name capitals.
    file("config/place/pkplace",
         "{[101] = {name = \"青龙城\"}, [201] = {name = \"白虎城\"}, [301] = {name = \"朱雀城\"}}");
    seasonOne(3, 1);
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"cityId", Value(1102)}}}});
    push("warcountry",
         {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"level", Value(2)}, {"force", Value(300)}}},
          {2, {{"countryId", Value(2)}, {"homeCity", Value(201)}, {"force", Value(500)}}}});
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    host_ = core::Ref<HostStandIn>(new HostStandIn());
    scene_->addChild(host_);
    for (auto* layer : {host_->bg.get(), host_->markers.get(), host_->txt.get(), host_->ui.get()})
      host_->addChild(core::Ref<engine::Node>(layer));
    frames(1);
  }
  void TearDown() override {
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    host_ = nullptr;
    CampaignMapFixture::TearDown();
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      testsupport::settleLoads();
      engine::Director::instance().step(dt);
    }
  }
  template <class T = UIWarCity>
  core::Ref<T> make(const char* kind = UIWarCity::kViewName) {
    const Value args[] = {Value(host_->ui), Value(core::Ref<engine::Node>(host_)), Value(host_->bg), Value(host_->txt)};
    core::Ref<app::ViewBase> v = app_->createView(kind, core::Args(args, 4));
    return core::Ref<T>(dynamic_cast<T*>(v.get()));
  }
  // The map's show step for the city: visible hook, attach, update, place.
  void showAt(UICampaignCity& m, double cityId, double zoom = 0.8) {
    const Value config = war().GetCityConfig(cityId);
    m.beforeSetVisible(true);
    host_->markers->addChild(core::Ref<engine::Node>(&m));
    m.onUpdate(config);
    m.setPosition(campaignmap::configPoint(config, "pos"));
    m.UpdateScale(zoom);
    frames(2);
  }
  // The map's hide step: no record, hook, detach with clean-up.
  void hide(UICampaignCity& m) {
    m.setMember("cityConfig", Value());
    m.beforeSetVisible(false);
    m.removeFromParent(true);
  }
  // The device and server clocks move on together.
  void advance(std::int64_t seconds) {
    now += seconds;
    wire.serverClockAt(now);
    frames(2);
  }
  float percentOf(engine::Node* bar) {
    auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar);
    return b ? b->getPercent() : -1;
  }
  engine::Node* nodeOf(engine::Node& m, const char* name) { return app::nodebits::bound(m, name); }
  // The bound node of that name exists and is visible.
  bool shown(engine::Node& m, const char* name) {
    engine::Node* n = nodeOf(m, name);
    return n && n->isVisible();
  }
  // The server deletes those records of the tag.
  void erase(const std::string& tag, std::vector<double> ids) {
    const double st = double(data().m_tDataStruct.at(tag)->structtag);
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {{tag, st, std::move(ids)}}));
    frame();
  }
  std::string textOf(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "";
  }
  // The city's record, the others pushed before kept.
  void city(double id, Fields fields) {
    fields["cityId"] = Value(id);
    cities_[id] = fields;
    std::vector<std::pair<double, Fields>> rows(cities_.begin(), cities_.end());
    push("warcity", rows);
    frame();
  }
  // The tutorial maps the real city to its tutorial city.
  void tutorialMaps(double real, double guide) {
    tutorial().toGuide = std::map<double, double>{{real, guide}};
    tutorial().toOriginal = std::map<double, double>{{guide, real}};
    tutorial().isGuide = true;
  }
  std::map<double, Fields> cities_;

  std::vector<std::string> openedViews() const {
    std::vector<std::string> out;
    for (const auto& o : views.opened) out.push_back(o.name);
    return out;
  }
  // The city battle subscriptions sent.
  std::size_t battleEnters() const {
    std::size_t n = 0;
    for (const std::string& t : wire.trace)
      n += t.find("sent " + std::to_string(native::MSG_TAG::War_CityBattleEnter) + "[") == 0;
    return n;
  }

  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  core::Ref<HostStandIn> host_;
};

}  // namespace warcitytest
