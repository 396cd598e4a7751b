#include "app/views/base/hint/hintstring.hpp"

#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/error.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace app {

namespace {

std::string textArg(core::Args args, std::size_t i, const char* what) {
  const core::Value& v = core::arg(args, i);
  if (v.isNil()) return {};
  if (!v.isText()) core::raise(std::string("tooltip: the ") + what + " is not a text: " + core::toDisplayText(v));
  return std::string(v.asText());
}

std::optional<double> widthArg(core::Args args, std::size_t i) {
  const core::Value& v = core::arg(args, i);
  if (v.isNil()) return std::nullopt;
  if (!v.isNumber()) core::raise("tooltip: the width is not a number: " + core::toDisplayText(v));
  return v.asNumber();
}

// Fills the bound text strDesc, as rich text when a width is given or the
// text holds mark-up.
void fillDesc(ViewBase& view, const std::string& text, std::optional<double> width) {
  engine::Node* desc = ViewUtil::BoundNode(view, "strDesc");
  if (!desc) core::raise("tooltip " + view.getName() + ": its layout binds no strDesc");
  if (!width && text.find("<font") == std::string::npos) {
    auto* label = dynamic_cast<engine::ui::Text*>(desc);
    if (!label) core::raise("tooltip " + view.getName() + ": strDesc is not a text");
    label->setString(text);
    return;
  }
  // The rich text goes last among the panel's children, so the layouts
  // keep strDesc as the lowest part; it takes the label's tag, which keeps
  // the gap measured for it.
  const int tag = desc->getTag();
  core::Value replaced = ViewUtil::BindRichText(view, *desc, "richText");
  auto* rich = dynamic_cast<RichText*>(replaced.isHost() ? &replaced.asHost() : nullptr);
  if (!rich) core::raise("tooltip " + view.getName() + ": no rich text for strDesc");
  rich->setTag(tag);
  ViewUtil::SetBoundField(view, "strDesc", replaced);
  if (width) rich->setMaxWidth(*width);
  rich->setString(text);
  // Laid out now, so the tooltip is measured at its final size when shown.
  rich->formatText();
}

}  // namespace

void UIHintEmpty::loadHintLayout(core::Args args) {
  const core::Value& layout = core::arg(args, 0);
  if (!layout.isText()) core::raise("UIHintEmpty: the layout name is not a text: " + core::toDisplayText(layout));
  createResourceNode(std::string(layout.asText()));
}

void UIHintEmpty::onHintCreate(core::Args) { ViewUtil::BindComponent(*this); }

void HintString::onHintCreate(core::Args args) {
  ViewUtil::BindComponent(*this);
  fillDesc(*this, textArg(args, 0, "text"), widthArg(args, 1));
}

void HintTitleString::onHintCreate(core::Args args) {
  ViewUtil::BindComponent(*this);
  auto* title = dynamic_cast<engine::ui::Text*>(ViewUtil::BoundNode(*this, "lbTitle"));
  if (!title) core::raise("tooltip " + getName() + ": its layout binds no text lbTitle");
  title->setString(textArg(args, 0, "title"));
  fillDesc(*this, textArg(args, 1, "text"), widthArg(args, 2));
}

void registerHintViews() {
  registerView<UIHintEmpty>(UIHintEmpty::kViewName);
  registerView<HintString>(HintString::kViewName);
  registerView<HintTitleString>(HintTitleString::kViewName);
  installCloseHintHook();
}

}  // namespace app
