/*
 * Turns the pushed team rows of one city's battle into moving sprites. onCreate wires the board,
 * the field model and the ground, then the data listeners. Each change runs onUpdate, which reads
 * rows(), lets field_ compare them with what it shows and hands the resulting orders to apply().
 * sprites_ ties a team id to its sprite until the team's last action is queued; after that the
 * sprite finishes by itself. Callbacks that may outlive the view hold a weak copy of alive_ and
 * test it first.
 */
#include "app/views/war/gatebattle.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/citybattle/fieldsteps.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/war/teamfigure.hpp"
#include "app/views/war/uiwarbattledurable.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/clock.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace war::aftergate {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;
using citybattle::GateOrder;
using citybattle::Side;

namespace {

const core::LogDomain kLog("warbattle");
constexpr StripNames kStrip{"nodeIcon", "imgTimeStatus", "bgTired", "tiredBar"};

core::Ref<core::Table> byCity(double cityId) {
  return core::Table::map({{core::Value("cityId"), core::Value(cityId)}});
}

// A child of the holder made once under that name, at the spot.
engine::Node* childOnce(engine::Node& holder, const char* name, engine::Vec2 at = {}) {
  // The spot counts only when the child is made; a later call with another spot returns the node
  // where it stands.
  if (engine::Node* n = holder.getChildByName(name)) return n;
  auto made = engine::Node::create();
  made->setName(name);
  made->setPosition(at);
  holder.addChild(made);
  return made.get();
}

}  // namespace

// The order matters: the template and city records decide the wall and the starting durability,
// and showDurable() reads field_ and may read board_, so both exist before the first draw.
void UIWarBattle::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  cityId_ = core::arg(args, 0).numberOr(0);
  board_.emplace(*this, cityId_, kStrip);
  board_->wire(false);
  onClick(bound(*this, "watchBtn"), [this] { watch(); });

  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  if (war) {
    // One count of the city's watch from creation to cleanup: a scene that
    // takes over from another keeps it without a new enter.
    war->WatchCityBattle(cityId_, true);
    // The cleanup handler holds the manager and a copy of the id, not the view, so the watch count
    // is given back without touching any member.
    const double city = cityId_;
    addHandler(engine::Node::Event::Cleanup, [war, city] { war->WatchCityBattle(city, false); });
    tmplDurable_ = app::numberField(war->GetWarMapTmpl(cityId_), "durable");
  }
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (data) {
    auto f = byCity(cityId_);
    city_ = core::Value(data->GetPlayerDataOne("warcity", f.get()));
  }
  field_.emplace(city_.isNil() ? 0 : app::numberField(city_, "durable"));
  // Registered before the refresh: a durability that comes with a move of
  // teams is queued before the refresh sees the move.
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity"}, [this](const core::Value&, const core::Value&) {
    // The listener's arguments are ignored and this city's record is read anew, so a change in
    // another city's row can't bring in a foreign durability.
    auto* d = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
    auto f = byCity(cityId_);
    if (core::Ref<core::HostObject> c = d ? d->GetPlayerDataOne("warcity", f.get()) : nullptr)
      field_->cityDurable(app::numberField(core::Value(c), "durable"));
  });
  // The template decides whether there is a wall, not the present durability: a wall beaten down
  // to 0 keeps its nodes and its inner ground, and showDurable() chooses its look.
  const bool wall = tmplDurable_ != 0;
  show(bound(*this, "ndWall"), wall);
  show(bound(*this, "ndInBg"), wall);
  show(bound(*this, "ndWallAnima"), wall);
  ground_.build(*this, wall);
  if (wall) showDurable(std::nullopt);

  const std::vector<std::string> tags = battleTags();
  app::ViewUtil::ListenPlayerDataChange(this, tags, [this](const core::Value&, const core::Value&) { onUpdate(); });
  // Draws the state already held without waiting for a change. The drop handler comes after it
  // because battleTeamDrop() needs the sprites made here.
  onUpdate();
  takeTeamDrops(getApp(), alive_, [this](double id, std::vector<drop::Drop> drops, double streak) {
    battleTeamDrop(id, std::move(drops), streak);
  });
}

// A missing marker is logged and answered with the origin, so the order still runs. For team
// places rows() prevents this by turning a place beyond the last marker into 0.
engine::Vec2 UIWarBattle::marker(Side side, int place) {
  engine::Node* n = bound(*this, side == Side::Attack ? "ndPosAtk" : "ndPosDef", place);
  if (!n) kLog.error("the layout has no marker %d for the %s", place, side == Side::Attack ? "attackers" : "defenders");
  return n ? n->getPosition() : engine::Vec2{};
}

