// What data may read and call on the war tutorial state: the screens' and
// condition data's questions (isGuide, the city lookups, own-country test)
// and the steps screens take (entry check, plot, pointer, war play).

#include "app/models/guide/guidewarmgr.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/host_loose.hpp"

namespace guide {
namespace {

using Mgr = GuideWarMgr;

// An empty optional reaches data as nil, so a city without a mapping can't be mistaken for a city
// whose id is 0.
core::Value optionalId(std::optional<double> id) { return id ? core::Value(*id) : core::Value(); }

// An argument that is not a host object, or is a host object of another class, becomes null, which
// is also what openGuide1 and openGuide2 take by default. The pointer holds no reference of its
// own to the node.
engine::Node* nodeArg(core::Args a) {
  const core::Value& v = core::arg(a, 0);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

// The lambda runs once, on the first call, and the static table is returned from then on. The
// quoted names are the ones data uses, so a C++ method can be renamed without touching data as
// long as its string stays the same.
const core::MemberTable<Mgr>& members() {
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    t.field("isGuide", &Mgr::isGuide)
        .field("guideStarted", &Mgr::guideStarted)
        .method("enterGuideWar", core::ignoringArgs<&Mgr::enterGuideWar>)
        .method("guideInit", core::ignoringArgs<&Mgr::guideInit>)
        .method("guideStart", core::ignoringArgs<&Mgr::guideStart>)
        .method("checkGuideOver", core::ignoringArgs<&Mgr::checkGuideOver>)
        .method("guideOver",
                [](Mgr& m, core::Args a) -> core::Value {
                  // An end type that is not a number counts as 0, the same as guideOver's own
                  // default.
                  m.guideOver(core::arg(a, 0).numberOr(0));
                  return {};
                })
        .method("closeGuide", core::ignoringArgs<&Mgr::closeGuide>)
        .method("getGuideCity",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The id gets no fallback, unlike guideOver's end type: a default would be
                  // looked up as if it were a real city id.
                  const double id = core::argAs<double>(a, 0, "getGuideCity");
                  return optionalId(m.getGuideCity(id));
                })
        .method("getOriginalCity",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "getOriginalCity");
                  return optionalId(m.getOriginalCity(id));
                })
        .method("checkCityOwnCountry",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "checkCityOwnCountry");
                  return m.checkCityOwnCountry(id);
                })
        .method("guidePlot", core::ignoringArgs<&Mgr::guidePlot>)
        .method("openGuide2",
                [](Mgr& m, core::Args a) -> core::Value {
                  m.openGuide2(nodeArg(a));
                  return {};
                })
        .method("openGuide1",
                [](Mgr& m, core::Args a) -> core::Value {
                  m.openGuide1(nodeArg(a));
                  return {};
                })
        .method("finishGuide2", core::ignoringArgs<&Mgr::finishGuide2>)
        .method("isEnterByGuide", [](Mgr& m, core::Args) -> core::Value { return m.isEnterByGuide(); })
        .method("clearEnterByGuide", core::ignoringArgs<&Mgr::clearEnterByGuide>)
        .method("watchOver", core::ignoringArgs<&Mgr::watchOver>)
        .method("watchPlay", core::ignoringArgs<&Mgr::watchPlay>)
        .method("checkGuide2", core::ignoringArgs<&Mgr::checkGuide2>)
        .method("getGuideArmyTmpl", [](Mgr& m, core::Args) -> core::Value { return m.getGuideArmyTmpl(); });
    return t;
  }();
  return table;
}

}  // namespace

// The table sits in the unnamed namespace, so code outside this source file reaches it through
// this accessor.
const core::MemberTable<Mgr>& Mgr::memberTable() { return members(); }

}  // namespace guide
