/*
 * Shows the popup before a fight over a building: its picture, the player's team on the left and
 * the guards on the right. onCreate wires the buttons, has initWithBuildingTmpl store the template
 * and fill both sides, and puts the popup up only then. Both team updates go through
 * UpdateSoldierInfo, one call per slot, and clear the slots they have no soldiers for. The combat
 * button asks the building manager to occupy the building.
 */
#include "app/views/worldmap/hint/uipreparecombat.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

// Searches the whole subtree depth first and returns the first match; the root's own name is not
// tested. A null root gives null, so lookups can be chained without a test between them.
engine::Node* below(engine::Node* root, const std::string& name) {
  if (!root) return nullptr;
  for (const core::Ref<engine::Node>& c : root->getChildren()) {
    if (c->getName() == name) return c.get();
    if (engine::Node* n = below(c.get(), name)) return n;
  }
  return nullptr;
}

}  // namespace

void UIPrepareCombat::onCreate(core::Args args) {
  for (const char* b : {"m_btnCombat", "m_btnClose"})
    if (auto* button = dynamic_cast<engine::ui::Button*>(boundNode(b))) {
      button->setPressedActionEnabled(true);
      button->setZoomScale(-1.0f / 12);
    }
  onClick(boundNode("m_btnCombat"),
          [this] { getApp().manager<BuildingManager>()->OccupyBuilding(app::numberField(m_buildingTmpl, "id")); });
  onClick(boundNode("m_btnClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  // The arguments are the building template, the image name and the parent node. Without a parent
  // the popup is filled but not put up as a secondary view.
  initWithBuildingTmpl(core::arg(args, 0), core::toDisplayText(core::arg(args, 1)));
  engine::Node* parent = nullptr;
  if (const core::Value& p = core::arg(args, 2); p.isHost()) parent = dynamic_cast<engine::Node*>(&p.asHost());
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIPrepareCombat::initWithBuildingTmpl(const core::Value& tmpl, const std::string& image) {
  m_buildingTmpl = tmpl;
  m_image = image;
  engine::Node* area = boundNode("m_panelBuildingImage");
  // An empty image name loads nothing, and then there is nothing to unload either.
  if (area && !image.empty()) {
    app::Res& res = app::RES();
    const app::ResItem item = res.ResConfig.createCustomItem(image, app::RES_TYPE::IMAGE, image);
    core::Ref<engine::Node> hold(area);  // alive until the load completes
    // The load may finish after the popup has closed, so the callback uses the held panel and its
    // own copy of the name, not this view.
    res.loadResAsync(image, [hold, image](const std::string&, core::Args) {
      core::Ref<engine::render::SpriteNode> sprite = engine::assets::makeSprite(image);
      if (!sprite) return;
      // Anchored at the bottom centre, so the picture stands on the panel's origin and grows
      // upwards.
      sprite->setAnchorPoint({0.5f, 0});
      sprite->setPosition(0, 0);
      hold->addChild(sprite);
    });
    // Pairs the load with an unload when the panel is cleaned up; without it the image would stay
    // loaded after the popup.
    area->addHandler(engine::Node::Event::Cleanup, [item] { app::RES().unloadRes(item); });
  }
  // Both updates come after the template is stored, since the monster side reads monsterId from
  // it.
  UpdatePlayerTeamInfo();
  UpdateMonsterTeamInfo();
}

void UIPrepareCombat::UpdatePlayerTeamInfo() {
  engine::Node* side = boundNode("m_imageHeadLeft");
  // Slots count from 1, as in the layout's node names. k carries on into the last loop: three
  // stacks fill slots 1 to 3, and the loop clears from 4 up to kSlots.
  int k = 1;
  auto teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  if (const std::optional<combatteam::TeamData> team = teams ? teams->GetTeamData() : std::nullopt) {
    for (const combatteam::TeamData::Stack& s : team->soldier) {
      if (k > kSlots) break;
      const auto t = team->soldierTemplates.find(s.tmplId);
      // A stack without a template still takes its slot: the count is shown and the head hidden.
      if (t == team->soldierTemplates.end())
        core::printInfo("soldier index %.1f templateid %.1f template is nil", static_cast<double>(k), s.tmplId);
      UpdateSoldierInfo(side, k++, t == team->soldierTemplates.end() ? core::Value() : t->second, s.amount);
    }
  }
  for (; k <= kSlots; ++k) UpdateSoldierInfo(side, k, {}, 0);
}

void UIPrepareCombat::UpdateMonsterTeamInfo() {
  engine::Node* side = boundNode("m_imageHeadRight");
  int k = 1;
  auto teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  // A missing manager or an unknown team ends as a value that is no table, so the right side is
  // cleared completely.
  const core::Value guards =
      teams ? teams->GetTeamTemplate(app::numberField(m_buildingTmpl, "monsterId")) : core::Value();
  const core::Value stacks = app::recordField(guards, "soldiers");
  if (stacks.isTable()) {
    const core::Table& list = stacks.asTable();
    // Stops at whichever ends first, the list or the slots; stacks beyond kSlots are not shown.
    for (std::size_t i = 1; i <= list.length() && k <= kSlots; ++i) {
      const core::Value s = list.get(static_cast<double>(i));
      UpdateSoldierInfo(side, k++, app::recordField(s, "template"), app::numberField(s, "count"));
    }
  }
  for (; k <= kSlots; ++k) UpdateSoldierInfo(side, k, {}, 0);
}

// The count and the head are decided separately: the label needs a count above 0, the head a
// template. An empty slot is therefore passed as a nil template with count 0, which hides both.
void UIPrepareCombat::UpdateSoldierInfo(engine::Node* side, int k, const core::Value& soldierTmpl, double count) {
  const bool hasTmpl = soldierTmpl.isTable() || soldierTmpl.isHost();
  const double resid = hasTmpl ? app::numberField(soldierTmpl, "resid") : 0;
  core::printInfo("update soldier info index %d templateid %s count %s", k, core::formatNumber(resid).c_str(),
                  core::formatNumber(count).c_str());
  engine::Node* slot = below(side, "head_soldier_" + std::to_string(k));
  // A layout without this slot, or a null side, ends here after the log line.
  if (!slot) return;
  engine::Node* label = below(slot, "label_count");
  show(label, count > 0);
  if (count > 0) setText(label, soldier::amountText(count));
  engine::Node* panel = below(slot, "panel_sprite");
  if (!panel) return;
  show(panel, hasTmpl);
  if (!hasTmpl) return;
  engine::Vec2 at{0, 0};
  float scale = 1;
  // The present head serves as the pattern for position and scale, so it must be read before the
  // children are removed; without one the icon goes to the origin at scale 1.
  if (engine::Node* place = panel->getChildByName("sprite_head")) {
    at = place->getPosition();
    scale = place->getScale();
  }
  panel->removeAllChildren();
  core::Ref<engine::Node> icon =
      app::PortraitUtil::GetIconNode("head/" + core::toDisplayText(app::recordField(soldierTmpl, "resid")));
  if (!icon) return;
  icon->setPosition(at);
  icon->setScale(scale);
  // The new icon takes over the name, so the next update finds it and keeps the same position and
  // scale.
  icon->setName("sprite_head");
  panel->addChild(icon);
}

void registerUIPrepareCombat() { app::registerView<UIPrepareCombat>(UIPrepareCombat::kViewName); }

}  // namespace worldmap
