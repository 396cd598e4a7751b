/*
 * Builds two popups that open over the parent node given as first argument. The result is filled
 * in once at creation and leaves closing to the callable it was given. The intro ignores its close
 * tap until ended_ is set, either by the animation's completion or because there is none to play;
 * onClose then reports to GuideWarMgr and closes the popup.
 */
#include "app/views/war/guideviews.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/citykit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

// The parent given, none without one (no running scene stands in).
engine::Node* givenParent(core::Args args) {
  // A host object that isn't a node gives nullptr too, and both callers then skip
  // OpenSecondaryView.
  const core::Value v = core::arg(args, 0);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

}  // namespace

void UIWarResultGuide::onCreate(core::Args args) {
  engine::Node* parent = givenParent(args);
  const double cityId = core::arg(args, 1).numberOr(0);
  const core::Value closeFunc = core::arg(args, 2);
  app::ViewUtil::BindComponent(*this);
  // The action is copied into the handler because it is needed long after onCreate returns. The
  // popup doesn't close itself: without a callable the tap does nothing.
  onClick(bound(*this, "btClose"), [closeFunc] {
    if (closeFunc.isCallable()) closeFunc.asCallable().call({});
  });
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  fillText(bound(*this, "lbCityName"),
           {core::Value(war ? app::textField(war->GetWarMapTmpl(cityId), "name") : std::string())});
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  // Owner 0 stands for missing player data, and both the flag and the country name are taken from
  // this one value.
  const double owner = data ? app::numberField(campaignmap::warCityRecord(*data, cityId), "countryId") : 0;
  if (engine::Node* holder = bound(*this, "ndFlag")) {
    flag_ = getApp().createView(kFlagView);
    if (flag_) {
      holder->addChild(flag_);
      auto cell = core::Table::map({{"width", 0.0}, {"height", 0.0}});
      flag_->invoke("onUpdate", core::Value(cell), flagIcon(owner));
    }
  }
  fillText(bound(*this, "lbWinCountryName"), {core::Value(countryName(getApp(), owner))});
  const core::Value layout(kNotJoinLayout);
  status_ = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
  if (engine::Node* holder = bound(*this, "ndStatusView"); holder && status_) holder->addChild(status_);
  // This label belongs to the nested status view, so it is looked up there and not on the popup.
  if (status_) show(bound(*status_, "lbDevoteRank"), true);
  show(bound(*this, "btDevoteRank"), false);
  if (engine::Node* close = bound(*this, "btClose")) close->setPosition({0, close->getPosition().y});
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarPlay::onCreate(core::Args args) {
  engine::Node* parent = givenParent(args);
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  const double country = data ? playerdata::myCountry(*data).id : 0;
  // Countries 1 to 6 have an entry. Country 0, used when there is no player data, has none, so the
  // popup can be closed at once.
  const auto found = ANIMATION_MAP.find(country);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { onClose(); });
  engine::Node* bg = bound(*this, "bg");
  core::Ref<engine::skeleton::SkeletonNode> sk = bg ? app::ViewUtil::SetSimpleSkeleton(bg, kSkeleton) : nullptr;
  if (sk) {
    const engine::Size size = bg->getContentSize();
    sk->setPosition({size.width / 2, size.height / 2});
  }
  // A country without an animation has nothing to wait for: a tap closes.
  if (found == ANIMATION_MAP.end() || !sk) {
    ended_ = true;
  } else {
    animation_ = found->second;
    // Set before the animation starts, so its end can't be missed. The animation doesn't loop; if
    // it can't be started, ended_ is set directly, as no completion would come and the popup could
    // not be closed.
    sk->setCompleteListener([this](const engine::skeleton::TrackEntry&) { ended_ = true; });
    if (!sk->setAnimation(0, animation_, false)) ended_ = true;
  }
  if (parent)
    app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity,
                                          kZOrder);
}

void UIWarPlay::onClose() {
  // Taps before the end are ignored, and closing_ keeps a second tap during closing from reporting
  // watchOver() twice.
  if (!ended_ || closing_) return;
  closing_ = true;
  if (core::Ref<guide::GuideWarMgr> guide = getApp().managerIfAny<guide::GuideWarMgr>()) guide->watchOver();
  // Comes last because closing may release this view; no member is used after it.
  app::SecondaryView::CloseSecondaryView(getParent(), this);
}

void registerGuideViews() {
  app::registerView<UIWarResultGuide>(UIWarResultGuide::kViewName);
  app::registerView<UIWarPlay>(UIWarPlay::kViewName);
}

}  // namespace war
