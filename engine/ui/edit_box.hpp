#pragma once
// An edit box: a nine-slice background, a text or its placeholder, input
// mode, flags, maximum length and the keyboard's return key. A tap opens the
// keyboard (event "began"); each typed text or deletion is "changed"; the
// return key on a single-line box (or any box with a return key other than
// the default) sends "return" and then closes it ("ended"); losing the
// focus otherwise is "ended" alone. Handlers get the event's name and the box.

#include <functional>
#include <string>

#include "engine/text/label.hpp"
#include "engine/ui/image_renderer.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class EditBox : public Widget, public TextInputClient {
 public:
  enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
  enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
  enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };
  enum class EventType { Began, Changed, Return, Ended };
  // "began", "changed", "return", "ended".
  static const char* eventName(EventType t);
  using EventCallback = std::function<void(const std::string& event, EditBox* sender)>;

  static core::Ref<EditBox> create(Size size, const std::string& background = "");
  ~EditBox() override;
  std::string_view typeName() const override { return "EditBox"; }

  // Cut to the maximum length.
  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setFont(const std::string& name, float size);
  void setFontName(const std::string& name);
  void setFontSize(float size);
  const std::string& getFontName() const { return fontName_; }
  float getFontSize() const { return fontSize_; }
  void setFontColor(Color4B c);
  Color4B getFontColor() const { return fontColor_; }
  void setPlaceholderFont(const std::string& name, float size);
  void setPlaceholderFontName(const std::string& name);
  void setPlaceholderFontSize(float size);
  void setPlaceholderFontColor(Color4B c);
  Color4B getPlaceholderFontColor() const { return placeholderColor_; }

  // 0 or below: no limit. Counted in characters.
  void setMaxLength(int n);
  int getMaxLength() const { return maxLength_; }
  void setInputMode(InputMode m) { inputMode_ = m; }
  InputMode getInputMode() const { return inputMode_; }
  void setInputFlag(InputFlag f);
  InputFlag getInputFlag() const { return inputFlag_; }
  void setReturnType(KeyboardReturnType t) { returnType_ = t; }
  KeyboardReturnType getReturnType() const { return returnType_; }

  // "" removes it; gives the error ("" on success).
  std::string setBackground(const std::string& image);
  ImageRenderer* getBackgroundRenderer() const { return background_.get(); }

  // One handler; a later one replaces the earlier.
  void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

  void openKeyboard();
  // Ends editing ("ended") when editing.
  void closeKeyboard();
  bool isEditing() const { return editing_; }

  // Test seam (and what the keyboard does): open, type, press return.
  void typeText(const std::string& utf8);
  void pressDone();

  void imeInsertText(const std::string& utf8) override;
  void imeDeleteBackward() override;
  void imeReturn() override;
  void imeDetached() override;

 protected:
  explicit EditBox(Size size);
  void onSizeChanged() override;
  void onClicked() override;

 private:
  void fire(EventType t);
  void refresh();
  bool isSingleLine() const;
  bool accepts(const std::string& utf8) const;

  core::Ref<ImageRenderer> background_;
  core::Ref<text::Label> label_;
  std::string text_, placeholder_;
  std::string fontName_;
  float fontSize_ = 20;
  std::string placeholderFontName_;
  float placeholderFontSize_ = 20;
  Color4B fontColor_{255, 255, 255, 255};
  Color4B placeholderColor_{128, 128, 128, 255};
  int maxLength_ = 0;
  InputMode inputMode_ = InputMode::Any;
  InputFlag inputFlag_ = InputFlag::None;
  KeyboardReturnType returnType_ = KeyboardReturnType::Default;
  bool editing_ = false;
  EventCallback eventCallback_;
};

}  // namespace engine::ui
