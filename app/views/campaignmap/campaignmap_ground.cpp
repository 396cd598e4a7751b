// The war map's ground layers: roads and decorations drawn by 512-pixel
// area as they first come into view, and the clouds over the regions the
// player's base city cannot reach, counted per marker area in view.

#include <cmath>
#include <numbers>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/mapdesc/groundfiles.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// Draws the ground lazily and keeps clouds in step with reach. When the view port changes,
// updateGroundAreas flags the 512-pixel areas that entered or left and queues those not drawn yet;
// drawGroundStep then draws one per call, nearest to the view's middle first. The two show
// functions build an area's nodes the first time and switch visibility later, reading areaShowMap,
// which must be set before they are called. Clouds need two conditions, a count of marker areas in
// view and a closed region; both are kept inside the cloud's own config table, and _updateCloud
// brings the sprite in line with them.
const core::LogDomain kLog("campaignmap");

// Gives nil for anything that is not a table, so lookups can be chained through a map file that
// failed to load.
core::Value field(const core::Value& t, std::string_view name) {
  return t.isTable() ? t.asTable().get(name) : core::Value();
}
double num(const core::Value& t, std::string_view name) { return field(t, name).numberOr(0); }

// A missing or undecodable file is logged and becomes nil. The map then has no areas of that kind
// and nothing of it is ever queued.
core::Value decodeFile(const std::string& file, bool roads) {
  const std::optional<std::string> text = engine::FileUtils::instance().getStringFromFile(file);
  if (!text) {
    kLog.printError("can't find %s", file.c_str());
    return {};
  }
  core::Decoded<core::Value> d = roads ? decodeRoads(*text, file) : decodeDecorations(*text, file);
  if (!d) {
    kLog.printError("%s", d.error().text().c_str());
    return {};
  }
  return *d;
}

core::Ref<engine::render::SpriteNode> frameSprite(const std::string& frame) {
  return engine::assets::makeSprite("#" + frame);
}

// The picture's draw order: the number before the first ".".
int drawOrder(std::string_view image) {
  // "12.png" gives 12, while "tree_3.png" and "3_a.png" give 0, because the whole part before the
  // dot must be a number.
  const std::string head(image.substr(0, image.find('.')));
  char* end = nullptr;
  const double n = std::strtod(head.c_str(), &end);
  return end && *end == '\0' && !head.empty() ? core::clampWhole(n, 0, {-1000000, 1000000}) : 0;
}

}  // namespace

void CampaignMap::setUpGround(double mapId) {
  for (const char* sheet : kSheets)
    if (const std::string e = engine::assets::SpriteFrameCache::instance().addSpriteFrames(sheet); !e.empty())
      kLog.printError("%s", e.c_str());
  auto layer = [this](int z) {
    auto n = engine::Node::create();
    nodeBG->addChild(n, z);
    return n;
  };
  const core::Value deco = decodeFile(decorationFile(mapId), false);
  obsArea = field(deco, "obsArea");
  obsTmpl = field(deco, "obsTmpl");
  // Decorations sit at 1 and roads at 2, so roads are drawn over them.
  obsLayer = layer(1);
  const core::Value road = decodeFile(roadFile(mapId), true);
  roadArea = field(road, "area");
  roadMap = field(road, "road");
  roadLayer = layer(2);
  // The sprite map is keyed by the address of decoded tables. Entries from an earlier map must go,
  // since a new table could take an old address and inherit its sprites.
  obsDoneMap.clear();
  obsSprMap.clear();
  roadDoneMap.clear();
  areaShowMap.clear();
  _waitShowObsMap.clear();
  _doneShowObsMap.clear();
}

void CampaignMap::_addWaitShowObs(const std::string& areaKey, int x, int y) { _waitShowObsMap[areaKey] = {x, y}; }

