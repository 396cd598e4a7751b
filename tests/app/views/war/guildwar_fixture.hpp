/*
 * Opens guild war views over a bare scene and drives them by pushed records and stepped frames.
 * The helpers for guilds, members and held cities remember their rows and push the whole set again
 * at each call, while declarations and stays push just the row given. SetUp writes the config
 * files and starts the scene before a test opens a view. Opened views are held until TearDown, so
 * a test may still ask about one that has closed. The label, flag and toast helpers then read back
 * what was shown.
 */
#pragma once
// The guild war's screens over sample map 1: the player (501) in guild 7,
// another guild 8, the shipped war tables with an output on city 201, a
// guild table whose forces weigh like the cities' (config/guild/guild of
// the fixture), the war views and a flag stand-in (the real flag for
// pictures), over a plain running scene; the war-map views' tests add the
// standalone city icon.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/war/registration.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/name_stand_ins.hpp"
#include "tests/support/settle_loads.hpp"

namespace guildwartest {

using app::nodebits::bound;
using campaignmaptest::Fields;
using campaignmaptest::kPlayer;
using core::Value;

inline constexpr double kGuild = 7;
inline constexpr double kOther = 8;

// The shipped city templates, city 201 with an output.
inline std::string warMapWithOutput() {
  std::ifstream in(GAME_SOURCE_DIR "/config/war/warmap");
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  const std::string at = "[201] = {";
  // Inserts the output right behind the opening brace of city 201 and keeps its other fields. If
  // the marker is not in the file, find gives npos and replace throws, so a changed table fails
  // loudly.
  text.replace(text.find(at), at.size(), at + "ore = {coin = 25, wood = 40, stone = 8, iron = 3}, ");
  return text;
}

// Derived fixtures adjust it through realFlag and registerCityIcon, both asked while the views are
// being registered, before any view exists.
class GuildWarViews : public campaignmaptest::CampaignMapFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    alliance::registerAllianceModels();
    app::registerUIEmptyView();
    app::registerHintViews();
    war::registerWarViews();
    registerCityIcon();
    if (realFlag())
      app::registerView<alliance::UIFlag>(alliance::UIFlag::kViewName);
    else
      s.view<testsupport::FlagStandIn>(alliance::UIFlag::kViewName);
    s.service<app::SceneViews>(views);
  }
  virtual bool realFlag() const { return false; }
  // The standalone city icon, where the test program has it.
  virtual void registerCityIcon() {}
  void SetUp() override {
    CampaignMapFixture::SetUp();
    seasonOne(3, 1);
    std::ifstream guild(GAME_FIXTURES_DIR "/war/config/guild/guild");
    std::stringstream g;
    g << guild.rdbuf();
    file("config/guild/guild", g.str());
    file("config/war/warmap", warMapWithOutput());
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  // The views go first, then the scene, then the references in kept_, and only then the base
  // fixture, so that no view outlives the managers and services it was built on. The scene is
  // checked because it is null if SetUp stopped early.
  void TearDown() override {
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    kept_.clear();
    CampaignMapFixture::TearDown();
  }
  // Pending loads are settled before each step, so results do not depend on how fast a load
  // finishes. The 30 frames used by open are half a second of director time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      testsupport::settleLoads();
      engine::Director::instance().step(1.0f / 60);
    }
  }

  // ---- records ----
  void guild(double id, double level, Fields more = {}) {
    more["level"] = Value(level);
    more["name"] = Value(id == kGuild ? "青龙会" : "白虎堂");
    more["tinyName"] = Value(id == kGuild ? "龙" : "虎");
    more["flag"] = Value(2);
    more["fColor"] = Value(3);
    more["fEmblem"] = Value(1);
    guilds_[id] = more;
    push("guild", {guilds_.begin(), guilds_.end()});
  }
  // Keyed by player: a second call for the same player replaces the earlier row, for instance to
  // move him to another guild.
  void member(double player, double guildId, const std::string& name = "我", double level = 30, double devote = 0) {
    members_[player] = {{"memPlayerId", Value(player)},
                        {"guildId", Value(guildId)},
                        {"name", Value(name)},
                        {"level", Value(level)},
                        {"weekDevote", Value(devote)}};
    push("guildmember", {members_.begin(), members_.end()});
  }
  // One "warmap" record per city (record id = city id).
  void hold(double city, double guildId, double level, double retreat = 0) {
    holds_[city] = {
        {"cityId", Value(city)}, {"guildId", Value(guildId)}, {"level", Value(level)}, {"retreat", Value(retreat)}};
    push("warmap", {holds_.begin(), holds_.end()});
  }
  // Every record of the table gone, from the mirror and from the fixture.
  void forget(const std::string& tag) {
    if (tag == "guild") guilds_.clear();
    if (tag == "guildmember") members_.clear();
    if (tag == "warmap") holds_.clear();
    data().DeletePlayerDataAll(tag);
  }
  void declare(double id, double city, double guildId) {
    push("wardeclare", {{id, {{"cityId", Value(city)}, {"guildId", Value(guildId)}}}});
  }
  // The row is not remembered by the fixture. Work and target city default to 0, and the record id
  // is the caller's choice, so two stays need two ids.
  void stay(double id, double city, double player, double work = 0, double moveTo = 0) {
    push("dsplayercity", {{id,
                           {{"cityId", Value(city)},
                            {"memPlayerId", Value(player)},
                            {"cityWork", Value(work)},
                            {"moveToCityId", Value(moveTo)}}}});
  }

  // Creates the view with the scene and the city as arguments and lets it run for 30 frames before
  // handing it over. The reference stays valid after the view closes, because kept_ holds the
  // view.
  template <class View>
  View& open(const char* name, double city) {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(city)};
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args, 2));
    kept_.push_back(v);
    frames(30);
    auto* view = dynamic_cast<View*>(v.get());
    EXPECT_NE(view, nullptr) << name;
    return *view;
  }
  // Searches the whole tree by address, so a view nested in another one counts as open too.
  bool isOpen(engine::Node& view) const {
    for (auto& c : scene_->getChildren())
      if (c.get() == &view) return true;
    std::function<bool(engine::Node&)> walk = [&](engine::Node& n) {
      for (auto& c : n.getChildren())
        if (c.get() == &view || walk(*c)) return true;
      return false;
    };
    return walk(*scene_);
  }
  // Collects the calls recorded by the flags directly under the holder, in child order; a missing
  // holder gives an empty list.
  std::vector<std::string> flagsIn(engine::Node* holder) {
    std::vector<std::string> out;
    if (!holder) return out;
    for (auto& c : holder->getChildren())
      if (auto* f = dynamic_cast<testsupport::FlagStandIn*>(c.get()))
        out.insert(out.end(), f->shown.begin(), f->shown.end());
    return out;
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<none>");
  }
  // Reads the node's own visibility only; a hidden parent does not count.
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  // The sign in front keeps the kind of toast in the comparison: "+" for a good one, "-" for the
  // others.
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& [t, good] : toasts.shown) out.push_back((good ? "+" : "-") + t);
    return out;
  }

  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  std::vector<core::Ref<app::ViewBase>> kept_;  // opened views, alive while asked about

 private:
  // Ordered by id, and the source of every push of these three tables.
  std::map<double, Fields> guilds_, members_, holds_;
};

}  // namespace guildwartest
