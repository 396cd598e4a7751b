/*
 * Looks up one player-data record by filtering its kind on the dataId field, and turns a null
 * result into an empty value.
 */
#include "app/views/base/playerrecord.hpp"

#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

core::Value recordById(MyApp& app, std::string_view tag, double dataId) {
  auto filter = core::Table::map({{core::Value("dataId"), core::Value(dataId)}});
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, filter.get());
  return r ? core::Value(r) : core::Value();
}

}  // namespace app
