#pragma once
// The node types a layout may name and the properties each one takes: one
// table shared by the reader (which checks keys and value kinds) and the
// builder (which makes the node and applies each value).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/object.hpp"
#include "engine/layout/layout_desc.hpp"
#include "engine/node.hpp"

namespace engine::layout {

// What a build carries from node to node.
struct BuildContext {
  const std::string& file;
  const std::function<std::string(const std::string&)>& hook;
  Size layoutSize;                  // the layout's "size"
  std::string path;                 // of the node being built
  std::vector<std::string> errors;  // texture loads that failed

  // A text of the layout, through the language hook.
  std::string text(const std::string& source) const { return hook ? hook(source) : source; }
  void assetError(const std::string& error);
};

using Setter = void (*)(Node& node, const PropValue& value, BuildContext& ctx);
using Factory = core::Ref<Node> (*)(const NodeDesc& desc, BuildContext& ctx);
// Puts a built child under its parent (lists take items, page views pages).
using Adopt = void (*)(Node& parent, const core::Ref<Node>& child);

struct PropSpec {
  std::string key;
  PropKind kind;
  std::vector<std::string> choices;  // Enum only
  Setter apply;
};

struct TypeSpec {
  std::string name;
  Factory create;
  std::vector<PropSpec> props;  // applied in this order, before the common ones
  bool showsImage = false;      // may carry a sprite-frame track
  bool isWidget = false;
  Adopt adopt = nullptr;  // null: Node::addChild
  bool childrenMustBeWidgets = false;
};

const TypeSpec* findType(std::string_view name);
// Every node's properties (position, size, ...), applied after the type's.
const std::vector<PropSpec>& commonProps();
// The names of all types, for messages.
std::string typeNames();

// The child of that name as the layout placed it (a scroll view keeps its
// children in its inner container, a page view its pages).
Node* childByName(Node& parent, std::string_view name);

// Shows an image file or "#frame" on a node of a type that shows images
// (sprite frame tracks). Gives the error or "".
std::string showImage(Node& node, const std::string& image);

}  // namespace engine::layout
