#pragma once
// The draw-result popup ("tavern.uitavernresult", layout
// "ui/tavern/tavern_result") and its cells ("tavern.uitavernresultnode",
// layout "ui/tavern/tavern_result_node").
//
// Popup arguments: parent, style, amount, position (1: the daily crystal
// button, 2: a gold button; it picks the blue results' effect). It opens
// itself as a popup and asks for its first draw at once. A draw hides the
// results, the close button and the option rows, sends Home_Tavern and
// reveals the entries one after another: purple and better heroes through
// the rare-hero reveal (cell i + 1 waits for it to close), other heroes and
// souls through the cell's effect, anything else at once; then the option
// row of the style and the close button.
//
// A draw that is refused, or a reply that does not read (a count below 0
// or beyond the entries present), closes the popup when it had shown
// nothing yet, else returns to its last offer.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/viewbase.hpp"

namespace tavern {

struct DrawEntry {
  double type = 0, param = 0, value = 0;
};

// The reply's level and entries; nothing when the count is below 0 or more
// entries are named than the reply holds.
struct DrawResult {
  double level = 0;
  std::vector<DrawEntry> entries;
};
std::optional<DrawResult> readDrawReply(native::QelNetMsg& msg);

// A draw cell's place in the results area: one result at the origin, else
// rows of five from (-300, 75), 150 apart.
std::pair<float, float> cellPlace(std::size_t index, std::size_t count);

class UITavernResultNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavernresultnode";
  static inline const app::ViewClass<UITavernResultNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/tavern/tavern_result_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITavernResultNode"; }
  void onUpdate(double type, double param, double value, double heroLevel);
  // Without an effect, or when the skeleton has no animation of that name,
  // the cell shows at once and done runs now.
  void Show(const std::optional<std::string>& effect, const std::string& skeleton, std::function<void()> done);
  const std::optional<std::string>& shownEffect() const { return shownEffect_; }

 protected:
  void onCreate(core::Args) override;

 private:
  std::optional<std::string> shownEffect_;
};

class UITavernResult final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavernresult";
  static constexpr const char* kRareView = "tavern.uitavernrarehero";
  static constexpr const char* kEffectSkeleton = "skeleton/ui/barrackresult";
  static constexpr const char* kHeroSound = "audio/sound/tavern/hero.mp3";
  static constexpr const char* kNormalSound = "audio/sound/tavern/normal.mp3";
  static constexpr int kPurchaseEvent = 6;
  static constexpr int kRareZOrder = 3;
  static inline const app::ViewClass<UITavernResult> kViewClass{{.RESOURCE_FILENAME = "ui/tavern/tavern_result"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITavernResult"; }
  void doSomething(int style, double amount);
  void showResult();
  // The option row's buttons: amount 1 or 10 in the popup's style.
  void pressBuy(int row, double amount);
  void pressClose();

  const std::vector<core::Ref<UITavernResultNode>>& cells() const { return cells_; }
  const DrawResult& result() const { return result_; }
  // The option row shown (1 to 3), 0 for none.
  int offeredRow() const { return row_; }
  bool offering() const { return offering_; }
  // The gold a gold draw really costs: 0 when free or paid in coupons.
  static double goldPaid(app::MyApp& app, double amount);

 protected:
  void onCreate(core::Args args) override;

 private:
  void onReply(native::QelNetMsg& msg);
  void onRefused();
  void report(double amount);
  void reveal(std::size_t index);
  void offer();
  void drawRow(int row);
  void hideAll();

  int style_ = 0;
  int position_ = 1;
  double pendingAmount_ = 0, pendingGold_ = 0;
  bool hasOffered_ = false, offering_ = false;
  int row_ = 0;
  DrawResult result_;
  std::vector<core::Ref<UITavernResultNode>> cells_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerUITavernResult();

}  // namespace tavern
