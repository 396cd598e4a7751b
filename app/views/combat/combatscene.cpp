/*
 * Runs a battle on screen as a state machine: DEPLOY prepares a round and loads its art, COMBAT
 * shows the stacks and starts the fight, COMBATEND clears up and returns to DEPLOY, and RESULT
 * brings the result screen. The field draws through this scene as its view and scheduler. It is
 * held by raw pointer, so sprites, view and scheduler must be detached before it goes. Callbacks
 * that finish later carry a weak copy of alive_, and loadToken_ tells the current team load from
 * an older one. Touches move stacks between start slots during DEPLOY.
 */
#include "app/views/combat/combatscene.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/views/combat/fieldlayer.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/action_unbounded.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatview {

namespace {

using combat::records::number;

combat::Point point(engine::Vec2 v) { return {v.x, v.y}; }

core::Ref<engine::render::SpriteNode> frame(const char* name) { return CentredSprite(std::string("#") + name); }

}  // namespace

// The Cleanup event may have run this already; cleanupScene empties what it lets go of, so a
// second run gives nothing back twice.
CombatScene::~CombatScene() { cleanupScene(); }

// All nodes and the touch listener must exist before SetCombatInfo at the end, which draws the map
// and enters DEPLOY straight away.
void CombatScene::onCreate(core::Args args) {
  m_fieldNode = engine::Node::create();
  addChild(m_fieldNode, 0);
  // Projectiles hang under the field node and so share its coordinates with the sprites. The field
  // animations below belong to the screen instead: centred, and at 2 drawn over the HUD node at 1.
  m_nodeProjectile = engine::Node::create();
  m_fieldNode->addChild(m_nodeProjectile, 1);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 centre{screen.width / 2, screen.height / 2};
  m_nodeFieldAnima = engine::Node::create();
  m_nodeFieldAnima->setPosition(centre);
  addChild(m_nodeFieldAnima, 2);
  m_imgBG = engine::render::SpriteNode::create();
  m_imgBG->setAnchorPoint({0.5f, 0.5f});
  m_fieldNode->addChild(m_imgBG, 0);

  touchListener_ = engine::TouchListener::create();
  touchListener_->swallow = false;
  // Touches arrive in screen coordinates; the handlers expect points in the field node's space,
  // where the map's hexes are laid out.
  const auto inField = [this](const engine::Touch& t) { return m_fieldNode->convertToNodeSpace(t.location); };
  touchListener_->onBegan = [this, inField](const engine::Touch& t) { return onTouchBegan(inField(t)); };
  touchListener_->onMoved = [this, inField](const engine::Touch& t) { onTouchMoved(inField(t)); };
  touchListener_->onEnded = [this, inField](const engine::Touch& t) { onTouchEnded(inField(t)); };
  // A touch the system cancels is treated as lifted at its last point, so it can still complete a
  // move. The copy needs onEnded to be set first.
  touchListener_->onCancelled = touchListener_->onEnded;
  engine::Director::instance().eventDispatcher().addListener(touchListener_, this);
  // Stays off until teamLoaded has made the sprites a touch could pick.
  touchListener_->enabled = false;

  m_uiCombatNode = engine::Node::create();
  addChild(m_uiCombatNode, 1);
  addHandler(Event::Cleanup, [this] { cleanupScene(); });

  // A field passed as the first argument wins over the manager's. With neither, the scene stays
  // empty until SetCombatInfo is called.
  if (std::shared_ptr<combat::CombatField> handed = combat::FieldHandle::from(core::arg(args, 0)))
    SetCombatInfo(std::move(handed));
  else if (auto m = getApp().manager<combat::CombatManager>(); m->field) {
    // Remembered so that cleanupScene resets the manager's field and leaves a handed one as it is.
    ownedFrom_ = m->field.get();
    SetCombatInfo(ownedFrom_);
  }

  // The tutorial is held under this tag until the poll below finds the scene by its view name. The
  // poll goes on until cleanupScene unschedules it.
  app::pauseTutorial(true, kGuideTag);
  std::weak_ptr<bool> alive = alive_;
  guideScheduleId_ = engine::Director::instance().scheduler().schedule(
      [alive](float) {
        if (alive.expired() || !app::ViewUtil::FindSceneView(kViewName)) return;
        app::pauseTutorial(false, kGuideTag);
      },
      static_cast<float>(kGuidePoll), this);
}

