#include "app/views/worldmap/scene/groundlayer.hpp"

#include "core/log.hpp"

namespace worldmap {

namespace {
const core::LogDomain kLog("worldmap");
}

GroundLayer::GroundLayer(std::shared_ptr<const MapDescription> desc) : desc_(std::move(desc)) { setName(kName); }

int GroundLayer::refCount(const std::string& tag) const {
  auto it = counts_.find(tag);
  return it == counts_.end() ? 0 : it->second;
}

engine::Node* GroundLayer::obstacle(const std::string& tag) const {
  auto it = m_tObsMap.find(tag);
  return it == m_tObsMap.end() ? nullptr : it->second.get();
}

void GroundLayer::UpdateArea(int ax, int ay, bool visible) {
  const std::string key = MapDescription::areaKey(ax, ay);
  if (visible) {
    auto list = desc_->obsArea.find(key);
    if (list == desc_->obsArea.end() || areas_.count(key)) return;
    std::vector<std::string>& tags = areas_[key];
    for (std::size_t i = 0; i < list->second.size(); ++i) {
      const Placement& e = list->second[i];
      const int idx = static_cast<int>(i) + 1;
      const std::string tag = e.isReference() ? *e.refArea + "_" + std::to_string(e.refIndex)
                                              : key + "_" + std::to_string(idx);
      tags.push_back(tag);
      const int n = ++counts_[tag];
      kLog.debug("obs %s ref %d area %d/%d", tag.c_str(), n, ax, ay);
      if (m_tObsMap.count(tag)) continue;
      const Placement* full = desc_->resolve(key, idx);
      if (!full) continue;
      if (engine::Node* node = ShowObstacleObj(*full)) {
        m_tObsMap[tag] = core::Ref<engine::Node>(node);
        keyIds_[tag] = full->gid;
      }
    }
    return;
  }
  auto it = areas_.find(key);
  if (it == areas_.end()) return;
  const std::vector<std::string> tags = std::move(it->second);
  areas_.erase(it);
  for (const std::string& tag : tags) {
    int& n = counts_[tag];
    --n;
    if (n < 0) kLog.printError("find obs %s find ref %d", tag.c_str(), n);
    if (n <= 0) {
      n = 0;
      releaseTag(tag);
    }
  }
}

void GroundLayer::releaseTag(const std::string& tag) {
  auto it = m_tObsMap.find(tag);
  if (it == m_tObsMap.end()) return;
  core::Ref<engine::Node> node = it->second;
  m_tObsMap.erase(it);
  const std::string keyId = keyIds_[tag];
  keyIds_.erase(tag);
  if (!desc_->obsTmpl.count(keyId)) {
    // A building.
    m_tBuilding.erase(keyId);
    if (destroyBuilding) destroyBuilding(*node);
    node->removeFromParent();
    return;
  }
  if (auto* base = dynamic_cast<BaseObstacle*>(node.get())) {
    base->onUpdate();
    pool_.push_back(core::Ref<BaseObstacle>(base));
    return;
  }
  node->removeFromParent();
}

engine::Node* GroundLayer::ShowObstacleObj(const Placement& entry) {
  const std::string& keyId = entry.gid;
  auto tmpl = desc_->obsTmpl.find(keyId);
  if (tmpl == desc_->obsTmpl.end()) {
    if (auto b = m_tBuilding.find(keyId); b != m_tBuilding.end()) return b->second.get();
    char* end = nullptr;
    const long long id = std::strtoll(keyId.c_str(), &end, 10);
    auto build = desc_->build.find(id);
    if (build == desc_->build.end() || !makeBuilding) return nullptr;
    core::Ref<engine::Node> node = makeBuilding(build->second, *this);
    if (!node) return nullptr;
    if (!node->getParent()) addChild(node, 0);
    m_tBuilding[keyId] = node;
    return node.get();
  }
  // Only plain decorations are shown from templates.
  if (tmpl->second.kind != DecorationTemplate::Kind::Base) return nullptr;
  core::Ref<BaseObstacle> node;
  if (!pool_.empty()) {
    node = pool_.front();
    pool_.pop_front();
    node->setVisible(true);
  } else {
    node = core::make<BaseObstacle>(*this);
    addChild(node, 0);
  }
  node->onUpdate(&entry, &tmpl->second);
  node->keyId = keyId;
  return node.get();
}

}  // namespace worldmap
