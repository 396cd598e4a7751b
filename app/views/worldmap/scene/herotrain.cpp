/*
 * Hangs up to three hero figures on a trail of points laid behind the avatar. HeroTrain::follow is
 * the node's scheduled update: when the avatar has moved, checkTrain records the path in the
 * shared TrainQueue, and moved or not it ends in moveTrain, which reads the queue back through
 * place and hands positions and directions to the HeroNodes. The look of a HeroNode comes by
 * another way: player data changes drive onUpdate, which picks skeleton and status text. The queue
 * and lastTrainMap outlive the train.
 */
#include "app/views/worldmap/scene/herotrain.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/playernode.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

// Map of the train built last; the constructor compares it with its own to keep or drop the stored
// trail. clearTrainQueue leaves it alone, as checkTrain starts a queue whenever there is none.
int lastTrainMap = 0;

core::Ref<core::HostObject> recordOf(app::MyApp& app, std::string_view tag,
                                     std::initializer_list<std::pair<const char*, double>> fields) {
  auto filter = core::Table::make();
  for (const auto& [k, v] : fields) filter->set(k, v);
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, filter.get());
}

}  // namespace

TrainQueue TrainQueue::start(double x, double y, Vector2f dir) {
  TrainQueue q;
  q.points.push_back({x, y, dir});
  q.prevX = x;
  q.prevY = y;
  return q;
}

// Lays evenly spaced points on the straight line from the previous position, whatever the frame
// length. tail is the distance walked since the newest point and stays below kTrailStep. With a
// step of about 4.17 and tail 0, a move from x 0 to 10 lays points at 4 and 8 after flooring and
// leaves a tail of about 1.67, so the next point falls 2.5 further on.
void TrainQueue::record(double x, double y, Vector2f dir) {
  const double d = std::hypot(x - prevX, y - prevY);
  const double theta = std::atan2(y - prevY, x - prevX);
  double total = tail + d, offset = kTrailStep - tail;
  while (total >= kTrailStep) {
    points.push_front(
        {std::floor(prevX + std::cos(theta) * offset), std::floor(prevY + std::sin(theta) * offset), dir});
    total -= kTrailStep;
    offset += kTrailStep;
  }
  prevX = x;
  prevY = y;
  // The trim below keeps 74 points, enough for hero 3, who needs the 73rd at most.
  tail = total;
  while (points.size() > kTrailLength) points.pop_back();
}

// Turns the hero's distance into trail steps and blends two neighbouring points; the tail is taken
// off because the newest point already lies that far back. With tail 2.5, hero 1 gets r = 23.4 and
// stands 40% of the way from points[22] to points[23]. The direction comes unblended from the
// newer point.
TrailPoint TrainQueue::place(int i) const {
  const double r = (TRAIN_SPACE * i - tail) / kTrailStep;
  const double k = std::floor(r), fraction = r - k;
  const std::size_t count = points.size();
  // k counts from 1. Both indexes are held between 1 and the number of points, so on a short trail
  // the heroes stand together at its oldest point. At least one point must exist, which start
  // provides and record never takes away.
  const std::size_t pk = std::min<std::size_t>(count, core::clampWhole<std::size_t>(std::max(1.0, k), 1));
  const std::size_t qk = std::min<std::size_t>(count, core::clampWhole<std::size_t>(std::max(1.0, k + 1), 1));
  const TrailPoint& p = points[pk - 1];
  const TrailPoint& q = points[qk - 1];
  return {p.x + (q.x - p.x) * fraction, p.y + (q.y - p.y) * fraction, p.dir};
}

// ---- HeroNode ----

HeroNode::~HeroNode() {
  // The faint copy is a child of the ground layer, not of this node, so it has to be taken off
  // separately.
  if (faint_) faint_->removeFromParent();
}

void HeroNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  pos_ = core::wholeOr<int>(core::arg(args, 0), 0);
  const core::Value layer = core::arg(args, 1);
  if (layer.isHost()) layer_ = dynamic_cast<GroundLayer*>(&layer.asHost());
  setVisible(false);
  setCascadeOpacityEnabled(true);
  // The heroes walk behind the avatar, over the ground's names.
  engine::setMeantToOverlap(*this, true);
  // The skeletons go with the node.
  addHandler(engine::Node::Event::Cleanup, [this] { RemoveSkeleton(); });
  app::ViewUtil::ListenPlayerDataChange(this,
                                        {"team", "teamsoldier", "wararmy", "raid", "raidarmy", "dsArmy", "dsArmyteam"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

// The first match wins: no soldiers, at war, raiding, on defence, and last an empty text. onUpdate
// passes the words through Localization::GetDesc before showing them.
std::string HeroNode::statusText(double teamId) {
  app::MyApp& app = getApp();
  const double player = numberField(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"), "playerId");
  if (core::Ref<soldier::SoldierManager> soldiers = app.managerIfAny<soldier::SoldierManager>())
    if (soldiers->GetTeamFightPower(teamId) == 0) return "无士兵";
  if (auto war = recordOf(app, "wararmy", {{"armyPlayerId", player}, {"teamId", teamId}}))
    if (numberField(war, "moveEndTime") != 0 || numberField(war, "status") < 0) return "国战中";
  auto inArmy = [&](double armyId) {
    core::Ref<core::HostObject> army = app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("dsArmy", armyId);
    return army && recordOf(app, "dsArmyteam", {{"armyId", numberField(army, "dataId")}, {"teamId", teamId}});
  };
  bool raiding = false;
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("raidarmy")
      ->forEach([&](const core::Value&, const core::Value& v) {
        if (!v.isHost() || raiding) return;
        core::Ref<core::HostObject> r(&v.asHost());
        if (numberField(r, "raidPlayerId") == player && numberField(r, "raidPlayerType") == 0 &&
            inArmy(numberField(r, "dsArmyId")))
          raiding = true;
      });
  if (raiding) return "掠夺中";
  core::Ref<core::HostObject> raid = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("raid");
  if (raid && numberField(raid, "defenceArmyId") > 0 && inArmy(numberField(raid, "defenceArmyId"))) return "驻防中";
  return "";
}

// Brings figure and status into line with the player data. An empty team position also clears the
// wanted skeleton, so that the same hero coming back later is loaded afresh and made visible by
// LoadSkeleton.
void HeroNode::onUpdate() {
  core::Ref<core::HostObject> team = recordOf(getApp(), "team", {{"pos", static_cast<double>(pos_)}});
  if (!team) {
    setVisible(false);
    SetSkeleton(std::nullopt);
    return;
  }
  dir_ = {1, 0};
  std::optional<std::string> wanted;
  if (core::Ref<core::HostObject> hero =
          getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", numberField(team, "heroId"))) {
    if (core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>()) {
      const core::Value t = heroes->GetHeroTemplate(numberField(hero, "tmplId"));
      auto field = [&t](const char* f) {
        return t.isTable() ? t.asTable().get(f) : t.isHost() ? t.asHost().member(f) : core::Value();
      };
      const core::Value walk = field("walkid");
      const core::Value res = walk.isNil() ? field("resid") : walk;
      if (!res.isNil()) wanted = "skeleton/war/" + core::toDisplayText(res);
    }
  }
  SetSkeleton(wanted);
  auto* label = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*this, "lbStatus"));
  const std::string text = statusText(numberField(team, "dataId"));
  if (label) {
    label->setVisible(!text.empty());
    if (!text.empty()) label->setString(core::toDisplayText(app::Localization::GetDesc(text)));
  }
}

std::string HeroNode::status() const {
  auto* label = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(const_cast<HeroNode&>(*this), "lbStatus"));
  return label && label->isVisible() ? label->getString() : "";
}

engine::Node* HeroNode::skeleton() const { return main_.get(); }
engine::Node* HeroNode::faint() const { return faint_.get(); }

