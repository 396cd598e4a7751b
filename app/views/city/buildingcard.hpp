#pragma once
// Two small renderings of one city building that share the level, icon,
// built and upgradable rules:
//
//   UITinyHallBuild ("city.uitinyhallbuild", "ui/city/city_hall_node"): a
//     card on the hall list's board; arguments (building id, placeholder,
//     tap action). It adds itself to the placeholder, takes its column from
//     the placeholder's x, and redraws on every "homebuilding" change.
//   UITinyHallBuildOld ("city.uitinyhallbuildold", "ui/city/city_hall_node1"):
//     its doUpdate draws a building photo into named nodes of another view
//     (the upgrade window's photo) from values its caller passes.

#include <optional>
#include <string>

#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

// ---- the shared rules ----

struct CardColumn {
  int side = 0;  // -1 left, 0 centre, 1 right
  engine::Color3B tint;
};
// By the placeholder's x on the 870-wide board: below 415 left, above 455
// right, between (both ends included) centre.
CardColumn CardColumnAt(float x);

// A building without an upgrade entry 0 stands from the start.
bool OpenByDefault(const core::Value& building);
// The record's level, else 1 when open by default, else 0.
int CardLevel(const core::Value& building, const core::HostObject* record);
// The largest index of the upgrade table plus 1.
int CardHighestLevel(const core::Value& building);
// "city/icon_" and the icon entry: 1 at level 0, L when there is one, else the last.
std::string CardIconName(const core::Value& building, int level);

struct CardState {
  int level = 0;
  bool built = false;  // a record, or open by default
  bool shown = true;
  bool upgradable = false;
};
CardState CardStateOf(app::MyApp& app, const core::Value& building);

// ---- the hall card ----

class UITinyHallBuild final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uitinyhallbuild";
  static inline const app::ViewClass<UITinyHallBuild> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_hall_node"}};
  static constexpr const char* kArrowSkeleton = "skeleton/ui/lvuparrow";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinyHallBuild"; }

  void redraw();
  int side() const { return column_.side; }
  double buildingId() const { return id_; }
  const CardState& state() const { return state_; }
  engine::Node* background() const;
  engine::Node* placeholder() const { return holder_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void queueRedraw();
  double id_ = 0;
  core::Value building_;
  engine::Node* holder_ = nullptr;
  CardColumn column_;
  CardState state_;
  bool redrawQueued_ = false;
};

// ---- the photo card ----

struct PhotoInput {
  int level = 0;
  core::Value building;
  bool canBuild = true;
  bool canUpgrade = false;
  core::Value buildCondition;       // {build, level}, read only when it cannot be built
  std::optional<double> totalTime;  // of the running step
};

class UITinyHallBuildOld final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uitinyhallbuildold";
  static inline const app::ViewClass<UITinyHallBuildOld> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_hall_node1"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinyHallBuildOld"; }

  // Draws the photo into target's nodes; the target keeps the running end
  // time and, from the first call on, a one-second refresh.
  static void doUpdate(app::ViewBase& owner, engine::Node& target, const PhotoInput& input, bool skipTimer);
  // The running end time the routine keeps on target, if any.
  static std::optional<double> runningEnd(engine::Node& target);

 protected:
  void onCreate(core::Args args) override;
};

void registerBuildingCards();

}  // namespace city
