#pragma once
// The battle inside a war city after its gate fell, "war.uiwarbattle"
// (class UIWarBattle, told from the inner field by its view name; layout
// "ui/campaign_battle/campaign_main"): the attackers' line facing the
// defenders' behind the wall, whose sprites walk, teleport, wait, retreat,
// fade and strike the wall as the pushed places change
// (citybattle::GateField), around it the board both inner screens share,
// the drops over the teams, and the watch button. The end of the record
// opens the result; a record after that starts the field afresh.
//
// Argument: the city id.

#include <map>
#include <memory>
#include <optional>

#include "app/models/citybattle/gatefield.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/views/war/battleboard.hpp"
#include "app/views/war/fieldground.hpp"
#include "app/views/war/gatebattleteam.hpp"
#include "app/views/war/uiwarbattledurable.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::aftergate {

class UIWarBattle final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarbattle";
  static constexpr const char* kWatchView = "war.uiwarbattlewatch";
  static constexpr const char* kMusic = "audio/music/worldcity.mp3";
  static constexpr const char* kCritSound = "audio/sound/world/critblast.mp3";
  static constexpr const char* kNoReplay = "camera disappear";
  static inline const app::ViewClass<UIWarBattle> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattle"; }

  void onUpdate();
  void onUpdateHoly() { board_->drawHoly(); }
  // The drop push of a battle team (the war-map manager's drop callback).
  void battleTeamDrop(double teamId, std::vector<drop::Drop> drops, double keepWin);
  // The watch button's tap.
  void watch();

  const citybattle::GateField& field() const { return *field_; }
  // The sprites on the field by team id (leaving ones are not).
  const std::map<double, core::Ref<UIWarBattleTeam>>& sprites() const { return sprites_; }
  std::optional<double> defCountryId() const { return board_->defCountryId; }
  app::WorldMapViewUtil* camera() const { return ground_.camera(); }
  int shownTiles(const std::string& holder) const { return ground_.shownTiles(holder); }

  // BGM for the music scanner: gatebattle_binding.cpp.
  CORE_BOUND_MEMBERS(UIWarBattle, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  // The rows as the field reads them: a place with no marker is off the field.
  std::vector<citybattle::GateRow> rows();
  void apply(const citybattle::GateOrder& order);
  void strike(UIWarBattleTeam& sprite, std::optional<double> reduction);
  void showDurable(std::optional<double> reduction);
  void openResult();
  engine::Vec2 marker(citybattle::Side side, int place);
  // How many place markers the side has, from 1 on.
  int markers(citybattle::Side side);

  double cityId_ = 0;
  double tmplDurable_ = 0;
  core::Value city_;
  core::Ref<core::HostObject> battle_;
  bool seen_ = false;
  std::optional<citybattle::GateField> field_;
  std::optional<BattleBoard> board_;
  FieldGround ground_;
  std::map<double, core::Ref<UIWarBattleTeam>> sprites_;
  core::Ref<UIWarbattleDurable> float_;
  std::optional<double> floating_;  // the change the crit animation will float
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIWarBattle();

}  // namespace war::aftergate
