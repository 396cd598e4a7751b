/*
 * Draws a single map site as a picture with a top and a bottom plate, and reports taps on it. The
 * node builds its parts once, on creation, and each onUpdate then hands the site's configuration
 * down to the plates, which look up their own records and decide for themselves whether they show.
 * The node reads the bottom plate's visibility afterwards to settle its own. The last
 * configuration is kept for the tap function. The plates are created by view name, so their
 * registration has to come before the first node.
 */
#include "app/views/campaignmap/nodecity.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/views/campaignmap/uicampaigncity.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

// Type 0 is a war city. The plates treat every other type as a raid site, which has no holding
// alliance and shows an opponent instead.
bool warCity(const core::Value& cityConfig) { return app::numberField(cityConfig, "type") == 0; }

}  // namespace

// ---- the top plate ----

void UIMapCityTop::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIMapCityTop::onUpdate(const core::Value& cityConfig) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> hold;
  // For a raid site the record stays null, which hides the plate below, as does a city whose
  // record names guild 0.
  if (warCity(cityConfig)) hold = guildHoldRecord(data, app::numberField(cityConfig, "tmplid"));
  const double guildId = app::numberField(hold, "guildId");
  setVisible(hold && guildId != 0);
  if (!isVisible()) return;
  core::Ref<core::HostObject> guild = data.GetPlayerData("guild", guildId);
  if (!guild) return;
  war::showGuildFlag(getApp(), bound(*this, "nodeFlag"), guild->member("flag"), guild->member("fColor"),
                     guild->member("fEmblem"));
  setText(bound(*this, "labelTinyName"), app::textField(guild, "tinyName"));
}

// ---- the bottom plate ----

void UIMapCityBottom::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIMapCityBottom::onUpdate(const core::Value& cityConfig) {
  // The bottom plate has something to say only in raid status 1. Past this test, the two draw
  // methods set the visibility themselves.
  if (getApp().manager<CampaignMapMgr>()->GetRaidStatus() != 1) {
    setVisible(false);
    return;
  }
  if (warCity(cityConfig))
    drawCity(cityConfig);
  else
    drawRaidSite(cityConfig);
}

void UIMapCityBottom::drawCity(const core::Value& cityConfig) {
  const double cityId = app::numberField(cityConfig, "tmplid");
  setVisible(true);
  engine::Node* level = bound(*this, "labelLevel");
  engine::Node* name = bound(*this, "labelName");
  show(level, true);
  show(name, true);
  const core::Value tmpl = getApp().manager<CampaignMapMgr>()->GetWarMapTmpl(cityId);
  // A city without a template is drawn as level 1 under kHomeName.
  const core::Value lv = tmpl.isTable() ? app::recordField(tmpl, "level") : core::Value(1);
  if (level) app::ViewUtil::SetLocalString(level, core::Args(&lv, 1));
  setText(name, tmpl.isTable() ? app::textField(tmpl, "name") : std::string(kHomeName));
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The crown marks the one city whose id is in the player's own record; without such a record no
  // city gets it.
  core::Ref<core::HostObject> stay = playerdata::ownRecord(data, "dsplayercity", "memPlayerId");
  show(bound(*this, "sprCrown"), stay && app::numberField(stay, "cityId") == cityId);
}

void UIMapCityBottom::drawRaidSite(const core::Value& cityConfig) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The opponent is found by the site's tmplid. A site with no pairing hides its plate, and a
  // later update with one shows it again.
  const std::optional<raid::Pairing> pairing = raid::pairingAt(data, app::numberField(cityConfig, "tmplid"));
  if (!pairing) {
    setVisible(false);
    return;
  }
  const core::Value lv = pairing->field("playerLevel");
  if (engine::Node* level = bound(*this, "labelLevel")) app::ViewUtil::SetLocalString(level, core::Args(&lv, 1));
  if (auto* name = boundText(*this, "labelName")) {
    // The layout's own colour is saved before the first recolouring. Read later, it could already
    // be the raided red, and an opponent not yet raided would never get the normal colour back.
    if (!nameColour_) nameColour_ = name->getTextColor();
    name->setString(pairing->text("playerName"));
    if (pairing->number("playerRaidTimes") > 0)
      name->setTextColor({kRaidedColour.r, kRaidedColour.g, kRaidedColour.b, 255});
    else
      name->setTextColor(*nameColour_);
  }
  show(bound(*this, "sprCrown"), false);
  setVisible(true);
}

// ---- the node ----

