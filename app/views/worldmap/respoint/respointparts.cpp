/*
 * Looks up the templates and the map entry of a resource point and draws its picture for the
 * panels. A building id leads to the building template, whose param field leads to the point
 * template; the same id leads through the running map scene's ground layer to the entry with
 * image, mirroring and anchor. Failed lookups give an empty result, which callers must test before
 * drawing. Nothing is kept here between calls, and loaded resources are tied to the owner node's
 * cleanup.
 */
#include "app/views/worldmap/respoint/respointparts.hpp"

#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace worldmap {

// Gives both templates or none, so a caller that gets a result need not test its two halves again.
std::optional<ResPointTemplates> resPointTemplates(app::MyApp& app, double buildId) {
  const core::Value tmpl = app.manager<BuildingManager>()->GetBuildingTmpl(buildId);
  if (!tmpl.isTable()) {
    core::printError("can't find building template %s", core::formatNumber(buildId).c_str());
    return std::nullopt;
  }
  // The kind is tested before param is read, because param is taken as a point id only for a
  // respoint building.
  if (tmpl.asTable().get("buildingtype") != core::Value("respoint")) {
    core::printError("building template %s not respoint", core::formatNumber(buildId).c_str());
    return std::nullopt;
  }
  const double pointId = numberField(tmpl, "param");
  const core::Value point = app.manager<ResPoint>()->GetResPointTmpl(pointId);
  if (!point.isTable()) {
    core::printError("can't find respoint template %s", core::formatNumber(pointId).c_str());
    return std::nullopt;
  }
  return ResPointTemplates{tmpl, point};
}

// Null can mean no scene, no ground layer, an id that is not whole or a building the layer does
// not hold. Only found tells the first case from the others; it may be null when the caller does
// not care.
const BuildingEntry* loadedEntry(double buildId, bool* found) {
  const std::optional<app::ViewUtil::SceneView> at = app::ViewUtil::FindSceneView(kMapSceneName);
  auto* scene = at ? dynamic_cast<MapScene*>(at->view) : nullptr;
  if (found) *found = scene != nullptr;
  if (!scene) {
    core::printInfo("can't find map scene");
    return nullptr;
  }
  GroundLayer* ground = scene->m_groundLayer();
  // An id that is not a whole number names no building.
  const std::optional<std::int64_t> id = core::wholeIn<std::int64_t>(buildId);
  return ground && id ? ground->GetBuildingProperty(*id) : nullptr;
}

void showBuildingPicture(engine::Node& owner, engine::Node* holder, const BuildingEntry& entry, double buildId,
                         const PictureStyle& style) {
  if (entry.images.empty() || !holder) return;
  const std::string image = entry.images.front().image;
  std::string base = image;
  // An image hall.png gives the base name hall, under which the skeleton is looked up; a name
  // without the ending is used whole.
  if (base.ends_with(".png")) base.resize(base.size() - 4);
  app::Res& res = app::RES();
  std::vector<app::ResItem> mine{res.ResConfig.createCustomItem(image, app::RES_TYPE::IMAGE, image)};
  std::vector<std::string> keys{image};
  const bool animated = app::PortraitUtil::IsSkeletonExist(base);
  if (animated) {
    mine.push_back(res.ResConfig.createCustomItem(base, app::RES_TYPE::SKELETON, base + "/skeleton.json",
                                                  base + "/skeleton.png", base + "/skeleton.atlas"));
    keys.push_back(base);
  }
  const std::string group = style.groupPrefix + core::formatNumber(buildId);
  res.createGroup(group, keys, true);
  // The load must finish before the sprite and the skeleton are made from these files further
  // down.
  res.loadGroupSync(group);
  // One reference of each item this owner took; another owner's stay.
  owner.addHandler(engine::Node::Event::Cleanup, [mine] {
    // The list is captured by copy because cleanup runs after this function has returned. The
    // handler is added before the early returns below, so the items are released even when no
    // sprite could be made.
    for (const app::ResItem& item : mine) app::RES().unloadRes(item);
  });
  core::Ref<engine::render::SpriteNode> sprite = engine::assets::makeSprite(image);
  if (!sprite) return;
  if (entry.isFlip) sprite->setScaleX(-1);
  holder->addChild(sprite);
  if (!animated) return;
  auto made = engine::skeleton::SkeletonNode::createFromFiles(base + "/skeleton.json", base + "/skeleton.atlas");
  if (!made.node) return;
  const engine::Size size = sprite->getContentSize();
  made.node->setAnimation(0, "animation", true);
  const float dx = style.anchored ? static_cast<float>(entry.anchorPoint.x) : 0;
  const float dy = style.anchored ? static_cast<float>(entry.anchorPoint.y) : 0;
  // With a 200 by 100 sprite and an anchor of (10, 5) the skeleton stands at (-90, -45); with
  // anchored off it stands at (-100, -50).
  made.node->setPosition(static_cast<float>(-size.width / 2) + dx, static_cast<float>(-size.height / 2) + dy);
  holder->addChild(made.node);
}

}  // namespace worldmap