void CombatScene::cleanupScene() {
  if (guideScheduleId_) engine::Director::instance().scheduler().unschedule(*guideScheduleId_);
  guideScheduleId_.reset();
  for (auto& s : m_tSoldiers)
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
  if (m_tField) {
    // The member is cleared before the calls below, so any method of this scene they reach sees no
    // field; f keeps the pointer for them.
    combat::CombatField* f = m_tField;
    m_tField = nullptr;
    // Let go first, so that ending the round reaches no sink of a scene
    // going away; the field's frame entry still goes through this scene.
    f->AttachWithView(nullptr);
    if (f == ownedFrom_) f->Reset();
    f->SetScheduler(nullptr);
  }
  // Released only once nothing of the field points back here.
  handed_.reset();
  fieldToken_ = {};
  frameEntries_.clear();
  if (touchListener_) touchListener_->enabled = false;
  // A team load still under way finds this scene gone and calls nothing.
  if (resources_) {
    resources_->release(teamItems_);
    resources_->release(baseItems_);
    // An empty list means makeGroup left no group, so there is none to remove.
    if (!teamItems_.empty()) resources_->removeGroup(kTeamGroup);
  }
  // Each release gives up one reference a name, so the lists must be emptied or a second cleanup
  // would give up references this scene does not hold.
  teamItems_.clear();
  baseItems_.clear();
}

// Loads before it returns, so drawMap can use the art right after. Without a field done is not
// called; with one it is, even if no file was found.
void CombatScene::PrepareBaseResource(const std::function<void()>& done) {
  if (!m_tField) return;
  const std::vector<ResEntry> items =
      BaseResourceItems(*m_tField, [this](const std::string& path) { return resources_->exists(path); });
  // A battle bound again lets go of the art of the one before.
  resources_->release(baseItems_);
  baseItems_.clear();
  resources_->makeGroup(kBaseGroup, items);
  if (!items.empty()) resources_->loadGroupSync(kBaseGroup);
  // The names are kept so that the next bind or the cleanup gives back exactly the references
  // taken here.
  for (const ResEntry& e : items) baseItems_.push_back(e.name);
  if (done) done();
}

// Unlike PrepareBaseResource it needs a callable done, and may call it before returning.
// PrepareDeploy therefore sets its flags and token first.
void CombatScene::PrepareTeamResource(std::function<void()> done) {
  if (!m_tField) return;
  std::vector<ResEntry> items;
  for (const std::string& name : TeamResourceItems(*m_tField))
    if (ResEntry e = TeamResEntry(name); resources_->exists(e.url)) items.push_back(std::move(e));
  // The last round's group drops its references before this one is made.
  resources_->release(teamItems_);
  teamItems_.clear();
  resources_->makeGroup(kTeamGroup, items);
  // Noted before the load is finished, so a scene that goes away in the middle of it still
  // releases these items.
  for (const ResEntry& e : items) teamItems_.push_back(e.name);
  if (items.empty()) {
    done();
    return;
  }
  resources_->loadGroup(kTeamGroup, std::move(done));
}

// ---- binding and drawing ----

void CombatScene::letGoOfField() {
  // The battle shown before lets go of this scene and its sprites.
  for (auto& s : m_tSoldiers)
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
  // Needs a bound field. The scheduler is taken off first, while m_tField is sure to be set: a
  // change of view can make the field call DetachField, which clears it.
  m_tField->SetScheduler(nullptr);
  m_tField->AttachWithView(nullptr);
}

