#pragma once
// Tooltips of costs and rewards. HintCost explains what a cost or reward
// entry {type, param} is: its name, description, where to get it, how much
// the player holds (with the storage limit for a city resource) and, for an
// item whose source leads somewhere, a go-to button. HintDrop is the small
// name-and-description form; its SupportDrop tells reward rows which
// entries have a tooltip at all.

#include <functional>

#include "app/views/base/hint/hintbase.hpp"

namespace hint {

// Drop types (the low 16 bits of a reward's type are its root type).
enum DropType : int {
  kCurrency = 1,
  kHero = 2,
  kItem = 4,
  kTeamHeroXP = 20,
  kHeroSoul = 23,
  kWarjoinerDevote = 26,
  kWarDevote = 1001,
};

class HintCost final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintcost";
  static inline const app::ViewClass<HintCost> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_item"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintCost"; }

  // The go-to of the item's source, empty when there is none.
  std::function<void()> gotoAction;

 protected:
  // args: the cost or reward entry.
  void onHintCreate(core::Args args) override;
};

class HintDrop final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintdrop";
  static inline const app::ViewClass<HintDrop> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_item_w"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintDrop"; }

  // True when the root type of the entry's type (or droptype) has a tooltip.
  static bool SupportDrop(const core::Value& entry);

 protected:
  // args: the reward entry.
  void onHintCreate(core::Args args) override;
};

}  // namespace hint
