#pragma once
// Page 8 of the season window ("liveness.uiactivityorange"): the
// limited-hero event from the season's start, its two heroes earned by the
// player's count and claimed once each, the server's ranking of the event
// and its reward tiers; a link to the tavern. The page sends 1 on opening
// and 0 on leaving; the server's rankings of that number arrive through a
// handler registered once for the app's life, and the last one is kept for
// the next page.

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}
namespace native {
class QelNetMsg;
}

namespace liveness {

struct LimitedRankRow {
  double playerId = 0;
  std::string name;
  double times = 0;
  double score = 0;
  double rank = 0;
};

class UIActivityOrange final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "liveness.uiactivityorange";
  static constexpr const char* kRowView = "activity.uiactivityorangenode";
  static constexpr const char* kTierView = "activity.uiactivityorangenode1";
  static constexpr const char* kEventTable = "config/activity/limitedhero/limitedhero";
  static constexpr const char* kTierFolder = "config/activity/limiteddrop/";
  static constexpr const char* kClaimed = "领取成功";
  static constexpr const char* kNone = "无";
  // A player outside the ranking with this count reads as the last tier.
  static constexpr double kRankedTimes = 6;
  static constexpr float kRowHeight = 20;
  static constexpr float kTierWidth = 160;
  static inline const app::ViewClass<UIActivityOrange> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_orange"}};

  // The module's entries (no page needed).
  static bool isShowing();
  static bool IsHaveDot();
  static void init();
  static const std::vector<LimitedRankRow>& rankDataList();
  static UIActivityOrange* openPage();
  // The ranking push as the handler takes it.
  static void onRankPush(native::QelNetMsg& msg);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityOrange"; }

  void onUpdate();
  void refreshRankData();
  // The tiers of an event row and maxRank, the last tier's fromrank.
  static std::pair<std::vector<core::Value>, double> getDropInfo(const core::Value& tmpl);
  static std::string getTimeStr(double time);
  // Hero i's claim (1 or 2), as a tap.
  void claim(int i);
  const core::Value& tmpl() const { return tmpl_; }
  double shownHero() const { return shownHero_; }
  app::UtilTableView* rankList() const { return rankList_.get(); }
  app::UtilTableView* tierList() const { return tierList_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void onCleanup();
  void drawHero(int i, double tmplId, double required, double times, double bits);

  core::Value tmpl_;
  core::Ref<app::UtilTableView> rankList_;
  core::Ref<app::UtilTableView> tierList_;
  double shownHero_ = 0;
  core::Ref<engine::Node> image_;
  bool cleaned_ = false;
};

void registerActivityOrange();

}  // namespace liveness