void CombatScene::SetCombatInfo(std::shared_ptr<combat::CombatField> f) {
  if (!f) return;
  // Tested here as well as in the other overload, because handed_ is replaced before that one runs
  // and a bad field must not push out the one being shown.
  if (!f->CheckValid()) {
    core::printError("battle scene handed a field without its map or armies");
    return;
  }
  // handed_ is set first so that the raw overload recognises its field as handed and keeps it. The
  // local copy holds the previous field alive while letGoOfField still calls into it.
  std::shared_ptr<combat::CombatField> before = std::exchange(handed_, f);
  SetCombatInfo(f.get());
  // The one shown before goes only after it let go of this scene.
  before.reset();
}

// Takes no ownership: the caller must keep the field alive until this scene has let go of it.
void CombatScene::SetCombatInfo(combat::CombatField* f) {
  if (!f) return;
  // Drawing and deploying read the map and both armies.
  if (!f->CheckValid()) {
    core::printError("battle scene given a field without its map or armies");
    return;
  }
  if (m_tField && m_tField != f) letGoOfField();
  // A field kept elsewhere takes the place of a handed one.
  if (handed_ && handed_.get() != f) handed_.reset();
  m_tField = f;
  f->m_bAnimate = true;
  PrepareBaseResource(nullptr);
  f->AttachWithView(this);
  m_tField = f;  // the field told the scene it held before to let go
  f->SetScheduler(this);
  if (!initComplete) drawMap();
  // Entering DEPLOY also removes the sprites of the battle shown before.
  SwitchSceneStatus(DEPLOY);
}

void CombatScene::drawMap() {
  combat::CombatMap& map = *m_tField->m_tMap;
  // The model lays a map out around a fixed centre; the layer puts that
  // centre on the middle of this screen.
  const engine::Vec2 mapCentre = CentreMap(&map, *m_fieldNode);
  DrawGround(map, *m_imgBG, *m_fieldNode, mapCentre);
  // Slots count from 1 up to and including the size of MAP_INIT_POS. A slot whose tile is not on
  // the map gets no marker, so m_tTempSprites can have gaps.
  for (int slot = 1; slot <= static_cast<int>(combat::MAP_INIT_POS.size()); ++slot) {
    combat::HexTile* tile = map.tileAt(map.GetStartPosCoord(false, slot));
    if (!tile) continue;
    auto marker = frame("uicombat/bg_green.png");
    marker->setPosition(FieldVec(combat::HexLib::hex_to_pixel(map.m_Layout, tile->m_tCoord)));
    // A cost below 0 means a stack cannot stand there. The markers are coloured for stacks on
    // foot, although a flying one may be allowed on a red tile.
    marker->setColor(combat::CombatMap::cost(*tile, false) < 0 ? kRed : kGreen);
    marker->setVisible(false);
    m_fieldNode->addChild(marker, 0);
    m_tTempSprites[slot] = marker;
  }
  DrawObstacles(map, *m_fieldNode);
  initComplete = true;
}

// Null for a slot that got no marker in drawMap.
engine::render::SpriteNode* CombatScene::marker(int slot) const {
  auto it = m_tTempSprites.find(slot);
  return it == m_tTempSprites.end() ? nullptr : it->second.get();
}

std::string CombatScene::BGM() const { return std::string(BGMValue().asText()); }

// A text from the result screen comes first, then the map's music, and an empty text when there is
// no map.
core::Value CombatScene::BGMValue() const {
  if (m_uiCombatResult) {
    core::Value music = m_uiCombatResult->member("BGM");
    if (music.isText()) return music;
  }
  if (!m_tField || !m_tField->m_tMap) return core::Value("");
  // The music is worked out once for each map. The weak pointer does not keep the map alive, and
  // once expired it locks to null, so a new map at the same address is not taken for the old one.
  if (musicMap_.lock() != m_tField->m_tMap) {
    mapMusic_ = core::Value(MapMusic(m_tField->m_tMap->m_tConfig));
    musicMap_ = m_tField->m_tMap;
  }
  return mapMusic_;
}

// ---- states ----

core::Ref<app::ViewBase> CombatScene::optionalView(const char* name, core::Args args) {
  // A build without the HUD or the result screen plays on without them.
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + name)) {
    core::printInfo("battle scene without %s", name);
    return nullptr;
  }
  return getApp().createView(name, args);
}