void NodeCity::onCreate(core::Args args) {
  touchFunc_ = core::arg(args, 0);
  const core::Value maskArg = core::arg(args, 1);
  // A mask that is missing or is no usable whole number falls back to all bits, so both plates are
  // made. A mask of 2 gives 2 & 1 = 0, no top plate, and 2 & 2 = 2, a bottom plate.
  const int mask = maskArg.isNumber() ? core::wholeOr<int>(maskArg.asNumber(), 0xff) : 0xff;

  auto panel = engine::ui::Layout::create();
  lyIcon_ = panel;
  nodeIcon_ = engine::Node::create();
  panel->addChild(nodeIcon_);
  addChild(panel);
  if (touchFunc_.isCallable()) {
    panel->setTouchEnabled(true);
    app::ButtonPressAction::create(*panel);
    panel->setSwallowTouches(true);
    panel->addClickEventListener([this](engine::ui::Widget*) { onTouch(); });
  }

  auto plate = [this](const char* name) { return getApp().createView(name); };
  if (mask & kTopPlate) {
    core::Ref<app::ViewBase> v = plate(UIMapCityTop::kViewName);
    top_ = core::Ref<UIMapCityTop>(dynamic_cast<UIMapCityTop*>(v.get()));
    if (top_) addChild(top_);
  }
  if (mask & kBottomPlate) {
    core::Ref<app::ViewBase> v = plate(UIMapCityBottom::kViewName);
    bottom_ = core::Ref<UIMapCityBottom>(dynamic_cast<UIMapCityBottom*>(v.get()));
    if (bottom_) addChild(bottom_);
  }

  // The tap area: the box over the origin and the plates as made, centred
  // on the origin whatever the box's own offset.
  engine::Rect box{0, 0, 0, 0};
  // Plates over x -40 to 40, y 20 to 50 and x -60 to 60, y -50 to -20 give a box of 120 by 100.
  // This is measured once, so plates moved by a later onUpdate do not change the tap area.
  for (engine::Node* p : {static_cast<engine::Node*>(top_.get()), static_cast<engine::Node*>(bottom_.get())}) {
    if (!p) continue;
    box = box.unite(p->getCascadeBoundingBox());
  }
  panel->setContentSize({box.size.width, box.size.height});
  panel->setAnchorPoint({0.5f, 0.5f});
  panel->setPosition({0, 0});
  // The picture is a child of the panel, whose coordinates start at its corner, so half the box
  // puts it back on the node's origin: (60, 50) in a box of 120 by 100.
  nodeIcon_->setPosition({box.size.width / 2, box.size.height / 2});
}

// A tap before the first onUpdate is ignored, as there is no site to report. The point passed on
// is the node's origin in world space, not the place of the finger.
void NodeCity::onTouch() {
  if (!touchFunc_.isCallable() || config_.isNil()) return;
  const engine::Vec2 at = convertToWorldSpace({0, 0});
  const core::Value args[] = {config_, core::Value(at.x), core::Value(at.y)};
  touchFunc_.asCallable().call(core::Args(args, 3));
}

void NodeCity::onUpdate(const core::Value& cityConfig) {
  app::PortraitUtil::IconOptions o;
  o.postFix = "";
  o.sync = true;
  app::PortraitUtil::SetIcon(nodeIcon_.get(), core::Value(app::textField(cityConfig, "icon")), o);
  if (top_) {
    top_->onUpdate(cityConfig);
    top_->setPosition(configPoint(cityConfig, "anchorT"));
  }
  if (bottom_) {
    bottom_->onUpdate(cityConfig);
    bottom_->setPosition(configPoint(cityConfig, "anchorB"));
  }
  // This must follow the bottom plate's update, because a PERSON site takes its visibility from
  // the result. Sites of other types show whether or not a plate does.
  setVisible(app::numberField(cityConfig, "type") != static_cast<double>(PERSON) || (bottom_ && bottom_->isVisible()));
  config_ = cityConfig;
}

// Scales the plates alone, by the factor readableScale derives from the map's zoom; the picture
// keeps its own size.
void NodeCity::UpdateScale(double scale) {
  const float s = static_cast<float>(readableScale(scale));
  if (top_) top_->setScale(s);
  if (bottom_) bottom_->setScale(s);
}

void registerNodeCity() {
  app::registerView<NodeCity>(NodeCity::kViewName);
  app::registerView<UIMapCityTop>(UIMapCityTop::kViewName);
  app::registerView<UIMapCityBottom>(UIMapCityBottom::kViewName);
}

}  // namespace campaignmap
