// What data may read and call on the tutorial's manager.

#include "app/models/guide/guidemgr.hpp"
#include "core/callable.hpp"
#include "core/host_loose.hpp"
#include "core/table.hpp"

namespace guide {
namespace {

// Adapts the tutorial manager to loosely typed callers: each entry of the table unpacks its
// arguments, forwards to the manager and wraps the result as a core::Value. The manager keeps all
// the state; nothing is cached here except the table itself. Calls made only for their effect
// answer with an empty value, and so do lookups that find nothing. View arguments pass through
// nodeArg, which turns any value that is not an engine node into null, so the manager's methods
// receive null rather than a wrong type.
engine::Node* nodeArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

// No match becomes an empty value, so a caller can test the result directly; a match becomes a new
// table on each call, with the keys name, view and info.
core::Value matchValue(const std::optional<Match>& m) {
  if (!m) return {};
  return core::Value(core::Table::map({{"name", m->name}, {"view", core::Value(m->view)}, {"info", m->info}}));
}

// The id is a template argument so that every constant gets a plain function of the shape field()
// takes; the manager parameter is there only for that shape. For example
// funcDef<GuideMgr::FuncDef_Tavern> answers 6.
template <int Id>
core::Value funcDef(GuideMgr&) {
  return core::Value(Id);
}

// The lambda fills the table on the first call and later calls return the same object. It has to
// be static because a reference to it is handed out.
const core::MemberTable<GuideMgr>& members() {
  static const auto table = [] {
    core::MemberTable<GuideMgr> t;
    t.field("FuncChangeTag", [](GuideMgr&) { return core::Value(GuideMgr::FuncChangeTag); })
        .field("FuncDef_City", funcDef<GuideMgr::FuncDef_City>)
        .field("FuncDef_Transport", funcDef<GuideMgr::FuncDef_Transport>)
        .field("FuncDef_Hero", funcDef<GuideMgr::FuncDef_Hero>)
        .field("FuncDef_HomeWork", funcDef<GuideMgr::FuncDef_HomeWork>)
        .field("FuncDef_AimTask", funcDef<GuideMgr::FuncDef_AimTask>)
        .field("FuncDef_Tavern", funcDef<GuideMgr::FuncDef_Tavern>)
        .field("FuncDef_Barrack", funcDef<GuideMgr::FuncDef_Barrack>)
        .field("FuncDef_HeroTrain", funcDef<GuideMgr::FuncDef_HeroTrain>)
        .field("FuncDef_HeroSacrifice", funcDef<GuideMgr::FuncDef_HeroSacrifice>)
        .field("FuncDef_GatherWork", funcDef<GuideMgr::FuncDef_GatherWork>)
        .field("FuncDef_HeroExchange", funcDef<GuideMgr::FuncDef_HeroExchange>)
        .field("FuncDef_CountryShop", funcDef<GuideMgr::FuncDef_CountryShop>)
        .field("FuncDef_CountryWarShop", funcDef<GuideMgr::FuncDef_CountryWarShop>)
        .field("FuncDef_SoldierReset", funcDef<GuideMgr::FuncDef_SoldierReset>)
        .field("isPause", [](GuideMgr& m) { return core::Value(m.isPause()); })
        .field("guideView",
               [](GuideMgr& m) {
                 // A missing guide view is reported as an empty value instead of a wrapped null,
                 // and a present one is handed over in a counted reference.
                 return m.guideView() ? core::Value(core::Ref<engine::Node>(m.guideView())) : core::Value();
               })
        .field("taskTmpl", [](GuideMgr& m) { return m.taskTmpl() ? core::Value(*m.taskTmpl()) : core::Value(); })
        .method("IsFuncOpen",
                [](GuideMgr& m, core::Args a) { return core::Value(m.IsFuncOpen(core::arg(a, 0).numberOr(0))); })
        .method("SetFuncOpen",
                [](GuideMgr& m, core::Args a) {
                  // Unlike IsFuncOpen there is no fallback to 0 here: this call changes the
                  // known-open set, and a fallback would mark function 0 as open.
                  m.SetFuncOpen(core::argAs<double>(a, 0, "SetFuncOpen"));
                  return core::Value();
                })
        // Listener lists pass a view or a tag: extra arguments are ignored.
        .method("Trigger",
                [](GuideMgr& m, core::Args) {
                  m.Trigger();
                  return core::Value();
                })
        .method("PauseTrigger",
                [](GuideMgr& m, core::Args a) {
                  const core::Value& tag = core::arg(a, 1);
                  // A tag that is not text becomes the empty string, which tells the manager to
                  // use the node's name. Pause and release must therefore end up with the same
                  // tag: a pause under "shop" is not undone by a release under "bag".
                  m.PauseTrigger(core::arg(a, 0).truthy(), tag.isText() ? std::string(tag.asText()) : std::string(),
                                 nodeArg(a, 2));
                  return core::Value();
                })
        .method("OnGuideViewClose",
                [](GuideMgr& m, core::Args a) {
                  m.OnGuideViewClose(nodeArg(a, 0));
                  return core::Value();
                })
        .method("OnPlotViewClose",
                [](GuideMgr& m, core::Args a) {
                  m.OnPlotViewClose(nodeArg(a, 0));
                  return core::Value();
                })
        .method("GetGuideTmpl", [](GuideMgr& m, core::Args a) { return m.GetGuideTmpl(core::arg(a, 0).numberOr(0)); })
        .method("_triggerGuideInfo", [](GuideMgr& m, core::Args) { return matchValue(m._triggerGuideInfo()); })
        .method("_triggerGuideInfoByTmpl",
                [](GuideMgr& m, core::Args a) { return matchValue(m._triggerGuideInfoByTmpl(core::arg(a, 0))); })
        .method("_checkGuideInfoChange",
                [](GuideMgr& m, core::Args a) {
                  m._checkGuideInfoChange(core::arg(a, 0));
                  return core::Value();
                })
        .method("TriggerGuide", [](GuideMgr& m, core::Args) { return m.TriggerGuide(); })
        .method("TriggerFuncOpen", [](GuideMgr& m, core::Args) { return m.TriggerFuncOpen(); })
        .method("AddClientGuide",
                [](GuideMgr& m, core::Args a) {
                  // The value is passed on unconverted because its type selects the behaviour: a
                  // table is the guide itself, a number the id of a guide file.
                  m.AddClientGuide(core::arg(a, 0));
                  return core::Value();
                })
        .method("TriggerClientGuide", [](GuideMgr& m, core::Args) { return m.TriggerClientGuide(); })
        .method("GetLsTempGuideTriggerTmpl",
                [](GuideMgr& m, core::Args a) { return m.GetLsTempGuideTriggerTmpl(core::arg(a, 0).numberOr(0)); })
        .method("TriggerLsTempData", [](GuideMgr& m, core::Args) { return m.TriggerLsTempData(); });
    return t;
  }();
  return table;
}

}  // namespace

// A member added to GuideMgr stays out of this table until it gets an entry in members().
const core::MemberTable<GuideMgr>& GuideMgr::memberTable() { return members(); }

}  // namespace guide
