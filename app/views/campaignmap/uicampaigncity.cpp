/*
 * Runs one marker of the war map: its icon, its tap area and the option ring beside it. The map
 * holds one open id and one open marker; a tap changes these first and then sends the markers
 * concerned through onUpdate, where each compares its own id with the open one and shows or drops
 * its ring. The tap area is laid out once the icon has loaded, since its size comes from the
 * icon's frame. A nil cityConfig marks a detached marker: clean-up sets it, and taps, close
 * messages and late icon callbacks test for it.
 */
#include "app/views/campaignmap/uicampaigncity.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/campaignmap/markerhost.hpp"
#include "app/views/campaignmap/ringanimation.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// Null unless the argument is a host object that is also a node, so users of the result test it
// first.
engine::Node* nodeArg(core::Args args, std::size_t i) {
  const core::Value v = core::arg(args, i);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

std::string iconOf(const core::Value& cityConfig) { return app::textField(cityConfig, "icon"); }

}  // namespace

// Equals sqrt(1.666 / zoom): 1 at a zoom of 1.666, 2 at about 0.4165. Multiplied by the camera
// zoom, the size on screen still grows, but only with the square root of the zoom.
double readableScale(double zoom) { return zoom > 0 ? std::sqrt(zoom * 1.666) / zoom : 1; }

engine::Vec2 configPoint(const core::Value& record, std::string_view field) {
  const core::Value p = app::recordField(record, field);
  return {static_cast<float>(app::numberField(p, "x")), static_cast<float>(app::numberField(p, "y"))};
}

void UICampaignCity::onCreate(core::Args args) {
  // node() looks among the bound nodes, so binding comes before the search for lyIcon.
  app::ViewUtil::BindComponent(*this);
  uiNode = core::Ref<engine::Node>(nodeArg(args, 0));
  engine::Node* map = nodeArg(args, 1);
  uiWarMap = dynamic_cast<MarkerHost*>(map);
  bgNode = core::Ref<engine::Node>(nodeArg(args, 2));
  txtNode = core::Ref<engine::Node>(nodeArg(args, 3));
  if (auto* icon = dynamic_cast<engine::ui::Widget*>(node("lyIcon"))) {
    icon->setTouchEnabled(true);
    app::ButtonPressAction::create(*icon);
    icon->addClickEventListener([this](engine::ui::Widget*) { onTouch(); });
  }
  addHandler(engine::Node::Event::Cleanup, [this] { onCleanupBase(); });
}

engine::Node* UICampaignCity::node(std::string_view name) { return app::nodebits::bound(*this, name); }

double UICampaignCity::tmplid() const { return app::numberField(cityConfig, "tmplid"); }

engine::Vec2 UICampaignCity::configPos() const { return configPoint(cityConfig, "pos"); }

engine::Vec2 UICampaignCity::anchorB() const { return configPoint(cityConfig, "anchorB"); }

// The ring hangs on the marker layer, not on this marker, so detaching the marker does not take it
// along and it is removed here. The map's open state is cleared only if it names this marker;
// another one may be open by now.
void UICampaignCity::onCleanupBase() {
  if (uiWarMap && uiWarMap->openMarker() == this) {
    uiWarMap->setOpenMarker(nullptr);
    uiWarMap->setOpenCityId(0);
  }
  if (optView) {
    optView->removeFromParent(true);
    optView = nullptr;
  }
  cityConfig = core::Value();
  listening = false;
}

