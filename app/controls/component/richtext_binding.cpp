// What data may read and call on a rich text.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "app/controls/component/richtext.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace app {
namespace {

using engine::Color3B;

// Data gives the font defaults loosely: a colour table {r, g, b}, an
// opacity number, clamped; anything else leaves the stored default.
std::optional<std::uint8_t> opacityArg(const core::Value& v) {
  // NaN is turned away together with non-numbers, so the clamp only ever sees a real number: 300
  // becomes 255 and -5 becomes 0.
  if (!v.isNumber() || std::isnan(v.asNumber())) return std::nullopt;
  return core::clampWhole<std::uint8_t>(v, 0);
}

// Only a non-table gives nullopt. A table that lacks some of the keys still produces a colour, so
// it replaces the stored default.
std::optional<Color3B> colourArg(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Table& t = v.asTable();
  auto byte = [&](std::string_view key) {
    const core::Value c = t.get(key);
    return core::clampWhole<std::uint8_t>(c, 0);
  };
  return Color3B{byte("r"), byte("g"), byte("b")};
}

// Flattens origin and size into one table {x, y, width, height}; a missing rectangle becomes an
// empty value, which data can test for.
core::Value rectValue(const std::optional<engine::Rect>& r) {
  if (!r) return {};
  return core::Value(
      core::Table::map({{"x", r->origin.x}, {"y", r->origin.y}, {"width", r->size.width}, {"height", r->size.height}}));
}

// The table is built on the first call and shared by every later one.
const core::MemberTable<RichText>& members() {
  static const auto table = [] {
    core::MemberTable<RichText> t;
    t.field("isGray", &RichText::isGray)
        .field("text", &RichText::text)
        .field("maxWidth", &RichText::maxWidth)
        .method("getString", &RichText::getString)
        .method("setString", &RichText::setString)
        .method("setStringWithFont",
                [](RichText& r, core::Args a) {
                  // Text, font and size are converted by argAs under the method's name, while
                  // colour and opacity go through the lenient readers above. The order is text,
                  // colour, opacity, font, size.
                  r.setStringWithFont(core::argAs<std::string>(a, 0, "setStringWithFont"), colourArg(core::arg(a, 1)),
                                      opacityArg(core::arg(a, 2)),
                                      core::argAs<std::optional<std::string>>(a, 3, "setStringWithFont"),
                                      core::argAs<std::optional<float>>(a, 4, "setStringWithFont"));
                  return core::Value();
                })
        .method("setMaxWidth", &RichText::setMaxWidth)
        .method("setGray", &RichText::setGray)
        .method("getBoundingBox", [](RichText& r, core::Args) { return rectValue(r.getBoundingBox()); })
        .method("formatText", &RichText::formatText);
    return t;
  }();
  return table;
}

}  // namespace

// The one way out of the unnamed namespace for the table.
const core::MemberTable<RichText>& RichText::memberTable() { return members(); }

}  // namespace app
