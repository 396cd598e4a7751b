#pragma once
// The create page of the alliance list ("alliance.uilistcreate", layout
// "ui/alln/alln_list_create", made after the common sheet is loaded for the
// tick and cross marks). Its inputs and flag live in the page data table
// it is given, so a tab switch keeps them. Founding costs 100 diamonds or a
// free right; success enters the own-alliance scene.

#include <array>
#include <functional>
#include <string>

#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class EditBox;
}

namespace alliance {

class UIFlag;

class UIListCreate final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uilistcreate";
  static constexpr const char* kLayout = "ui/alln/alln_list_create";
  static constexpr const char* kSheet = "spritesheets/common.plist";
  static constexpr const char* kTick = "common/gou.png";
  static constexpr const char* kCross = "common/cha.png";
  static constexpr const char* kMainView = "alliance.uialliancemain";
  static constexpr const char* kFlagEditView = "alliance.uiflagedit";
  static constexpr int kNameMax = 12;
  static constexpr int kTinyMax = 3;
  // Page data keys.
  static constexpr const char* kName = "name";
  static constexpr const char* kTiny = "tinyName";
  static constexpr const char* kDesc = "desc";
  static constexpr const char* kFlag = "flag";

  // The draw of the default flag (tests make it fixed): a number in [lo, hi].
  static std::function<int(int, int)>& picker();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIListCreate"; }

  bool CheckName();
  bool CheckTinyName();
  bool CheckDesc();
  void tapCreate();
  void tapChangeFlag();
  const std::array<int, 3>& flagChoice() const { return flag_; }
  void setFlagChoice(const std::array<int, 3>& choice);
  engine::ui::EditBox* box(const char* key) const;

 protected:
  void onCreate(core::Args args) override;

 private:
  bool checkField(engine::ui::EditBox* box, const char* key, const char* errLabel, const char* mark);
  void keepWhileTyping(engine::ui::EditBox* box, const char* key, int maxWidth);
  void mark(const char* errLabel, const char* markName, const std::string& error);
  void showPrice();
  void send(double token);

  core::Ref<core::Table> data_;
  std::array<int, 3> flag_{0, 0, 0};
  UIFlag* flagView_ = nullptr;
};

void registerUIListCreate();

}  // namespace alliance
