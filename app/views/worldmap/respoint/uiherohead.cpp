/*
 * Shows one team's hero and follows the team's gather as a small state machine. Update binds the
 * team record and draws the head; the frame tick then runs check, which derives the state from the
 * team status, the point record and the server time and shows the busy mark or the chest. A tap
 * reads that state to choose between collecting and opening the hero scene. Until a team has been
 * bound, check and tap do nothing.
 */
#include "app/views/worldmap/respoint/uiherohead.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/herotemplates.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/whole.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

void UIHeroHead::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::nodebits::onClick(bound(*this, "btnHero"), [this] { tap(); });
  show(bound(*this, "panelBusy"), false);
  scheduleUpdate([this](float dt) { tick(dt); });
}

// The team is stored before its hero is looked up, so check can still follow a team whose hero or
// hero template is missing; just the head stays undrawn.
void UIHeroHead::Update(double teamId) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  teamData_ = data.GetPlayerData("team", teamId);
  if (!teamData_) return;
  core::Ref<core::HostObject> hero = data.GetPlayerData("hero", numberField(teamData_, "heroId"));
  if (!hero) return;
  app::HeroTemplates* heroes = app::heroTemplates();
  const core::Value tmpl = heroes ? heroes->heroTemplate(numberField(hero, "tmplId")) : core::Value();
  if (!tmpl.isTable()) return;
  if (engine::Node* q = bound(*this, "heroQuality"))
    app::QualityUtil::SetQuality(*q, app::numberFieldIf(tmpl, "quality"));
  app::PortraitUtil::SetIcon(bound(*this, "nodeIcon"),
                             core::Value("head/" + core::toDisplayText(tmpl.asTable().get("icon"))));
}

void UIHeroHead::tick(float dt) {
  elapsed_ += dt;
  // The test is strict and elapsed_ starts at 1, so the first frame with a positive dt passes it.
  // Later, frames of 0.25 seconds reach 1.0 on the fourth without a check and 1.25 on the fifth
  // with one.
  if (!(elapsed_ > kCheckEvery)) return;
  elapsed_ = 0;
  check();
}

// Follows a chain: the team's dataId finds the record, its buildId the building template, and that
// template's param the point template. On false, out may be partly filled, so use it only after
// true.
bool UIHeroHead::gather(Gather& out) {
  out.record = recordWhere(getApp(), "respoint", "teamId", numberField(teamData_, "dataId"));
  if (!out.record) return false;
  auto& buildings = *getApp().manager<BuildingManager>();
  out.building = buildings.GetBuildingTmpl(numberField(out.record, "buildId"));
  if (!out.building.isTable()) return false;
  out.point = getApp().manager<ResPoint>()->GetResPointTmpl(numberField(out.building, "param"));
  return out.point.isTable();
}

void UIHeroHead::check() {
  if (!teamData_) return;
  engine::Node* busy = bound(*this, "panelBusy");
  // Status 0 is the one way out of Complete, so it must be tested before the early return for that
  // state.
  if (numberField(teamData_, "status") == 0) {
    show(busy, false);
    state_ = GatherState::None;
    showChest(false);
    return;
  }
  // Without this return the next line would bring the busy mark back over a finished gather.
  if (state_ == GatherState::Complete) return;
  show(busy, true);
  Gather g;
  // Away on other business: the busy mark only.
  if (!gather(g)) return;
  // A start of 1000 and a gatherTime of 600 leave 100 at server time 1500, so the state is
  // Gathering; at 1600 nothing is left and it becomes Complete.
  const double remaining = numberField(g.record, "startTime") + numberField(g.point, "gatherTime") - serverNow();
  if (remaining <= 0) {
    state_ = GatherState::Complete;
    show(busy, false);
    showChest(true);
  } else {
    state_ = GatherState::Gathering;
    showChest(false);
  }
}

// Repeated calls with the same value change nothing: an existing chest is kept, so its animation
// is not restarted by each check.
void UIHeroHead::showChest(bool on) {
  if (!on) {
    if (chest_) chest_->removeFromParent();
    chest_ = nullptr;
    return;
  }
  if (chest_) return;
  chest_ = app::ViewUtil::SetSimpleSkeleton(bound(*this, "nodeBox"), kChest);
  if (chest_) {
    chest_->setPosition(0, 0);
    chest_->setAnimation(0, "animation", true);
  }
}

engine::Node* UIHeroHead::chest() const { return chest_.get(); }

void UIHeroHead::tap() {
  Gather g;
  // The gather is looked up again because the record may have gone since the last check; the tap
  // then opens the hero instead.
  if (state_ == GatherState::Complete && gather(g)) {
    const core::Value drops = g.point.asTable().get("dropList");
    // Both the flying currencies and the collect message depend on a dropList table; without one
    // the tap goes on to the hero.
    if (drops.isTable()) {
      engine::Node* from = chest_ ? chest_.get() : bound(*this, "nodeBox");
      const std::optional<engine::Vec2> at =
          from ? std::optional<engine::Vec2>(from->convertToWorldSpace({0, 0})) : std::nullopt;
      const core::Table& list = drops.asTable();
      // The table counts from 1, hence the inclusive upper bound.
      for (std::size_t i = 1; i <= list.length(); ++i) {
        const core::Value e = list.get(static_cast<double>(i));
        // Skipping an entry affects the animation alone, as the message below carries just the
        // building id.
        if (!e.isTable() || !e.asTable().get("const").truthy()) continue;
        if (numberField(e, "type") != drop::DROP_TYPE::Currency) continue;
        app::AnimationUtil::ResourceGet(core::wholeOr<int>(numberField(e, "param"), 0), numberField(e, "amount"), at,
                                        std::nullopt);
      }
      const core::Value fields[] = {core::Value(numberField(g.record, "buildId"))};
      // The state is not changed here: the chest stays until a check reads team status 0.
      app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_ResPointCollect, fields, true);
      return;
    }
  }
  if (!teamData_) return;
  core::Ref<core::HostObject> hero =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", numberField(teamData_, "heroId"));
  if (!hero) return;
  const core::Value args[] = {core::Value(numberField(hero, "dataId"))};
  app::sceneEntry().enterScene(kHeroScene, core::Args(args, 1));
}

void registerUIHeroHead() { app::registerView<UIHeroHead>(UIHeroHead::kViewName); }

}  // namespace worldmap
