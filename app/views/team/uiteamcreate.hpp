#pragma once
// Team creation "team.uiteamcreate" (layout "ui/troops/troops_create", with
// its "in" and "out" animations; "out" raises "close"): the player picks the
// hero that leads the team at one position, which forms a team at an empty
// position, gives a team another hero (Team_Create: hero, position) or
// dissolves it (Team_Destroy: team). A hero of the same template as another
// team's leader is never offered. The list cells are "team.uiteamcreatenode",
// hero heads at 0.4 in a 150 by 170 cell.
//
// Arguments: parent (the running scene), the team record or nothing, the
// team position.

#include <memory>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}
namespace engine::layout {
class Timeline;
}
namespace heroview {
class HeroTalent;
}

namespace team {

class UITeamCreateNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uiteamcreatenode";
  static constexpr float kWidth = 150;
  static constexpr float kHeight = 170;
  static constexpr const char* kHeroHead = "hero.uiherohead";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITeamCreateNode"; }
  // The hero, tap function, chosen, busy, add, in team, dot: as the head.
  void Update(const core::Value& hero, const core::Value& click, bool chosen, bool busy, bool add, bool inTeam,
              bool dot);
  app::ViewBase* head() const { return head_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::ViewBase> head_;
};

class UITeamCreate final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uiteamcreate";
  static constexpr const char* kLayout = "ui/troops/troops_create";
  static inline const app::ViewClass<UITeamCreate> kViewClass{{.RESOURCE_FILENAME = kLayout}};
  static constexpr const char* kAdd = "添加英雄";
  static constexpr const char* kChange = "更换英雄";
  static constexpr const char* kTired = "当前英雄疲劳中，暂时无法更换";
  static constexpr const char* kTiredDismiss = "当前英雄疲劳中，暂时无法更解散";
  static constexpr const char* kLowerCap = "英雄带兵上限减少，是否确认更换？";
  static constexpr const char* kDismissAsk = "确定要删除这只队伍吗？";

  using ViewBase::ViewBase;
  ~UITeamCreate() override;
  std::string_view typeName() const override { return "UITeamCreate"; }

  void onUpdate();
  void choose(const core::Value& hero);
  void pressSure();
  void pressDismiss();
  // Plays "out"; its "close" removes the popup.
  void close();

  const std::vector<core::Value>& allHero() const { return allHero_; }
  const core::Value& selHeroData() const { return sel_; }
  const core::Value& origHeroData() const { return orig_; }
  app::UtilTableView* heroTable() const { return table_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  double capOf(const core::Value& hero);
  // The team now at the position (the record at the time of the press).
  core::Value currentTeam();
  bool tired();
  // hintLevel: the level the skill hint tells on a tap.
  void drawSkill(engine::Node* cell, const core::Value& skillTmpl, double level, double extra, bool locked,
                 double hintLevel);

  core::Value team_;
  core::Value orig_;
  core::Value sel_;
  double teamIdx_ = 0;
  std::vector<core::Value> allHero_;
  core::Ref<app::UtilTableView> table_;
  core::Ref<engine::layout::Timeline> timeLine_;
  std::vector<std::unique_ptr<heroview::HeroTalent>> talents_;
};

void registerUITeamCreate();

}  // namespace team
