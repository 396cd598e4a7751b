#pragma once
// The hero detail scene ("hero.uihero", layout "ui/hero/hero") and its main
// view ("hero.uiheromain", layout "ui/hero/hero_main"): one hero of a browse
// list at a time, its portrait, name, quality, stars, type, level and
// talents, with the detail panel ("hero.uiherocommon") below.
//
// Arguments of both: the key of the entry to show first and a function
// giving the browse list (entries with a unique heroKey), called again on
// every change of the hero tables, so a re-sorted list keeps the shown
// hero. Without a function the roster is browsed (GetHeroList order).
//
// Particles for a new star, a raised talent level and a changed skill
// position wait until the scene is the topmost child of the running scene,
// so a popup over it (the star-up) closes first.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/views/hero/herostar.hpp"
#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiheromain";
  static constexpr const char* kPanelView = "hero.uiherocommon";
  static constexpr const char* kSceneView = "hero.uihero";
  static constexpr const char* kTalentRandView = "hero.uiherotalentrand";
  static constexpr const char* kStarParticle = "particles/open_star.plist";
  static constexpr const char* kTalentParticle = "particles/open_herotalent.plist";
  static constexpr const char* kSkillParticle = "particles/open_heromagic.plist";
  static constexpr int kTalents = 3;
  static constexpr int kSkillPositions = 4;
  static constexpr double kClosedPos = -2, kOpenPos = -1;
  static inline const app::ViewClass<UIHeroMain> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_main"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroMain"; }

  void onUpdateData(bool noUpdate, bool forceUpdate);
  void onUpdate(bool forceUpdate);
  const core::Value& currentHero() const { return m_currentHero; }
  int currentIndex() const { return m_currentHeroIdx; }
  const std::vector<core::Value>& heroes() const { return m_heroAry; }
  app::ViewBase* panel() const { return m_tabView.get(); }
  void tapTalentRand();
  CORE_BOUND_MEMBERS(UIHeroMain, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  std::vector<core::Value> callList();
  void setUpBrowse();
  // Plays the particle on node once the scene is topmost.
  void particleWhenTop(engine::Node* node, const char* file, engine::Vec2 at, float scale);
  engine::Node* skillIcon(int pos) const;
  engine::Node* starSprite(double star) const;

  core::Ref<core::Callable> heroAryFunc_;
  std::vector<core::Value> m_heroAry;
  std::size_t browsed_ = 0;  // list length the browse control was set up with
  int m_currentHeroIdx = 1;
  std::string m_curHeroKey;
  core::Value m_currentHero;
  core::Ref<app::ViewBase> m_tabView;
  std::optional<std::string> lastHeroKey;
  double lastHeroStar = 0;
  std::optional<int> lastTalentLv;
  engine::Node* lastHeroStarNode = nullptr;
  std::map<int, double> lastHeroSkill;
  std::vector<std::unique_ptr<HeroTalent>> talents_;
};

class UIHero final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uihero";
  static inline const app::ViewClass<UIHero> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHero"; }
  UIHeroMain* mainView() const { return m_mainView.get(); }
  CORE_BOUND_MEMBERS(UIHero, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<UIHeroMain> m_mainView;
};

void registerHeroDetailViews();

}  // namespace heroview