// The wish is stored before loading. An unchanged name returns at once, so data changes don't
// rebuild the figure, and a name whose load failed is not tried again until a different one has
// been asked for.
void HeroNode::SetSkeleton(const std::optional<std::string>& name) {
  if (name == wanted_) return;
  wanted_ = name;
  if (name)
    LoadSkeleton(*name);
  else
    RemoveSkeleton();
}

// Builds the figure twice: one inside this node and a faint one on the ground layer, ordered at
// the map's height. The hero's own order is lower once his y is above 32, so the faint copy shows
// over things that cover him. The name must equal wanted_, or nothing is shown.
void HeroNode::LoadSkeleton(const std::string& name) {
  RemoveSkeleton();
  if (!layer_) return;
  // Through the skeleton cache: a name that is no longer wanted never shows.
  auto made = engine::skeleton::SkeletonNode::createFromFiles(name + "/skeleton.json", name + "/skeleton.atlas");
  auto copy = engine::skeleton::SkeletonNode::createFromFiles(name + "/skeleton.json", name + "/skeleton.atlas");
  if (!made.node || !copy.node || wanted_ != name) return;
  made.node->setAnimation(0, "StandRight", true);
  copy.node->setAnimation(0, "StandRight", true);
  copy.node->setOpacity(kFaintOpacity);
  copy.node->setPosition(getPosition());
  engine::setMeantToOverlap(*copy.node, true);
  main_ = made.node;
  faint_ = copy.node;
  // The new skeletons play StandRight; an action remembered from the old ones could make
  // ChangeDirection skip setting the animation.
  action_.clear();
  engine::Node* holder = app::ViewUtil::BoundNode(*this, "ndHero");
  (holder ? holder : this)->addChild(made.node);
  layer_->addChild(copy.node, core::clampWhole(layer_->mapHeight(), 0));
  if (prefix_) ChangeDirection(dir_, *prefix_);
  setVisible(true);
}

void HeroNode::RemoveSkeleton() {
  if (main_) main_->removeFromParent();
  if (faint_) faint_->removeFromParent();
  main_ = faint_ = nullptr;
}

// Direction and prefix are kept even without a skeleton, so LoadSkeleton can apply them later.
// moveTrain calls this again and again, and setting the same animation anew would restart its
// loop, hence the early return.
void HeroNode::ChangeDirection(Vector2f d, const std::string& prefix) {
  dir_ = d;
  prefix_ = prefix;
  if (!main_) return;
  const std::string action = prefix + PlayerNode::DirectionName(d);
  if (action == action_) return;
  action_ = action;
  for (engine::Node* n : {main_.get(), faint_.get()})
    if (auto* s = dynamic_cast<engine::skeleton::SkeletonNode*>(n)) s->setAnimation(0, action, true);
}

void HeroNode::SetNodePosition(double x, double y) {
  if (faint_) faint_->setPosition(static_cast<float>(x), static_cast<float>(y));
  setPosition(static_cast<float>(x), static_cast<float>(y));
  // A hero lower on the map gets a higher order and is drawn in front: on a map 2000 high, y 500
  // gives 1532 and y 300 gives 1732.
  if (layer_) setLocalZOrder(core::clampWhole(std::floor(layer_->mapHeight() - y + 32), 0));
}

// ---- HeroTrain ----

std::optional<TrainQueue>& HeroTrain::trainQueue() {
  static std::optional<TrainQueue> q;
  return q;
}

void HeroTrain::clearTrainQueue() { trainQueue().reset(); }

[[maybe_unused]] const bool kResetListed = app::addStaticReset("HeroTrain", &HeroTrain::clearTrainQueue);

