#include "app/views/campaignmap/uiwarcityopt.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrules.hpp"
#include "core/callable.hpp"
#include "engine/action.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {
constexpr float kFrame = 1.0f / 60;

void fadeIn(engine::Node* n) {
  if (!n) return;
  n->stopAllActions();
  n->setOpacity(0);
  n->runAction(engine::FadeTo::create(14 * kFrame, 255));
}

void fadeOut(engine::Node* n) {
  if (!n) return;
  n->stopAllActions();
  n->setOpacity(255);
  n->runAction(engine::FadeTo::create(14 * kFrame, 0));
}
}  // namespace

void UIWarCityOpt::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  optBtInfo = core::arg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  if (core::arg(args, 2).isCallable()) closeFunc_ = [fn = core::arg(args, 2).callableRef()] { fn->invoke(); };
  auto& war = *getApp().manager<CampaignMapMgr>();
  const std::vector<engine::Node*> buttons = boundList(*this, "btOpt");
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Node* bt = buttons[i];
    const core::Value entry = optBtInfo.isTable() ? optBtInfo.asTable().get(core::Value(double(i + 1))) : core::Value();
    if (!entry.isTable()) {
      bt->setVisible(false);
      continue;
    }
    const core::Value type = app::recordField(entry, "type");
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setSwallowTouches(true);
    setText(app::ViewUtil::BoundNode(*bt, "lbTitle"), app::textField(type, "title"));
    app::PortraitUtil::SetIcon(app::ViewUtil::BoundNode(*bt, "ndIcon"), app::recordField(type, "icon"));
    if (app::recordField(entry, "isGray").truthy()) app::ColorUtil::GrayNode(*bt, true);
    const std::optional<CampaignMapMgr::CityOpt> opt = war.cityOptOf(type);
    onTap(bt, [this, opt] {
      if (opt) getApp().manager<CampaignMapMgr>()->triggerWarCityOpt(*opt, cityId);
      if (closeFunc_) closeFunc_();
    });
    shown.push_back(bt);
  }
  const std::vector<RingPlace> fan = ringPlaces(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i < fan.size()) shown[i]->setPosition(static_cast<float>(fan[i].x), static_cast<float>(fan[i].y));
    places.push_back(shown[i]->getPosition());
  }
  addHandler(engine::Node::Event::Cleanup, [this] { removing_ = true; });
  style = 1;
  playStyleAnimation();
}

void UIWarCityOpt::playStyleAnimation(std::function<void()> callBack) {
  const std::size_t n = shown.size();
  if (style == 1) {
    fadeIn(bound(*this, "optContainer"));
    fadeIn(bound(*this, "optBtBg"));
    for (std::size_t k = 0; k < n; ++k) {
      engine::Node* bt = shown[k];
      const engine::Vec2 at = places[k];
      bt->stopAllActions();
      bt->setOpacity(0);
      if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setEnabled(true);
      bt->runAction(engine::Sequence::create(
          {engine::Show::create(), engine::DelayTime::create(2 * kFrame * static_cast<float>(k)),
           engine::Spawn::create(
               {engine::FadeTo::create(13 * kFrame, 255),
                engine::Sequence::create({engine::Place::create(at + engine::Vec2(0, 13)),
                                          engine::MoveTo::create(6 * kFrame, at + engine::Vec2(0, -20)),
                                          engine::MoveTo::create(2 * kFrame, at),
                                          engine::DelayTime::create(5 * kFrame)})})}));
    }
    return;
  }
  fadeOut(bound(*this, "optContainer"));
  fadeOut(bound(*this, "optBtBg"));
  for (std::size_t k = 0; k < n; ++k) {
    engine::Node* bt = shown[k];
    const engine::Vec2 at = places[k];
    bt->stopAllActions();
    bt->setOpacity(255);
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setEnabled(false);
    std::vector<engine::ActionRef> steps{
        engine::DelayTime::create(kFrame * static_cast<float>(n - 1 - k)),
        engine::Spawn::create({engine::FadeTo::create(8 * kFrame, 0),
                               engine::Sequence::create({engine::MoveTo::create(3 * kFrame, at + engine::Vec2(0, -10)),
                                                         engine::MoveTo::create(1 * kFrame, at + engine::Vec2(0, -20)),
                                                         engine::MoveTo::create(4 * kFrame, at)})}),
        engine::Hide::create()};
    if (callBack) steps.push_back(engine::CallFunc::create(callBack));
    bt->runAction(engine::Sequence::create(std::move(steps)));
  }
}

void UIWarCityOpt::doClose() {
  style = 0;
  if (shown.empty()) {
    // Nothing to play: gone at once, so no ring stays behind.
    removeFromParent(true);
    return;
  }
  playStyleAnimation([this] {
    if (removing_) return;
    removing_ = true;
    core::Ref<engine::Node> keep(this);
    removeFromParent(true);
  });
}

void registerUIWarCityOpt() { app::registerView<UIWarCityOpt>(UIWarCityOpt::kViewName); }

}  // namespace campaignmap