// Returns the real owner's pointer where there is one, so that whoever keeps it keeps the field
// alive too.
std::shared_ptr<combat::CombatField> CombatScene::shownField() {
  if (!m_tField) return nullptr;
  if (handed_ && handed_.get() == m_tField) return handed_;
  if (auto m = getApp().manager<combat::CombatManager>(); m->field.get() == m_tField) return m->field;
  // A field owned elsewhere gets a pointer that counts on a small token while pointing at the
  // field. It neither deletes the field nor keeps it alive. The token is reused while the field
  // stays the same and dropped when the scene lets go.
  if (fieldToken_.second != m_tField) fieldToken_ = {std::make_shared<bool>(true), m_tField};
  return {fieldToken_.first, m_tField};
}

// With no HUD there is nothing to wait for, which counts as complete.
bool CombatScene::hudAnimaComplete() {
  CombatHud* h = combatHud();
  return !h || h->AnimaComplete();
}

void CombatScene::SwitchSceneStatus(int status) {
  // Any change puts a held stack back, so no round starts with one mid-drag.
  if (m_tSelSoldier) onTouchCancel();
  // Saved before the change because COMBAT tests where it came from and may have to go back there.
  prevStatus_ = m_nSceneStatus;
  m_nSceneStatus = status;
  std::weak_ptr<bool> alive = alive_;
  switch (status) {
    case COMBAT: {
      // Only a round whose resources still load has no sprites to show; a
      // round with no living stack starts at once and ends itself. A round
      // starts from deploying only.
      if (!teamLoadComplete || prevStatus_ != DEPLOY) {
        // Refused before the HUD or markers are touched, so restoring the number is enough. A
        // second request during a fight finds prevStatus_ at COMBAT, leaves the status there and
        // does not start the round twice.
        m_nSceneStatus = prevStatus_;
        return;
      }
      if (CombatHud* h = combatHud()) h->SwitchTo("combat");
      showMarkers(false);
      touchListener_->enabled = false;
      if (m_tSoldiers.empty()) {
        startRound();
        return;
      }
      // Counts the sprites still appearing; the last one starts the round. With three it goes 3,
      // 2, 1, 0. It is set to the full number before the loop, so a sprite that answers at once
      // cannot bring it to 0 early.
      auto left = std::make_shared<std::size_t>(m_tSoldiers.size());
      for (auto& s : m_tSoldiers)
        s->ShowSkeleton(true, [this, alive, left] {
          if (!alive.expired() && --*left == 0) startRound();
        });
      return;
    }
    case COMBATEND: {
      const auto next = [this, alive] {
        if (alive.expired()) return;
        if (CombatHud* h = combatHud())
          h->ShowRoundResult([this, alive] {
            if (!alive.expired()) SwitchSceneStatus(DEPLOY);
          });
        else
          SwitchSceneStatus(DEPLOY);
      };
      // With the battle over the field is not cleared here; the RESULT case does its own clearing.
      if (m_tField && m_tField->m_bBattleEnd)
        next();
      else
        ClearField(next);
      return;
    }
    case DEPLOY: PrepareDeploy(); return;
    case RESULT:
      ClearField([this, alive] {
        // Clearing takes time, so the scene may be gone by now, or an earlier RESULT may already
        // have put its screen up.
        if (alive.expired() || m_uiCombatResult) return;
        if (m_uiCombat) m_uiCombat->setVisible(false);
        core::Value arg(combat::FieldHandle::wrap(shownField()));
        m_uiCombatResult = optionalView(kResultView, core::Args(&arg, 1));
        if (m_uiCombatResult) m_uiCombatNode->addChild(m_uiCombatResult);
      });
      return;
    default: return;
  }
}

void CombatScene::startRound() {
  // The skeletons appear over time, and the field or the status may have changed before the last
  // one is done.
  if (!m_tField || m_nSceneStatus != COMBAT) return;
  // In the editor the argument is false whatever the field's own flag says.
  m_tField->StartCombat(isEditor ? false : m_tField->m_bSyncRecord);
}