// With marker 5 open, a tap on 7 makes 7 the open id, marker 5 updates to style 0 and loses its
// ring, then 7 updates to style 1. A second tap on 7 sets the id to 0 and closes it. The base
// opens no popup, so it returns nothing.
core::Value UICampaignCity::onTouch() {
  if (!uiWarMap || uiWarMap->touchMoved()) return {};
  uiWarMap->takeTouch();
  if (cityConfig.isNil()) return {};
  const double id = tmplid();
  if (uiWarMap->openCityId() != id) {
    // Set before the old marker updates, or that marker would still find its own id open and keep
    // its ring. Without an optViewFunc the id becomes 0: the tap closes another marker's ring and
    // opens none.
    uiWarMap->setOpenCityId(optViewFunc ? id : 0);
    if (auto* open = dynamic_cast<UICampaignCity*>(uiWarMap->openMarker()); open && !open->cityConfig.isNil()) {
      const core::Value config = open->cityConfig;
      open->onUpdate(config);
    }
    uiWarMap->setOpenMarker(optViewFunc ? this : nullptr);
  } else {
    uiWarMap->setOpenCityId(0);
    uiWarMap->setOpenMarker(nullptr);
  }
  if (clickViewFunc) clickViewFunc();
  // onUpdate takes a reference and assigns cityConfig from it; the copy keeps the argument apart
  // from that member.
  const core::Value config = cityConfig;
  onUpdate(config);
  return {};
}

// Each listening marker gets this message, and the id test lets only the open one act. The map's
// state is cleared first so that onUpdate arrives at style 0.
void UICampaignCity::onCloseOpt() {
  if (cityConfig.isNil() || !uiWarMap || uiWarMap->openCityId() != tmplid()) return;
  uiWarMap->setOpenMarker(nullptr);
  uiWarMap->setOpenCityId(0);
  const core::Value config = cityConfig;
  onUpdate(config);
}

void UICampaignCity::onUpdate(const core::Value& config) {
  if (!listening) {
    app::ViewUtil::ListenPlayerDataChange(this, {CampaignMapMgr::CLOSEOPTVIEW},
                                          [this](const core::Value&, const core::Value&) { onCloseOpt(); });
    listening = true;
  }
  const double id = app::numberField(config, "tmplid");
  style = uiWarMap && uiWarMap->openCityId() == id ? 1 : 0;
  // A marker can still be named as open while its record now carries another id; it then gives up
  // the place.
  if (style == 0 && uiWarMap && uiWarMap->openMarker() == this) uiWarMap->setOpenMarker(nullptr);
  cityConfig = config;
  if (engine::Node* nameBg = node("ndNameBg")) nameBg->setPosition(configPoint(config, "anchorT"));

  engine::Node* icon = node("ndIcon");
  const std::string want = "#" + iconOf(config);
  // A new icon hides the marker until it has loaded; customVisible then decides whether it shows.
  // With the same icon still set, visibility is left alone.
  if (icon && app::PortraitUtil::PortraitName(icon) != want) {
    setVisible(false);
    app::PortraitUtil::SetIconCompleteCallBack(icon, kIconTag, [this] {
      // The marker may have been detached while the icon was loading.
      if (cityConfig.isNil()) return;
      iconLoaded = true;
      setVisible(customVisible ? customVisible() : true);
      layOutTapArea();
    });
  }
  if (icon) {
    app::PortraitUtil::IconOptions options;
    options.anchor = {0, 0};
    app::PortraitUtil::SetIcon(icon, core::Value(want), options);
  }

  // optViewFunc is asked at every update while open. If it returns the same view, that view stays;
  // a different one or null replaces it.
  core::Ref<app::ViewBase> wanted = style == 1 && optViewFunc ? optViewFunc() : nullptr;
  if (wanted != optView) {
    if (optView) {
      if (auto* ring = dynamic_cast<OptionRing*>(optView.get()))
        ring->doClose();
      else
        optView->removeFromParent(true);
      optView = nullptr;
    }
    if (wanted && uiNode) {
      uiNode->addChild(wanted, 1);
      // The parent is the marker layer, so the marker's map position has to be added to the
      // anchor.
      wanted->setPosition(configPos() + anchorB());
      optView = wanted;
    }
  }
}

