#pragma once
// The reward list popup ("activity.uiactivityget", layout
// "ui/activity/activity_get"): up to 24 rewards, centred in one row (scaled
// to the width of six beyond six) or in rows of six at half size, modal over
// its parent. Mode 0 shows the success title, mode 1 a taken mark on every
// entry, mode 2 (the default) neither. Its close button, its ok button and
// a tap anywhere close it.
//
// Creation arguments: parent node; drops ({type, param, amount}); mode.

#include "app/views/bag/uibagget.hpp"

namespace activity {

class UIActivityGet final : public bag::RewardPopup {
 public:
  static constexpr const char* kViewName = "activity.uiactivityget";
  static constexpr const char* kEntryLayout = "ui/activity/activity_get_node";
  static inline const app::ViewClass<UIActivityGet> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_get"}};

  enum Mode { JustTaken = 0, Taken = 1, Plain = 2 };

  using RewardPopup::RewardPopup;
  std::string_view typeName() const override { return "UIActivityGet"; }
  int mode() const { return mode_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  int mode_ = Plain;
};

// The star row of an item reward: shown for an equipment template whose
// star is above 0, star i lit while i is at most both star and maxstar.
void showEquipStars(engine::Node& entry, const core::Value& equipTmpl);

void registerUIActivityGet();

}  // namespace activity
