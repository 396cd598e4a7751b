// fuzz-libs: app_component
// Rich-text mark-up comes from players (chat lines) and from data: any bytes
// read into a well-formed tree and build a rich text without a crash or a
// hang, whether or not emoticons are expanded first.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/controls/component/richtext.hpp"
#include "engine/assets/texture_cache.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Off: every distinct missing picture name would cache a placeholder,
  // and the run would only measure that growth.
  engine::assets::setPlaceholderArt(false);
  const std::uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string markup = (mode & 1) ? app::ParseFace(bytes) : std::string(bytes);

  const app::MarkupTree tree = app::ParseMarkup(markup);
  if (tree.nodes.empty() || tree.nodes[0].isText) std::abort();
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const app::MarkupNode& node = tree.nodes[i];
    if (node.isText && (node.text.empty() || !node.children.empty())) std::abort();
    for (std::size_t child : node.children)
      if (child <= i || child >= tree.nodes.size()) std::abort();
  }

  auto rich = app::RichText::create(markup, (mode >> 1) * 4.0);
  rich->setGray(true);
  if (markup.size() < 512) rich->formatText();
  (void)rich->getBoundingBox();
  return 0;
}