// The hero nodes become children of the ground layer, not of the train, so the Cleanup handler has
// to take them off itself. On an unchanged map the old trail is kept, and the way from its last
// position to the avatar is added as a straight line.
HeroTrain::HeroTrain(app::MyApp& app, GroundLayer& layer, int mapId) : layer_(layer) {
  for (int i = 1; i <= TRAIN_MAX; ++i) {
    const core::Value args[] = {core::Value(i), core::Value(core::Ref<engine::Node>(&layer))};
    auto v = app.createView(HeroNode::kViewName, core::Args(args, 2));
    auto* hero = dynamic_cast<HeroNode*>(v.get());
    if (!hero) continue;
    layer.addChild(v, core::clampWhole(layer.mapHeight(), 0));
    heroes_.emplace_back(hero);
  }
  PlayerNode* avatar = layer.sprPlayer();
  const Vector2f at = avatar ? avatar->position() : Vector2f{};
  for (auto& h : heroes_) h->SetNodePosition(at.x, at.y);
  assembleTrain(at.x, at.y, std::nullopt, mapId != lastTrainMap);
  lastTrainMap = mapId;
  scheduleUpdate([this](float) { follow(); });
  addHandler(engine::Node::Event::Cleanup, [this] {
    for (auto& h : heroes_) h->removeFromParent();
    heroes_.clear();
  });
}

void HeroTrain::checkTrain(double x, double y, Vector2f direction) {
  if (!trainQueue()) trainQueue() = TrainQueue::start(x, y, direction);
  trainQueue()->record(x, y, direction);
  moveTrain();
}

// Places come from the trail, but walking or standing comes from the avatar's current animation,
// so the heroes start and stop with it. The index in heroes_ sets the distance; a hidden hero
// keeps his gap.
void HeroTrain::moveTrain() {
  if (!trainQueue()) return;
  PlayerNode* avatar = layer_.sprPlayer();
  const std::string& anim = avatar ? avatar->animation() : std::string();
  const std::string prefix = anim.rfind("Move", 0) == 0 ? "Move" : "Stand";
  for (std::size_t i = 0; i < heroes_.size(); ++i) {
    const TrailPoint p = trainQueue()->place(static_cast<int>(i) + 1);
    heroes_[i]->SetNodePosition(p.x, p.y);
    heroes_[i]->ChangeDirection(p.dir, prefix);
  }
}

void HeroTrain::assembleTrain(double x, double y, std::optional<Vector2f> direction, bool newTrail) {
  if (newTrail) clearTrainQueue();
  checkTrain(x, y, direction.value_or(dir_));
}

void HeroTrain::follow() {
  PlayerNode* avatar = layer_.sprPlayer();
  if (!avatar) return;
  const Vector2f at = avatar->position();
  // The first call has no earlier position and lays no trail. Testing for a difference also keeps
  // len above zero for the division: a step of (3, 4) gives the direction (0.6, 0.8).
  if (lastPos_ && (lastPos_->x != at.x || lastPos_->y != at.y)) {
    const double len = std::hypot(at.x - lastPos_->x, at.y - lastPos_->y);
    dir_ = {(at.x - lastPos_->x) / len, (at.y - lastPos_->y) / len};
    checkTrain(at.x, at.y, dir_);
  } else {
    moveTrain();
  }
  lastPos_ = at;
}

// Dims to 178, returns to 255 and then goes to 0, in 80 frames at 60 a second, about 1.33 seconds.
// fadeInTrain runs the same levels backwards.
void HeroTrain::fadeOutTrain() {
  for (auto& h : heroes_)
    h->runAction(
        engine::Sequence::create({engine::FadeTo::create(20.0f / 60, 178), engine::FadeTo::create(20.0f / 60, 255),
                                  engine::FadeTo::create(40.0f / 60, 0)}));
}

void HeroTrain::fadeInTrain() {
  for (auto& h : heroes_)
    h->runAction(
        engine::Sequence::create({engine::FadeTo::create(40.0f / 60, 255), engine::FadeTo::create(20.0f / 60, 178),
                                  engine::FadeTo::create(20.0f / 60, 255)}));
}

void registerHeroNode() { app::registerView<HeroNode>(HeroNode::kViewName); }

}  // namespace worldmap
