#pragma once
// The gift-code page ("activity.uiactivitycode", layout
// "ui/activity/activity_code"): a one-line box for a redeem code and the
// button that sends it with Activity_GiftCode. The server answers with the
// id of the gift it grants, whose rewards ("config/activity/giftcode/" +
// id) open in the reward list popup; every refusal reads the same. A code
// is typed by the player: it goes on the wire only when sendableCode says
// so (not empty, not too long, no control characters).

#include <string>

#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityCode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitycode";
  static constexpr const char* kGiftFolder = "config/activity/giftcode/";
  static constexpr const char* kBadCode = "请输入正确的兑换码";
  static inline const app::ViewClass<UIActivityCode> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_code"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityCode"; }

  // The tap on btJoin.
  void redeem();
  std::string code() const;
  void setCode(const std::string& text);

 protected:
  void onCreate(core::Args) override;

 private:
  void onReply(const core::Value& reply);
};

void registerUIActivityCode();

}  // namespace activity
