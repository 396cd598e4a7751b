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
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/itemuse.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace fuzzing {

// What a screen's opening and press reach.
struct ScreenKit {
  app::MyApp& app;
  engine::Node& scene;
  std::function<void()> frame;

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

  // The first record of the tag, nil without one.
  core::Value firstRecord(const char* tag) {
    core::Value out;
    app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll(tag)->forEach(
        [&](const core::Value&, const core::Value& r) {
          if (out.isNil() && r.isHost()) out = r;
        });
    return out;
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
// stand.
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
       [](ScreenKit& k) {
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
  };
  return screens;
}

}  // namespace fuzzing
