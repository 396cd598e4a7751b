/*
 * Shows a lair image on the ground and turns a tap on it into a battle. The constructor looks up
 * the lair template and registers a touch listener; a tap that ends without movement sends the
 * avatar to the node, with StartCombat as the callback for the arrival. StartCombat gets the field
 * from buildField, checks it and enters the battle scene with it.
 */
#include "app/views/worldmap/scene/lairobstacle.hpp"

#include "app/controls/common/viewstack.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/combat/control/lairfield.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/models/combat/field/gametemplates.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/worldmap/minemanager.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/image_view.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"

namespace worldmap::lair {

MonsterLair::MonsterLair(app::MyApp& app, const core::Value& props, GroundLayer& layer) : app_(app), layer_(layer) {
  const std::string image = props.isTable() ? std::string(props.asTable().get("image").textOr("")) : "";
  sprite_ = engine::ui::ImageView::create(image);
  sprite_->setAnchorPoint({0, 0});
  sprite_->setPosition(0, 0);
  addChild(sprite_);
  const double id = props.isTable() ? props.asTable().get("obsid").numberOr(0) : 0;
  if (core::Ref<worldmap::MonsterLair> lairs = app_.managerIfAny<worldmap::MonsterLair>())
    lairTmpl_ = lairs->GetLairTemplate(id);
  // Anything but a table becomes nil, and StartCombat then does nothing, though a tap still walks
  // the avatar there.
  if (!lairTmpl_.isTable()) lairTmpl_ = core::Value();
  registerTouch();
}

MonsterLair::~MonsterLair() {
  // The listener's callbacks hold a bare this, so it must not stay registered after the node is
  // gone.
  if (listener_) engine::Director::instance().eventDispatcher().removeListener(listener_.get());
}

bool MonsterLair::inside(engine::Vec2 screen) const {
  const engine::Vec2 p = sprite_->convertToNodeSpace(screen);
  const engine::Size s = sprite_->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void MonsterLair::registerTouch() {
  listener_ = engine::TouchListener::create();
  listener_->swallow = true;
  listener_->onBegan = [this](const engine::Touch& t) {
    if (!inside(t.location)) return false;
    selected_ = true;
    return true;
  };
  // Any movement ends the tap, but the touch stays with this listener, as onBegan has already
  // claimed it.
  listener_->onMoved = [this](const engine::Touch&) { selected_ = false; };
  listener_->onEnded = [this](const engine::Touch&) {
    if (!selected_) return;
    selected_ = false;
    const engine::Vec2 at = layer_.convertToNodeSpace(convertToWorldSpace({0, 0}));
    // The walk can last many frames; this reference keeps the node alive for as long as the
    // callback is held.
    core::Ref<MonsterLair> self(this);
    layer_.movePlayerTo(
        {at.x, at.y}, [self] { self->StartCombat(); }, kCursor);
  };
  listener_->onCancelled = [this](const engine::Touch&) { selected_ = false; };
  engine::Director::instance().eventDispatcher().addListener(listener_, this);
}

// A templatesSource set from outside goes before the game's own templates. If those can't be had,
// the error is printed and building goes on with sources.templates unset.
std::shared_ptr<combat::CombatField> MonsterLair::buildField() {
  combat::LairSources sources;
  if (templatesSource)
    sources.templates = templatesSource();
  else if (!core::guarded([&] { sources.templates = combat::gameTemplates(app_); }))
    core::printError("lair battle without its record source");
  sources.map = [this](double id) {
    core::Ref<combat::CombatMapManager> maps = app_.managerIfAny<combat::CombatMapManager>();
    return maps ? maps->GetMapTemplate(id) : core::Value();
  };
  sources.teamInfo = [this](double id) {
    core::Ref<combatteam::CombatTeamMgr> teams = app_.managerIfAny<combatteam::CombatTeamMgr>();
    return teams ? teams->GetTeamInfoByTmpl(core::Value(id)) : core::Value();
  };
  return combat::buildLairField(lairTmpl_, sources);
}

void MonsterLair::StartCombat() {
  if (!lairTmpl_.isTable()) return;
  std::shared_ptr<combat::CombatField> f = buildField();
  if (!f->CheckValid()) return;
  // Pushed after the validity check, so a battle that doesn't start leaves no return step behind.
  app::ViewStack::pushView(core::function([](core::Args) {
    app::SceneStack::EnterScene(kMapScene);
    return core::Value();
  }));
  const core::Value handle = combat::FieldHandle::wrap(std::move(f));
  app::SceneStack::EnterScene(kCombatScene, core::Args(&handle, 1));
}

}  // namespace worldmap::lair