void CampaignMap::updateGroundAreas(const std::optional<ViewPort>& oldViewPort, const ViewPort& newViewPort) {
  const AreaRange now = ViewPortToBGRect(newViewPort);
  // The centre is in area units, not pixels: columns 2 to 5 give 3.5.
  rectCenter = {static_cast<float>((now.left + now.right) / 2.0), static_cast<float>((now.bottom + now.top) / 2.0)};
  std::optional<AreaRange> before;
  if (oldViewPort) before = ViewPortToBGRect(*oldViewPort);
  if (before)
    for (std::int64_t c = before->left; c <= before->right; ++c)
      for (std::int64_t r = before->bottom; r <= before->top; ++r) {
        // Areas in both ranges are left alone, so only those at the edges cost anything while
        // panning.
        if (now.contains(c, r)) continue;
        const std::string key = areaKeyOf(c, r);
        // Set before the calls below, which take the wanted visibility from this map.
        areaShowMap[key] = false;
        if (roadDoneMap.count(key)) showRoadByArea(key);
        if (obsDoneMap.count(key)) showObsByArea(key);
        // An area that left before its turn is not drawn; it is queued again when it comes back.
        _removeWaitShowObs(key);
      }
  for (std::int64_t c = now.left; c <= now.right; ++c)
    for (std::int64_t r = now.bottom; r <= now.top; ++r) {
      // With no earlier view port every area in range counts as entering.
      if (before && before->contains(c, r)) continue;
      const std::string key = areaKeyOf(c, r);
      areaShowMap[key] = true;
      if (roadDoneMap.count(key)) showRoadByArea(key);
      if (obsDoneMap.count(key)) showObsByArea(key);
      const bool roadsWait = field(roadArea, key).isTable() && !roadDoneMap.count(key);
      const bool obsWait = field(obsArea, key).isTable() && !obsDoneMap.count(key);
      // The done set stops an area from being queued again when the debug mask kept one of its
      // layers from being drawn.
      if ((roadsWait || obsWait) && !_doneShowObsMap.count(key))
        _addWaitShowObs(key, static_cast<int>(c), static_cast<int>(r));
    }
}

// Handles at most one area, which lets the caller spread the drawing over its time budget. It
// scans the whole queue each time because the centre moves between calls.
bool CampaignMap::drawGroundStep() {
  if (_waitShowObsMap.empty()) return false;
  auto pick = _waitShowObsMap.end();
  double best = 0;
  for (auto it = _waitShowObsMap.begin(); it != _waitShowObsMap.end(); ++it) {
    // Column and row distances are added up. Anything below 1 is near enough to end the search:
    // with the centre at 3.5, 2 the area 3_2 is at 0.5 and is taken at once.
    const double d = std::abs(it->second.first - rectCenter.x) + std::abs(it->second.second - rectCenter.y);
    if (d < 1) {
      pick = it;
      break;
    }
    if (pick == _waitShowObsMap.end() || d < best) {
      pick = it;
      best = d;
    }
  }
  const std::string key = pick->first;
  const core::Value mask = getApp()._debugKey;
  // Without a numeric debug key both layers are drawn. A fractional key falls back to 0 and draws
  // neither, yet the area still counts as done.
  const std::int64_t bits = mask.isNumber() ? core::wholeOr<std::int64_t>(mask, 0) : 0xF;
  if (bits & 0x4) showRoadByArea(key);
  if (bits & 0x2) showObsByArea(key);
  _doneShowObsMap.insert(key);
  _waitShowObsMap.erase(key);
  return !_waitShowObsMap.empty();
}

