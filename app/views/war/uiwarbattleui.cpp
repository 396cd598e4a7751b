/*
 * Keeps a battle HUD drawn from the city's "warcitybattle" record. Creation sets up the board and
 * then draws once. Later changes to the player data the board names draw it again through the same
 * update. That update finds the record, hands it to the board, and copies the board's defending
 * country and devotion reward out for others to read.
 */
#include "app/views/war/uiwarbattleui.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {}  // namespace

void UIWarBattleUI::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  cityId_ = core::arg(args, 0).numberOr(0);
  board_.emplace(*this, cityId_, kStrip);
  board_->wire(true);
  const std::vector<std::string> tags = battleTags();
  app::ViewUtil::ListenPlayerDataChange(this, tags, [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
  const float half = engine::Director::instance().getVisibleSize().height / 2;
  // Both nodes keep their x. A visible height of 720 puts the top at 360 and the bottom at -360.
  if (engine::Node* top = bound(*this, "ndTop")) top->setPosition({top->getPosition().x, half});
  if (engine::Node* bottom = bound(*this, "ndBottom")) bottom->setPosition({bottom->getPosition().x, -half});
}

void UIWarBattleUI::onUpdate() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return;
  core::Ref<core::HostObject> found;
  // The first find goes by city id, later ones by the held record's dataId, so the HUD stays with
  // the battle it began with.
  if (!battle_) {
    auto f = core::Table::map({{core::Value("cityId"), core::Value(cityId_)}});
    found = data->GetPlayerDataOne("warcitybattle", f.get());
  } else {
    found = data->GetPlayerData("warcitybattle", app::numberField(battle_, "dataId"));
  }
  // With no record the last drawing stays.
  if (!found) return;
  battle_ = found;
  board_->draw(found);
  defCountryId = board_->defCountryId;
  rewarddevote = board_->rewarddevote;
}

void UIWarBattleUI::onUpdateHoly() { board_->drawHoly(); }

void registerUIWarBattleUI() { app::registerView<UIWarBattleUI>(UIWarBattleUI::kViewName); }

}  // namespace war
