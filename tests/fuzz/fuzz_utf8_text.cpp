// fuzz-libs: app_component
// Measuring, cutting and drawing texts that may not be well-formed UTF-8
// (names come from other players through the server): any bytes walk to the
// text's end and never past it, a cut text is a prefix of the text plus the
// end mark, and the image-font text makes one node per character.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/controls/component/viewutil_nodes.hpp"
#include "core/utf8.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/node.hpp"

namespace VU = app::ViewUtil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  engine::assets::setPlaceholderArt(false);
  // Byte 0: the character limit; byte 1: how many of the last bytes are
  // the end mark; the rest is the text.
  const std::size_t limit = data[0] % 32;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t markBytes = std::min<std::size_t>(data[1] % 8, rest.size());
  const std::string_view text = rest.substr(0, rest.size() - markBytes);
  const std::string_view mark = rest.substr(rest.size() - markBytes);

  const VU::StringLen len = VU::GetStringLen(text);
  if (len.chars > text.size() || len.width < len.chars || len.width > 2 * len.chars) std::abort();
  if (VU::IsStringChn(text) != (len.width > len.chars)) std::abort();

  const std::string cut = VU::CheckLongString(text, limit, mark);
  if (len.chars <= limit) {
    if (cut != text) std::abort();
  } else if (VU::GetStringLen(mark).chars >= limit) {
    if (cut != mark) std::abort();
  } else {
    const std::string_view head = std::string_view(cut).substr(0, cut.size() - mark.size());
    if (cut.size() < mark.size() || cut.compare(head.size(), mark.size(), mark) != 0) std::abort();
    if (text.substr(0, head.size()) != head) std::abort();
    if (VU::GetStringLen(head).chars + VU::GetStringLen(mark).chars != limit) std::abort();
  }

  // Decoding keeps one code point per byte at worst.
  if (core::decodeUtf8(text).size() > text.size()) std::abort();

  auto node = engine::Node::create();
  VU::SetSpriteFrameStr(*node, text, -1);
  if (VU::SpriteFrameStrNodes(*node).size() != len.chars) std::abort();
  return 0;
}
