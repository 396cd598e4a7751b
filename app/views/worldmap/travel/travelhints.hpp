#pragma once
// The hints of travel and story buildings. Each is a tooltip (HintBase)
// shown beside its building; in go-to mode (a go-to function as the last
// argument) only the go button shows, and it hides the hint and goes.
//
// - HintTransfer ("worldmap.ui.hinttransfer", layout
//   "ui/worldmap/hint_transfer"; building id, ground layer, go-to): an
//   inactive point offers activation; once the point is held (the
//   building change after an activation) the transfer list opens by itself
//   and the hint hides; a held point offers the list.
// - HintPortal ("worldmap.ui.hintportal", "ui/worldmap/hint_portal";
//   building id, ground layer, go-to): an entrance jumps with
//   Building_Transfer; the map-1 portal first offers to go back and finish
//   map 1's exploration; an exit only tells what it is.
// - HintPlot ("worldmap.ui.hintplot", "ui/worldmap/hint_simple_building";
//   building id, go-to): the first visit occupies the story building and
//   shows who joins at once; later visits replay its plot until it opened.
// - HintSwitch ("worldmap.ui.hintswitch", the same layout): the first visit
//   occupies the switch and tells what opened; later ones replay its plot.
// - HintSimple ("worldmap.ui.hintsimple", the same layout; building id,
//   go-to) and HintTransferDot ("worldmap.ui.hinttransferdot",
//   "ui/worldmap/hint_transfer_dot"; transfer record, action): two older
//   hints nothing opens.

#include "app/views/base/hint/hintbase.hpp"
#include "app/views/worldmap/travel/transferjump.hpp"

namespace worldmap {

class HintTransfer final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hinttransfer";
  static inline const app::ViewClass<HintTransfer> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_transfer"}};
  static constexpr const char* kListView = "worldmap.ui.uitransfer";
  static constexpr const char* kHeld = "可传送到其他传送点";
  static constexpr const char* kNotHeld = "访问后可激活传送门";

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintTransfer"; }

  double buildId = 0;
  bool isWaitActive = false;
  // The activate and the transfer buttons.
  void Activate();
  void Transfer();

 protected:
  void onHintCreate(core::Args args) override;

 private:
  void refresh();
  void openList(bool justActivated);

  LayerSlot layer_;
  core::Value layerValue_;
  bool goMode_ = false;
};

class HintPortal final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintportal";
  static inline const app::ViewClass<HintPortal> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_portal"}};
  static constexpr const char* kExploreView = "worldmap.uiexplore";
  static constexpr const char* kAskText = "这张地图的藏宝图还差一点点就收集齐啦，要不要回去再找找？";
  static constexpr const char* kGoOn = "以后再说";
  static constexpr const char* kGoBack = "回去找找";

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintPortal"; }

  double buildId = 0;
  // The go-through button.
  void Enter();

 protected:
  void onHintCreate(core::Args args) override;

 private:
  void goThrough();
  LayerSlot layer_;
};

// The story building's and the switch's shared hint.
class HintVisit : public app::HintBase {
 public:
  static constexpr const char* kReplayLine = "building:%d is occupied, force play client plot";

  using HintBase::HintBase;
  double buildId = 0;
  core::Value buildingTmpl;
  // The visit button.
  virtual void Visit() = 0;

 protected:
  void onHintCreate(core::Args args) override;
  virtual const char* buttonTitle() const = 0;
  // Replays the building's plot (its param); without a plot manager, a line.
  void replay();
};

class HintPlot final : public HintVisit {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintplot";
  static inline const app::ViewClass<HintPlot> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_simple_building"}};
  static constexpr const char* kJoinView = "worldmap.ui.uimapjoin";

  using HintVisit::HintVisit;
  std::string_view typeName() const override { return "HintPlot"; }
  void Visit() override;

 protected:
  const char* buttonTitle() const override { return "拜访"; }
};

class HintSwitch final : public HintVisit {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintswitch";
  static inline const app::ViewClass<HintSwitch> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_simple_building"}};
  static constexpr const char* kOpened = "你触碰了魔法机关，一些通道打开了";

  using HintVisit::HintVisit;
  std::string_view typeName() const override { return "HintSwitch"; }
  void Visit() override;

 protected:
  const char* buttonTitle() const override { return "开启"; }
};

class HintSimple final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintsimple";
  static inline const app::ViewClass<HintSimple> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_simple_building"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintSimple"; }

 protected:
  void onHintCreate(core::Args args) override;
};

class HintTransferDot final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hinttransferdot";
  static inline const app::ViewClass<HintTransferDot> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/hint_transfer_dot"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintTransferDot"; }

 protected:
  void onHintCreate(core::Args args) override;
};

}  // namespace worldmap