// The box spans the marker's origin, the icon and the name plate, while the centre is that of the
// icon alone. An icon of 100 x 80 at offset (10, 0) gives a box from 0 to 110 in x and a centre at
// (60, 40). Without a frame the box starts empty at the origin.
UICampaignCity::TapArea UICampaignCity::tapArea() const {
  TapArea out{engine::Rect(0, 0, 0, 0), {0, 0}};
  const engine::Vec2 off = configPoint(cityConfig, "imgoffset");
  if (auto frame = engine::assets::SpriteFrameCache::instance().findSpriteFrame(iconOf(cityConfig))) {
    const float w = frame->originalSize.width, h = frame->originalSize.height;
    const float x = std::min(0.0f, off.x), y = std::min(0.0f, off.y);
    out.box = engine::Rect(x, y, std::max(0.0f, off.x + w - x), std::max(0.0f, off.y + h - y));
    out.centre = {off.x + w / 2, off.y + h / 2};
  }
  auto* self = const_cast<UICampaignCity*>(this);
  if (engine::Node* nameBg = self->node("ndNameBg"); nameBg && nameBg->getParent()) {
    const engine::Rect local = nameBg->getBoundingBox();
    engine::Node* parent = nameBg->getParent();
    // The plate may sit under another parent, so its two corners go through world space into the
    // marker's own. Taking the minimum and maximum of both keeps the box right if an axis is
    // turned round on the way.
    const engine::Vec2 a = self->convertToNodeSpace(parent->convertToWorldSpace(local.origin));
    const engine::Vec2 b = self->convertToNodeSpace(
        parent->convertToWorldSpace(local.origin + engine::Vec2(local.size.width, local.size.height)));
    const float minX = std::min({out.box.minX(), a.x, b.x}), minY = std::min({out.box.minY(), a.y, b.y});
    const float maxX = std::max({out.box.maxX(), a.x, b.x}), maxY = std::max({out.box.maxY(), a.y, b.y});
    out.box = engine::Rect(minX, minY, maxX - minX, maxY - minY);
  }
  return out;
}

void UICampaignCity::layOutTapArea() {
  const TapArea area = tapArea();
  const engine::Rect& b = area.box;
  const engine::Vec2 off = configPoint(cityConfig, "imgoffset");
  if (engine::Node* icon = node("lyIcon")) {
    icon->setContentSize(b.size);
    // A box of no size anchors at its corner: no 0/0.
    const float ax = b.size.width > 0 ? (area.centre.x - b.origin.x) / b.size.width : 0;
    const float ay = b.size.height > 0 ? (area.centre.y - b.origin.y) / b.size.height : 0;
    // The anchor is the icon's centre as a share of the box, so the box keeps its place while
    // scaling pivots on the icon. A centre at 60 in a box from 0 to 110 gives about 0.545.
    icon->setAnchorPoint({ax, ay});
    icon->setPosition(area.centre);
  }
  // Icon and flag positions are measured from the box's corner, hence the subtraction of its
  // origin.
  if (engine::Node* holder = node("ndIcon")) holder->setPosition(off - b.origin);
  if (engine::Node* flag = node("ndFlag")) {
    const bool hasFlagPos = app::recordField(cityConfig, "flagpos").isTable();
    flag->setPosition((hasFlagPos ? configPoint(cityConfig, "flagpos") : off) - b.origin);
  }
}

void UICampaignCity::UpdateScale(double scale) {
  // The first zoom seen becomes the reference at which the ring has scale 1. If that was 1.666, a
  // zoom of about 0.4165 gives the ring scale 2.
  if (!oriScale) oriScale = readableScale(scale);
  const double ring = *oriScale > 0 ? readableScale(scale) / *oriScale : 1;
  if (optView) optView->setScale(static_cast<float>(ring));
}

void UICampaignCity::replaceStatusView(const std::optional<std::string>& name, engine::Node* parent, engine::Vec2 pos) {
  // Also true when both are empty. An empty name after a real one passes this test and removes the
  // panel.
  if (name == showViewName) return;
  if (showView) {
    showView->removeFromParent(true);
    showView = nullptr;
  }
  if (name && parent) {
    const core::Value arg(*name);
    showView = getApp().createView(app::UIEmptyView::kViewName, core::Args(&arg, 1));
    if (showView) {
      parent->addChild(showView);
      showView->setPosition(pos);
    }
  }
  showViewName = name;
}

void UICampaignCity::_createStatusView(const std::optional<std::string>& name) {
  replaceStatusView(name, node("ndShowInfo"), {0, 0});
}

}  // namespace campaignmap
