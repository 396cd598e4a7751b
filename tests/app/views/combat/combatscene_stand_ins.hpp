#pragma once
// The battle scene's neighbours until they are built: the HUD
// ("combat.uicombat") switches looks and calls back at once, except on its
// first deploy look, which it already shows, and records the displays; the result screen
// ("combat.uicombatresult") keeps the field it is handed, ends a checked
// battle through the manager and answers its own music; the tutorial manager records its pauses.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/control/combatmanager.hpp"
#include "app/views/combat/hud/hudlink.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "core/callable.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace combatviewtest {

struct HudStandIn final : app::ViewBase, combatview::CombatHud {
  static inline std::vector<std::string> calls;
  static inline combatview::HudScene* scene = nullptr;  // the creation argument
  bool uiAnimaComplete = false;
  HudStandIn(app::MyApp& a, std::string name, core::Args args) : ViewBase(a, std::move(name), args) {
    const core::Value& host = core::arg(args, 0);
    scene = host.isHost() ? dynamic_cast<combatview::HudScene*>(&host.asHost()) : nullptr;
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
  std::optional<bool> SwitchTo(const std::string& look, Callback done) override {
    calls.push_back("SwitchTo " + look);
    if (!uiAnimaComplete) {
      uiAnimaComplete = true;  // made in its deploy look
      return std::nullopt;
    }
    if (done) done();
    return true;
  }
  void ShowRoundResult(Callback done) override {
    calls.push_back("ShowRoundResult");
    if (done) done();
  }
  bool AnimaComplete() const override { return uiAnimaComplete; }
  void PushCombatEffect(const combat::CombatEffectEntry&, bool isDefend) override {
    calls.push_back(std::string("PushCombatEffect ") + (isDefend ? "def" : "atk"));
  }
  void PlayHeroSkillUseEffect(int effect, bool, int index) override {
    calls.push_back("PlayHeroSkillUseEffect " + std::to_string(effect) + " " + std::to_string(index));
  }
  void FloatWeaponMsg(const std::string& text, bool, int pos) override {
    calls.push_back("FloatWeaponMsg " + text + " " + std::to_string(pos));
  }
  void PlayWeaponSkillUseEffect(int effect, const std::string&, bool, int pos) override {
    calls.push_back("PlayWeaponSkillUseEffect " + std::to_string(effect) + " " + std::to_string(pos));
  }
  // The hero's missiles start at the screen's top left corner, the weapons'
  // at their slot's column along the bottom.
  std::optional<engine::Vec2> GetHeroSkillInitPos(bool, int) override { return engine::Vec2{0, 640}; }
  std::optional<engine::Vec2> GetWeaponSkillInitPos(bool, int pos) override {
    return engine::Vec2{100.0f * static_cast<float>(pos), 0};
  }
};

struct ResultStandIn final : app::ViewBase {
  static inline int opened = 0, rewarded = 0;
  static inline std::shared_ptr<combat::CombatField> handed;  // the creation argument's field
  ResultStandIn(app::MyApp& a, std::string name, core::Args args) : ViewBase(a, std::move(name), args) {
    ++opened;
    const core::Value& arg = core::arg(args, 0);
    auto* handle = arg.isHost() ? dynamic_cast<combatresult::FieldHandle*>(&arg.asHost()) : nullptr;
    handed = handle ? handle->field : nullptr;
    // A battle the server checks asks it for the reward.
    auto m = a.manager<combat::CombatManager>();
    if (m && handed && handed->m_bSyncRecord) m->BattleEnd(core::Value(core::function([](core::Args) { ++rewarded; })));
  }
  std::string_view typeName() const override { return "ResultStandIn"; }
  core::Value member(std::string_view name) override {
    if (name == "BGM") return core::Value("audio/music/combat/win.mp3");
    return ViewBase::member(name);
  }
};

struct GuideStandIn final : testsupport::TutorialStandIn {
  static inline std::vector<std::string> pauses;
  static GuideStandIn& instance() {
    static GuideStandIn s;
    return s;
  }
  void pauseTrigger(bool hold, const std::string& tag, engine::Node*) override {
    pauses.push_back((hold ? "pause " : "resume ") + tag);
  }
};

inline void resetStandIns() {
  HudStandIn::calls.clear();
  HudStandIn::scene = nullptr;
  ResultStandIn::handed = nullptr;
  ResultStandIn::opened = 0;
  ResultStandIn::rewarded = 0;
  GuideStandIn::pauses.clear();
}

}  // namespace combatviewtest
