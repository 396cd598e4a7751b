// fuzz-libs: engine_ui
// Rich-text layout of any text (chat lines are typed by players): any bytes,
// any width and mix of elements lay out without a crash or a hang, within the
// widget's height, on finite sizes; a stream of invented picture names keeps
// memory bounded (run it with a fixed -rss_limit_mb).

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/texture_cache.hpp"
#include "engine/node.hpp"
#include "engine/ui/rich_text.hpp"

using namespace engine;
using namespace engine::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  assets::setPlaceholderArt(true);
  auto w = RichTextWidget::create();
  // Byte 0: width (0 sizes to content); byte 1: line space and alignment.
  const float width = static_cast<float>(data[0]) * 3;
  w->ignoreContentAdaptWithSize(width == 0);
  w->setContentSize(Size(width, 0));
  w->setVerticalSpace(static_cast<float>(data[1] % 8));
  w->setHorizontalAlignment(static_cast<text::HAlign>(data[1] / 8 % 3));
  // Then elements split at 0xFF: the first byte of each picks its kind.
  std::size_t i = 2;
  while (i < size) {
    std::size_t end = i;
    while (end < size && data[end] != 0xFF) ++end;
    const std::string body(reinterpret_cast<const char*>(data + i), end - i);
    const int kind = body.empty() ? 0 : static_cast<unsigned char>(body[0]) % 8;
    const std::string rest = body.empty() ? "" : body.substr(1);
    if (kind == 0) {
      w->pushBackElement(RichElementNewLine::create(0, {255, 255, 255}, 255));
    } else if (kind == 1) {
      // A picture name as a player types it: invented, never shipped, so a
      // placeholder each time (letters and digits only: no path tricks).
      std::string name = rest.size() > 1 ? rest.substr(1, 24) : "missing";
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      const bool frame = !rest.empty() && (rest[0] & 0x80);
      auto img = RichElementImage::create(0, {255, 255, 255}, 255, "fuzz/" + name + ".png",
                                          frame ? RichElementImage::Source::Frame : RichElementImage::Source::File);
      if (!rest.empty()) img->setSize(Size(static_cast<float>(rest[0] & 0x7F), static_cast<float>(rest.size())));
      w->pushBackElement(img);
    } else if (kind == 2) {
      auto node = Node::create();
      node->setContentSize(Size(static_cast<float>(rest.size()), static_cast<float>(rest.size() % 40)));
      w->pushBackElement(RichElementCustomNode::create(0, {255, 255, 255}, 255, node));
    } else {
      w->pushBackElement(RichElementText::create(0, {255, 255, 255}, 255, rest, "", static_cast<float>(8 + kind * 3)));
    }
    i = end + 1;
  }
  w->formatText();
  const Size s = w->getContentSize();
  if (!std::isfinite(s.width) || !std::isfinite(s.height) || s.width < 0 || s.height < 0) std::abort();
  for (const auto& c : w->getInnerRenderer()->getChildren()) {
    const Rect b = c->getBoundingBox();
    if (b.minY() < -0.01f || b.maxY() > s.height + 0.01f) std::abort();
  }
  return 0;
}
