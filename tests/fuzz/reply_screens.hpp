#pragma once
// The screens that ask only after a tap, or that need arguments to open:
// opening them bare asks nothing. Each opens with what it needs over the
// records of a shipped scenario, and its press makes the request go out as
// a player's tap does. A screen stays open from input to input and is
// pressed again: only a screen that closed, or one used many times, opens
// anew.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/itemuse.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "app/views/city/uicityrespoint.hpp"
#include "app/views/combat/prepare/uipreparemanypeople.hpp"
#include "app/views/war/uicityshadow.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/myapp.hpp"

namespace fuzzing {

// What a screen's opening and press reach.
struct ScreenKit {
  app::MyApp& app;
  engine::Node& scene;
  std::function<void()> frame;
  // The last request of that number since the input began, null without one.
  std::function<core::Ref<native::QelNetMsg>(int)> lastSent;
  // The request answered by the screen's scenario as its server answers
  // it: the rows it sends synced, its replies delivered.
  std::function<void(const native::QelNetMsg&)> serve;

  // The view over the scene, with the scene first among its arguments
  // when asked; null when it does not open.
  core::Ref<engine::Node> view(const char* name, std::vector<core::Value> args, bool sceneFirst) {
    if (sceneFirst) args.insert(args.begin(), core::Value(core::Ref<core::HostObject>(&scene)));
    core::Ref<app::ViewBase> v = app.createView(name, core::Args(args.data(), args.size()));
    if (v && !v->getParent()) scene.addChild(v);
    return v;
  }
  // A node that stands for a screen without a view of its own: what the
  // request's reply is bound to.
  core::Ref<engine::Node> holder() {
    core::Ref<engine::Node> n = engine::Node::create();
    scene.addChild(n);
    return n;
  }

  // The nth shown node of that name, or bound by that name, under root
  // (depth first), as a finger finds it.
  static bool named(const engine::Node& n, std::string_view name) {
    if (n.getName() == name) return true;
    const std::optional<std::string> bound = app::ViewUtil::BindName(n);
    return bound && *bound == name;
  }
  static engine::Node* shown(engine::Node& root, std::string_view name, int& nth) {
    for (const core::Ref<engine::Node>& c : root.getChildren()) {
      if (!c->isVisible()) continue;
      if (named(*c, name) && --nth <= 0) return c.get();
      if (engine::Node* n = shown(*c, name, nth)) return n;
    }
    return nullptr;
  }
  // A tap at the middle of the nth shown control so named; false when none.
  // A node of any kind is tapped at the middle of what it shows.
  bool tap(engine::Node& root, std::string_view name, int nth = 1, bool anyNode = false) {
    engine::Node* n = shown(root, name, nth);
    if (!n) return false;
    engine::Vec2 at;
    if (!anyNode && dynamic_cast<engine::ui::Widget*>(n)) {
      const engine::Size size = n->getContentSize();
      at = n->convertToWorldSpace({size.width / 2, size.height / 2});
    } else {
      const engine::Rect b = n->getCascadeBoundingBox();
      at = {b.minX() + b.size.width / 2, b.minY() + b.size.height / 2};
    }
    engine::Director::instance().eventDispatcher().tap(at);
    return true;
  }

