#pragma once
// A text field: a text input shown as a text, its placeholder (with its own
// colour) while empty, an optional maximum length and password style. A tap
// attaches it to the keyboard (AttachWithIme); typing is InsertText, erasing
// DeleteBackward; the return key or a focus moved elsewhere detaches it
// (DetachWithIme).

#include <functional>
#include <string>

#include "engine/text/label.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class TextField : public Widget, public TextInputClient {
 public:
  enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
  using EventCallback = std::function<void(TextField* sender, EventType type)>;

  static core::Ref<TextField> create(const std::string& placeholder = "", const std::string& fontName = "",
                                     float fontSize = 20);
  ~TextField() override;
  std::string_view typeName() const override { return "TextField"; }

  // Cut to the maximum length when one is on.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolderColor(Color4B c);
  Color4B getPlaceHolderColor() const { return placeholderColor_; }
  void setTextColor(Color4B c);
  Color4B getTextColor() const { return textColor_; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setTextAreaSize(Size s);
  void setTextHorizontalAlignment(text::HAlign h);
  void setTextVerticalAlignment(text::VAlign v);

  void setMaxLengthEnabled(bool on);
  bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
  void setMaxLength(int n);
  int getMaxLength() const { return maxLength_; }
  void setPasswordEnabled(bool on);
  bool isPasswordEnabled() const { return password_; }
  // The character shown for each one typed ("*" by default).
  void setPasswordStyleText(const std::string& mark);

  void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

  void attachWithIME();
  void detachWithIME();
  bool isAttached() const { return attached_; }
  // What the keyboard does (and tests).
  void insertText(const std::string& utf8) { imeInsertText(utf8); }
  void deleteBackward() { imeDeleteBackward(); }

  void imeInsertText(const std::string& utf8) override;
  void imeDeleteBackward() override;
  void imeReturn() override;
  void imeDetached() override;

  text::Label* getVirtualRenderer() const { return label_.get(); }
  // The text as shown (bullets when password style is on).
  std::string getShownString() const;
  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  TextField();
  void onSizeChanged() override;
  void onClicked() override;

 private:
  void fire(EventType t);
  void refresh();

  core::Ref<text::Label> label_;
  std::string text_, placeholder_;
  std::string fontName_;
  float fontSize_ = 20;
  Color4B textColor_{255, 255, 255, 255};
  Color4B placeholderColor_{128, 128, 128, 255};
  Size area_;
  bool maxLengthEnabled_ = false;
  int maxLength_ = 0;
  bool password_ = false;
  std::string passwordMark_ = "*";
  bool attached_ = false;
  EventCallback eventCallback_;
};

}  // namespace engine::ui