void CampaignMap::showRoadByArea(const std::string& areaKey) {
  const core::Value roads = field(roadArea, areaKey);
  if (!roads.isTable()) return;
  const bool shown = areaShowMap[areaKey];
  auto done = roadDoneMap.find(areaKey);
  if (done == roadDoneMap.end()) {
    // An area first asked for while out of view is not built; it stays out of roadDoneMap so that
    // a later call can do it.
    if (!shown) return;
    auto area = engine::Node::create();
    roadLayer->addChild(area);
    roadDoneMap[areaKey] = area;
    const std::size_t bar = areaKey.find('_');
    // The key is column, underscore, row: "3_5" gives left 1536 and bottom 2560.
    const double left = std::strtod(areaKey.substr(0, bar).c_str(), nullptr) * BG_CROP_SIZE;
    const double bottom = std::strtod(areaKey.substr(bar + 1).c_str(), nullptr) * BG_CROP_SIZE;
    auto inBox = [&](double x, double y) {
      // Left and bottom edges belong to the box, right and top do not, so a point on a shared edge
      // falls in exactly one area.
      return x >= left && x < left + BG_CROP_SIZE && y >= bottom && y < bottom + BG_CROP_SIZE;
    };
    roads.asTable().forEach([&](const core::Value&, const core::Value& roadKey) {
      const core::Value points = field(roadMap, roadKey.textOr(""));
      if (!points.isTable()) return;
      const std::size_t n = points.asTable().arrayPart().size();
      double px = 0, py = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const core::Value& pt = points.asTable().arrayPart()[i];
        // Points are arrays counted from 1: x, then y.
        const double x = pt.asTable().get(1).numberOr(0), y = pt.asTable().get(2).numberOr(0);
        // Only inner points get a dot; the first and last are skipped. A road of four points has
        // two dots at most.
        if (i > 0 && i + 1 < n && inBox(x, y)) {
          auto dot = frameSprite("campaign/road_point.png");
          dot->setPosition(static_cast<float>(x), static_cast<float>(y));
          area->addChild(dot);
        }
        // A segment belongs to the area that holds its midpoint, so one crossing a border is drawn
        // by one area and not by both.
        if (i > 0 && inBox((px + x) / 2, (py + y) / 2)) {
          const double dx = x - px, dy = y - py;
          auto line = frameSprite("campaign/road_line.png");
          line->setPosition(static_cast<float>((px + x) / 2), static_cast<float>((py + y) / 2));
          // The picture is stretched by length over 40: a step of 30 by 40 is 50 long and gives
          // 1.25.
          line->setScaleY(static_cast<float>(std::hypot(dx, dy) / 40));
          // Turns the maths angle, counted from the x axis, into a clockwise turn from upright: a
          // segment going straight up gets 0, one going right gets 90.
          line->setRotation(static_cast<float>(90 - std::atan2(dy, dx) * 180 / std::numbers::pi));
          roadLayer->addChild(line);
        }
        px = x;
        py = y;
      }
    });
    return;
  }
  if (done->second->isVisible() != shown) done->second->setVisible(shown);
}

// The sprites hang in obsLayer itself, so that their draw order holds across areas. The area's own
// node stays empty and only records whether the area is shown; the sprites follow a count of the
// shown areas that use them.
void CampaignMap::showObsByArea(const std::string& areaKey) {
  const core::Value entries = field(obsArea, areaKey);
  if (!entries.isTable()) return;
  const bool shown = areaShowMap[areaKey];
  // Entries by position: a reference stands for the obstacle it leads to.
  std::vector<core::Value> resolved;
  for (std::size_t i = 1; i <= entries.asTable().arrayPart().size(); ++i)
    resolved.push_back(resolveObstacle(obsArea, areaKey, static_cast<std::int64_t>(i)));
  // Tries the id as number text, then as the text given, and last searches all templates for a
  // matching gid field.
  auto tmplOf = [&](const core::Value& gid) -> core::Value {
    if (!obsTmpl.isTable()) return {};
    if (core::Value t = obsTmpl.asTable().get(core::Value(core::formatNumber(gid.numberOr(0)))); t.isTable()) return t;
    if (gid.isText())
      if (core::Value t = obsTmpl.asTable().get(gid); t.isTable()) return t;
    core::Value found;
    obsTmpl.asTable().forEach([&](const core::Value&, const core::Value& t) {
      if (found.isNil() && t.isTable() && t.asTable().get("gid") == gid) found = t;
    });
    return found;
  };
  auto done = obsDoneMap.find(areaKey);
  if (done == obsDoneMap.end()) {
    if (!shown) return;
    obsDoneMap[areaKey] = engine::Node::create();
    obsLayer->addChild(obsDoneMap[areaKey]);
    for (const core::Value& e : resolved) {
      if (!e.isTable()) continue;
      // Keyed by the resolved table, so areas that refer to one obstacle share its sprites. With
      // an obstacle in 3_5 and 4_5 the count goes 1, 2; when 3_5 leaves it is 1 and the sprites
      // stay, and when 4_5 leaves too they are hidden.
      ObsSprites& s = obsSprMap[&e.asTable()];
      if (!s.imgList.empty()) {
        // A count of 0 means the sprites exist but were hidden when the last area left.
        if (s.ref == 0)
          for (auto& img : s.imgList) img->setVisible(true);
        ++s.ref;
        continue;
      }
      s.ref = 1;
      const core::Value t = tmplOf(field(e, "gid"));
      const core::Value pics = field(t, "image");
      if (!pics.isTable()) continue;
      pics.asTable().forEach([&](const core::Value&, const core::Value& pic) {
        const std::string image(field(pic, "image").textOr(""));
        auto spr = frameSprite("campaignobs/" + image);
        spr->setAnchorPoint({0, 0});
        // The entry's size wins over the picture's: a width of 128 over a 64-pixel frame gives 2.
        // Frames without a size are not scaled, which avoids dividing by zero.
        const engine::Size size = spr->getContentSize();
        if (size.width > 0 && size.width != num(e, "width"))
          spr->setScaleX(static_cast<float>(num(e, "width") / size.width));
        if (size.height > 0 && size.height != num(e, "height"))
          spr->setScaleY(static_cast<float>(num(e, "height") / size.height));
        spr->setPosition(static_cast<float>(num(e, "x") + num(pic, "x")),
                         static_cast<float>(num(e, "y") + num(pic, "y")));
        obsLayer->addChild(spr, drawOrder(image));
        s.imgList.push_back(spr);
      });
    }
    return;
  }
  // This early return protects the counts: a repeated call with the same state would otherwise
  // count the area twice.
  if (done->second->isVisible() == shown) return;
  done->second->setVisible(shown);
  for (const core::Value& e : resolved) {
    if (!e.isTable()) continue;
    auto it = obsSprMap.find(&e.asTable());
    if (it == obsSprMap.end() || it->second.imgList.empty()) continue;
    ObsSprites& s = it->second;
    if (shown) {
      if (s.ref == 0)
        for (auto& img : s.imgList) img->setVisible(true);
      ++s.ref;
    } else if (--s.ref <= 0) {
      s.ref = 0;
      for (auto& img : s.imgList) img->setVisible(false);
    }
  }
}