void CombatScene::PrepareDeploy() {
  for (auto& s : m_tSoldiers) {
    // The stack holds a plain pointer to its sprite, so it must drop that before the sprite is
    // removed and the list lets go of it.
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
    s->removeFromParent();
  }
  m_tSoldiers.clear();
  touchListener_->enabled = false;
  if (!m_tField) return;
  m_tField->PrepareCombat();
  showMarkers(true);
  // Cleared before the HUD is asked: a HUD that answers at once must not
  // start the round on the last round's sprites.
  teamLoadComplete = false;
  std::weak_ptr<bool> alive = alive_;
  // The HUD is made on the first deploy and kept for later rounds; it gets this scene as its
  // argument.
  if (!m_uiCombat) {
    core::Value self(core::Ref<engine::Node>(this));
    m_uiCombat = optionalView(kHud, core::Args(&self, 1));
    if (m_uiCombat) m_uiCombatNode->addChild(m_uiCombat);
  }
  // The HUD's animation and the team load can end in either order. This callback starts the round
  // only if the load is complete, and teamLoaded only if the HUD is, so the later one does it. A
  // field with m_bSyncRecord is started by neither.
  if (CombatHud* h = combatHud())
    h->SwitchTo("deploy", [this, alive] {
      if (alive.expired() || !m_tField || m_tField->m_bSyncRecord || !teamLoadComplete) return;
      if (m_nSceneStatus == DEPLOY) SwitchSceneStatus(COMBAT);
    });
  // Each deploy takes a new number. If load 4 finishes after deploy 5 has begun, its token no
  // longer matches and it makes no sprites.
  const int token = ++loadToken_;
  PrepareTeamResource([this, alive, token] {
    if (alive.expired() || token != loadToken_) return;
    teamLoaded();
  });
}

void CombatScene::teamLoaded() {
  if (!m_tField) return;
  // Stacks with none left get no sprite, so m_tSoldiers can stay empty; COMBAT has a branch for
  // that.
  for (bool isDefend : {false, true})
    if (combat::CombatTeam* team = m_tField->GetTeam(isDefend))
      for (const auto& stack : team->m_tSoldiers)
        if (stack->count > 0) CreateSoldierSprite(*stack, isDefend);
  ResortZOrder();
  touchListener_->enabled = true;
  // Must be set before the switch below, since COMBAT refuses to start while it is false.
  teamLoadComplete = true;
  if (m_tField->m_bSyncRecord || !hudAnimaComplete()) return;
  if (m_tField->isCamera) {
    touchListener_->enabled = false;
    // A replay waits for its play button, with the give-up beside it.
    const auto show = [this](const char* name, bool visible) {
      if (engine::Node* n = m_uiCombat ? m_uiCombat->findChild(name) : nullptr) n->setVisible(visible);
    };
    for (const char* name : {"lyDeployDown", "btnGiveup", "deployright"}) show(name, true);
    show("startright", false);
    // A missing HUD, a missing child and a child that is not a widget all give null, and then no
    // listener is added.
    auto* play = m_uiCombat ? dynamic_cast<engine::ui::Widget*>(m_uiCombat->findChild("btnContinue")) : nullptr;
    if (play) {
      std::weak_ptr<bool> alive = alive_;
      play->addClickEventListener([this, alive](engine::ui::Widget*) {
        if (alive.expired()) return;
        if (engine::Node* down = m_uiCombat->findChild("lyDeployDown")) down->setVisible(false);
        SwitchSceneStatus(COMBAT);
      });
    }
    return;
  }
  SwitchSceneStatus(COMBAT);
}

void CombatScene::ClearField(std::function<void()> done) {
  clearing_.start(*this, *m_nodeProjectile, *m_nodeFieldAnima, m_tSoldiers, kClearWait, std::move(done));
}

void CombatScene::showMarkers(bool visible) {
  for (auto& [slot, m] : m_tTempSprites) m->setVisible(visible);
}

// ---- deployment by touch ----

std::optional<combat::Hex> CombatScene::hexAt(engine::Vec2 p) const {
  // Empty only without a field or map. Any other point is rounded to its nearest hex, even one
  // outside the map, so callers still have to look up the tile.
  if (!m_tField || !m_tField->m_tMap) return std::nullopt;
  return combat::HexLib::hex_round(combat::HexLib::pixel_to_hex(m_tField->m_tMap->m_Layout, point(p)));
}

