// What the nation panel's title light and tutorial steps reach of the war
// title tab by name: btUpgradeWork, the next title's upgrade button.

#include "app/controls/component/nodebits.hpp"
#include "app/views/war/country/uicountrywork.hpp"

namespace war::country {
namespace {

const core::MemberTable<UICountryWork>& members() {
  static const auto table = [] {
    core::MemberTable<UICountryWork> t;
    t.field("btUpgradeWork", [](UICountryWork& v) { return app::nodebits::nodeValue(v.upgradeButton()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UICountryWork>& UICountryWork::memberTable() { return members(); }

}  // namespace war::country
