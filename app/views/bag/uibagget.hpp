#pragma once
// The standard reward popup ("bag.uibagget", layout "ui/bag/bag_get"): a
// title and up to 24 reward entries, modal over its parent. A tap
// anywhere, the close button or the timer (Client_UIBagGet_CloseTime
// seconds; without the setting it stays until tapped) closes it; whichever
// comes first plays the fly-in, when asked for, and closes, and the others
// then do nothing.
//
// Creation arguments: parent node; rewards; title (optional); fly-in flag
// (optional); quality flag (default on); tap handler (optional, called
// with an entry's lyBg).

#include <optional>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace bag {

// The modal list popups' close: whichever trigger comes first plays the
// fly-in (when asked for) and closes; later ones do nothing.
class RewardPopup : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  // The close action; at most once.
  void CloseView();
  bool isClosing() const { return closing_; }
  const std::vector<core::Ref<app::ViewBase>>& entries() const { return entries_; }
  CORE_BOUND_MEMBERS(RewardPopup, ViewBase)

 protected:
  // Taps on touch (over the whole screen) and button close it, and so does
  // the timer after seconds when given; then it opens over parent_.
  void armClose(engine::Node* touch, engine::Node* button, std::optional<double> seconds);

  engine::Node* parent_ = nullptr;
  bool flyIn_ = false;
  std::vector<core::Ref<app::ViewBase>> entries_;

 private:
  bool closing_ = false;
};

class UIBagGet final : public RewardPopup {
 public:
  static constexpr const char* kViewName = "bag.uibagget";
  static constexpr const char* kCloseTimeSetting = "Client_UIBagGet_CloseTime";
  static inline const app::ViewClass<UIBagGet> kViewClass{{.RESOURCE_FILENAME = "ui/bag/bag_get"}};

  using RewardPopup::RewardPopup;
  std::string_view typeName() const override { return "UIBagGet"; }

  // Seconds until it closes itself; none when it waits for a tap.
  std::optional<double> closeTime() const { return closeTime_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::optional<double> closeTime_;
};

// The popup's close time from the settings: none when the setting is
// absent or not a positive number.
std::optional<double> bagGetCloseTime();

void registerUIBagGet();

}  // namespace bag
