/*
 * Runs the troops scene by switching one page area between a team page and the wall page. Tab
 * presses arrive in choose, which holds at most one of the two pages once it has finished: the
 * team page is re-pointed among team tabs and dropped for the wall, and the reverse. The red dots
 * are computed apart from the pages, from the player's team records, at creation and whenever
 * soldier records change.
 */
#include "app/views/team/uiteam.hpp"

#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/team/uiteampage.hpp"
#include "app/views/team/uiwallpage.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using app::nodebits::bound;

// The cast of a null reference gives null, so each getter also tells whether its page is currently
// held. The casts need the complete page types, which the header merely declares.
UITeamPage* UITeam::teamPage() const { return dynamic_cast<UITeamPage*>(teamPage_.get()); }
UIWallPage* UITeam::wallPage() const { return dynamic_cast<UIWallPage*>(wallPage_.get()); }

void UITeam::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btClose"), [] { app::ViewStack::openBottom(); });
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  const double maxTeam = city ? city->GetMaxTeam() : 0;
  tab_ = app::Tab::create();
  for (int i = 1; i <= kTabs; ++i) {
    auto* bt = app::nodebits::boundButton(*this, "btTab", i);
    if (!bt) continue;
    // With two teams allowed, tabs 1, 2 and 4 show and 3 is hidden. Without a city manager the
    // limit is 0, which leaves the wall tab.
    bt->setVisible(i <= maxTeam || i == kTabs);
    tab_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this](int pos) {
      choose(pos);
      return true;
    });
  }
  tab_->ClickTabButton(app::nodebits::boundButton(*this, "btTab", 1));
  drawDots();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"teamsoldier", "homesoldier"},
                                        [this](const core::Value&, const core::Value&) { drawDots(); });
}

// Going from tab 1 to 3 keeps the page and changes its index; going from 4 to 2 makes a new page
// that gets its index as the creation argument. Without the page holder nothing changes.
void UITeam::choose(int tab) {
  engine::Node* holder = bound(*this, "nodePage");
  if (!holder) return;
  if (tab < kTabs) {
    if (!teamPage_) {
      const core::Value idx[] = {core::Value(static_cast<double>(tab))};
      teamPage_ = getApp().createView(UITeamPage::kViewName, core::Args(idx, 1));
      holder->addChild(teamPage_);
    } else {
      teamPage()->SetTeamIndex(tab);
    }
    teamPage_->setVisible(true);
    // The page is detached while the reference still holds it, then released; the null reference
    // makes the next visit create it anew.
    if (wallPage_) wallPage_->removeFromParent();
    wallPage_ = nullptr;
    return;
  }
  if (!wallPage_) {
    wallPage_ = getApp().createView(UIWallPage::kViewName);
    holder->addChild(wallPage_);
  }
  wallPage_->setVisible(true);
  if (teamPage_) teamPage_->removeFromParent();
  teamPage_ = nullptr;
}

void UITeam::drawDots() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto teams = getApp().manager<TeamManager>();
  for (int i = 1; i < kTabs; ++i) {
    auto* bt = app::nodebits::boundButton(*this, "btTab", i);
    if (!bt) continue;
    auto filter = core::Table::make();
    filter->set("pos", core::Value(static_cast<double>(i)));
    core::Ref<core::HostObject> t = data.GetPlayerDataOne("team", filter.get());
    // A position without a team record gets no dot, and the null test must come first because t is
    // dereferenced. The dot is looked up under its own button since all tabs use the same part
    // name.
    app::nodebits::show(app::ViewUtil::BoundNode(*bt, "sprDot"), t && teams->CanTeamAddSoldier(*t));
  }
  if (auto* bt = app::nodebits::boundButton(*this, "btTab", kTabs))
    app::nodebits::show(app::ViewUtil::BoundNode(*bt, "sprDot"), false);
}

void registerUITeam() { app::registerView<UITeam>(UITeam::kViewName); }

}  // namespace team
