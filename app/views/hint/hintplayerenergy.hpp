#pragma once
// The action-point tooltip: how many points the player has of the maximum,
// and, while not full, the time to the next point and the time until full,
// counted down about once a second. The experience tooltip shows its
// layout's own texts.

#include "app/views/base/hint/hintbase.hpp"

namespace hint {

class HintPlayerEnergy final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintplayerenergy";
  static inline const app::ViewClass<HintPlayerEnergy> kViewClass{{.RESOURCE_FILENAME = "ui/city/hint_player_energy"}};
  static constexpr const char* kClockFormat = "%.2hh:%.2mm:%.2ss";
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintPlayerEnergy"; }

  // One refresh: the points, the groups and the two count-downs.
  void Refresh();
  // Times the panel was stacked again for a change of the full state.
  int restacks() const { return restacks_; }

 protected:
  // args: the currency number of a recovering currency.
  void onHintCreate(core::Args args) override;

 private:
  int currency_ = 0;
  std::string name_;
  float counter_ = 0;
  std::optional<bool> full_;
  int restacks_ = 0;
};

class HintPlayerExp final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintplayerexp";
  static inline const app::ViewClass<HintPlayerExp> kViewClass{{.RESOURCE_FILENAME = "ui/city/hint_player_exp"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintPlayerExp"; }

 protected:
  // args: the player record (not read).
  void onHintCreate(core::Args args) override;
};

}  // namespace hint
