#pragma once
// The layout loader: builds a layout file into nodes. A layout name
// ("ui/base/alert_common") is the file "res/ui/base/alert_common.json"
// under the file search paths; a name ending in ".json" is a file name as
// it stands. Every text of the layout passes the text hook as it is built.
//
// Failures never throw and never build half a tree: load gives the error
// (the file, line and key path, and the node path), createNode logs it as
// an error line and gives null.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/layout_desc.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/node.hpp"

namespace engine::layout {

using TextHook = std::function<std::string(const std::string& text)>;

struct LoadedLayout {
  core::Ref<Node> root;
  core::Ref<Timeline> timeline;  // bound to root; empty (no frames) for a layout without one
  std::vector<std::string> textures;
};
using LoadResult = core::Decoded<LoadedLayout>;

class Layout {
 public:
  // The application's translation of layout texts; an empty function
  // restores the identity.
  static void setTextHook(TextHook hook);
  static std::string translate(const std::string& text);

  // "ui/base/alert_common" -> "res/ui/base/alert_common.json".
  static std::string fileForName(std::string_view name);

  static LoadResult load(std::string_view name);
  static core::Ref<Node> createNode(std::string_view name);
  // The layout's timeline, not yet bound: running it on the layout's root
  // (or on a node holding the root as a child) binds it. Null on failure.
  static core::Ref<Timeline> createTimeline(std::string_view name);
  // The textures the layout uses: ".png", ".jpg" and ".plist" paths,
  // deduplicated, in first-use order. Empty (and an error line) on failure.
  static std::vector<std::string> getTextures(std::string_view name);

  // Reads a layout from memory; label names it in errors.
  static LoadResult loadFromText(std::string_view text, const std::string& label);
  // The checked description of a layout file, without building it. Read
  // files are kept by path and content, so a view built again is not
  // parsed again.
  static core::Decoded<std::shared_ptr<const LayoutDesc>> read(std::string_view name);
  static LoadedLayout build(const LayoutDesc& desc);
  static void clearCache();
};

}  // namespace engine::layout
