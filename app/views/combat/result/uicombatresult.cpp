/*
 * Shows a finished battle in two pages: building the view lays out the loss rows, and the first
 * close swaps them for the hero and drop cells. The field held in field_ feeds both pages, and
 * without it the buttons do almost nothing. The visibility of btnSwitch doubles as the page state:
 * while it shows, closing moves on to the reward page, and once it is hidden, closing leaves the
 * battle. A server-checked battle builds the second page only in the answer to BattleEnd, since
 * the reward is read from the field at that moment.
 */
#include "app/views/combat/result/uicombatresult.hpp"

#include <algorithm>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/combat/result/viewbits.hpp"
#include "core/callable.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace combatresult {

using namespace app::nodebits;
using namespace viewbits;

namespace {

// Gives nil while the reward is not a table, so callers can ask for a key before any reward has
// been stored.
core::Value rewardField(const combat::CombatField& f, const char* key) {
  return f.m_tReward.isTable() ? f.m_tReward.asTable().get(key) : core::Value();
}

}  // namespace

void UICombatResult::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& a = core::arg(args, 0);
  if (auto* h = a.isHost() ? dynamic_cast<FieldHandle*>(&a.asHost()) : nullptr) field_ = h->field;
  // The handle in the arguments wins; the manager's current field is only the fallback.
  if (!field_) {
    if (combat::CombatManager* cm = getApp().manager<combat::CombatManager>().get()) field_ = cm->field;
  }
  for (const char* b : {"btnSwitch", "btnClose"})
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*this, b))) w->setSwallowTouches(true);
  onClick(bound(*this, "btnSwitch"), [this] { pressSwitch(); });
  onClick(bound(*this, "btnClose"), [this] { pressClose(); });
  show(bound(*this, "nodeHero"), false);
  show(bound(*this, "nodeDrop"), false);
  // The buttons are wired and the reward rows hidden before this return, so a view without a field
  // still comes up in a defined state.
  if (!field_) return;
  buildLossRows();
  // Any result other than RESULT_WIN takes the losing music and animation.
  const bool win = field_->m_nResult == combat::RESULT_WIN;
  BGM = win ? kWinMusic : kLoseMusic;
  if (engine::layout::Timeline* t = getResourceTimeline()) {
    // A timeline that already has a target is not run on the node a second time.
    if (!t->getTarget()) getResourceNode()->runAction(core::Ref<engine::Action>(t));
    t->play(win ? "win" : "lost", false);
  }
  show(bound(*this, "ndTimeOut"), field_->m_bAllTimeOut);
  // The label follows the same flag that pressSwitch uses to choose between a new attempt and a
  // replay.
  setText(bound(*this, "lbSwitch"), field_->m_bSyncRecord ? kRetry : kReplay);
  show(bound(*this, "btnSwitch"), true);
}

void UICombatResult::buildLossRows() {
  auto* data = getApp().manager<playerdata::PlayerDataMgr>().get();
  const core::Value playerId = data ? data->m_nPlayerID : core::Value();
  // An absent isAttack is passed on as nil, which keeps it distinct from false.
  const ProtectSource source = [](double src, std::optional<bool> isAttack) -> double {
    return city::CityMgr::GetChurchProtectSource(src, isAttack ? core::Value(*isAttack) : core::Value());
  };
  engine::Node* holder = bound(*this, "nodeSoldier");
  auto* list = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "lySoldier"));
  if (!holder) return;
  float y = 0;
  for (const LossRow& row : LossRows(*field_, playerId, source)) {
    core::Ref<app::ViewBase> v = getApp().createView(NodeResultSoldier::kViewName, {});
    auto* cell = dynamic_cast<NodeResultSoldier*>(v.get());
    // A row whose cell cannot be made is skipped before y moves, so it leaves no gap.
    if (!cell) continue;
    cell->Fill(row, city::CityMgr::GetChurchSoldierLv());
    holder->addChild(v);
    const engine::Rect box = app::ViewUtil::NodeBox(*cell);
    // Centres the cell on the holder's x and puts its top edge at y, cancelling the box's own
    // origin. With boxes of 600 by 80 at origin 0, the first cell goes to (-300, -80) and the
    // second to (-300, -160).
    cell->setPosition(engine::Vec2(-box.origin.x - box.size.width / 2, y - (box.origin.y + box.size.height)));
    y -= box.size.height;
    rows_.emplace_back(cell);
  }
  if (list) {
    const engine::Size size = list->getContentSize();
    // y has run downwards, so -y is the total row height. In a 300 high list, three rows of 80
    // keep 300, while five rows stretch it to 400. The holder then sits at that height so that the
    // rows hang from the top.
    const float height = std::max(size.height, -y);
    list->setInnerContainerSize(engine::Size(size.width, height));
    holder->setPosition(engine::Vec2(size.width / 2, height));
  }
}

void UICombatResult::pressSwitch() {
  if (!field_) return;
  // Read once before ReStart, so the restart argument and the branch below rest on the same value.
  const bool sync = field_->m_bSyncRecord;
  field_->ReStart(!sync);
  if (sync) {
    field_->m_nResult = 0;
    if (combat::CombatManager* cm = getApp().manager<combat::CombatManager>().get()) cm->BattleEnd(core::Value());
  }
  app::TransitionUtil::TransitionScene(combat::CombatManager::kDoor, combat::CombatManager::kCombatScene);
}

