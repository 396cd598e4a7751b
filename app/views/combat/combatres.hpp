#pragma once
// What a battle needs loaded: the scene's own art, loaded at once when a
// battle is bound ("CombatResGroup"), and for each round the stacks'
// skeletons and heads and every effect their skills can reach through buffs
// and the triggers of buffs, loaded in the background ("CombatTeamRes").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace combat {
class CombatField;
}

namespace combatview {

inline constexpr const char* kBaseGroup = "CombatResGroup";
inline constexpr const char* kTeamGroup = "CombatTeamRes";

struct EffectSource {
  std::function<core::Value(double id)> effect;
  std::function<core::Value(double id)> trigger;
};

// Effect animations reached from a skill's buff list: each buff's trigger
// and exit animation, and through a trigger buff the effects its trigger
// fires, each id walked once, so a cycle of triggers ends.
void WalkBuffEffects(const std::vector<int>& buffList, const EffectSource& source, std::vector<std::string>& items);
// The round's items, attackers first, each name once, in first-seen order.
std::vector<std::string> TeamResourceItems(combat::CombatField& field);

// One item as the resource package registers it.
struct ResEntry {
  std::string name, kind, url, textures, atlas;
  bool operator==(const ResEntry&) const = default;
};
// A "skeleton/..." name is a skeleton folder, any other a picture (".png").
ResEntry TeamResEntry(const std::string& name);
// The scene's own art, in load order: its sheets, the damage digits, the
// map's background, its effect and obstacles, then the head of every
// team's hero, attackers first. Files the build lacks are left out.
std::vector<ResEntry> BaseResourceItems(combat::CombatField& field,
                                        const std::function<bool(const std::string&)>& exists);

// The part of the resource package the scene uses. The real one is the
// package itself; tests put in one whose completions they hold.
class SceneResources {
 public:
  virtual ~SceneResources() = default;
  virtual bool exists(const std::string& path) = 0;
  // Registers the items and makes the group of them, replacing one of
  // that name; an empty list leaves no group.
  virtual void makeGroup(const std::string& group, const std::vector<ResEntry>& items) = 0;
  virtual void loadGroupSync(const std::string& group) = 0;
  // Calls done once every item is in; possibly before it returns.
  virtual void loadGroup(const std::string& group, std::function<void()> done) = 0;
  // One reference of each named item.
  virtual void release(const std::vector<std::string>& items) = 0;
  virtual void removeGroup(const std::string& group) = 0;
};

// The resource package itself.
std::shared_ptr<SceneResources> packageResources();
// The loader scenes use: the resource package unless a test put one in.
std::shared_ptr<SceneResources> sceneResources();

// Puts a loader in for the scenes made while it lives.
class ScopedSceneResources {
 public:
  explicit ScopedSceneResources(std::shared_ptr<SceneResources> loader);
  ~ScopedSceneResources();
  ScopedSceneResources(const ScopedSceneResources&) = delete;
  ScopedSceneResources& operator=(const ScopedSceneResources&) = delete;

 private:
  std::shared_ptr<SceneResources> previous_;
};

}  // namespace combatview
