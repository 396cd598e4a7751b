#include "app/controls/common/notifydefine.hpp"

#include "core/whole.hpp"

namespace app {

const core::Table& notifyTagTable() {
  static const core::Ref<core::Table> table = [] {
    auto t = core::Table::make();
#define APP_NOTIFY_ENTRY(name) t->set(#name, NOTIFY_TAG::name);
    APP_NOTIFY_TAGS(APP_NOTIFY_ENTRY)
#undef APP_NOTIFY_ENTRY
    return t;
  }();
  return *table;
}

std::optional<int> notifyTagId(std::string_view name) { return core::wholeIn<int>(notifyTagTable().get(name)); }

}  // namespace app