  // The first record of the tag whose field holds that value (any record
  // without a field), nil without one.
  core::Value firstRecord(const char* tag, const char* field = nullptr, const core::Value& is = {}) {
    core::Value out;
    app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll(tag)->forEach(
        [&](const core::Value&, const core::Value& r) {
          if (out.isNil() && r.isHost() && (!field || r.asHost().member(field) == is)) out = r;
        });
    return out;
  }
  // The record synced again as the server pushes a change: its fields,
  // those named set to new values.
  void amend(const char* tag, const core::Value& record, const std::vector<std::pair<const char*, core::Value>>& set) {
    auto& data = *app.manager<playerdata::PlayerDataMgr>();
    const auto st = data.m_tDataStruct.find(tag);
    if (!record.isHost() || st == data.m_tDataStruct.end()) return;
    core::HostObject& r = record.asHost();
    native::playerdata::SyncRow row{r.member("dataId").numberOr(0), {}};
    for (const auto& f : st->second->fields) {
      core::Value v = r.member(f.name);
      for (const auto& [name, given] : set)
        if (f.name == name) v = given;
      row.values.push_back(v);
    }
    native::playerdata::SyncTable t{tag, static_cast<double>(st->second->structtag), {std::move(row)}, {}};
    data.OnSyncData(*native::playerdata::encodeSyncData({t}, {}));
  }
};

struct ReplyScreen {
  const char* name;      // the view's name, or what the screen is
  const char* scenario;  // a file of tools/localserver/scenarios/
  std::function<core::Ref<engine::Node>(ScreenKit&)> open;
  std::function<void(ScreenKit&, engine::Node&)> press;
  int settle = 1;  // frames after its opening before the press
};

// City 101 is the war map scenario's own city, where its teams 702 and 704
// stand; 1102 is another of its cities.
inline const std::vector<ReplyScreen>& replyScreens() {
  static const std::vector<ReplyScreen> screens = {
      // The bag's use of one of a stack.
      {"bag.itemuse", "events.json", [](ScreenKit& k) { return k.holder(); },
       [](ScreenKit& k, engine::Node&) {
         const core::Value item = k.firstRecord("item");
         if (!item.isNil()) bag::UseMany(k.app, item, 1);
       }},
      {"activity.uiactivitybigwheel", "events.json",
       [](ScreenKit& k) { return k.view("activity.uiactivitybigwheel", {}, false); },
       [](ScreenKit& k, engine::Node& v) { k.tap(v, "btChou"); }, 3},
      {"war.uicityshadow", "warmap.json",
       // Opened on no parent: the popup stack's shield and dim layer are
       // the scene's, and would stay behind while the window is set aside.
       // The phantoms the removal below made are gone first, as at the
       // scenario's login: a full count refuses the tap.
       [](ScreenKit& k) {
         k.app.manager<playerdata::PlayerDataMgr>()->DeletePlayerDataAll("warcityshadow");
         return k.view("war.uicityshadow", {core::Value(), core::Value(101)}, false);
       },
       [](ScreenKit& k, engine::Node& v) { k.tap(v, "btShadow"); }},
      {"war.uiwardispatchteam", "warmap.json",
       [](ScreenKit& k) {
         return k.view("war.uiwardispatchteam", {core::Value(101), core::Value(1)}, true);
       },
       [](ScreenKit& k, engine::Node& v) {
         k.tap(v, "btAutoAdd", 1, true);
         k.frame();
         k.tap(v, "btDispatch", 1, true);
       }},
      // The gate's entry request, as the main bar's way to the war map sends it.
      {"wargate", "warmap.json", [](ScreenKit& k) { return k.holder(); },
       [](ScreenKit& k, engine::Node& n) { worldmap::wargate::doEnterWorld(k.app, &n); }},
      // No shipped scenario's country reaches a bonus tier: its force is
      // raised to one, its bonus refreshed since the player last took one.
      {"liveness.uilivenessforcebonus", "warmap.json",
       [](ScreenKit& k) {
         // The scenario's one joiner is the player.
         const core::Value joiner = k.firstRecord("warjoiner");
         if (joiner.isNil()) return core::Ref<engine::Node>();
         k.amend("warjoiner", joiner, {{"bonusForceTakedTime", core::Value(0)}});
         k.amend("warcountry", k.firstRecord("warcountry", "countryId", joiner.asHost().member("countryId")),
                 {{"force", core::Value(25000)},
                  {"bonusForce", core::Value(25000)},
                  {"bonusForceRefreshTime", core::Value(1)}});
         return k.view("liveness.uilivenessforcebonus", {}, false);
       },
       [](ScreenKit& k, engine::Node& v) { k.tap(v, "btTake"); }, 2},
      // The carriage of the currency whose points have a yield, come in;
      // its bubble's collect as its tap area calls it.
      {"city.uicityrespoint", "citylife.json",
       [](ScreenKit& k) {
         static int found = 1;  // the currency of the last opening first
         for (int i = 0; i < 8; ++i) {
           const int type = (found - 1 + i) % 8 + 1;
           core::Ref<engine::Node> v = k.view("city.uicityrespoint", {core::Value(type)}, false);
           auto* point = dynamic_cast<city::UICityResPoint*>(v.get());
           if (point && point->pending() > 0) {
             found = type;
             return v;
           }
           if (v) v->removeFromParent();
         }
         return core::Ref<engine::Node>();
       },
       [](ScreenKit&, engine::Node& v) {
         if (auto* point = dynamic_cast<city::UICityResPoint*>(&v)) point->collect();
       },
       20},
      // The gold mine with its yield ready: the bubble's collect.
      {"city.uicitymainbuilding", "alliance.json",
       [](ScreenKit& k) {
         const core::Value tmpl = k.app.manager<city::CityMgr>()->GetBuildingTmpl(201);
         if (!tmpl.isTable()) return core::Ref<engine::Node>();
         return k.view("city.uicitymainbuilding", {tmpl}, false);
       },
       [](ScreenKit&, engine::Node& v) {
         if (auto* b = dynamic_cast<city::UICityMainBuilding*>(&v)) b->collectClickFunc();
       }},
      // The castellan line-up: an own team dragged onto another slot.
      {"combat.uipreparemanypeople", "warmap.json",
       [](ScreenKit& k) {
         auto hero = core::Table::map({{core::Value("tmplId"), core::Value(32)}});
         const core::Value back(core::function([](core::Args) { return core::Value(); }));
         return k.view("combat.uipreparemanypeople", {core::Value(hero), core::Value(1102), core::Value(2), back},
                       true);
       },
       [](ScreenKit&, engine::Node& n) {
         auto* v = dynamic_cast<combatprepare::UIPrepareManyPeople*>(&n);
         if (!v || v->selfTeamData.empty() || v->ownSlots() < 2) return;
         const int from = v->selfTeamData.begin()->first;
         const int to = from % v->ownSlots() + 1;
         auto centre = [v](int slot) {
           combatprepare::UIPrepareManyPeopleNode* card = v->card(true, slot);
           engine::Node* area = card ? card->GetTouchNode() : nullptr;
           if (!area) return std::optional<engine::Vec2>();
           const engine::Size s = area->getContentSize();
           return std::optional<engine::Vec2>(area->convertToWorldSpace({s.width / 2, s.height / 2}));
         };
         const std::optional<engine::Vec2> a = centre(from), b = centre(to);
         if (!a || !b) return;
         v->touch(from, combatprepare::UIPrepareManyPeople::Began, *a);
         v->touch(from, combatprepare::UIPrepareManyPeople::Moved, {(a->x + b->x) / 2, (a->y + b->y) / 2});
         v->touch(from, combatprepare::UIPrepareManyPeople::Moved, *b);
         v->touch(from, combatprepare::UIPrepareManyPeople::Ended, *b);
       },
       3},
      // A phantom the scenario made at the window's own tap, removed; made
      // again when gone (the window above clears them as it opens).
      {"war.uicityshadow.removal", "warmap.json",
       [](ScreenKit& k) {
         return k.view("war.uicityshadow", {core::Value(), core::Value(101)}, false);
       },
       [](ScreenKit& k, engine::Node& n) {
         auto* w = dynamic_cast<war::UICityShadow*>(&n);
         if (!w) return;
         if (w->entries.empty()) {
           k.tap(n, "btShadow");
           if (core::Ref<native::QelNetMsg> create = k.lastSent(native::MSG_TAG::War_CityShadowCreate))
             k.serve(*create);
         }
         w->onRemove(0);
       }},
  };
  return screens;
}

}  // namespace fuzzing
