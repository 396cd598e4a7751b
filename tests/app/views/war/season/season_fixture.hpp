#pragma once
// The season gates' and the season window's app: the war models on the
// sample season map, the drop and hero models, the war views with the real
// flag view and the season window's views, a tutorial stand-in that opens
// the world map, over a plain running scene at the server's noon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/season/registration.hpp"
#include "core/callable.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/campaignmap/campaignmap_scene_fixture.hpp"
#include "tests/support/funcopen_guide.hpp"

namespace seasontest {

using app::nodebits::bound;
using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;

// The server's midnight of the test day (zone 0).
inline constexpr double kMidnight = static_cast<double>(kNoon) - 12 * 3600;

class SeasonViews : public campaignmaptest::CampaignMapSceneFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    drop::registerDropModels();
    hero::registerHeroModels();
    app::registerUIEmptyView();
    war::registerWarViews();
    warseason::registerSeasonViews();
    app::registerView<alliance::UIFlag>(alliance::UIFlag::kViewName);
    testsupport::FuncOpenGuideStandIn::open = {2};
    s.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance());
  }
  // Moves the clocks on by seconds, a frame at a time of at most 0.5 s.
  void advance(double seconds) {
    while (seconds > 0) {
      const double step = std::min(seconds, 0.5);
      seconds -= step;
      frames(1, static_cast<float>(step));
    }
  }
  // A reply of the server: number with the fields in order.
  void reply(int number, std::vector<Value> fields) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    for (const Value& f : fields) m->Write(f);
    wire.serverSends(m);
    frames(1);
  }
  std::size_t sent(int number) const { return wire.sent(number).size(); }
  // The player's war record.
  void info(double country, double warCount, std::map<std::string, Value> more = {}) {
    campaignmaptest::Fields f = {{"infoPlayerId", Value(kPlayer)},
                                 {"countryId", Value(country)},
                                 {"warCount", Value(warCount)},
                                 {"warCampaignId", Value(1)}};
    for (auto& [k, v] : more) f[k] = v;
    push("dsplayerinfo", {{kPlayer, f}});
  }
  // Four countries with capitals 1 to 4: capital k is country k % 4 + 1.
  void fourCountries() {
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    for (int k = 1; k <= 4; ++k)
      rows.push_back({static_cast<double>(k),
                      {{"countryId", Value(k % 4 + 1.0)}, {"homeCity", Value(k)}, {"force", Value(100.0 * k)}}});
    push("warcountry", rows);
  }
  template <class T>
  T* find() const {
    for (const auto& child : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(child.get())) return v;
    return nullptr;
  }
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (const auto& child : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(child.get())) out.push_back(v);
    return out;
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<none>");
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  Value closer() {
    return Value(core::function([this](core::Args) {
      ++closed;
      return Value();
    }));
  }
  Value sceneValue() { return Value(core::Ref<core::HostObject>(scene_)); }

  int closed = 0;
};

}  // namespace seasontest
