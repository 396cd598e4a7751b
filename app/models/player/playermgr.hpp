#pragma once
// The player model ("player.playermgr"): the lord level table (the
// experience that fills each level, from level 1; its length is the top
// level), the watch on the player's record that reports level-ups and
// renames to the channel, and the offer a level-up earns (the month card
// or the growth plan), shown when the tutorial's trigger pass asks for it
// while a root scene is on screen.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/viewbase.hpp"

namespace player {

// The offers a level-up may leave pending.
inline constexpr int kOfferMonthCard = 1;
inline constexpr int kOfferGrowthPlan = 2;

// The offer after a rise from lastLevel to level: the month card when its
// level is crossed and no card runs, else the growth plan when one of its
// levels is crossed and it was never bought, else the pending one as it was.
std::optional<int> offerAfter(double lastLevel, double level, bool monthCard, bool growthPlanBought,
                              std::optional<int> pending);

class PlayerMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "player.playermgr";
  static constexpr const char* kLevelFile = "config/playerexp/exp";
  static constexpr const char* kOfferView = "activity.uiactivitypopview";
  static constexpr const char* kGrowthPlanTable = "paygrowplan";

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };

  PlayerMgr(app::MyApp& app, std::string key);
  PlayerMgr(app::MyApp& app, std::string key, Options options);
  std::string_view typeName() const override { return "PlayerMgr"; }

  // Reads the level table and starts the watch on "player" and
  // "playerReset".
  void init() override;

  // The experience that fills that level; nothing past the table.
  std::optional<double> GetLevelMaxExp(double level) const;
  // The number of lord levels the table holds.
  int topLevel() const;
  // Shows the pending offer over the running scene when a root scene is
  // there, and gives its view; nothing otherwise (the offer stays).
  core::Ref<app::ViewBase> PopActivityTypeView();
  // Chooses the pending offer after a rise (the level watch calls it).
  void PopCardView(double lastLevel, double level);

  // The level watch, on every change listing "player".
  void onPlayerChange();
  // A switch to another player: the next change is a first sighting.
  void onPlayerReset() { playerLv.reset(); }

  // The table as read (a list), nothing when the file gave none.
  core::Value levelTmpls;
  std::optional<double> playerLv;
  std::optional<std::string> playerName;
  std::optional<int> popViewType;

  // By name: playermgr_binding.cpp.
  CORE_BOUND_MEMBERS(PlayerMgr, ManagerBase)

 private:
  Options options_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerPlayerMgr();

}  // namespace player
