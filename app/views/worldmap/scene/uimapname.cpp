/*
 * Shows a map's name in the middle of the screen and removes itself when its "show" animation
 * reports its end. onCreate fills in the label, starts the timeline and adds the banner to the
 * parent it was given.
 */
#include "app/views/worldmap/scene/uimapname.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "engine/action_instant.hpp"
#include "engine/director.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace worldmap {

void UIMapName::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Opacity is passed down level by level, so both the banner and its direct children need the
  // flag for a fade to reach the text.
  setCascadeOpacityEnabled(true);
  for (const auto& c : getChildren()) c->setCascadeOpacityEnabled(true);
  if (auto* label = dynamic_cast<engine::ui::Text*>(findChild("lbName")))
    label->setString(core::toDisplayText(app::Localization::GetDesc(core::toDisplayText(core::arg(args, 1)))));

  timeline_ = app::TimeLineUtil::create(*this);
  timeline_->play("show", 0);
  if (engine::layout::Timeline* t = timeline_->timeline())
    t->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
      if (e.name != kEndEvent) return;
      // Not from inside the timeline's own step.
      runAction(engine::CallFunc::create([this] { removeFromParent(); }));
    });

  const core::Value& p = core::arg(args, 0);
  engine::Node* parent = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent) return;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The position is in the parent's space: on a 1000 by 600 screen, an unscaled parent with its
  // origin at (-300, 0) gets (800, 300).
  setPosition(parent->convertToNodeSpace({screen.width / 2, screen.height / 2}));
  parent->addChild(this, kZOrder);
}

void registerMapNameBanner() { app::registerView<UIMapName>(UIMapName::kViewName); }

}  // namespace worldmap
