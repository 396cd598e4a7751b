/*
 * Puts one map entry on the ground layer as a node and keeps its look, title and extra animations
 * in step with the player's data. The constructor only attaches the node and queues init(), which
 * builds the holders with their show lists, loads the resources and makes the first display. From
 * then on data changes, the end of the vanish fade and the revival countdown all lead to
 * UpdateDisplay, which picks a state, swaps the parts when the state changed and refreshes the
 * title. The image nodes and the sky and ground animations are not children of the building, so
 * showing, hiding and destroying have to handle them separately.
 */
#include "app/views/worldmap/scene/building.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace worldmap {

namespace {

const core::LogDomain kLog("worldmap");

bool fileExists(const std::string& f) { return engine::FileUtils::instance().isFileExist(f); }

engine::Vec2 vec(const MapPoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Names of the form "uiN" in a comma list: the numbers N.
std::vector<int> animaNumbers(const std::string& names) {
  // For example "ui1,box,ui3x,ui12" gives 1 and 12: "box" lacks the prefix and "ui3x" has text
  // left after its number. Repeated numbers are kept here and dropped in addAnima.
  std::vector<int> out;
  std::size_t start = 0;
  // The test includes the end of the string, so the empty piece after a trailing comma is read
  // once, rejected by the prefix test, and the loop then breaks.
  while (start <= names.size()) {
    const std::size_t comma = names.find(',', start);
    const std::string part = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (part.rfind("ui", 0) == 0 && part.size() > 2) {
      char* end = nullptr;
      const long n = std::strtol(part.c_str() + 2, &end, 10);
      const std::optional<int> id = core::wholeIn<int>(static_cast<double>(n));
      if (end && *end == '\0' && id) out.push_back(*id);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

void playTimeline(app::ViewBase& view, const char* animation) {
  engine::layout::Timeline* timeline = view.getResourceTimeline();
  if (!timeline || !view.getResourceNode()) return;
  // The timeline advances only while it runs as an action on the node. A timeline that already has
  // a target is running, so it must not be started a second time.
  if (!timeline->getTarget()) view.getResourceNode()->runAction(core::Ref<engine::Action>(timeline));
  timeline->play(animation, true);
}

// Ties the item's name to its files; this has to happen before createGroup, which is given only
// names. A skeleton's texture path comes from the name, so "a/b" loads "a/b/skeleton.png".
void registerPreload(const ShowItem& it) {
  auto& cfg = app::RES().ResConfig;
  if (it.kind == ShowItem::Kind::Image)
    cfg.createCustomItem(it.name, app::RES_TYPE::IMAGE, it.url);
  else
    cfg.createCustomItem(it.name, app::RES_TYPE::SKELETON, it.url, it.name + "/skeleton.png", it.atlas);
}

}  // namespace

Building::Building(app::MyApp& app, const BuildingEntry& entry, GroundLayer& layer, MapScene* scene)
    : property(entry), app_(app), layer_(&layer), scene_(scene) {
  tmplId = entry.id;
  keyId = std::to_string(entry.id);
  titleOffset = {static_cast<float>(entry.titleOffsetX), static_cast<float>(entry.titleOffsetY)};
  // Joins the layer with order 0; init() sets the real position and order later.
  layer.addChild(core::Ref<engine::Node>(this), 0);
  app::ViewUtil::DelayCallQueue(app::ViewUtil::SafeAckFunc(this, [this] { init(); }));
  addHandler(engine::Node::Event::Cleanup, [this] {
    // The flag stops a queued init() and later display updates from working on a node that has
    // been taken down. The group name is empty when nothing was preloaded, and then there is
    // nothing to unload.
    destroyed_ = true;
    if (!group_.empty()) app::RES().unloadRes(group_);
  });
}

Building::~Building() {
  if (listener_) engine::Director::instance().eventDispatcher().removeListener(listener_.get());
}

// Without a template table the type is empty, so the comparisons with a type name simply fail.
std::string Building::buildingType() const {
  if (!m_buildingTmpl.isTable()) return "";
  return std::string(m_buildingTmpl.asTable().get("buildingtype").textOr(""));
}

BuildingTitle* Building::title() const { return dynamic_cast<BuildingTitle*>(title_.get()); }

void Building::init() {
  // A building may be cleaned up before its turn in the queue comes, and a second run would add
  // all nodes twice.
  if (destroyed_ || initDone_) return;
  initDone_ = true;
  m_buildingTmpl = app_.manager<BuildingManager>()->GetBuildingTmpl(static_cast<double>(tmplId));
  const BuildingEntry& e = property;
  std::vector<ShowItem> preload;
  // Index 0 is the building itself and must stay first, because the particle below is added to
  // holders_[0]. The images follow in entry order.
  holders_.push_back(Holder{this, {}, {}});
  for (const ImageRecord& img : e.images) {
    auto n = engine::Node::create();
    // Each image is a child of the layer rather than of the building, so it gets its own depth
    // among the obstacles. Its position therefore has to include the entry's x and y.
    layer_->addChild(n, core::clampWhole(layer_->GetObstacleZOrder(img.z, e.y), 0));
    n->setPosition(static_cast<float>(e.x + img.x), static_cast<float>(e.y + img.y));
    n->setCascadeOpacityEnabled(true);
    imageNodes_.push_back(n);
    EntryLooks looks = collectEntry(img, fileExists);
    // Counts the looks per state over all images. These totals later decide on the vanish fade,
    // the hidden title and the extra animations.
    for (int s = 0; s < 3; ++s) showAmt[s] += looks.counted[s];
    preload.insert(preload.end(), looks.preload.begin(), looks.preload.end());
    holders_.push_back(Holder{n.get(), std::move(looks.lists), {}});
  }
  // The anchor stays unset only if it is zero and the entry has no images; a zero anchor with one
  // image counts as a real anchor at (0, 0).
  if (e.anchorPoint != MapPoint{} || !e.images.empty()) buildAnchorPoint = vec(e.anchorPoint);
  setPosition(static_cast<float>(e.x), static_cast<float>(e.y));
  setLocalZOrder(
      core::clampWhole(layer_->GetObstacleZOrder(e.z, e.y + (buildAnchorPoint ? buildAnchorPoint->y : 0)), 0));
  // Together with the same setting on the image nodes, this lets the fade in runVanish reach the
  // parts below them.
  setCascadeOpacityEnabled(true);

  std::optional<std::string> particle = e.particle;
  // A particle named by the entry wins; the default applies only to a secret door without one. It
  // is added just to states that have a look, and it does not raise showAmt.
  if (!particle && buildingType() == "secretdoor") particle = kSecretParticle;
  if (particle)
    for (int s = 0; s < 3; ++s)
      if (showAmt[s] > 0) holders_[0].lists.lists[s].push_back(itemOfTag(*particle));

  // This only logs. UpdateShow skips a missing file by itself, so the building still appears with
  // the rest.
  for (const Holder& h : holders_)
    for (const ShowList& list : h.lists.lists)
      for (const ShowItem& it : list)
        if (!fileExists(it.url))
          kLog.printError("building %lld show url %s not exist", static_cast<long long>(tmplId), it.url.c_str());

  moveTarget = vec(e.moveTarget);
  hintPosL = vec(e.hintL);
  hintPosR = vec(e.hintR);
  hintPosT = vec(e.hintT);
  hintPosB = vec(e.hintB);
  // The circle around the four hints: with left -100, right 100, top 75 and bottom -75, w is 200
  // and h is 150, the half diagonal is 125, and the margin makes the radius 130.
  const double w = hintPosR.x - hintPosL.x, h = hintPosT.y - hintPosB.y;
  centerPos = {(hintPosL.x + hintPosR.x) / 2, (hintPosT.y + hintPosB.y) / 2};
  centerRadius = std::ceil(std::sqrt(w * w + h * h) / 2) + 5;
  soundId = e.soundId;
  alterSoundId = e.alterSoundId;
  hideTitle = e.hideTitle;

  // Needs the top hint and the anchor point set above, since it places its nodes by them.
  makeAnimaNodes();
  registerTouch();
  // Listening starts before the resources are loaded, but UpdateDisplay returns until firstDisplay
  // has set drawn_, so an early change draws nothing.
  app::ViewUtil::ListenPlayerDataChange(this, {"building", "respoint"},
                                        [this](const core::Value&, const core::Value&) { UpdateDisplay(); });

  std::vector<std::string> keys;
  for (const ShowItem& it : preload) {
    registerPreload(it);
    // Images may share a resource; its name goes into the group once.
    if (std::find(keys.begin(), keys.end(), it.name) == keys.end()) keys.push_back(it.name);
  }
  if (keys.empty()) {
    firstDisplay();
    return;
  }
  group_ = "building_" + keyId;
  app::RES().createGroup(group_, keys, true);
  // Loaded at once also once the scene runs: the set-up is already spread
  // over the delayed-call queue's ticks.
  app::RES().loadGroupSync(group_);
  firstDisplay();
}

void Building::firstDisplay() {
  if (destroyed_ || drawn_) return;
  // Set before the call, since UpdateDisplay does nothing while it is false.
  drawn_ = true;
  UpdateDisplay();
}

// Empty both when the player has no record of this building and when the status is not a whole
// number that fits.
std::optional<int> Building::recordStatus() const {
  core::Ref<core::HostObject> r = recordWhere(app_, "building", "tmplId", static_cast<double>(tmplId));
  if (!r) return std::nullopt;
  return core::wholeIn<int>(numberField(r, "status"));
}

bool Building::occupied() const {
  return app_.manager<BuildingManager>()->IsBuildingOccupied(static_cast<double>(tmplId));
}

void Building::UpdateDisplay() {
  if (destroyed_ || !drawn_) return;
  DisplayInput in;
  in.tmplIsOpen = m_buildingTmpl.isTable() && m_buildingTmpl.asTable().get("isOpen").numberOr(0) == 1;
  in.status = recordStatus();
  in.monster = buildingType() == "monster";
  in.now = serverNow();
  if (in.monster)
    if (auto m = recordWhere(app_, "mapMonster", "tmplId", static_cast<double>(tmplId)))
      in.deadTime = numberField(m, "deadTime");
  DisplayState d = decideDisplay(in);
  if (d.opened) {
    // Unset until the building is first found open, then decided once. With a fresh opening and no
    // Open look it becomes true: the state from decideDisplay stays during the fade, and the
    // fade's end sets false, which lets the next line switch to Open.
    if (!disappearAnima) {
      const bool fresh = app_.manager<MapManager>()->PopBuildingOpen(static_cast<double>(tmplId));
      disappearAnima = fresh && showAmt[static_cast<int>(LookState::Open)] == 0;
      if (*disappearAnima) runVanish();
    }
    if (!*disappearAnima) d.state = LookState::Open;
  }
  // The same state needs no new parts, but the title can still change, for instance when the
  // building becomes occupied or a monster's revival starts.
  if (curShowName == d.state) {
    UpdateTitle();
    return;
  }
  curShowName = d.state;
  isOpen = d.opened;
  // The parts are swapped after curShowName is set and before the title and animation calls, which
  // rely on the new state.
  for (Holder& h : holders_) UpdateShow(h, h.lists.at(d.state));
  // An open building without any look would leave a title over bare ground, so the title goes too.
  hideTitle = property.hideTitle || (d.opened && showAmt[static_cast<int>(d.state)] == 0);
  UpdateTitle();
  showAnimaNodes();
}

void Building::runVanish() {
  // Builds a new sequence on each call, because one action instance can drive only one node.
  // Opacity dips to 178, about 70 percent, returns to 255 and ends at 0.
  auto fades = [] {
    return engine::Sequence::create({engine::FadeTo::create(kFadeFirst, 178), engine::FadeTo::create(kFadeSecond, 255),
                                     engine::FadeTo::create(kFadeLast, 0)});
  };
  for (auto& n : imageNodes_) n->runAction(fades());
  core::Ref<engine::Sequence> mine = fades();
  // Only the building's own sequence carries the callback, so the end is handled once however many
  // images fade.
  runAction(engine::Sequence::create({mine, engine::CallFunc::create([this] {
                                        // False, not unset: an unset value would make
                                        // UpdateDisplay ask about the opening again.
                                        disappearAnima = false;
                                        UpdateDisplay();
                                      })}));
}

// Lists only children named by UpdateShow, so a part named "look:tower" is returned as "tower"
// while the title and the bars are left out.
std::vector<std::pair<std::string, engine::Node*>> Building::components(const engine::Node& n) {
  std::vector<std::pair<std::string, engine::Node*>> out;
  for (const core::Ref<engine::Node>& c : n.getChildren())
    if (c->getName().rfind("look:", 0) == 0) out.emplace_back(c->getName().substr(5), c.get());
  return out;
}

// Compares the new list with the parts already on the holder. A part in both is kept as it is, so
// its animation runs on; new ones are created and the rest removed.
void Building::UpdateShow(Holder& h, const ShowList& list) {
  std::map<std::string, core::Ref<engine::Node>> kept;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const ShowItem& it = list[k];
    // The place in the list is the drawing order. Skipped items still use up their number, which
    // leaves gaps but keeps the order.
    const int z = static_cast<int>(k);
    if (!fileExists(it.url)) continue;
    const std::string key = std::string(it.kind == ShowItem::Kind::Skeleton ? "spine:" : "file:") + it.name;
    // The first item with a given key wins; a repeat is dropped.
    if (kept.count(key)) continue;
    core::Ref<engine::Node> part;
    if (auto old = h.parts.find(key); old != h.parts.end()) {
      part = old->second;
      part->setLocalZOrder(z);
    } else if (it.kind == ShowItem::Kind::Particle) {
      auto made = engine::particles::ParticleSystemNode::create(it.url);
      if (!made.node) continue;
      made.node->setAnchorPoint({0.5f, 0.5f});
      made.node->setPosition((hintPosR.x - hintPosL.x) / 2, hintPosB.y + 64);
      made.node->setPositionType(engine::particles::PositionType::Grouped);
      made.node->resetSystem();
      part = made.node;
    } else if (it.kind == ShowItem::Kind::Image) {
      auto sprite = engine::assets::makeSprite(it.url);
      if (!sprite) continue;
      const engine::Size sz = sprite->getContentSize();
      sprite->setAnchorPoint({0.5f, 0.5f});
      // With a centred anchor, half the size puts the lower left corner on the holder's origin. An
      // 80 by 60 sprite sits at (40, 30) and covers the same area when flipped, as it mirrors
      // about its own middle.
      sprite->setPosition(sz.width / 2, sz.height / 2);
      sprite->setScaleX(property.isFlip ? -1.0f : 1.0f);
      part = sprite;
    } else {
      auto made = engine::skeleton::SkeletonNode::createFromFiles(it.url, it.atlas);
      if (!made.node) continue;
      made.node->setAnimation(0, it.param, true);
      if (buildAnchorPoint) made.node->setPosition(*buildAnchorPoint);
      part = made.node;
    }
    // Only a newly made part has no parent yet. The name given here is what components() searches
    // for.
    if (!part->getParent()) {
      part->setName("look:" + it.name);
      h.node->addChild(part, z);
    }
    kept[key] = part;
  }
  // Runs before h.parts is replaced, since the old map is the only list of parts to take away.
  for (auto& [key, part] : h.parts)
    if (!kept.count(key)) part->removeFromParent();
  h.parts = std::move(kept);
}

void Building::makeAnimaNodes() {
  const BuildingEntry& e = property;
  // These nodes hang on the scene's upper and lower ground, not on the building, so their
  // positions are in map units and include the entry's x and y. They start hidden until
  // showAnimaNodes decides.
  if (!e.skyAnima.empty() && scene_) {
    sky_ = engine::Node::create();
    sky_->setAnchorPoint({0.5f, 0.5f});
    sky_->setPosition(static_cast<float>(e.x) + hintPosT.x, static_cast<float>(e.y) + hintPosT.y);
    sky_->setVisible(false);
    if (auto* up = scene_->upGround()) up->addChild(sky_, 2);
    addAnima(*sky_, e.skyAnima, skyViews_);
  }
  if (!e.groundAnima.empty() && scene_) {
    groundAnima_ = engine::Node::create();
    const engine::Vec2 a = buildAnchorPoint.value_or(engine::Vec2{0, 0});
    groundAnima_->setPosition(static_cast<float>(e.x) + a.x, static_cast<float>(e.y) + a.y);
    groundAnima_->setVisible(false);
    if (auto* down = scene_->downGround()) down->addChild(groundAnima_, 2);
    addAnima(*groundAnima_, e.groundAnima, groundViews_);
  }
}

void Building::addAnima(engine::Node& holder, const std::string& names,
                        std::map<int, core::Ref<app::ViewBase>>& views) {
  for (int n : animaNumbers(names)) {
    // A number listed twice, as in "ui1,ui1", makes one view.
    if (views.count(n)) continue;
    const core::Value layout(std::string(kAnimaLayout) + std::to_string(n));
    core::Ref<app::ViewBase> v = app_.createView("base.view.uiemptyview", core::Args(&layout, 1));
    if (!v) continue;
    holder.addChild(v);
    playTimeline(*v, "anima");
    views[n] = v;
  }
}

void Building::showAnimaNodes() {
  const bool looks = curShowName && showAmt[static_cast<int>(*curShowName)] > 0;
  // Sky view 1 is shown only while the building is not occupied. It also depends on its holder,
  // which the next line hides when the current state has no look.
  if (auto prompt = skyViews_.find(1); prompt != skyViews_.end()) prompt->second->setVisible(!occupied());
  if (sky_) sky_->setVisible(looks);
  if (groundAnima_) groundAnima_->setVisible(looks);
}

// The middle between the hints plus the title's offset: left -100, right 140 and offset 10 give
// 120 - 100 + 10 = 30 for x.
engine::Vec2 Building::titlePos() const {
  const float w = hintPosR.x - hintPosL.x, h = hintPosT.y - hintPosB.y;
  return {w / 2 + hintPosL.x + titleOffset.x, h / 2 + hintPosB.y + titleOffset.y};
}

// The template must be a table before this is called; UpdateTitle checks that first. An empty
// result means the title shows no icon.
std::optional<std::string> Building::emblem() const {
  const std::string type = buildingType();
  // The type decides what this number refers to: a resource point's template for "respoint", a
  // camp's for "bootcamp".
  const double param = m_buildingTmpl.asTable().get("param").numberOr(0);
  if (type == "brush" || type == "monster") return "other/battle";
  if (type == "respoint") {
    const core::Value rp = app_.manager<ResPoint>()->GetResPointTmpl(param);
    if (!rp.isTable()) return std::nullopt;
    return "currency/" + std::string(currency::CURRENCY_NAME(core::wholeOr<int>(rp.asTable().get("yieldType"), 0)));
  }
  if (type == "bootcamp") {
    const core::Value camp = app_.manager<BootCampManager>()->GetBootCampTmpl(param);
    if (!camp.isTable()) return std::nullopt;
    core::Ref<soldier::SoldierManager> soldiers = app_.managerIfAny<soldier::SoldierManager>();
    if (!soldiers) return std::nullopt;
    const core::Value tmpl = soldiers->GetSoldierTemplate(camp.asTable().get("soldierTmplId").numberOr(0));
    // A soldier template may arrive as a plain table or as a host object, and each is read in its
    // own way.
    const core::Value resid = tmpl.isTable()  ? tmpl.asTable().get("resid")
                              : tmpl.isHost() ? tmpl.asHost().member("resid")
                                              : core::Value();
    if (resid.isNil()) return std::nullopt;
    return "head/" + core::toDisplayText(resid);
  }
  return std::nullopt;
}

void Building::UpdateTitle() {
  if (!m_buildingTmpl.isTable() || destroyed_) return;
  const core::Table& t = m_buildingTmpl.asTable();
  const engine::Vec2 p = titlePos();
  // The title is made on the first call that finds it missing and then reused; if creation fails,
  // the next update tries again.
  if (!title_) {
    title_ = app_.createView(kTitleView);
    if (!title_) return;
    title_->setPosition(p);
    addChild(title_, 2);
  }
  BuildingTitle& plate = *title();
  const core::Value name = t.get("name");
  // A name that reads "0" counts as no name.
  if (!name.isNil() && core::toDisplayText(name) != "0")
    plate.SetName(true, core::toDisplayText(name));
  else
    plate.SetName(false);
  if (!occupied()) {
    plate.SetGray(true);
    plate.SetIcon(false);
  } else {
    if (auto icon = emblem())
      plate.SetIcon(true, *icon);
    else
      plate.SetIcon(false);
    plate.SetGray(false);
  }
  const std::string type = buildingType();
  // Made once for a resource point, whether or not it is held, and only if the catalog knows the
  // view. It receives the title node as its second argument.
  if (type == "respoint" && !gatherBar_) {
    const core::Value args[] = {core::Value(static_cast<double>(tmplId)), core::Value(core::Ref<engine::Node>(title_))};
    if (app::ModuleCatalog::instance().hasView(std::string("app.views.") + kGatherBarView))
      gatherBar_ = app_.createView(kGatherBarView, core::Args(args, 2));
    if (gatherBar_) {
      gatherBar_->setPosition(p);
      addChild(gatherBar_, 2);
    }
  }
  if (type == "monster") {
    core::Ref<core::HostObject> m = recordWhere(app_, "mapMonster", "tmplId", static_cast<double>(tmplId));
    updateRevival(m);
    const core::Value first = t.get("firstDropList");
    // The mark shows only while the player has no record of this monster and the template has a
    // first drop list that is not empty. Once a record appears, the other branch removes it.
    if (!m && !first.isNil() && !(first.isTable() && first.asTable().empty())) {
      if (!firstKill_) {
        const core::Value layout(kMonsterFirstLayout);
        firstKill_ = app_.createView("base.view.uiemptyview", core::Args(&layout, 1));
        if (firstKill_) {
          firstKill_->setPosition(p.x, (hintPosT.y - hintPosB.y) / 2 + hintPosB.y);
          addChild(firstKill_, 2);
        }
      }
    } else if (firstKill_) {
      firstKill_->removeFromParent();
      firstKill_ = nullptr;
    }
  }
  // Has to stay last: updateRevival may have made the title visible again, and hideTitle must win
  // over that.
  if (hideTitle) title_->setVisible(false);
}

void Building::updateRevival(const core::Ref<core::HostObject>& m) {
  const double now = serverNow();
  const double deadTime = m ? numberField(m, "deadTime") : 0;
  // No record, or a deadTime that is not in the future, means no wait: the title returns and the
  // countdown is only hidden, ready for reuse. The title must already exist, which UpdateTitle
  // ensures.
  if (!m || !(deadTime > now)) {
    title_->setVisible(true);
    if (revival_) revival_->setVisible(false);
    return;
  }
  if (!revival_) {
    const core::Value layout(kMonsterLayout);
    revival_ = app_.createView("base.view.uiemptyview", core::Args(&layout, 1));
    if (!revival_) return;
    revival_->setPosition(titlePos());
    addChild(revival_, 2);
    if (engine::Node* icon = app::ViewUtil::BoundNode(*revival_, "ndIcon"))
      app::PortraitUtil::SetIcon(icon, core::Value("other/battle"));
    app::ViewUtil::ListenPlayerDataChange(revival_.get(), "mapMonster",
                                          [this](const core::Value&, const core::Value&) { UpdateDisplay(); });
  }
  // The countdown sits at the title's own position, so only one of the two may be visible.
  title_->setVisible(false);
  revival_->setVisible(true);
  const double param = m_buildingTmpl.asTable().get("param").numberOr(0);
  const double fullTime =
      revivalFullTime(param, numberField(m, "deadCount"), kMonsterDeadTimeMax, kMonsterDeadTimeGrow);
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(app::ViewUtil::BoundNode(*revival_, "timeBar"));
  if (bar) bar->setPercent(static_cast<float>(revivalPercent(deadTime - now, fullTime)));
  if (engine::Node* label = app::ViewUtil::BoundNode(*revival_, "lbTime")) {
    // The tick callback holds its own reference, so the bar stays valid for as long as the
    // callback does; without a bar the ticks do nothing.
    core::Ref<engine::ui::LoadingBar> barRef(bar);
    // When the countdown ends, UpdateDisplay runs again and reaches the check above, which brings
    // the title back once deadTime has passed.
    app::TimeUtil::SetTimeCountDown(
        *label, {}, deadTime, app::ViewUtil::SafeAckFunc(this, [this] { UpdateDisplay(); }),
        [barRef, fullTime](std::int64_t left) {
          if (barRef) barRef->setPercent(static_cast<float>(revivalPercent(static_cast<double>(left), fullTime)));
        });
  }
}

void Building::changeVisible(bool visible) {
  setVisible(visible);
  for (auto& n : imageNodes_) n->setVisible(visible);
  if (visible) {
    // Showing does not simply turn everything on: the animations stay hidden if the current state
    // has no look.
    showAnimaNodes();
    return;
  }
  if (sky_) sky_->setVisible(false);
  if (groundAnima_) groundAnima_->setVisible(false);
}

void Building::doDestroy() {
  for (auto& n : imageNodes_) n->removeFromParent();
  imageNodes_.clear();
  if (sky_) sky_->removeFromParent();
  if (groundAnima_) groundAnima_->removeFromParent();
  sky_ = groundAnima_ = nullptr;
  // Comes last, because the parent may hold the final reference to this building, and no member
  // may be touched after that.
  removeFromParent();
}

std::function<core::Ref<engine::Node>(const BuildingEntry&, GroundLayer&)> buildingMaker(app::MyApp& app,
                                                                                         MapScene* scene) {
  // The returned function keeps a reference to the app and the bare scene pointer, so both must
  // outlive it. The building it returns is already a child of the layer, as the constructor adds
  // it.
  return [&app, scene](const BuildingEntry& entry, GroundLayer& layer) {
    auto b = core::make<Building>(app, entry, layer, scene);
    return core::Ref<engine::Node>(b);
  };
}

}  // namespace worldmap
