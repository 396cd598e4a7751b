#pragma once
// A team's hero on the world map ("worldmap.ui.uiherohead", one ignored
// argument; Update (team id) binds the team): its head and quality, a busy
// mark while the team is away, and a chest once its gather at a resource
// point has run its time. Checked once a second on the server clock (the
// first frame already checks). Tapping the chest flies the certain
// currencies home and collects the gather with Building_ResPointCollect;
// tapping otherwise opens the hero.

#include <string>

#include "core/bound.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

enum class GatherState { None, Gathering, Complete };

class UIHeroHead final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uiherohead";
  static inline const app::ViewClass<UIHeroHead> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_herohead"}};
  static constexpr const char* kChest = "skeleton/ui/mapbox";
  static constexpr const char* kHeroScene = "hero.uihero";
  static constexpr double kCheckEvery = 1;

  UIHeroHead(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIHeroHead"; }

  void Update(double teamId);
  void check();
  void tap();
  GatherState state() const { return state_; }
  engine::Node* chest() const;

  CORE_BOUND_MEMBERS(UIHeroHead, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void tick(float dt);
  void showChest(bool on);
  // The bound team's gather: its respoint record, building and point
  // templates, when all three exist.
  struct Gather {
    core::Ref<core::HostObject> record;
    core::Value building, point;
  };
  bool gather(Gather& out);

  core::Ref<core::HostObject> teamData_;
  GatherState state_ = GatherState::None;
  core::Ref<engine::skeleton::SkeletonNode> chest_;
  double elapsed_ = 1;
};

void registerUIHeroHead();

}  // namespace worldmap
