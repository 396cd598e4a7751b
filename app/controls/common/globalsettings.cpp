#include "app/controls/common/globalsettings.hpp"

namespace app {

core::Table& globalSettings() {
  static core::Ref<core::Table> t = [] {
    auto s = core::Table::make();
    s->set("DEBUG", 1);
    s->set("LANGUAGE", "zh_cn");
    return s;
  }();
  return *t;
}

double settingNumber(std::string_view key, double fallback) { return globalSettings().get(key).numberOr(fallback); }

std::string settingText(std::string_view key, std::string_view fallback) {
  return std::string(globalSettings().get(key).textOr(fallback));
}

}  // namespace app
