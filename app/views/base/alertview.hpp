#pragma once
// The alert view ("base.view.uialert", layout "ui/base/alert_common"): one
// modal dialog with a one-button form and a confirm/cancel form, a skip row
// (a tick meaning do not ask again, for the rest of the run) and an
// optional reuse tag by which a later confirmation refills it. Opened and
// closed as a popup at z-order 3. Texts are shown as passed.
//
// Creation arguments: parent node, text, confirm callback, cancel callback,
// confirm title, cancel title, one-button flag (exactly true), skip tag,
// reuse tag. Callbacks take no arguments; absent ones are skipped.
//
// A text taller than the layout's room (an error with its trace) grows the
// dialog about its centre, the skip row and the buttons staying below the
// text, up to the screen's height less a margin; past that the text
// scrolls in its area.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/component/richtext.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/ui/scroll_view.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class UIAlert final : public ViewBase {
 public:
  static constexpr const char* kViewName = "base.view.uialert";
  static constexpr int kZOrder = 3;
  static constexpr float kDescFontSize = 26;
  // The least room a grown dialog leaves above and below it.
  static constexpr float kScreenMargin = 16;
  static inline const ViewClass<UIAlert> kViewClass{{.RESOURCE_FILENAME = "ui/base/alert_common"}};

  using Callback = std::function<void()>;
  struct Content {
    std::string text;
    Callback confirm;
    Callback cancel;
    std::optional<std::string> confirmTitle;
    std::optional<std::string> cancelTitle;
    bool hideCancel = false;
    core::Value skipTag;  // nothing: no skip row
  };

  UIAlert(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIAlert"; }

  // The refill of an alert made with a reuse tag: true when it shows, false
  // when the skip applied (the confirm callback has run). On an alert made
  // without a reuse tag it raises a script error.
  bool ShowAlert(const Content& content);
  // Closes the alert through the popup stack.
  void doClose();

  const core::Value& repTag() const { return repTag_; }
  bool hasShowAlert() const { return !repTag_.isNil(); }
  bool isImportant() const { return isImportant_; }
  void setImportant(bool on) { isImportant_ = on; }
  bool skipClose() const { return skipClose_; }
  void setSkipClose(bool on) { skipClose_ = on; }
  // True when the skip applied at creation: the alert was never opened.
  bool wasSkipped() const { return skipped_; }
  // The description's maximum width (from the layout).
  float maxWidth() const { return maxWidth_; }
  RichText* desc() const { return desc_; }
  // The clipping area the description lies in; it takes touches (scrolls)
  // only when the text is taller than it.
  engine::ui::ScrollView* textArea() const { return textArea_; }

  // Skip flags, shared by all alerts for the life of the process.
  static bool isSkipTicked(const core::Value& tag);
  static void ResetSkipTags();  // tests

  // "repTag", "isImportant", "skipClose", "ShowAlert" (with a reuse tag),
  // "maxWidth", then the view's own members and bound fields
  // (alertview_binding.cpp). ShowAlert(text, confirm, cancel, confirmTitle,
  // cancelTitle, hideCancel, skipTag), doClose().
  CORE_BOUND_WRITABLE_MEMBERS(UIAlert, ViewBase)

  // Content from data arguments, starting at index first: text, confirm,
  // cancel, confirm title, cancel title, one-button flag, skip tag.
  static Content contentFromArgs(core::Args args, std::size_t first);
  // The pieces of content as data gives them: a text (nothing: ""), a
  // callback (not a function: none), a title (nothing: none) and the node
  // to open on (null when the value is none).
  static std::string textFrom(const core::Value& v);
  static Callback callbackFrom(const core::Value& v);
  static std::optional<std::string> titleFrom(const core::Value& v);
  static engine::Node* nodeFrom(const core::Value& v);

 protected:
  void onCreate(core::Args args) override;

 private:
  bool showAlert(const Content& content, bool refill);
  void setDesc(const std::string& text);
  void fitPanel(float textX);
  void flipSkip(const core::Value& tag);
  void clearHandlers();
  // Closes (unless skipClose), then calls fn.
  void closeThen(const Callback& fn);

  RichText* desc_ = nullptr;
  float maxWidth_ = 0;
  // The layout's geometry, which a long text grows from.
  engine::ui::ScrollView* textArea_ = nullptr;
  engine::Node* panel_ = nullptr;
  engine::Size panelSize_;
  engine::Vec2 panelAt_;
  engine::Node* descArea_ = nullptr;
  engine::Vec2 descAreaAt_;
  engine::Vec2 textTopLeft_;
  float room_ = 0;
  std::vector<std::pair<engine::Node*, engine::Vec2>> below_;
  core::Value repTag_;
  bool isImportant_ = false;
  bool skipClose_ = false;
  bool skipped_ = false;
};

// Registers the view under "base.view.uialert".
void registerUIAlert();

}  // namespace app
