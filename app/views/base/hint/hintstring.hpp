#pragma once
// The generic tooltips: UIHintEmpty shows any layout (the caller fills its
// bound fields), HintString one text, HintTitleString a title and a text.
// Texts are shown as given (callers pass translated texts). A text with a
// width, or with "<font" mark-up, is shown as rich text in the place of the
// layout's text node.

#include <optional>
#include <string>

#include "app/views/base/hint/hintbase.hpp"

namespace app {

class UIHintEmpty final : public HintBase {
 public:
  static constexpr const char* kViewName = "base.view.uihintempty";
  using HintBase::HintBase;
  std::string_view typeName() const override { return "UIHintEmpty"; }

 protected:
  // args: the layout name.
  void loadHintLayout(core::Args args) override;
  void onHintCreate(core::Args args) override;
};

class HintString final : public HintBase {
 public:
  static constexpr const char* kViewName = "base.view.uihintstring";
  static inline const ViewClass<HintString> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_string"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintString"; }

 protected:
  // args: text; rich-text width (optional).
  void onHintCreate(core::Args args) override;
};

class HintTitleString final : public HintBase {
 public:
  static constexpr const char* kViewName = "base.view.uihinttitlestring";
  static inline const ViewClass<HintTitleString> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_titlestring"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintTitleString"; }

 protected:
  // args: title; text; rich-text width (optional).
  void onHintCreate(core::Args args) override;
};

// The three views under their names, and the view base's tooltip hook.
void registerHintViews();

}  // namespace app
