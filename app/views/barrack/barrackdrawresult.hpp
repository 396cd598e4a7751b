#pragma once
// The academy draw result ("barrack.barrackdrawresult", layout
// "ui/barrack/barrack_draw_result"): a popup over its parent showing the
// drops of a draw in a five-column grid, revealed one after another, with
// the buttons to draw again ten times or once in the same currency
// (Home_BarrackDraw). Arguments: parent, first result (a list of drops),
// the academy building's level, the currency code, the price of one draw
// and of ten. No screen opens it yet.
//
// Each entry is a BarrackResultNode ("barrack.barrackresultnode", layout
// "ui/barrack/barrack_result_node"), revealed by the skeleton
// "skeleton/ui/barrackresult" (its animation by the entry's quality), then
// its layout's "show"; without the skeleton it counts as revealed at once.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/models/barrack/drawresult.hpp"
#include "app/views/barrack/academypopup.hpp"
#include "core/value.hpp"

namespace barrack {

class BarrackResultNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.barrackresultnode";
  static inline const app::ViewClass<BarrackResultNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_result_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "BarrackResultNode"; }

  const drop::Drop& dropShown() const { return drop_; }
  // Reveals the node: the skeleton's animation once, the layout's "show"
  // when it starts; done when the animation completes (or at once without
  // the skeleton). Nothing is called once the node is gone.
  void Show(const std::string& animation, const std::string& skeletonPath, std::function<void()> done);

 protected:
  void onCreate(core::Args args) override;

 private:
  drop::Drop drop_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class BarrackDrawResult final : public AcademyPopup {
 public:
  static constexpr const char* kViewName = "barrack.barrackdrawresult";
  static constexpr const char* kSkeleton = "skeleton/ui/barrackresult";
  static constexpr int kDimOpacity = 229;
  static inline const app::ViewClass<BarrackDrawResult> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_draw_result"}};

  using AcademyPopup::AcademyPopup;
  std::string_view typeName() const override { return "BarrackDrawResult"; }

  // Shows a result (the first one, then each reply's).
  void ShowResult(const std::vector<drop::Drop>& drops);
  // Taps on the draw buttons: the first draws ten times, the second once.
  void pressDraw(bool ten);
  const DrawPrices& prices() const { return prices_; }
  std::vector<BarrackResultNode*> nodes() const;
  std::size_t waiting() const { return queue_.size(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void reveal();

  double buildingLevel_ = 0;
  int currency_ = 0;
  double price_ = 0, tenPrice_ = 0;
  DrawPrices prices_;
  bool pricesSet_ = false;
  std::deque<core::Ref<BarrackResultNode>> queue_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerBarrackDrawResult();

}  // namespace barrack
