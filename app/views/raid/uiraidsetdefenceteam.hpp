#pragma once
// The castle's defence teams "raid.uiraidsetdefenceteam" (layout
// "ui/combat/team_select_city"), a secondary popup over its parent: every
// team side by side in `pos` order; a tap chooses or unchooses a team,
// the chosen ones are numbered in the order they were chosen (the current
// defenders first, by position) and show their place after the turret's
// three. btSure clears the old positions, then sets the chosen teams one
// after the other.
// Arguments: the parent.

#include <memory>
#include <optional>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace raidview {

class UIRaidSetDefenceTeam final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "raid.uiraidsetdefenceteam";
  static constexpr const char* kCellLayout = "ui/combat/team_select_city_node";
  static constexpr float kCellWidth = 330;
  static constexpr float kSlide = 0.3f;
  static constexpr int kStacks = 5;
  static inline const app::ViewClass<UIRaidSetDefenceTeam> kViewClass{
      {.RESOURCE_FILENAME = "ui/combat/team_select_city"}};
  using ViewBase::ViewBase;
  ~UIRaidSetDefenceTeam() override;
  std::string_view typeName() const override { return "UIRaidSetDefenceTeam"; }

  struct Entry {
    core::Ref<core::HostObject> data;  // "team"
    std::optional<double> selTime;
    std::optional<int> selIndex;
    std::optional<double> oldSelPos;
    bool isGray = false;
  };
  const std::vector<Entry>& teamAry() const { return teamAry_; }
  bool beforeClose() const { return beforeClose_; }

  void redraw();
  void toggle(std::size_t index);
  void onSure();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawCell(engine::Node& cell, int idx);
  void sendFrom(std::vector<std::size_t> order, std::size_t at);
  bool busy(const core::Ref<core::HostObject>& team) const;

  engine::Node* parent_ = nullptr;
  std::vector<Entry> teamAry_;
  // Tap stamps: a counter above every opening stamp, so later taps rank
  // later on any clock.
  double clock_ = 0;
  bool beforeClose_ = false;
  float listX_ = 0;
  std::optional<float> selLayoutY_;
  core::Ref<app::UtilTableView> list_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIRaidSetDefenceTeam();

}  // namespace raidview
