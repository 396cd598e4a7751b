#pragma once
// A text widget over engine::text::Label: font (a TTF file, or empty / a
// system font name for the system font), size, colour with alpha, outline,
// a text area with alignment, and the size the text needs. With the content
// adapting (the default) the widget takes the text's size; otherwise the
// text is laid out in the widget's content size (its text area).

#include <string>

#include "engine/text/label.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Text : public Widget {
 public:
  static core::Ref<Text> create(const std::string& text = "", const std::string& fontName = "", float fontSize = 20);
  std::string_view typeName() const override { return "Text"; }

  void setString(const std::string& text);
  const std::string& getString() const;
  // A name ending in ".ttf" or ".otf" is a font file; any other name, or
  // none, is the system font.
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const;
  void setTextColor(Color4B colour);
  Color4B getTextColor() const { return textColor_; }
  void enableOutline(Color4B colour, int width = 1);
  void disableEffect();
  bool isOutlineEnabled() const;

  // The area the text is laid out in; a zero width keeps one line per
  // paragraph, a zero height takes the height the text needs at that width.
  // Setting it turns the content adapting off.
  void setTextAreaSize(Size size);
  Size getTextAreaSize() const { return area_; }
  void setTextHorizontalAlignment(text::HAlign h);
  text::HAlign getTextHorizontalAlignment() const { return hAlign_; }
  void setTextVerticalAlignment(text::VAlign v);
  text::VAlign getTextVerticalAlignment() const { return vAlign_; }

  // The size the text needs (wrapped at the area's width when it has one).
  Size getAutoRenderSize() const;
  Size getVirtualRendererSize() const override { return getAutoRenderSize(); }
  int getStringLength() const;
  text::Label* getVirtualRenderer() const { return label_.get(); }

  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  Text();
  void onSizeChanged() override;

 private:
  void applyStyle();
  void relayout();

  core::Ref<text::Label> label_;
  std::string fontName_;
  Color4B textColor_;
  Size area_;
  text::HAlign hAlign_ = text::HAlign::Left;
  text::VAlign vAlign_ = text::VAlign::Top;
  bool freeHeight_ = false;
  bool inRelayout_ = false;
};

}  // namespace engine::ui
