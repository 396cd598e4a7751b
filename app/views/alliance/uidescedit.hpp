#pragma once
// The two editors of the alliance's texts. The description editor
// ("alliance.uidescedit", layout "ui/alln/alln_editannounce") edits the
// inner announcement or the outer declaration; the name editor
// ("alliance.uinameedit", layout "ui/alln/alln_editname") renames the
// alliance and its tiny name for 100 diamonds. Both check on the device,
// send one Guild_Change and close only when the server takes it.
//
// Arguments: UIDescEdit (parent, last text, inner); UINameEdit (parent).

#include <array>
#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class EditBox;
}

namespace alliance {

class UIDescEdit final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uidescedit";
  static constexpr int kOuter = 2;
  static constexpr int kInner = 3;
  static inline const app::ViewClass<UIDescEdit> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_editannounce"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIDescEdit"; }

  bool check();
  void sure();
  void close();
  engine::ui::EditBox* box() const { return box_; }
  bool inner() const { return inner_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  engine::ui::EditBox* box_ = nullptr;
  bool inner_ = true;
};

class UINameEdit final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uinameedit";
  static constexpr const char* kSheet = "spritesheets/common.plist";
  static constexpr const char* kTick = "common/gou.png";
  static constexpr const char* kCross = "common/cha.png";
  static constexpr int kNameType = 0;
  static constexpr int kTinyType = 1;
  static constexpr double kNameHold = 12;
  static constexpr double kTinyHold = 3;
  static inline const app::ViewClass<UINameEdit> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_editname"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UINameEdit"; }

  // Panel 1 is the name, 2 the tiny name.
  bool checkName();
  bool checkTinyName();
  void sure();
  void close();
  engine::ui::EditBox* box(int panel) const;
  std::string error(int panel) const;
  // The mark's frame ("" while hidden).
  std::string mark(int panel) const;
  bool opened() const { return opened_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  bool checkPanel(int panel);
  void setResult(int panel, const std::string& error);
  void holdWhileTyping(int panel);

  engine::Node* parent_ = nullptr;
  std::array<std::string, 2> accepted_;
  std::array<std::string, 2> marks_;
  bool opened_ = false;
};

void registerUIDescEdit();

}  // namespace alliance