// Picks up the attacker's stack under the finger. Returning false declines the touch, so no move
// or end follows for it.
bool CombatScene::onTouchBegan(engine::Vec2 p) {
  // One held stack at a time: a second finger does not take over.
  if (m_tSelSoldier || m_nSceneStatus != DEPLOY || !touchEnabled()) return false;
  const auto hex = hexAt(p);
  if (!hex) return false;
  combat::CombatMap& map = *m_tField->m_tMap;
  combat::HexTile* tile = map.tileAt(*hex);
  if (!tile) {
    core::printInfo("tile not found! hex(%.1f, %.1f, %.1f)", double(hex->q), double(hex->r), double(hex->s));
    return false;
  }
  auto* stack = dynamic_cast<combat::CombatSoldier*>(tile->m_tSoldier);
  // An empty tile, an occupant of another type and a defender are all turned away here.
  if (!stack || stack->isDefend()) {
    core::printInfo("no soldier in tile(%.1f, %.1f, %.1f)", double(hex->q), double(hex->r), double(hex->s));
    return false;
  }
  m_tSelSoldier = stack;
  beganPos = p;
  m_bSelSoldierMoved = false;
  // Raised so that the held stack is drawn over the ones it passes.
  if (auto* sprite = dynamic_cast<SoldierSprite*>(stack->m_sprSoldier)) sprite->setLocalZOrder(kHeldZ);
  // Shows where the stack could go: a slot held by another stack blinks that stack's sprite, while
  // a free slot or the held stack's own blinks its marker.
  for (auto& [slot, m] : m_tTempSprites) {
    combat::HexTile* slotTile = map.tileAt(map.GetStartPosCoord(false, slot));
    auto* other = slotTile ? dynamic_cast<combat::CombatSoldier*>(slotTile->m_tSoldier) : nullptr;
    if (other && other != stack) {
      if (auto* s = dynamic_cast<SoldierSprite*>(other->m_sprSoldier)) s->StartBlink();
      continue;
    }
    // One round fades to 128, waits, fades back to 255 and waits: 0.5 + 0.2 + 0.5 + 0.2 = 1.4
    // seconds.
    auto blink = engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.5f, 128), engine::DelayTime::create(0.2f),
                                  engine::FadeTo::create(0.5f, 255), engine::DelayTime::create(0.2f)}));
    blink->setTag(kBlinkTag);
    m->runAction(blink);
  }
  m_sprHighlight = frame("uicombat/bg_over.png");
  m_sprHighlight->setPosition(FieldVec(combat::HexLib::hex_to_pixel(map.m_Layout, *hex)));
  // Hidden until onTouchMoved finds a tile the stack fits on.
  m_sprHighlight->setVisible(false);
  m_fieldNode->addChild(m_sprHighlight, kHighlightZ);
  return true;
}

void CombatScene::onTouchMoved(engine::Vec2 p) {
  if (!m_tSelSoldier || !m_tField) return;
  // A small movement still counts as a tap and leaves the stack where it stands. Once the
  // threshold is passed the flag stays set, even if the finger comes back.
  if ((p - beganPos).length() < kDragThreshold) return;
  m_bSelSoldierMoved = true;
  m_tSelSoldier->SetPosition(point(p), false);
  combat::CombatMap& map = *m_tField->m_tMap;
  const auto slot = map.GetInitPosByCoord(false, point(p));
  // hexAt can be read without a test here because a bound field always has its map. Outside the
  // attackers' start slots there is no tile to highlight.
  combat::HexTile* tile = slot ? map.tileAt(*hexAt(p)) : nullptr;
  const bool fits = tile && combat::CombatMap::cost(*tile, m_tSelSoldier->isFly()) >= 0;
  if (fits) m_sprHighlight->setPosition(FieldVec(combat::HexLib::hex_to_pixel(map.m_Layout, tile->m_tCoord)));
  m_sprHighlight->setVisible(fits);
}

