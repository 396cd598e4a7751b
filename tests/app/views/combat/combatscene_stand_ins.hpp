#pragma once
// The battle scene's neighbours until they are built: the HUD
// ("combat.uicombat") switches looks and calls back at once, except on its
// first deploy look, which it already shows; the result screen
// ("combat.uicombatresult") ends the battle through the manager and
// answers its own music; the tutorial manager records its pauses.

#include <string>
#include <vector>

#include "app/models/combat/control/combatmanager.hpp"
#include "core/callable.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatviewtest {

struct HudStandIn final : app::ViewBase {
  static inline std::vector<std::string> calls;
  bool uiAnimaComplete = false;
  HudStandIn(app::MyApp& a, std::string name, core::Args args) : ViewBase(a, std::move(name), args) {
    for (const char* part : {"lyDeployDown", "btnGiveup", "deployright", "startright"}) {
      auto n = engine::Node::create();
      n->setName(part);
      n->setVisible(false);
      addChild(n);
    }
    auto play = engine::ui::Button::create();
    play->setName("btnContinue");
    play->ignoreContentAdaptWithSize(false);
    play->setContentSize({120, 48});
    play->setPosition({568, 100});
    addChild(play);
  }
  std::string_view typeName() const override { return "HudStandIn"; }
  core::Value member(std::string_view name) override {
    if (name == "uiAnimaComplete") return core::Value(uiAnimaComplete);
    return ViewBase::member(name);
  }
  core::Value call(std::string_view method, core::Args a) override {
    const core::Value& done = core::arg(a, method == "SwitchTo" ? 1 : 0);
    if (method == "SwitchTo") {
      calls.push_back("SwitchTo " + core::toDisplayText(core::arg(a, 0)));
      if (!uiAnimaComplete) {
        uiAnimaComplete = true;  // made in its deploy look
        return {};
      }
    } else if (method == "ShowRoundResult") {
      calls.push_back("ShowRoundResult");
    } else {
      return ViewBase::call(method, a);
    }
    if (done.isCallable()) done.asCallable().invoke();
    return {};
  }
};

struct ResultStandIn final : app::ViewBase {
  static inline int opened = 0, rewarded = 0;
  ResultStandIn(app::MyApp& a, std::string name, core::Args args) : ViewBase(a, std::move(name), args) {
    ++opened;
    // A battle the server checks asks it for the reward.
    auto m = a.getManagerAs<combat::CombatManager>(combat::CombatManager::kKey);
    if (m && m->field && m->field->m_bSyncRecord)
      m->BattleEnd(core::Value(core::function([](core::Args) { ++rewarded; })));
  }
  std::string_view typeName() const override { return "ResultStandIn"; }
  core::Value member(std::string_view name) override {
    if (name == "BGM") return core::Value("audio/music/combat/win.mp3");
    return ViewBase::member(name);
  }
};

struct GuideStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  static inline std::vector<std::string> pauses;
  std::string_view typeName() const override { return "GuideStandIn"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "PauseTrigger") return ManagerBase::call(method, a);
    pauses.push_back(std::string(core::arg(a, 0).truthy() ? "pause " : "resume ") +
                     std::string(core::arg(a, 1).asText()));
    return {};
  }
};

inline void resetStandIns() {
  HudStandIn::calls.clear();
  ResultStandIn::opened = 0;
  ResultStandIn::rewarded = 0;
  GuideStandIn::pauses.clear();
}

}  // namespace combatviewtest
