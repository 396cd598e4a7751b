/*
 * Shows one path obstacle on the war map as an animated picture with a tap box, and opens a hint
 * beside it on a tap. onCreate takes the nodes and wires the tap; onUpdate then supplies the
 * template that the box, the cleared check and the hint are all worked out from, so a tap before
 * it does nothing.
 */
#include "app/views/campaignmap/uiwarpathbreak.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/campaignmap/markerhost.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// A missing argument or one that is not a node gives null, so the callers need no check of their
// own.
engine::Node* nodeArg(core::Args args, std::size_t i) {
  const core::Value v = core::arg(args, i);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

// The tap box of a template: its size and the picture's origin inside it,
// from the box's lower left corner.
struct Box {
  float width, height, offX, offY;
};

Box boxOf(const core::Value& tmpl) {
  return {static_cast<float>(app::numberField(tmpl, "iconWidth")),
          static_cast<float>(app::numberField(tmpl, "iconHeight")),
          static_cast<float>(app::numberField(tmpl, "iconOffsetX")),
          static_cast<float>(app::numberField(tmpl, "iconOffsetY"))};
}

}  // namespace

void UIWarPathBreak::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  uiNode = core::Ref<engine::Node>(nodeArg(args, 0));
  // Held as a plain pointer, unlike the three nodes beside it, so the map has to outlive this
  // marker.
  uiWarMap = dynamic_cast<MarkerHost*>(nodeArg(args, 1));
  bgNode = core::Ref<engine::Node>(nodeArg(args, 2));
  txtNode = core::Ref<engine::Node>(nodeArg(args, 3));
  if (auto* icon = dynamic_cast<engine::ui::Widget*>(node("lyIcon"))) {
    icon->setTouchEnabled(true);
    app::ButtonPressAction::create(*icon);
    icon->addClickEventListener([this](engine::ui::Widget*) {
      if (uiWarMap) {
        // A finger that dragged the map does not count as a tap. Otherwise the touch is claimed
        // from the map before the hint opens.
        if (uiWarMap->touchMoved()) return;
        uiWarMap->takeTouch();
      }
      onTouch();
    });
  }
}

void UIWarPathBreak::onUpdate(const core::Value& config) {
  cityConfig = config;
  engine::Node* holder = node("ndIcon");
  // An empty name is passed on as no skeleton at all, not as the bare folder.
  const std::string icon = app::textField(config, "icon");
  if (holder)
    app::PortraitUtil::SetSkeletonAnima(
        holder, icon.empty() ? std::nullopt : std::optional<std::string>(kSkeletonFolder + icon), kAnimation);
  const Box b = boxOf(config);
  if (engine::Node* box = node("lyIcon")) {
    box->setContentSize({b.width, b.height});
    // A box of no width or height anchors at its corner: no division by 0.
    box->setAnchorPoint({b.width != 0 ? b.offX / b.width : 0, b.height != 0 ? b.offY / b.height : 0});
    // With the anchor above, this puts the picture's origin on the view's own: a width of 100 and
    // an offset of 40 give an anchor of 0.4, so the box spans -40 to 60.
    box->setPosition({0, 0});
  }
  if (holder) holder->setPosition({b.offX, b.offY});
}

bool UIWarPathBreak::cleared() const {
  auto filter = core::Table::make();
  filter->set("pathKey", app::recordField(cityConfig, "tmplKey"));
  return getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("warpathbreak", filter.get()) != nullptr;
}

// Returns the hint's node, or nil when none was shown. Whether the path is cleared is asked at the
// tap, so a record that arrived after onUpdate counts.
core::Value UIWarPathBreak::onTouch() {
  if (cityConfig.isNil() || cleared()) return {};
  const core::Value arg = cityConfig;
  core::Ref<app::ViewBase> hint = getApp().createView(kHintView, core::Args(&arg, 1));
  auto* popup = dynamic_cast<app::HintBase*>(hint.get());
  if (!popup) return {};
  const Box b = boxOf(cityConfig);
  // On the right half of the screen the hint opens leftwards from the box's left edge, elsewhere
  // rightwards from its right edge, at half height. For a 100 by 80 box with offsets 40 and 10
  // these points are (-40, 30) and (60, 30).
  const bool right = convertToWorldSpace({0, 0}).x > engine::Director::instance().getVisibleSize().width / 2;
  const engine::Vec2 edge =
      right ? engine::Vec2(-b.offX, b.height / 2 - b.offY) : engine::Vec2(b.width - b.offX, b.height / 2 - b.offY);
  popup->ShowHint(convertToWorldSpace(edge), right ? app::HintBase::LEFT : app::HintBase::RIGHT);
  return core::Value(core::Ref<engine::Node>(hint));
}

void UIWarPathBreak::UpdateScale(double scale) { setScale(static_cast<float>(readableScale(scale))); }

void registerUIWarPathBreak() { app::registerView<UIWarPathBreak>(UIWarPathBreak::kViewName); }

}  // namespace campaignmap
