#pragma once
// Breaking down several academy items ("barrack.uibarrackdecompose",
// layout "ui/barrack/barrack_decompose"): a popup over its parent listing
// every academy item the player holds, sorted by the item's sortid, each
// with the soldierium its whole stack yields. Browse mode filters by page
// (btRace: the first button all, button k page k - 2) and opens the
// one-item breakdown for a tapped item; select mode lists every page, picks
// items by template id (a tap toggles one, lyTab k toggles page k - 1), shows
// the total and breaks them all down in one waited Home_BarrackDecompose.
// No screen opens it yet.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/barrack/academypopup.hpp"
#include "core/value.hpp"

namespace barrack {

class UIBarrackDecompose final : public AcademyPopup {
 public:
  static constexpr const char* kViewName = "barrack.uibarrackdecompose";
  static constexpr const char* kCellLayout = "ui/barrack/barrack_decompose_node";
  static constexpr const char* kOnePopup = "barrack.barrackdecompose";
  static constexpr float kCellWidth = 269, kCellHeight = 118, kAppearDelay = 10.0f / 60;
  static constexpr int BROWSE = 1, SELECT = 2;
  static inline const app::ViewClass<UIBarrackDecompose> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_decompose"}};

  using AcademyPopup::AcademyPopup;
  std::string_view typeName() const override { return "UIBarrackDecompose"; }

  int mode() const { return mode_; }
  int filterButton() const { return filterButton_; }
  const std::vector<core::Value>& rows() const { return rows_; }
  const std::map<double, core::Value>& selection() const { return selection_; }
  double total() const;

  void tapFilter(int button);
  void tapTab(int tab);
  void tapRow(int idx);  // from 1
  void showSelect();
  void hideSelect();
  void pressDecompose();
  void fill();

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawCell(engine::Node& cell, const core::Value& record);
  void drawTotal();
  void clearSelection();
  core::Value rowOf(const core::Value& record) const;

  int mode_ = BROWSE;
  int filterButton_ = 1;
  std::map<double, core::Value> selection_;
  std::set<int> tabsOn_;
  std::vector<core::Value> rows_;
  core::Ref<app::UtilTableView> table_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIBarrackDecompose();

}  // namespace barrack
