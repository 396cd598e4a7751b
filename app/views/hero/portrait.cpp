#include "app/views/hero/portrait.hpp"

#include <utility>

#include "app/controls/component/portraitutil.hpp"
#include "core/callable.hpp"

namespace heroview {

void SetHeroPortrait(engine::Node& node, const std::optional<std::string>& icon) {
  if (!icon) {
    app::PortraitUtil::SetIcon(&node, core::Value());
    app::PortraitUtil::SetSkeletonAnima(&node, std::nullopt);
    return;
  }
  const std::string skeleton = "skeleton/herohead/b" + *icon;
  if (app::PortraitUtil::IsSkeletonExist(skeleton)) {
    app::PortraitUtil::SetIcon(&node, core::Value());
    app::PortraitUtil::SetSkeletonAnima(&node, skeleton, "idle");
    return;
  }
  app::PortraitUtil::SetSkeletonAnima(&node, std::nullopt);
  app::PortraitUtil::IconOptions still;
  still.sync = true;
  app::PortraitUtil::SetIcon(&node, core::Value("head/b" + *icon), still);
}

void RemoveThenCall(engine::Node& node, core::Value& callback) {
  const core::Ref<engine::Node> keep(&node);
  const core::Value taken = std::exchange(callback, core::Value());
  node.removeFromParent();
  if (taken.isCallable()) taken.callableRef()->call({});
}

}  // namespace heroview
