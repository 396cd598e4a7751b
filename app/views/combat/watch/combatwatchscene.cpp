/*
 * Draws a battle map and plays the battles handed to SetCombatInfo on it, one at a time. Each
 * accepted battle runs from the load through TeamLoadComplete into the fight, and onResult leaves
 * the scene ready for the next. The map drawing and the HUD are kept between battles, while the
 * sprites are made anew.
 */
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/views/combat/hud/uicombattiny.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace combatview {

void CombatWatchScene::onCreate(core::Args) {
  createLayers();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  m_imgBG = engine::render::SpriteNode::create();
  m_imgBG->setAnchorPoint({0.5f, 0.5f});
  m_imgBG->setPosition({screen.width / 2, screen.height / 2});
  m_fieldNode->addChild(m_imgBG, 0);
}

bool CombatWatchScene::SetCombatInfo(std::shared_ptr<combat::CombatField> f) {
  if (!f) return false;
  if (!f->CheckValid()) {
    core::printError("combatwatchscene given a field without its map or armies");
    return false;
  }
  if (statusSet() && sceneStatus() != RESULT) {
    // Binding mid-fight would leave the running round without its sprites.
    core::printError("combatwatchscene: a battle bound in state %d is refused", sceneStatus());
    return false;
  }
  bindField(std::move(f));
  // The bar of the next battle starts empty, not at the last one's end.
  resLoaded.reset();
  resTotal.reset();
  // A battle on another map gets its own map drawn.
  const double mapId = field_->m_tMap ? field_->m_tMap->m_fieldId : 0;
  // The same map is not drawn twice in a row. A field without a map leaves drawnMap_ empty, which
  // never equals the 0 used here, so that case goes through drawMap each time.
  if (!initComplete || drawnMap_ != mapId) drawMap();
  BGM = MapMusic(field_->m_tMap ? field_->m_tMap->m_tConfig : core::Value());
  PrepareLoad();
  return true;
}

void CombatWatchScene::drawMap() {
  if (mapNode_) mapNode_->removeFromParent();
  mapNode_ = engine::Node::create();
  m_fieldNode->addChild(mapNode_, 0);
  // Cleared first, so that a field without a map does not keep the last one's background.
  m_imgBG->setTexture(nullptr);
  drawnMap_ = field_->m_tMap ? std::optional<double>(field_->m_tMap->m_fieldId) : std::nullopt;
  initComplete = true;
  if (!field_->m_tMap) return;
  combat::CombatMap& map = *field_->m_tMap;
  const engine::Vec2 centre = centreMap();
  DrawGround(map, *m_imgBG, *mapNode_, centre);
  DrawObstacles(map, *mapNode_);
}

void CombatWatchScene::PrepareLoad() {
  if (!field_) return;
  status_ = LOAD;
  // The sprites of the last battle stay listed after its result and go only here.
  removeSprites();
  field_->PrepareCombat();
  loadTeam([this] { TeamLoadComplete(); });
}

void CombatWatchScene::TeamLoadComplete() {
  if (!field_) return;
  showHud(UICombatTiny::kWatchView);
  for (auto [stack, isDefend] : livingStacks()) WarSceneBase::CreateSoldierSprite(*stack, isDefend);
  ResortZOrder();
  SwitchSceneStatus(COMBAT);
}

void CombatWatchScene::onResult() {
  std::weak_ptr<bool> alive = alive_;
  ClearField([this, alive] {
    if (alive.expired() || !*alive.lock()) return;
    // Only hidden: showHud brings the same HUD back for the next battle.
    if (m_uiCombat) m_uiCombat->setVisible(false);
  });
}

void registerWarScenes() {
  app::registerView<CombatTinyScene>(CombatTinyScene::kViewName);
  app::registerView<CombatWatchScene>(CombatWatchScene::kViewName);
}

}  // namespace combatview
