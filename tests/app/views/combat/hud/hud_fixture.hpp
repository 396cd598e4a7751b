#pragma once
// The battle HUD over a battle field of the field tests: the shipped
// layouts, a host standing for the battle scene (its field, state and
// switches, and the field's scene sink handing the HUD calls on), a
// player level the test sets, and the HUD views registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace hudtest {

using namespace combat;
using namespace combat::fieldtest;

// What the restart enters: the next battle scene, counted.
class SceneStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  static inline int entered = 0;
  std::string_view typeName() const override { return "SceneStandIn"; }

 protected:
  void onCreate(core::Args) override { entered += 1; }
};

// The battle scene's part: the field it shows, its state, and the sink
// of the field handing the HUD's calls to the HUD.
class Host final : public engine::Node, public combatview::HudScene, public FakeScene {
 public:
  std::shared_ptr<CombatField> shown;
  int status = DEPLOY;
  std::vector<int> switched;
  combatview::UICombat* hud = nullptr;

  // The war view's nodes of each side (the tiny battle scene's lists).
  OutSprites outs[2];
  bool withOuts = false;

  std::shared_ptr<CombatField> shownField() override { return shown; }
  const OutSprites* OutSprs(bool d) const override { return withOuts ? &outs[d ? 1 : 0] : nullptr; }
  int sceneStatus() const override { return status; }
  void SwitchSceneStatus(int s) override {
    switched.push_back(s);
    status = s;
  }
  void PushCombatEffect(const CombatEffectEntry& e, bool d) override {
    FakeScene::PushCombatEffect(e, d);
    if (hud) hud->PushCombatEffect(e, d);
  }
  std::optional<Point> HeroSkillInitPos(bool d, int index) override {
    auto p = hud ? hud->GetHeroSkillInitPos(d, index) : std::nullopt;
    if (!p) return std::nullopt;
    return Point{p->x, p->y};
  }
  std::optional<Point> WeaponSkillInitPos(bool d, int slot) override {
    auto p = hud ? hud->GetWeaponSkillInitPos(d, slot) : std::nullopt;
    if (!p) return std::nullopt;
    return Point{p->x, p->y};
  }
  void PlayHeroSkillUseEffect(int effect, bool d, int index) override {
    if (hud) hud->PlayHeroSkillUseEffect(effect, d, index);
  }
  void FloatWeaponMsg(const std::string& text, bool d, int slot) override {
    if (hud) hud->FloatWeaponMsg(text, d, slot);
  }
  void PlayWeaponSkillUseEffect(int effect, const std::string& hit, bool d, int slot) override {
    if (hud) hud->PlayWeaponSkillUseEffect(effect, hit, d, slot);
  }
};

// A hero record the panels read.
inline core::Value hero(double quality = 3, double star = 2, const char* name = "将军",
                        std::vector<core::Value> skills = {}) {
  core::Value h = heroInfo(std::move(skills));
  h.asTable().set("star", core::Value(star));
  h.asTable().set("template", core::Table::map({{core::Value("tmplid"), core::Value(1)},
                                                {core::Value("quality"), core::Value(quality)},
                                                {core::Value("icon"), core::Value(1)},
                                                {core::Value("resid"), core::Value(1)},
                                                {core::Value("name"), core::Value(name)}}));
  return h;
}

// A team of one stack on slot 1.
inline core::Value team(double count = 10) { return teamInfo({{.count = count, .initpos = 1}}, hero()); }

// Two stacks that use a skill every 0.9 s: a battle that fills its log.
inline std::vector<core::Value> fightingSide(Battle& b) {
  const auto s = skillEntry(b.templates->addSkill(310,
                                                  "{id = 310, type = 0, useprob = 10000, anilength = 700,"
                                                  " hitdelay = 300, atkcold = 900, target = {type = 1}}"),
                            1);
  return {teamInfo({{.count = 20, .sort = 1, .initpos = 1, .skills = {s}, .speed = 3},
                    {.count = 12, .sort = 2, .initpos = 2, .skills = {s}, .speed = 4}},
                   hero())};
}

class HudFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
    engine::Director::instance().setFrameSize({1136, 640});
    app::ViewUtil::registerViewUtilBinding();
    // The battle scene loads the HUD's sheet before it makes the HUD.
    engine::assets::SpriteFrameCache::instance().addSpriteFrames("spritesheets/uicombathud.plist");
    app::registerUIEmptyView();
    app::registerFloatMsg();
    for (const char* icon : {"icon/hero1/1.png", "icon/head/1.png", "icon/skill/7.png"})
      writePng(icon, {120, 160, 220, 255});
    combatview::registerCombatHudViews();
    SceneStandIn::entered = 0;
    playerdata::registerPlayerDataMgr();
    combat::registerCombatControlModels();
    standIns_.view<SceneStandIn>("combat.combatscene");
    data().setDataStruct(native::playerdata::parseSchema(kPlayerSchema, "player schema"));
    data().resetData();
    playerLevel(1);
    host_ = core::make<Host>();
    engine::Director::instance().runWithScene(host_);
  }
  void TearDown() override {
    // The HUD goes before the field it reads and the registries.
    if (battle_) battle_->field.AttachWithView(nullptr);
    if (hud_) hud_->removeFromParent();
    hud_ = nullptr;
    host_->hud = nullptr;
    host_->shown = nullptr;
    host_ = nullptr;
    battle_.reset();
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  combat::CombatManager& battles() { return *app_->manager<combat::CombatManager>(); }
  // The player's record, at that level.
  void playerLevel(double level) { testsupport::syncRows(data(), "player", {{1, {core::Value(level)}}}); }
  // The battle ends the battle manager sent up.
  int battleEnds() const {
    const std::string head = "sent " + std::to_string(native::MSG_TAG::Combat_End) + "[";
    return static_cast<int>(
        std::count_if(wire.trace.begin(), wire.trace.end(), [&](const std::string& t) { return t.starts_with(head); }));
  }

  // A prepared battle of these teams, not yet shown.
  Battle& battle(std::vector<core::Value> atk, std::vector<core::Value> def, bool animate = true) {
    battle_ = std::make_unique<Battle>(animate);
    battle_->armies(atk, def);
    battle_->field.PrepareCombat();
    host_->shown = std::shared_ptr<CombatField>(&battle_->field, [](CombatField*) {});
    return *battle_;
  }
  combatview::UICombat& hud(const char* name = combatview::UICombat::kViewName) {
    const core::Value scene(core::Ref<core::HostObject>(host_.get()));
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(&scene, 1));
    host_->addChild(v);
    hud_ = v;
    host_->hud = dynamic_cast<combatview::UICombat*>(v.get());
    return *host_->hud;
  }
  // The skill tooltip open in the running scene, or null.
  static app::ViewBase* openHint() {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& c : scene->getChildren())
      if (auto* v = dynamic_cast<app::ViewBase*>(c.get()); v && v->getName() == "combat.hintskill" && v->isVisible())
        return v;
    return nullptr;
  }
  engine::Node* node(std::string_view name) { return app::ViewUtil::BoundNode(*hud_, name); }
  engine::Node* node(std::string_view name, int i) { return app::ViewUtil::BoundNode(*hud_, name, i); }
  void tap(std::string_view name) {
    engine::Node* n = node(name);
    ASSERT_NE(n, nullptr) << name;
    testsupport::tapMiddle(*n);
    frames(1);
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 2; ++k) {
        engine::skeleton::SkeletonDataCache::instance().waitForLoads();
        engine::assets::TextureCache::instance().waitForLoads();
      }
      engine::Director::instance().step(dt);
    }
  }

  static constexpr const char* kPlayerSchema = R"({"player": {"fields": [{"name": "level", "type": "number"}]}})";

  testsupport::Wire wire;
  testsupport::StandIns standIns_;
  core::Ref<Host> host_;
  core::Ref<app::ViewBase> hud_;
  std::unique_ptr<Battle> battle_;
};

}  // namespace hudtest