// Called with a positive or negative change as marker areas enter or leave. A cloud listed under
// several areas stays up until all of them are gone, and the count never drops below 0.
void CampaignMap::cloudViewCount(const std::string& markerAreaKey, int change) {
  const core::Value byArea = field(m_tMapConfig, "cloudByArea");
  const core::Value list = field(byArea, markerAreaKey);
  if (!list.isTable()) return;
  list.asTable().forEach([&](const core::Value&, const core::Value& cloud) {
    if (!cloud.isTable()) return;
    cloud.asTable().set("_show", core::Value(std::max(0.0, num(cloud, "_show") + change)));
    _updateCloud(cloud);
  });
}

void CampaignMap::_updateCloud(const core::Value& cloud) {
  const std::string key(field(cloud, "tmplKey").textOr(""));
  const double show = num(cloud, "_show");
  kLog.printInfo("cur cloud %s show %d", key.c_str(), static_cast<int>(show));
  // Both conditions come from the cloud's table, so the function can be called after either has
  // changed, and repeating it does nothing.
  const bool want = show > 0 && field(cloud, "_dataShow").truthy();
  auto used = m_tUsedCloud.find(key);
  if (used == m_tUsedCloud.end() && want) {
    const std::string icon(field(cloud, "icon").textOr(""));
    core::Ref<engine::Node> spr;
    if (!m_tFreeCloud.empty()) {
      spr = m_tFreeCloud.front();
      m_tFreeCloud.pop_front();
    } else {
      spr = frameSprite(icon);
    }
    m_tUsedCloud[key] = spr;
    // Lower clouds are drawn in front: y 100 gets order -100, above y 300 with -300.
    nodeCloud->addChild(spr, core::clampWhole(-num(cloud, "y"), 0));
    // A sprite from the free list may still show another cloud's picture. It is set before the
    // size is read, as the scale below depends on it.
    if (auto* s = dynamic_cast<engine::render::SpriteNode*>(spr.get())) engine::assets::setSpriteImage(*s, "#" + icon);
    spr->setAnchorPoint({0, 0});
    spr->setPosition(static_cast<float>(num(cloud, "x")), static_cast<float>(num(cloud, "y")));
    const engine::Size size = spr->getContentSize();
    if (size.width > 0 && size.height > 0)
      spr->setScale(static_cast<float>(num(cloud, "width") / size.width),
                    static_cast<float>(num(cloud, "height") / size.height));
  } else if (used != m_tUsedCloud.end() && !want) {
    // The reference is copied first because the erase destroys the map's own, and the sprite must
    // live on in the free list.
    core::Ref<engine::Node> spr = used->second;
    m_tUsedCloud.erase(used);
    m_tFreeCloud.push_back(spr);
    spr->removeFromParent(false);
  }
}