void UICombatResult::pressClose() {
  if (app::globalSettings().get("IS_EDITOR").truthy()) {
    getApp().enterScene("editor.MainScene");
    return;
  }
  if (!field_) return;
  engine::Node* sw = bound(*this, "btnSwitch");
  if (sw && sw->isVisible()) {
    // Hiding the button first makes this branch run once: a second press cannot send BattleEnd
    // again.
    sw->setVisible(false);
    if (field_->m_bSyncRecord) {
      if (combat::CombatManager* cm = getApp().manager<combat::CombatManager>().get()) {
        core::Ref<core::Callable> done = core::function([this](core::Args) {
          switchToEnd();
          return core::Value();
        });
        cm->BattleEnd(core::Value(app::ViewUtil::SafeAckFunc(this, done)));
      }
    } else {
      switchToEnd();
    }
    return;
  }
  // A checked battle can leave only once its reward holds "protect"; a replayed or unchecked one
  // needs no reward.
  if (!rewardField(*field_, "protect").isNil() || !field_->m_bSyncRecord) {
    if (combat::CombatManager* cm = getApp().manager<combat::CombatManager>().get()) cm->CombatResult();
  }
}

void UICombatResult::switchToEnd() {
  if (!field_) return;
  auto* data = getApp().manager<playerdata::PlayerDataMgr>().get();
  auto* heroes = getApp().manager<hero::HeroManager>().get();
  const core::Value expList = rewardField(*field_, "exp");

  engine::Node* heroRow = bound(*this, "nodeHero");
  // The conditional yields a temporary vector that this reference keeps alive; a field without an
  // attacking army gives no hero cells.
  const auto& teams =
      field_->m_tAtkArmy ? field_->m_tAtkArmy->m_tTeamList : std::vector<std::shared_ptr<combat::CombatTeam>>{};
  for (std::size_t i = 0; i < teams.size() && heroRow && data; ++i) {
    const double teamId = app::recordField(teams[i]->info, "teamId").numberOr(-1);
    core::Ref<core::HostObject> team = data->GetPlayerData("team", teamId);
    // Teams or heroes are looked up by id in the player data, and a team not found there gets no
    // cell.
    if (!team) continue;
    core::Ref<core::HostObject> hero = data->GetPlayerData("hero", team->member("heroId").numberOr(-1));
    const core::Value heroValue = hero ? core::Value(hero) : core::Value();
    const core::Value tmpl =
        heroes ? heroes->GetHeroTemplate(app::recordField(heroValue, "tmplId").numberOr(0)) : core::Value();
    std::optional<double> levelMax;
    if (heroes)
      levelMax = heroes->growth.GetLevelMaxExp(app::recordField(tmpl, "quality").numberOr(1),
                                               app::recordField(heroValue, "level").numberOr(1));
    // The experience list counts from 1, so team i = 0 reads key 1. A missing entry counts as 0.
    const double gained = expList.isTable() ? expList.asTable().get(static_cast<double>(i + 1)).numberOr(0) : 0;
    core::Ref<app::ViewBase> v = getApp().createView(NodeResultHero::kViewName, {});
    auto* cell = dynamic_cast<NodeResultHero*>(v.get());
    if (!cell) continue;
    cell->Fill(heroValue, tmpl, gained, levelMax);
    // The place comes from the team's index and the full team count, so a skipped team leaves its
    // place empty.
    cell->setPosition(
        engine::Vec2(static_cast<float>(HeroCellX(static_cast<int>(i), static_cast<int>(teams.size()))), 0));
    heroRow->addChild(v);
    heroes_.emplace_back(cell);
  }
  const float heroHeight = heroes_.empty() ? 0 : static_cast<float>(kHeroCellHeight);

  engine::Node* dropRow = bound(*this, "nodeDrop");
  const std::vector<drop::Drop> rewards = RewardList(field_->m_tReward);
  float dropHeight = dropRow ? app::ViewUtil::NodeBox(*dropRow).size.height : 0;
  float x = 0;
  for (std::size_t k = 0; k < rewards.size() && dropRow; ++k) {
    core::Ref<app::ViewBase> v = getApp().createView(NodeResultDrop::kViewName, {});
    auto* cell = dynamic_cast<NodeResultDrop*>(v.get());
    if (!cell) continue;
    cell->Fill(rewards[k]);
    const engine::Rect box = app::ViewUtil::NodeBox(*cell);
    // Starts half the row's span to the left so the drops are centred: three cells of width 100
    // stand at -100, 0 and 100.
    if (k == 0) x = -box.size.width * static_cast<float>(rewards.size() - 1) / 2;
    cell->setPosition(engine::Vec2(x, 0));
    x += box.size.width;
    dropHeight = std::max(dropHeight, box.size.height);
    dropRow->addChild(v);
    drops_.emplace_back(cell);
  }
  // Each row moves by half the other's height, heroes up and drops down. With drops 120 high the
  // hero row stands at y = 60; with no heroes the drop row stays at 0.
  if (heroRow) heroRow->setPosition(engine::Vec2(heroRow->getPosition().x, dropHeight / 2));
  if (dropRow) dropRow->setPosition(engine::Vec2(dropRow->getPosition().x, -heroHeight / 2));
  show(bound(*this, "lySoldier"), false);
  show(heroRow, true);
  show(dropRow, true);
  for (auto& h : heroes_) h->Show();
  for (std::size_t k = 0; k < drops_.size(); ++k) drops_[k]->Show(DropShowDelay(static_cast<int>(k)));
  if (heroes) heroes->TriggerHeroUpgrade();
  // With nothing to show, the page is passed over. Coming from pressClose the button is already
  // hidden, so this call takes the leaving branch and does not loop back here.
  if (heroes_.empty() && drops_.empty()) pressClose();
}

// The cell views are registered along with the screen, because it creates them by name.
void registerUICombatResult() {
  app::registerView<UICombatResult>(UICombatResult::kViewName);
  registerResultCells();
}

}  // namespace combatresult
