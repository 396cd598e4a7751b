#pragma once
// Stand-ins of the war screens as the guide files read them by name: the
// war map scene with its map view (the markers in use and every camera
// call recorded), a marker with its style and operation view, the war-city
// popup's buttons, the dispatch dialogs' button, the season window's tabs
// and page, the nation panel's tabs; and a named screen for the views the
// files know by name only. Register them with registerWarGuideStandIns.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/stand_ins.hpp"

namespace testsupport::war {

inline std::string wholeText(double v) { return std::to_string(static_cast<long long>(v)); }

inline core::Value listOf(const std::vector<core::Ref<engine::Node>>& nodes) {
  auto t = core::Table::make();
  for (std::size_t i = 0; i < nodes.size(); ++i) t->set(static_cast<double>(i + 1), core::Value(nodes[i]));
  return core::Value(t);
}

// A war-city marker: style 0 and no operation view unless a test sets them.
class MarkerStandIn final : public engine::Node {
 public:
  double style = 0;
  core::Value optView;
  core::Value member(std::string_view name) override {
    if (name == "style") return core::Value(style);
    if (name == "optView") return optView;
    return Node::member(name);
  }
};

// The war map view: markers by m_tUsedCity key; each camera call as
// "<method> <first argument> <animate>".
class MapViewStandIn final : public engine::Node {
 public:
  std::map<std::string, core::Ref<engine::Node>> used;
  std::vector<std::string> camera;
  core::Ref<MarkerStandIn> cityMarker(double city) {
    auto m = core::make<MarkerStandIn>();
    used["campaignmap.uiwarcity_" + wholeText(city)] = m;
    return m;
  }
  core::Value member(std::string_view name) override {
    return members().getOr(*this, name, [&] { return Node::member(name); });
  }
  core::Value call(std::string_view method, core::Args args) override {
    return members().callOr(*this, method, args, [&] { return Node::call(method, args); });
  }

 private:
  static core::Value record(MapViewStandIn& v, const char* what, core::Args a) {
    v.camera.push_back(std::string(what) + " " + wholeText(core::arg(a, 0).numberOr(-1)) +
                       (core::arg(a, 2).truthy() ? " animated" : " jump"));
    return {};
  }
  static const core::MemberTable<MapViewStandIn>& members() {
    static const auto table = [] {
      core::MemberTable<MapViewStandIn> t;
      t.field("m_tUsedCity",
              [](MapViewStandIn& v) {
                auto u = core::Table::make();
                for (const auto& [key, node] : v.used) u->set(key, core::Value(node));
                return core::Value(u);
              })
          .method("MoveCameraToCity", [](MapViewStandIn& v, core::Args a) { return record(v, "city", a); })
          .method("MoveCameraToCitySub", [](MapViewStandIn& v, core::Args a) { return record(v, "site", a); })
          .method("MoveCameraToPathBreak", [](MapViewStandIn& v, core::Args a) { return record(v, "roadblock", a); });
      return t;
    }();
    return table;
  }
};

// A named view with members set by the test (nodes, tables, numbers).
class ScreenStandIn : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::map<std::string, core::Value, std::less<>> fields;
  std::string_view typeName() const override { return "ScreenStandIn"; }
  core::Value member(std::string_view name) override {
    auto it = fields.find(name);
    return it != fields.end() ? it->second : ViewBase::member(name);
  }
  // A child node set as a member, so its box is on screen.
  template <class N = engine::Node>
  core::Ref<N> node(const std::string& name) {
    core::Ref<N> n = N::create();
    addChild(n);
    fields[name] = core::Value(core::Ref<engine::Node>(n.get()));
    return n;
  }
  // n tab buttons under btTab, tab `selected` dimmed as a tab group does.
  std::vector<core::Ref<engine::ui::Button>> tabs(int n, int selected) {
    std::vector<core::Ref<engine::ui::Button>> out;
    std::vector<core::Ref<engine::Node>> nodes;
    for (int i = 1; i <= n; ++i) {
      out.push_back(engine::ui::Button::create());
      out.back()->setBright(i != selected);
      addChild(out.back());
      nodes.emplace_back(out.back().get());
    }
    fields["btTab"] = listOf(nodes);
    return out;
  }
};

// "campaignmap.mapscene" with its map view.
class WarSceneStandIn final : public ScreenStandIn {
 public:
  WarSceneStandIn(app::MyApp& app, std::string name, core::Args args) : ScreenStandIn(app, std::move(name), args) {
    map = core::make<MapViewStandIn>();
    addChild(map);
    fields["mapView"] = core::Value(core::Ref<engine::Node>(map.get()));
  }
  core::Ref<MapViewStandIn> map;
};

// "war.uihintcitywar": its seven operation buttons.
class CityPopupStandIn final : public ScreenStandIn {
 public:
  CityPopupStandIn(app::MyApp& app, std::string name, core::Args args) : ScreenStandIn(app, std::move(name), args) {
    for (int i = 0; i < 7; ++i) {
      buttons.push_back(engine::Node::create());
      addChild(buttons.back());
    }
    fields["Button"] = listOf(buttons);
  }
  std::vector<core::Ref<engine::Node>> buttons;
};

// "task.uitask": whether some reward waits.
class QuestWindowStandIn final : public ScreenStandIn {
 public:
  using ScreenStandIn::ScreenStandIn;
  static inline bool reward = false;
  core::Value member(std::string_view name) override {
    return members().getOr(*this, name, [&] { return ScreenStandIn::member(name); });
  }
  core::Value call(std::string_view method, core::Args args) override {
    return members().callOr(*this, method, args, [&] { return ScreenStandIn::call(method, args); });
  }

 private:
  static const core::MemberTable<QuestWindowStandIn>& members() {
    static const auto table = [] {
      core::MemberTable<QuestWindowStandIn> t;
      t.method("isHaveReward", [](QuestWindowStandIn&, core::Args) { return core::Value(reward); });
      return t;
    }();
    return table;
  }
};

// The war screens, the quest window and every view the files name only.
inline void registerWarGuideStandIns(StandIns& s) {
  s.view<WarSceneStandIn>("campaignmap.mapscene")
      .view<CityPopupStandIn>("war.uihintcitywar")
      .view<QuestWindowStandIn>("task.uitask");
  for (const char* name :
       {"war.uiwarbattleguide", "war.uiwarbattlebefore", "war.uiwardispatchteam", "war.uiwardispatchteamguide",
        "campaignmap.uiwarcitypower", "campaignmap.uiwarcitybepower", "campaignmap.uiwarcitybuilding",
        "campaignmap.uiwarcitypersonalbuilding", "war.season.uiseason", "war.country.uicountry", "worldmap.mapscene",
        "city.uicity", "tavern.uitavern", "hero.uihero"})
    s.view<ScreenStandIn>(name);
}

}  // namespace testsupport::war