int UIWarBattle::markers(Side side) {
  const char* name = side == Side::Attack ? "ndPosAtk" : "ndPosDef";
  // Counting stops at the first gap: markers 1, 2 and 4 give 2.
  int n = 0;
  while (bound(*this, name, n + 1)) ++n;
  return n;
}

std::vector<citybattle::GateRow> UIWarBattle::rows() {
  std::vector<citybattle::GateRow> out;
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return out;
  // A big city queues more teams than the layout has markers: one further
  // back stays off the field until its place has a marker.
  const int atk = markers(Side::Attack), def = markers(Side::Defence);
  auto f = byCity(cityId_);
  if (core::Ref<core::Table> all = data->GetPlayerDataAll("warbattleteam", f.get()))
    all->forEach([&](const core::Value&, const core::Value& r) {
      // Only the value 1 makes a defender; any other value counts as an attacker.
      const Side side = app::numberField(r, "isDefence") == 1 ? Side::Defence : Side::Attack;
      const int place = core::clampWhole<int>(app::recordField(r, "battlePos"), 0, {0, 1000});
      // With six attack markers an attacker at place 6 keeps it, while one at place 7 is reported
      // as 0, off the field. It comes on when a later push moves it to 6 or nearer.
      out.push_back({app::numberField(r, "dataId"), side, place > (side == Side::Attack ? atk : def) ? 0 : place});
    });
  return out;
}

void UIWarBattle::onUpdate() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return;
  core::Ref<core::HostObject> found;
  // A battle in hand is looked up by its own id, so its end is noticed even if the city already
  // has another record. openResult() then clears battle_, and the next change takes up the new
  // record through the city lookup.
  if (battle_) {
    found = data->GetPlayerData("warcitybattle", app::numberField(battle_, "dataId"));
    if (!found) {
      openResult();
      return;
    }
  } else {
    auto f = byCity(cityId_);
    found = data->GetPlayerDataOne("warcitybattle", f.get());
    if (!found) return;
    // A new battle: the field starts afresh.
    for (auto& [id, sprite] : sprites_) sprite->removeFromParent();
    sprites_.clear();
    // The model has to forget its teams together with the sprites. Otherwise it would order moves
    // for teams that have no sprite, and apply() drops those.
    field_->newBattle();
  }
  battle_ = found;
  board_->draw(found);

  const std::vector<citybattle::GateRow> all = rows();
  bool frontAtk = false, frontDef = false;
  for (const auto& r : all)
    if (r.place == 1) (r.side == Side::Attack ? frontAtk : frontDef) = true;
  engine::Node* watchBtn = bound(*this, "watchBtn");
  // There is a fight to watch only when both sides have a team at place 1. The guide step points
  // at this button, so it opens under the same condition.
  show(watchBtn, frontAtk && frontDef);
  if (core::Ref<guide::GuideWarMgr> guide = getApp().managerIfAny<guide::GuideWarMgr>()) {
    guide->clearEnterByGuide();
    if (frontAtk && frontDef && guide->isGuide) guide->openGuide2(watchBtn);
  }

  const core::Value battle(battle_);
  // The orders are applied in the sequence returned: a walk finds its sprite only after the order
  // that created it.
  for (const GateOrder& o :
       field_->refresh(all, app::numberField(battle, "attackAmt"), app::numberField(battle, "defenceAmt"),
                       tmplDurable_ != 0, engine::processSeconds()))
    apply(o);
  // The front pair fights: their resting pose.
  for (const Side side : {Side::Attack, Side::Defence}) {
    // This runs after the orders so that a team placed at the front by this very refresh already
    // has its sprite. A front team whose sprite could not be made is passed over.
    const auto& views = field_->views(side);
    const auto front = views.find(1);
    if (front == views.end()) continue;
    if (const auto it = sprites_.find(front->second); it != sprites_.end()) {
      it->second->setDefaultAnima("attack");
      it->second->pushTeamAction();
    }
  }
}

