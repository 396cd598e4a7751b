/*
 * Draws one battle report as an inbox row: outcome, resources, one loss line per own team, and the
 * mail's texts. onUpdate looks up the report's ex item, derives both sides from it and rebuilds
 * the loss lines, then grows the row by the room they take. The ex item stays in exItem_, which is
 * what the replay button uses later.
 */
#include "app/views/mail/uimailinboxbattlelognode.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/mail/replay.hpp"
#include "app/views/mail/uimail.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

using app::nodebits::bound;
using app::nodebits::show;

void UIMailinboxBattlelogNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Measures the layout before onUpdate first changes it; grow() at the end of onUpdate relies on
  // this.
  body_.measure(*this, {"bgDrop", "bgCost"}, 0);
  app::nodebits::onClick(bound(*this, "btCamera"), [this] { replay(); });
}

void UIMailinboxBattlelogNode::replay() { startReplay(getApp(), exItem_); }

void UIMailinboxBattlelogNode::onUpdate(const core::Value& entry) {
  app::MyApp& app = getApp();
  auto data = app.manager<playerdata::PlayerDataMgr>();
  const core::Value record = app::recordField(entry, "data");
  // Replaced on each update, so a press on the button replays the battle the row shows now.
  exItem_ = UIMail::GetMailExParam(*data, app::numberField(record, "dataId"));
  show(*this, "btCamera", true);
  show(*this, "noCamera", false);

  const OwnSide side = ownSide(exItem_.get(), data->m_nPlayerID);
  const int outcome = reportOutcome(exItem_.get());
  const bool won = outcome == combat::RESULT_WIN;
  show(*this, "VictoryFlag", won);
  // There is no third state: an outcome other than RESULT_WIN shows the defeat flag, a draw
  // included.
  show(*this, "failFlag", !won);
  const core::Value isDefence = exItem_ ? exItem_->get("isDefence") : core::Value();
  // Just a non-zero number counts as defending; a missing field or another type gives the "gained"
  // title.
  const bool defended = isDefence.isNumber() && isDefence.asNumber() != 0;
  app::nodebits::setText(bound(*this, "lbMailBattleDrop"), defended ? kLost : kGained);

  engine::Node* content = bound(*this, "mailContent");
  const std::vector<drop::Drop> drops = dropEntries(exItem_.get(), soldierKnown(app));
  show(*this, "bgDrop", !drops.empty());
  if (!drops.empty()) flowEntries(app, drops, content, bound(*this, "ndDrop"));

  engine::Node* cost = bound(*this, "ndCost");
  // The lines hang below ndCost, so they must leave the tree before the map forgets them, or a
  // reused row would show the previous report's losses too.
  for (auto& [pos, line] : lines_) line->removeFromParent();
  lines_.clear();
  // Starts over for each entry, then gains 25 per line: two teams give 15 + 25 + 25 = 65.
  extra_ = kBaseExtra;
  const SoldierKnown known = soldierKnown(app);
  show(cost, !side.lossesByPosition.empty());
  show(*this, "ndCostEmpty", side.lossesByPosition.empty());
  if (cost)
    for (const auto& [pos, losses] : side.lossesByPosition) {
      const std::vector<drop::Drop> entries = lossEntries(losses, known, true);
      extra_ += kLineExtra;
      core::Ref<engine::Node> line = engine::Node::create();
      // The map's size is the number of lines already placed, so the first line sits at ndCost's
      // own y and the next one 60 lower.
      line->setPosition({0, cost->getPosition().y - kLineGap * static_cast<float>(lines_.size())});
      cost->addChild(line);
      lines_[pos] = line.get();
      flowEntries(app, entries, content, line.get());
    }

  app::nodebits::setText(bound(*this, "mailName"), app::textField(record, "name"));
  const double age = static_cast<double>(app::SyncTimer::GetServerTime().first) - app::numberField(record, "time");
  app::nodebits::setText(bound(*this, "mailTime"), ageText(age));
  app::nodebits::setRich(bound(*this, "mailDesc"), app::textField(record, "desc"));
  // Comes last, when extra_ holds the sum for all loss lines.
  body_.grow(extra_);
}

}  // namespace mail
