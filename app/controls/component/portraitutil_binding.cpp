// PortraitUtil as data sees it: the "portraitUtil" module of the component
// registry, and SetIcon among the operations of every bound view.

#include <string>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/widget.hpp"

namespace app::PortraitUtil {
namespace {

using engine::Node;

template <class T>
T* hostArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isHost() ? dynamic_cast<T*>(&v.asHost()) : nullptr;
}

Node* nodeArg(core::Args a, const char* operation) {
  Node* node = hostArg<Node>(a, 0);
  if (!node) core::raiseBadArgument(1, operation, "node", core::arg(a, 0).kindName());
  return node;
}

std::optional<std::string> optText(core::Args a, std::size_t i, const char* operation) {
  const core::Value& v = core::arg(a, i);
  if (v.isNil()) return std::nullopt;
  if (!v.isText()) core::raiseBadArgument(i + 1, operation, "string", v.kindName());
  return std::string(v.asText());
}

core::Ref<core::Callable> optFunction(core::Args a, std::size_t i, const char* operation) {
  const core::Value& v = core::arg(a, i);
  if (v.isNil()) return nullptr;
  if (!v.isCallable()) core::raiseBadArgument(i + 1, operation, "function", v.kindName());
  return v.callableRef();
}

// (postFix, anchorPoint {x, y}, loadStyle) from index first on.
IconOptions iconOptions(core::Args a, std::size_t first, const char* operation) {
  IconOptions o;
  if (auto postFix = optText(a, first, operation)) o.postFix = *postFix;
  const core::Value& anchor = core::arg(a, first + 1);
  if (anchor.isTable()) {
    o.anchor.x = static_cast<float>(anchor.asTable().get("x").numberOr(o.anchor.x));
    o.anchor.y = static_cast<float>(anchor.asTable().get("y").numberOr(o.anchor.y));
  } else if (!anchor.isNil()) {
    core::raiseBadArgument(first + 2, operation, "table", anchor.kindName());
  }
  // Only false itself loads at once.
  const core::Value& style = core::arg(a, first + 2);
  o.sync = style.isBool() && !style.asBool();
  return o;
}

core::Value nodeValue(Node* node) { return node ? core::Value(core::Ref<core::HostObject>(node)) : core::Value(); }

core::Ref<core::Callable> setIconOperation() {
  static const core::Ref<core::Callable> op = core::function([](core::Args a) {
    Node* node = nodeArg(a, "SetIcon");
    IconOptions o = iconOptions(a, 3, "SetIcon");
    o.stencil = optText(a, 2, "SetIcon");
    return nodeValue(SetIcon(node, core::arg(a, 1), o));
  });
  return op;
}

core::Ref<ServiceModule> makeModule() {
  auto m = ServiceModule::create("PortraitUtil");
  m->method("SetIcon", setIconOperation())
      .method("SetIconCompleteCallBack", core::function([](core::Args a) {
                Node* node = nodeArg(a, "SetIconCompleteCallBack");
                const core::Value& tag = core::arg(a, 1);
                if (!tag.isText()) core::raiseBadArgument(2, "SetIconCompleteCallBack", "string", tag.kindName());
                core::Ref<core::Callable> fn = callableArg(a, 2, "SetIconCompleteCallBack");
                SetIconCompleteCallBack(node, std::string(tag.asText()), [fn] { fn->call({}); });
              }))
      .method("CreateClipping", core::function([](core::Args a) {
                Node* node = nodeArg(a, "CreateClipping");
                return nodeValue(CreateClipping(node, core::arg(a, 1), iconOptions(a, 2, "CreateClipping")));
              }))
      .method("GetIconNode", core::function([](core::Args a) {
                const core::Value& name = core::arg(a, 0);
                if (!name.isText()) core::raiseBadArgument(1, "GetIconNode", "string", name.kindName());
                const float scale = static_cast<float>(core::arg(a, 1).numberOr(1));
                return core::Value(GetIconNode(std::string(name.asText()), scale, optText(a, 2, "GetIconNode")));
              }))
      .method("IsSkeletonExist", core::function([](core::Args a) {
                const core::Value& path = core::arg(a, 0);
                if (!path.isText()) core::raiseBadArgument(1, "IsSkeletonExist", "string", path.kindName());
                return core::Value(IsSkeletonExist(std::string(path.asText())));
              }))
      .method("SetSkeletonAnima", core::function([](core::Args a) {
                Node* node = nodeArg(a, "SetSkeletonAnima");
                const std::string name = optText(a, 2, "SetSkeletonAnima").value_or("animation");
                return nodeValue(SetSkeletonAnima(node, optText(a, 1, "SetSkeletonAnima"), name,
                                                  optFunction(a, 3, "SetSkeletonAnima"),
                                                  optFunction(a, 4, "SetSkeletonAnima")));
              }))
      .method("SetSoldierModel", core::function([](core::Args a) {
                Node* node = nodeArg(a, "SetSoldierModel");
                const core::Value& resid = core::arg(a, 1);
                if (!resid.isText() && !resid.isNumber())
                  core::raiseBadArgument(2, "SetSoldierModel", "string or number", resid.kindName());
                return nodeValue(SetSoldierModel(node, core::toDisplayText(resid), hostArg<engine::ui::Widget>(a, 2)));
              }));
  return m;
}

}  // namespace

core::Value module() {
  static const core::Ref<ServiceModule> m = makeModule();
  return core::Value(core::Ref<core::HostObject>(m));
}

}  // namespace app::PortraitUtil

namespace app {

void registerPortraitUtil() {
  ViewUtil::RegisterCommonViewOperation("SetIcon", PortraitUtil::setIconOperation());
  ServiceCatalog::instance().provide("component", "portraitUtil", PortraitUtil::module);
}

}  // namespace app
