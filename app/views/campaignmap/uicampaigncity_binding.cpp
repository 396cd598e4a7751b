// What the war map, tutorial steps and task pointers reach on a marker by
// name: its record, open state, option ring and tap area, and the calls the
// map's streaming step makes.

#include "app/controls/component/nodebits.hpp"
#include "app/views/campaignmap/uicampaigncity.hpp"
#include "core/callable.hpp"

namespace campaignmap {
namespace {

core::Value viewValue(const core::Ref<app::ViewBase>& v) {
  return v ? core::Value(core::Ref<engine::Node>(v)) : core::Value();
}

const core::MemberTable<UICampaignCity>& members() {
  static const auto table = [] {
    core::MemberTable<UICampaignCity> t;
    t.writable("cityConfig", &UICampaignCity::cityConfig)
        .field("style", [](UICampaignCity& m) { return core::Value(m.style); })
        .field("optView", [](UICampaignCity& m) { return viewValue(m.optView); })
        .field("iconLoaded", [](UICampaignCity& m) { return core::Value(m.iconLoaded); })
        .field("lyIcon", [](UICampaignCity& m) { return app::nodebits::nodeValue(app::nodebits::bound(m, "lyIcon")); })
        .method("onTouch", [](UICampaignCity& m, core::Args) { return m.onTouch(); })
        .method("onUpdate",
                [](UICampaignCity& m, core::Args a) {
                  m.onUpdate(core::arg(a, 0));
                  return core::Value();
                })
        .method("UpdateScale",
                [](UICampaignCity& m, core::Args a) {
                  m.UpdateScale(core::arg(a, 0).numberOr(1));
                  return core::Value();
                })
        .method("beforeSetVisible", [](UICampaignCity& m, core::Args a) {
          m.beforeSetVisible(core::arg(a, 0).truthy());
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UICampaignCity>& UICampaignCity::memberTable() { return members(); }

}  // namespace campaignmap
