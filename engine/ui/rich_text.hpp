#pragma once
// The rich-text widget: a list of elements (text runs, images, custom nodes,
// line breaks) laid out in lines, either wrapped at the widget's width or
// on lines as long as their content. formatText() lays the elements out now:
// it builds one label per run of text on a line, one sprite per image, and
// sets the content size. Elements are bottom-aligned on their line; lines run
// top-down. Without a formatText() call the layout happens at the next
// frame.
//
// Wrapping breaks Chinese (and other CJK) text between any two characters,
// other text at spaces; a word longer than a whole line is broken between
// characters. A '\n' in a text element breaks the line like a new-line element.

#include <cstdint>
#include <string>
#include <vector>

#include "core/object.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class RichElement : public core::Object {
 public:
  enum class Type { Text, Image, NewLine, CustomNode };
  Type getType() const { return type_; }
  int getTag() const { return tag_; }
  Color3B getColor() const { return colour_; }
  std::uint8_t getOpacity() const { return opacity_; }

 protected:
  RichElement(Type type, int tag, Color3B colour, std::uint8_t opacity)
      : type_(type), tag_(tag), colour_(colour), opacity_(opacity) {}

 private:
  Type type_;
  int tag_;
  Color3B colour_;
  std::uint8_t opacity_;
};

class RichElementText : public RichElement {
 public:
  // fontName: a font file (".ttf", ".otf", ".fnt") or the name of a system
  // font; anything but a file is drawn with the system font.
  static core::Ref<RichElementText> create(int tag, Color3B colour, std::uint8_t opacity, std::string text,
                                           std::string fontName, float fontSize);
  const std::string& getText() const { return text_; }
  const std::string& getFontName() const { return fontName_; }
  float getFontSize() const { return fontSize_; }

 private:
  RichElementText(int tag, Color3B colour, std::uint8_t opacity, std::string text, std::string fontName, float fontSize)
      : RichElement(Type::Text, tag, colour, opacity),
        text_(std::move(text)),
        fontName_(std::move(fontName)),
        fontSize_(fontSize) {}
  std::string text_;
  std::string fontName_;
  float fontSize_;
};

class RichElementImage : public RichElement {
 public:
  // Image files by path ("res/icon/face/smile.png"), sheet frames by name.
  enum class Source { File, Frame };
  static core::Ref<RichElementImage> create(int tag, Color3B colour, std::uint8_t opacity, std::string file,
                                            Source source = Source::File);
  const std::string& getFile() const { return file_; }
  Source getSource() const { return source_; }
  // Draws the image at this size; a zero width or height keeps the
  // picture's own in that direction.
  void setSize(Size size) { size_ = size; }
  Size getSize() const { return size_; }

 private:
  RichElementImage(int tag, Color3B colour, std::uint8_t opacity, std::string file, Source source)
      : RichElement(Type::Image, tag, colour, opacity), file_(std::move(file)), source_(source) {}
  std::string file_;
  Source source_;
  Size size_;
};

class RichElementNewLine : public RichElement {
 public:
  static core::Ref<RichElementNewLine> create(int tag, Color3B colour, std::uint8_t opacity);

 private:
  RichElementNewLine(int tag, Color3B colour, std::uint8_t opacity)
      : RichElement(Type::NewLine, tag, colour, opacity) {}
};

// A node of the caller's laid out inline at its content size (scaled).
class RichElementCustomNode : public RichElement {
 public:
  static core::Ref<RichElementCustomNode> create(int tag, Color3B colour, std::uint8_t opacity, core::Ref<Node> node);
  Node* getNode() const { return node_.get(); }

 private:
  RichElementCustomNode(int tag, Color3B colour, std::uint8_t opacity, core::Ref<Node> node)
      : RichElement(Type::CustomNode, tag, colour, opacity), node_(std::move(node)) {}
  core::Ref<Node> node_;
};

class RichTextWidget : public Widget {
 public:
  static core::Ref<RichTextWidget> create();
  std::string_view typeName() const override { return "RichTextWidget"; }

  void pushBackElement(const core::Ref<RichElement>& element);
  // index past the end appends.
  void insertElement(const core::Ref<RichElement>& element, std::size_t index);
  // Out of range: nothing.
  void removeElement(std::size_t index);
  // Not held: nothing.
  void removeElement(const RichElement* element);
  const std::vector<core::Ref<RichElement>>& getElements() const { return elements_; }

  // Space between two lines, in design units.
  void setVerticalSpace(float space);
  float getVerticalSpace() const { return verticalSpace_; }
  // Where each line stands in the widget's width.
  void setHorizontalAlignment(text::HAlign align);
  text::HAlign getHorizontalAlignment() const { return align_; }

  // true (the default): one line per explicit break, the widget as large as
  // its content. false: lines wrap at the content width the caller sets.
  void ignoreContentAdaptWithSize(bool ignore) override;

  // Lays the elements out now when anything changed since the last layout;
  // otherwise that happens at the next frame.
  void formatText() { doLayout(); }
  void doLayout() override;
  // The node that holds the laid-out labels and sprites, at the widget's
  // origin, as large as the widget.
  Node* getInnerRenderer() const { return renderer_.get(); }
  // Lines of the last layout (0 when nothing was laid out).
  int getLineCount() const { return lineCount_; }

 protected:
  RichTextWidget();
  void onSizeChanged() override;

 private:
  void layout();

  std::vector<core::Ref<RichElement>> elements_;
  core::Ref<Node> renderer_;
  float verticalSpace_ = 0;
  text::HAlign align_ = text::HAlign::Left;
  bool formatting_ = false;
  int lineCount_ = 0;
};

}  // namespace engine::ui
