/*
 * Fills the hint of a monster on the map and handles its two actions, fighting and sweeping. One
 * set of rules, worked out from the template and the server time, decides the guards block, the
 * remaining count, which drops are listed and which buttons work. Drops are built as nodes,
 * measured and then laid out in rows. A fight is sent as a battle request, and the hint closes
 * only when the reply carries no error.
 */
#include "app/views/worldmap/hint/hintmonster.hpp"

#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/worldmap/monster.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::grey;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

using namespace hint;

namespace {

// The layout's text with {1} replaced by the marked-up count.
std::string limitLine(engine::Node* label, double left) {
  // A label that is missing or is no text falls back to the bare placeholder, so the result is
  // just the count.
  auto* t = dynamic_cast<engine::ui::Text*>(label);
  std::string pattern = t ? t->getString() : "{1}";
  const std::string count = std::string(HintMonster::kLeftOpen) + core::formatNumber(left) + HintMonster::kLeftClose;
  // Only the first placeholder is replaced, and 3 is its length. With 5 left, "a {1} b" becomes "a
  // ", the marked-up 5 and " b"; a pattern without the placeholder gets the count at its end.
  if (const std::size_t at = pattern.find("{1}"); at != std::string::npos)
    pattern.replace(at, 3, count);
  else
    pattern += count;
  return pattern;
}

}  // namespace

void HintMonster::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId = core::arg(args, 0).numberOr(0);
  const core::Value go = core::arg(args, 1);
  const bool goMode = go.isCallable();
  buildingTmpl = buildingTemplate(getApp(), buildId);
  if (!buildingTmpl.isTable()) return;
  setText(bound(*this, "labelTitle"), core::toDisplayText(fieldOf(buildingTmpl, "name")));
  setText(bound(*this, "labelDesc"), core::toDisplayText(fieldOf(buildingTmpl, "enemyDesc")));

  const MonsterRules rules =
      monsterRulesOf(getApp(), buildingTmpl, static_cast<double>(app::SyncTimer::GetServerTime().first));
  engine::Node* enemy = bound(*this, "nodeEnemyInfo");
  if (rules.hasEnemy) {
    const std::optional<Guards> g = guardsOf(getApp(), buildingTmpl);
    // A missing guard record shows no guards block (it was reported).
    show(enemy, g.has_value());
    if (g) {
      localText(bound(*this, "labelEnemyLv"), {core::Value(g->level)});
      localText(bound(*this, "labelEnemyNum"), {core::Value(static_cast<double>(g->teams))});
    }
    engine::Node* limit = bound(*this, "lbTimeLimit");
    show(limit, rules.limited);
    if (rules.limited) {
      // The pattern is the label's own text, so it must be read before the next line empties it.
      // The label is emptied so that the plain text does not show beside the rich text.
      const std::string line = limitLine(limit, rules.left);
      setText(limit, "");
      // The count in the line's own size.
      auto* t = dynamic_cast<engine::ui::Text*>(limit);
      if (app::RichText* rich = app::nodebits::richOn(limit, t ? t->getFontSize() : 17)) rich->setString(line);
    }
  } else {
    show(enemy, false);
    show(bound(*this, "lbTimeLimit"), false);
  }
  show(bound(*this, "nodeDesc"), false);

  // The same first-kill rule picks the caption below, so list and caption must come from one rules
  // value.
  fillDrops(shownDrops(buildingTmpl, rules));
  show(bound(*this, "lbDropDesc", 1), rules.firstKill);
  show(bound(*this, "lbDropDesc", 2), !rules.firstKill);
  show(bound(*this, "lbFirstBlood"), rules.firstKill);

  show(bound(*this, "nodeAction"), true);
  engine::Node* combat = bound(*this, "btnCombat");
  engine::Node* goButton = bound(*this, "btnGo");
  // Two conditions must hold: no go mode, and rules that allow the fight.
  show(combat, !goMode && rules.fightAllowed);
  show(bound(*this, "btnVisit"), false);
  show(goButton, goMode);
  onClick(combat, [this] { fight(); });
  if (goMode) goOn(*this, goButton, go);

  // Kept in a member because the click handler tests it long after the rules value is gone.
  sweepable_ = rules.canSweep;
  engine::Node* sweep = bound(*this, "btSaodang");
  // The sweep button stays visible in go mode too; when sweeping is not allowed it is greyed and
  // the note becomes opaque.
  show(sweep, true);
  grey(sweep, !sweepable_);
  if (engine::Node* note = bound(*this, "lbSaodang")) note->setOpacity(sweepable_ ? 0 : 255);
  onClick(sweep, [this] {
    // Greying alone is not relied on to stop a click.
    if (!sweepable_) return;
    // buildId is read after HideHint, which may release the hint.
    core::Ref<HintMonster> keep(this);
    HideHint();
    const core::Value id(buildId);
    app::sceneViews().open(kSweepView, core::Args(&id, 1));
  });
}