// Needs a held stack and a field. initPos still names the slot the drag began from, because it is
// changed only through an accepted drop.
void CombatScene::glideBack() {
  combat::CombatMap& map = *m_tField->m_tMap;
  if (combat::HexTile* own = map.tileAt(map.GetStartPosCoord(false, m_tSelSoldier->initPos)))
    m_tSelSoldier->SetPosition(combat::HexLib::hex_to_pixel(map.m_Layout, own->m_tCoord), true);
}

void CombatScene::onTouchEnded(engine::Vec2 p) {
  if (!m_tSelSoldier) return;
  if (m_bSelSoldierMoved && m_tField) {
    combat::CombatMap& map = *m_tField->m_tMap;
    const combat::Hex hex = *hexAt(p);
    core::printInfo("target hex(%.1f, %.1f, %.1f)", double(hex.q), double(hex.r), double(hex.s));
    const auto slot = map.GetInitPosByCoord(false, point(p));
    // The drop goes by the slot under the finger, and both tiles are looked up from slot numbers.
    combat::HexTile* target = slot ? map.tileAt(map.GetStartPosCoord(false, *slot)) : nullptr;
    combat::HexTile* own = map.tileAt(map.GetStartPosCoord(false, m_tSelSoldier->initPos));
    bool accepted = target && combat::CombatMap::cost(*target, m_tSelSoldier->isFly()) >= 0;
    // On an occupied slot the two stacks change places, so the other one must fit on this stack's
    // tile as well. A flying stack from a tile that costs -1 on foot cannot swap with a walking
    // one. A drop on its own slot skips this test.
    if (accepted && target->m_tSoldier && target->m_tSoldier != m_tSelSoldier)
      accepted = own && combat::CombatMap::cost(*own, target->m_tSoldier->isFly()) >= 0;
    if (accepted) {
      core::printInfo("Change soldier init pos from %.1f to %.1f", double(m_tSelSoldier->initPos), double(*slot));
      m_tField->GetTeam(false)->ChangeSoldierInitPos(m_tSelSoldier->initPos, *slot, true);
    } else {
      core::printInfo("return soldier to orig pos");
      glideBack();
    }
  }
  // Runs after a tap, a move and a refused drop alike, so the blinking and the hold always end
  // here.
  stopDragLooks();
}

// Called by SwitchSceneStatus, not by the touch listener. The stack goes back first, because
// stopDragLooks forgets which one was held.
void CombatScene::onTouchCancel() {
  if (!m_tSelSoldier) return;
  if (m_tField) glideBack();
  stopDragLooks();
}

void CombatScene::stopDragLooks() {
  if (m_sprHighlight) m_sprHighlight->removeFromParent();
  m_sprHighlight = nullptr;
  for (auto& [slot, m] : m_tTempSprites) {
    m->stopActionByTag(kBlinkTag);
    // Stopping the blink in the middle leaves the marker partly faded, anywhere from 128 to 255.
    m->setOpacity(255);
  }
  // Only attackers were set blinking, so defenders are left alone.
  for (auto& s : m_tSoldiers)
    if (s->m_tSoldier && !s->m_tSoldier->isDefend()) s->StopBlink();
  m_tSelSoldier = nullptr;
}

// ---- presentation ----

combat::SoldierSpriteView* CombatScene::CreateSoldierSprite(combat::CombatSoldier& stack, bool isDefend) {
  core::Ref<SoldierSprite> s = SoldierSprite::create(number(stack.tmpl, "resid"), isDefend);
  s->setPosition(FieldVec(stack.position));
  s->SetDirection(isDefend ? -1 : 1);
  s->SetTimeScale(m_tField ? m_tField->m_nTimeScale.value_or(1) : 1);
  s->playSound = [this](const std::string& path) { PlaySound(path); };
  // The list and the field node hold the sprite; the stack is given just a plain pointer below,
  // which is why DetachView must come before any removal.
  m_tSoldiers.push_back(s);
  m_fieldNode->addChild(s, 1);
  stack.AttachWithView(s.get());
  return s.get();
}

