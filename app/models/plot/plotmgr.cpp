/*
 * Chooses the next plot to show and opens it as a view over the running scene. TriggerPlot gathers
 * the queued plot ids and a picture of the screen, lets plotCandidates turn them into an ordered
 * list, and opens the first candidate that has a template. Templates come from plots_, whose
 * records pass the check set up in the constructor. TriggerPlot does nothing without a "plot" row
 * in the player data; ForceOpenPlot does not ask for one.
 */
#include "app/models/plot/plotmgr.hpp"

#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace plot {
namespace {

const core::LogDomain kLog("plot");

double num(const core::Ref<core::HostObject>& r, const char* name) { return r ? r->member(name).numberOr(0) : 0; }

}  // namespace

PlotMgr::PlotMgr(app::MyApp& app, std::string key) : PlotMgr(app, std::move(key), Options{}) {}

PlotMgr::PlotMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), plots_(kFolder, [&] {
        app::RecordFamily::Options o = app::RecordFamily::over(std::move(options.reader));
        o.wholeIdsOnly = true;
        o.check = [](double id, core::Value record) -> core::Value {
          if (!record.isTable()) return {};
          checkPlotRecord(id, record);
          // Written after the check, this replaces whatever id the record carried, so the record
          // agrees with the id it was asked for by.
          record.asTable().set("id", core::Value(id));
          return record;
        };
        return o;
      }()) {}

core::Value PlotMgr::findPlotTmpl(double id) { return plots_.get(id); }

core::Value PlotMgr::GetPlotTmpl(double id) {
  core::Value record = plots_.get(id);
  if (!record.isTable()) core::raise("plot no tmpl " + core::formatNumber(id));
  return record;
}

core::Ref<engine::Node> PlotMgr::ForceOpenPlot(double id) {
  // Called for its raise alone: an id without a template stops here, before a view is made.
  GetPlotTmpl(id);
  const core::Value arg(id);
  core::Ref<app::ViewBase> view = getApp().createView(kViewName, core::Args(&arg, 1));
  if (!view) return {};
  // A view that already has a parent is left where it is; with no running scene, nothing is
  // attached here and the view is still returned.
  if (engine::Node* scene = engine::Director::instance().getRunningScene(); scene && !view->getParent())
    scene->addChild(core::Ref<engine::Node>(view.get()), kZOrder);
  return core::Ref<engine::Node>(view.get());
}

PlotQueue PlotMgr::readQueue() const {
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> r = data ? data->GetPlayerDataOne("plot") : nullptr;
  return {num(r, "cityPlotId"), num(r, "mapPlotId"), num(r, "worldPlotId"), num(r, "combatPlotId")};
}

PlotScreen PlotMgr::readScreen() const {
  PlotScreen s;
  if (engine::Node* scene = engine::Director::instance().getRunningScene()) {
    const auto& children = scene->getChildren();
    // Names are listed last child first, and a combat scene without a numeric status leaves the
    // choice of combatStatus to an earlier child.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      s.children.push_back((*it)->getName());
      if ((*it)->getName() == kCombatScene && !s.combatStatus) {
        const core::Value status = (*it)->member("m_nSceneStatus");
        if (status.isNumber()) s.combatStatus = status.asNumber();
      }
    }
  }
  s.miniMap = app::ViewUtil::SearchUINode(kWarMiniMap) != nullptr;
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  if (!data) return s;
  s.holyCity = data->GetPlayerDataOne("holycity") != nullptr;
  s.playerLevel = num(data->GetPlayerDataOne("player"), "level");
  if (core::Ref<core::Table> all = data->GetPlayerDataAll("lsTempData"))
    all->forEach([&](const core::Value&, const core::Value& r) {
      if (!r.isHost()) return;
      core::Ref<core::HostObject> h(&r.asHost());
      s.hints.push_back({num(h, "dataId"), num(h, "type"), num(h, "param"), num(h, "value")});
    });
  return s;
}

core::Ref<engine::Node> PlotMgr::TriggerPlot() {
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  if (!data || !data->GetPlayerDataOne("plot")) return {};
  for (const PlotCandidate& c : plotCandidates(readQueue(), readScreen())) {
    // findPlotTmpl is used because GetPlotTmpl would raise and end the walk. With candidates 12
    // and 15 and no template for 12, the first call logs 12, later calls pass it silently, and 15
    // opens.
    if (!findPlotTmpl(c.id).isTable()) {
      // A queued plot without a file opens nothing; the walk goes on.
      if (missingReported_.insert(c.id).second) kLog.error("plot no tmpl %s", core::formatNumber(c.id).c_str());
      continue;
    }
    if (c.raidNotice) app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Raid_TutorialPlotOpen, {});
    return ForceOpenPlot(c.id);
  }
  return {};
}

void registerPlotMgr() { app::registerManager<PlotMgr>(PlotMgr::kKey); }

}  // namespace plot