void UIWarBattle::apply(const GateOrder& o) {
  using Kind = GateOrder::Kind;
  if (o.kind == Kind::Place || o.kind == Kind::Enter) {
    auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
    engine::Node* layer = bound(*this, "teamRoot");
    // Without the layer or the team's record no sprite is made, and later orders for that team end
    // at the lookup below without effect.
    core::Ref<core::HostObject> record = data ? data->GetPlayerData("warbattleteam", o.team) : nullptr;
    if (!layer || !record) return;
    // The first argument is the side as a sign, 1 for attackers and -1 for defenders; the sprite
    // mirrors itself and picks its retreat direction by it.
    const core::Value args[] = {core::Value(o.side == Side::Attack ? 1.0 : -1.0), core::Value(record), city_,
                                core::Value()};
    core::Ref<UIWarBattleTeam> sprite(
        dynamic_cast<UIWarBattleTeam*>(getApp().createView(UIWarBattleTeam::kViewName, core::Args(args, 4)).get()));
    if (!sprite) return;
    // The camera belongs to this view through ground_, so the sprite's callback tests alive_
    // before it touches the pointer. Without a camera `dragged` stays empty, which the sprite
    // allows for.
    if (const app::WorldMapViewUtil* cam = ground_.camera()) {
      std::weak_ptr<bool> alive = alive_;
      sprite->dragged = [cam, alive] { return !alive.expired() && cam->m_bTouchMoved; };
    }
    // A placed team stands at its own marker from the start; an entering one starts at the gate
    // marker, whatever marker its order names.
    sprite->setPosition(marker(o.side, o.kind == Kind::Place ? o.marker : citybattle::kGateEntryMarker));
    layer->addChild(sprite);
    sprites_[o.team] = sprite;
    return;
  }
  const auto it = sprites_.find(o.team);
  if (it == sprites_.end()) return;
  // Actions live in the sprite's own queue: a plain pointer never outlives it.
  UIWarBattleTeam* s = it->second.get();
  const float t = static_cast<float>(o.seconds);
  switch (o.kind) {
    case Kind::Wait: s->pushTeamAction([s, t] { s->doTeamWait(t); }); break;
    // The target is worked out now and copied into the action, so a walk that waits in the queue
    // keeps the spot it was ordered to.
    case Kind::Walk: s->pushTeamAction([s, t, to = marker(o.side, o.marker)] { s->doTeamMove(t, to); }); break;
    case Kind::Teleport: s->pushTeamAction([s, t, to = marker(o.side, o.marker)] { s->doTeamTrans(t, to); }); break;
    case Kind::Dead:
      s->pushTeamAction([s, t] { s->doTeamDead(t); });
      // The layer still holds the sprite as its child, so it can play out its end after leaving
      // the map. The same team coming back later gets a new sprite, and a drop arriving meanwhile
      // finds none.
      sprites_.erase(it);
      break;
    case Kind::Leave:
      s->pushTeamAction([s] { s->doTeamBack(UIWarBattleTeam::kBackTime); });
      sprites_.erase(it);
      break;
    case Kind::Strike:
      // The retreat is pushed from inside the shot's action, after doTeamCar() has put the queue
      // on hold, so it waits for the catapult. A team without one is not held and can turn back
      // directly.
      s->pushTeamAction([s] {
        s->doTeamCar(static_cast<float>(citybattle::kGateWalkTime));
        s->pushTeamAction([s] { s->doTeamBack(UIWarBattleTeam::kBackTime); });
      });
      strike(*s, o.reduction);
      sprites_.erase(it);
      break;
    default: break;
  }
}

void UIWarBattle::strike(UIWarBattleTeam&, std::optional<double> reduction) {
  engine::Node* holder = bound(*this, "ndWallAnima");
  if (!holder) return;
  // Strikes share the effect nodes: a later one restarts the crit and only
  // its change floats.
  floating_ = reduction;
  std::weak_ptr<bool> alive = alive_;
  engine::Node* crit = childOnce(*holder, "crit", {-525, 30});
  // The bar and the wall's look change when the crit animation calls back, not when the push
  // arrives. The callback reads floating_ at that moment: if a strike of 50 follows one of 30
  // before it, 50 is floated.
  portrait::SetSkeletonAnima(crit, "skeleton/ui/warcrit", "effect", core::function([this, alive](core::Args) {
                               if (alive.expired()) return core::Value();
                               showDurable(floating_);
                               app::music().playEffect(kCritSound);
                               engine::Node* h = bound(*this, "ndWallAnima");
                               if (h)
                                 portrait::SetSkeletonAnima(childOnce(*h, "critblast", {0, 30}),
                                                            "skeleton/ui/warcritblast", "effect",
                                                            core::function([](core::Args) { return core::Value(); }));
                               return core::Value();
                             }));
}

