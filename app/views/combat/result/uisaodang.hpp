#pragma once
// The monster sweep "combat.uisaodang" (layout "ui/worldmap/map_sweep"):
// clears a world-map monster building once or three times a request
// without a battle. It shows the building's name, the sweeps left today,
// each button's action points, a preview of the rewards led by the hero
// experience ("combat.uisaodangnode", "ui/worldmap/map_sweep_node"), and
// one result row per granted sweep ("combat.uisaodangnodew",
// "ui/worldmap/map_sweep_node_w"), the rows 0.5 s apart.
//
// Arguments: the parent node and the building's template id.

#include <deque>
#include <optional>
#include <vector>

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/combat/result/sweeprules.hpp"
#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatresult {

struct SweepRow {
  int index = 0;
  std::vector<drop::Drop> dropList;
};

class UISaodangNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uisaodangnode";
  static inline const app::ViewClass<UISaodangNode> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_sweep_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISaodangNode"; }
  void onUpdate(const drop::Drop& d);
};

// A result row card. The list reuses cards for rows of both heights, so
// the layout's own sizes are read once, from the first card made, and every
// card starts from them.
class UISaodangNodeW final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uisaodangnodew";
  static inline const app::ViewClass<UISaodangNodeW> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_sweep_node_w"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISaodangNodeW"; }
  void onUpdate(const SweepRow& row);
  double height() const { return height_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double height_ = kShortRowHeight;
};

class UISaodang final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uisaodang";
  static inline const app::ViewClass<UISaodang> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_sweep"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISaodang"; }

  void onUpdate();
  void updateButtons(bool forceGray);
  void updateRewardList();
  void pressSweep(int button);

  double buildId = 0;
  std::optional<double> heroExp;
  std::optional<double> leftAmt;
  std::vector<SweepRow> rewardData;
  std::deque<SweepRow> delayRewardData;
  double animatingCount = 0;
  core::Ref<app::UtilTableView> smallList;
  core::Ref<app::HugeListView> rewardList;
  const std::vector<drop::Drop>& preview() const { return preview_; }
  bool buttonGrey(int button) const { return grey_[static_cast<std::size_t>(button - 1)]; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void step(double dt);
  void makeLists();
  core::Value tmpl_;
  std::vector<drop::Drop> preview_;
  std::array<bool, 2> grey_{true, true};
  bool stepping_ = false;
};

void registerSweepViews();

}  // namespace combatresult