// Works in two passes: the first creates and measures a node per entry, the second places them,
// since the flow needs the sizes of the whole list. The three vectors share one index and must
// grow together.
void HintMonster::fillDrops(const core::Value& list) {
  engine::Node* area = bound(*this, "lyDrop");
  if (!area || !list.isTable()) return;
  auto drops = getApp().managerIfAny<drop::DropManager>();
  std::vector<core::Ref<engine::Node>> nodes;
  std::vector<FlowBox> boxes;
  std::vector<engine::Vec2> origins;  // each box's lower-left corner from its node's origin
  const core::Table& t = list.asTable();
  for (std::size_t i = 1; i <= t.length(); ++i) {
    const core::Value entry = t.get(static_cast<double>(i));
    core::Ref<engine::Node> n = engine::Node::create();
    // The node joins the area before it is measured, because box and origin are both taken in
    // world space.
    area->addChild(n);
    if (drops) drops->SetNodeDrop(drop::dropOf(entry), *n);
    // The range replaces the value text, and must do so before measuring because it can change the
    // box's width.
    if (const std::optional<std::string> range = dropRangeText(entry)) setText(bound(*n, "dropVal"), *range);
    const engine::Rect box = n->getCascadeBoundingBox();
    const engine::Vec2 at = n->convertToWorldSpace({0, 0});
    nodes.push_back(n);
    boxes.push_back({box.size.width, box.size.height});
    // A node's content need not start at its own origin, so the offset between the two is kept for
    // placing.
    origins.push_back({box.origin.x - at.x, box.origin.y - at.y});
  }
  const std::vector<FlowPlace> places = flowDrops(boxes, area->getContentSize().width);
  const float top = area->getContentSize().height;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    nodes[i]->setPosition(static_cast<float>(places[i].x) - origins[i].x,
                          top + static_cast<float>(places[i].y - boxes[i].height) - origins[i].y);
}

// Asks for the battle with the template's id as the only field; the answer arrives later in the
// reply function.
void HintMonster::fight() {
  core::Ref<HintMonster> keep(this);
  HintMonster* self = this;
  core::Ref<core::Callable> reply =
      app::ViewUtil::SafeAckFunc(this, core::function([self](core::Args a) {
                                   const core::Value& m = core::arg(a, 0);
                                   auto* msg = m.isHost() ? dynamic_cast<native::QelNetMsg*>(&m.asHost()) : nullptr;
                                   // The first string of the reply is the error key. An argument
                                   // that is no network message also gives an empty string and is
                                   // handled as success.
                                   const std::string error = msg ? msg->ReadString() : std::string();
                                   if (!error.empty()) {
                                     app::toasts().show(core::toDisplayText(app::Localization::GetDesc(error)), false);
                                     // After an error the hint stays open, so the player can try
                                     // again.
                                     return core::Value();
                                   }
                                   self->HideHint();
                                   return core::Value();
                                 }));
  const std::vector<core::Value> fields{fieldOf(buildingTmpl, "id")};
  // Without a battle starter nothing can be fought; the hint stays.
  if (app::Battles* battles = app::battles())
    battles->startBattle(native::MSG_TAG::Map_Monster, fields, core::Value(reply));
}

void registerHintMonster() { app::registerView<HintMonster>(HintMonster::kViewName); }

}  // namespace worldmap