// Recomputes which cloud areas are open from the player's home city, then updates only the clouds
// whose state changed. The open map is rebuilt from nothing, so a caller who wants
// copyOpenedClouds must save the old one beforehand.
void CampaignMap::onUpdatePathBreak() {
  m_cloudAreaOpenMap.clear();
  const core::Value home = war().GetPlayerHomeCityId();
  const core::Value cityCloudMap = field(m_tMapConfig, "cityCloudMap");
  const core::Value cities = field(m_tMapConfig, "cities");
  if (cities.isTable() && cityCloudMap.isTable())
    cities.asTable().forEach([&](const core::Value& id, const core::Value&) {
      const auto area = core::wholeIn<std::int64_t>(cityCloudMap.asTable().get(id));
      // The first city met in an area decides for the whole area; the others are not tested.
      if (!area || m_cloudAreaOpenMap.count(*area)) return;
      // Without a home city every area counts as closed.
      m_cloudAreaOpenMap[*area] = home.isNumber() && !war().IsCityCantReachByBarrier(home.asNumber(), id.numberOr(0));
    });
  const core::Value clouds = field(m_tMapConfig, "cloud");
  if (!clouds.isTable()) return;
  clouds.asTable().forEach([&](const core::Value& k, const core::Value& list) {
    const auto area = core::wholeIn<std::int64_t>(core::Value(std::strtod(std::string(k.textOr("")).c_str(), nullptr)));
    if (!area || !list.isTable()) return;
    // An area with no city gets an entry here, as closed.
    bool show = !m_cloudAreaOpenMap[*area];
    // Clouds over a road have the road's key as their area. They open as soon as the area of
    // either end city is open.
    if (isRoadKey(*area)) {
      const auto [a, b] = GetPathCity(*area);
      auto open = [&](std::int64_t city) {
        const auto ca = core::wholeIn<std::int64_t>(cityCloudMap.asTable().get(core::Value(static_cast<double>(city))));
        return ca && m_cloudAreaOpenMap[*ca];
      };
      show = !(open(a) || open(b));
      // Recorded so that copyOpenedClouds also finds opened roads.
      if (!show) m_cloudAreaOpenMap[*area] = true;
    }
    list.asTable().forEach([&](const core::Value&, const core::Value& cloud) {
      // A cloud never handled before has no flag and reads as hidden, so the first pass touches
      // just the closed ones.
      if (!cloud.isTable() || field(cloud, "_dataShow").truthy() == show) return;
      cloud.asTable().set("_dataShow", core::Value(show));
      _updateCloud(cloud);
    });
  });
}

core::Ref<engine::Node> CampaignMap::copyOpenedClouds(const std::map<std::int64_t, bool>& before) {
  core::Ref<engine::Node> node;
  const core::Value clouds = field(m_tMapConfig, "cloud");
  if (!clouds.isTable()) return node;
  clouds.asTable().forEach([&](const core::Value& k, const core::Value& list) {
    const auto area = core::wholeIn<std::int64_t>(core::Value(std::strtod(std::string(k.textOr("")).c_str(), nullptr)));
    if (!area || !list.isTable()) return;
    auto was = before.find(*area);
    // An area unknown to the earlier map counts as having been closed.
    const bool wasOpen = was != before.end() && was->second;
    auto is = m_cloudAreaOpenMap.find(*area);
    if (wasOpen || is == m_cloudAreaOpenMap.end() || !is->second) return;
    list.asTable().forEach([&](const core::Value&, const core::Value& cloud) {
      // Made at the first cloud copied, so the result stays null when nothing opened. It is
      // already a child of nodeCloud, and removing it is left to the caller.
      if (!node) {
        node = engine::Node::create();
        // Lets a fade of this one node carry over to all the copies.
        node->setCascadeOpacityEnabled(true);
        nodeCloud->addChild(node);
      }
      // Fresh sprites rather than pooled ones: the copies are not entered in m_tUsedCloud and so
      // never mix with what _updateCloud manages.
      auto spr = frameSprite(std::string(field(cloud, "icon").textOr("")));
      spr->setAnchorPoint({0, 0});
      spr->setPosition(static_cast<float>(num(cloud, "x")), static_cast<float>(num(cloud, "y")));
      const engine::Size size = spr->getContentSize();
      if (size.width > 0 && size.height > 0)
        spr->setScale(static_cast<float>(num(cloud, "width") / size.width),
                      static_cast<float>(num(cloud, "height") / size.height));
      node->addChild(spr, core::clampWhole(-num(cloud, "y"), 0));
    });
  });
  return node;
}

}  // namespace campaignmap
