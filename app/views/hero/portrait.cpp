#include "app/views/hero/portrait.hpp"

#include "app/controls/component/portraitutil.hpp"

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

}  // namespace heroview