void CombatScene::ResortZOrder() { ResortSprites(m_tSoldiers); }

void CombatScene::CreateProjectile(const combat::ProjectileDraw& d) { LaunchProjectile(*m_nodeProjectile, d); }

void CombatScene::CreateFieldAnima(int effect, const std::string& name, bool isDefend) {
  // Without a field, or with no time scale set on it, animations play at 1.
  const double speed = m_tField && m_tField->m_nTimeScale ? *m_tField->m_nTimeScale : 1;
  PlayFieldAnima(*m_nodeFieldAnima, effect, name, isDefend, speed,
                 [this](const std::string& path) { PlaySound(path); });
}

void CombatScene::PlayFieldEffect(int effectId, const combat::Point& position, int zOrderMode) {
  PlayFieldEffectOn(*m_fieldNode, effectId, position, zOrderMode, m_tSoldiers.size());
}

void CombatScene::PlaySound(const std::string& path) {
  // Silent only where no music service is installed (a bare test app).
  if (app::hasService<app::Music>()) app::music().playEffect(path);
}

// ---- the HUD's displays ----

std::optional<combat::Point> CombatScene::inField(std::optional<engine::Vec2> world) const {
  // The HUD answers in world coordinates while the field works in the field node's space. No
  // position stays no position.
  if (!world) return std::nullopt;
  return point(m_fieldNode->convertToNodeSpace(*world));
}

void CombatScene::PushCombatEffect(const combat::CombatEffectEntry& entry, bool isDefend) {
  if (CombatHud* h = combatHud()) h->PushCombatEffect(entry, isDefend);
}

std::optional<combat::Point> CombatScene::HeroSkillInitPos(bool isDefend, int index) {
  CombatHud* h = combatHud();
  // With no HUD there is no place to start from, and the field gets an empty answer.
  return h ? inField(h->GetHeroSkillInitPos(isDefend, index)) : std::nullopt;
}

std::optional<combat::Point> CombatScene::WeaponSkillInitPos(bool isDefend, int slot) {
  CombatHud* h = combatHud();
  return h ? inField(h->GetWeaponSkillInitPos(isDefend, slot)) : std::nullopt;
}

void CombatScene::PlayHeroSkillUseEffect(int effect, bool isDefend, int index) {
  if (CombatHud* h = combatHud()) h->PlayHeroSkillUseEffect(effect, isDefend, index);
}

void CombatScene::FloatWeaponMsg(const std::string& text, bool isDefend, int slot) {
  if (CombatHud* h = combatHud()) h->FloatWeaponMsg(text, isDefend, slot);
}

void CombatScene::PlayWeaponSkillUseEffect(int effect, const std::string& hitAnimation, bool isDefend, int slot) {
  if (CombatHud* h = combatHud()) h->PlayWeaponSkillUseEffect(effect, hitAnimation, isDefend, slot);
}

std::vector<combat::SoldierSpriteView*> CombatScene::soldierSprites() { return SpriteViews(m_tSoldiers); }

std::vector<combat::ProjectileSpriteView*> CombatScene::projectileSprites() {
  return ProjectileViews(*m_nodeProjectile);
}

// Called when the field takes another view. It does not attach a null view in turn, and it leaves
// m_tField cleared, which is why SetCombatInfo sets that again after attaching.
void CombatScene::DetachField() {
  for (auto& s : m_tSoldiers)
    if (s->m_tSoldier) s->m_tSoldier->DetachView();
  if (m_tField) m_tField->SetScheduler(nullptr);
  m_tField = nullptr;
  fieldToken_ = {};
}

// The entry is carried by the field node, and the number returned is what unschedule takes to
// remove it.
int CombatScene::scheduleEveryFrame(std::function<void(double)> fn) {
  return frameEntries_.add(*m_fieldNode, std::move(fn));
}

void CombatScene::unschedule(int entry) { frameEntries_.remove(m_fieldNode.get(), entry); }

// Has to run before the scene can be created by its view name.
void registerCombatScene() { app::registerView<CombatScene>(CombatScene::kViewName); }

}  // namespace combatview
