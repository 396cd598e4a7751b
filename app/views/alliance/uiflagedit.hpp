#pragma once
// The flag editor ("alliance.uiflagedit", layout "ui/alln/alln_flagedit"):
// three carousels (flag, colour, emblem) and a preview over a copy of the
// choice; saving hands the choice to the callback, closing hands nothing.
// A carousel snaps to the value nearest its centre; a new flag rebuilds the
// colour carousel in the new shape.
//
// Arguments: the parent, the choice ({flag, colour, emblem} or nothing:
// 1, 1, 1), the save callback.

#include <array>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace alliance {

class UIFlag;

class UIFlagEdit final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiflagedit";
  static constexpr float kCellWidth = 172;
  static constexpr float kCellHeight = 174;
  static constexpr int kVisibleCells = 5;
  static constexpr int kEmptyCells = 2;
  static constexpr float kScrollTime = 0.3f;
  enum Option { kFlag = 0, kColour = 1, kEmblem = 2 };
  static inline const app::ViewClass<UIFlagEdit> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_flagedit"}};

  // The counts of flags, colours and emblems: images on disk from 1 up to
  // the first missing one, and the seven tints.
  static std::array<int, 3> GetFlagMaxIndex();
  // The scale of a cell whose centre lies d from the strip's centre.
  static float cellScale(float d);
  // The offset that centres value v, and the value nearest the centre at
  // an offset (clamped to 1..count).
  static float offsetOf(int v);
  static int valueAt(float offset, int count);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIFlagEdit"; }

  const std::array<int, 3>& choice() const { return choice_; }
  app::UtilTableView* carousel(Option o) const { return lists_[o].get(); }
  bool automatic(Option o) const { return automatic_[o]; }
  UIFlag* preview() const { return preview_; }
  void tapValue(Option o, int v);
  void save();
  void close();
  // The scroll event handler of a carousel.
  void onScroll(Option o);
  int rebuilds(Option o) const { return rebuilds_[o]; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void build(Option o);
  void drawPreview();
  void scaleCells(Option o);

  engine::Node* parent_ = nullptr;
  core::Value onSave_;
  std::array<int, 3> choice_{1, 1, 1};
  std::array<int, 3> counts_{0, 0, 0};
  std::array<core::Ref<app::UtilTableView>, 3> lists_;
  std::array<bool, 3> automatic_{false, false, false};
  std::array<int, 3> rebuilds_{0, 0, 0};
  UIFlag* preview_ = nullptr;
};

void registerUIFlagEdit();

}  // namespace alliance