// With a reduction the change floats up as well; without one only the bar, the label and the wall
// are redrawn. A city without a wall is left untouched.
void UIWarBattle::showDurable(std::optional<double> reduction) {
  if (tmplDurable_ == 0) return;
  engine::Node* holder = bound(*this, "ndWallAnima");
  if (reduction && holder) {
    // The floating label is created at the first strike and used again for later ones.
    if (!float_) {
      float_ = core::Ref<UIWarbattleDurable>(
          dynamic_cast<UIWarbattleDurable*>(getApp().createView(UIWarbattleDurable::kViewName).get()));
      if (float_) holder->addChild(float_);
    }
    if (float_) float_->Show(*reduction, board_->rewarddevote.value_or(0));
  }
  const double c = field_->shownDurable();
  // The battle's own maximum counts once there is a record; before that the template's does. With
  // 300 left, a template of 1000 and a battle maximum of 1200, the label gets 300 and 1000 at
  // first, then 300 and 1200.
  const double m = battle_ ? app::numberField(battle_, "maxDurable") : tmplDurable_;
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgDurable")))
    bar->setPercent(static_cast<float>(citybattle::wallPercent(c, m)));
  if (engine::Node* label = bound(*this, "lbDurable")) {
    const core::Value v[] = {core::Value(c), core::Value(m)};
    app::ViewUtil::SetLocalString(label, core::Args(v, 2));
  }
  if (!holder) return;
  // Whether the wall is broken is judged against the template, not the battle's maximum. A broken
  // wall changes its skeleton and its flag is given none; childOnce() keeps one node for each
  // however often this runs.
  const bool broken = citybattle::wallBroken(c, tmplDurable_);
  portrait::SetSkeletonAnima(childOnce(*holder, "wall"), broken ? "skeleton/ui/warbadblast" : "skeleton/ui/warwall",
                             "effect3");
  portrait::SetSkeletonAnima(childOnce(*holder, "flag"),
                             broken ? std::nullopt : std::optional<std::string>("skeleton/ui/warwallflag"), "effect");
}

// battle_ still holds the finished record, which the data store no longer returns, so the result
// is opened from it before it is cleared. Clearing it is what makes onUpdate() treat the next
// record as a new battle.
void UIWarBattle::openResult() {
  openBattleResult(getApp(), core::Value(battle_), board_->defCountryId);
  battle_ = nullptr;
  core::Ref<guide::GuideWarMgr> guide = getApp().managerIfAny<guide::GuideWarMgr>();
  if (guide && guide->isGuide) guide->finishGuide2();
}

void UIWarBattle::battleTeamDrop(double teamId, std::vector<drop::Drop> drops, double keepWin) {
  const auto it = sprites_.find(teamId);
  // A team that is dying, leaving or striking has already left sprites_, so its drop is logged and
  // not shown.
  if (it == sprites_.end()) {
    kLog.info("can't find warbattleteam %s", core::formatNumber(teamId).c_str());
    return;
  }
  it->second->updateKeepWin(keepWin);
  // The sprites are children of this layer, so a sprite's position can be used in it unconverted.
  if (engine::Node* layer = bound(*this, "teamRoot"))
    floatTeamDrops(getApp(), *layer, it->second->getPosition(), drops);
}

void UIWarBattle::watch() {
  // Emptying the store before asking lets the reply handler take any replay it finds there as one
  // that came after this request.
  core::Ref<combat::CombatManager> combats = getApp().managerIfAny<combat::CombatManager>();
  // Replays that wait are of fights long over.
  while (combats && combats->PopWatchCombat(cityId_)) {
  }
  std::weak_ptr<bool> alive = alive_;
  // While the reply is on its way the view may go, the battle may end or a scene transition may
  // begin; each is tested before the watch scene is entered.
  auto reply = core::function([this, alive, combats](core::Args a) {
    if (alive.expired()) return;
    native::ReplyReader r(a);
    const std::string err = r.remaining() > 0 ? r.text() : "";
    if (!r.ok()) {
      kLog.error("the watch reply is refused: %s", r.error().c_str());
      return;
    }
    if (!err.empty()) {
      app::toasts().show(err, false);
      return;
    }
    // The reply itself brings at most an error text. The replay has to be in the combat manager by
    // now, or the player is told there is none.
    if (!combats || !combats->IsWatchCombatExist(cityId_)) {
      app::toasts().show(kNoReplay, false);
      return;
    }
    // Dropped, not put off, while a scene transition runs.
    if (!battle_ || !app::hasService<app::SceneEntry>() || app::TransitionUtil::SkipWhileInTransition()) return;
    const core::Value sceneArgs[] = {core::Value(cityId_), core::Value(battle_)};
    app::sceneEntry().enterScene(kWatchView, core::Args(sceneArgs, 2));
  });
  const core::Value fields[] = {core::Value(1)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_CityBattleWatchCombat, core::Args(fields, 1), true,
                                             core::Value(reply));
}

void registerUIWarBattle() { app::registerView<UIWarBattle>(UIWarBattle::kViewName); }

}  // namespace war::aftergate
