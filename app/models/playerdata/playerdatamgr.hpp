#pragma once
// The player-data manager ("playerdata.playerdatamgr"): the mirror of the
// server's records with its schema, sync handlers, queries and notices.
// Data reaches it by name through member() and call().

#include <memory>
#include <string>

#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/bound.hpp"
#include "packages/mvc/managerbase.hpp"

namespace playerdata {

class PlayerDataMgr final : public app::ManagerBase, public PlayerDataMirror {
 public:
  static constexpr const char* kKey = "playerdata.playerdatamgr";
  static constexpr const char* kSchemaFile = "config/datastruct/structs.json";

  PlayerDataMgr(app::MyApp& app, std::string key);
  ~PlayerDataMgr() override;

  // Logs, loads the schema, starts an empty mirror and takes both sync
  // messages straight from NetWork.
  void init() override;
  // Reads kSchemaFile through the file utilities; raises when it is
  // missing or bad.
  void loadDataStruct();

  std::string_view typeName() const override { return "PlayerDataMgr"; }
  // The members data may use: playerdatamgr_binding.cpp.
  CORE_BOUND_WRITABLE_MEMBERS(PlayerDataMgr, ManagerBase)

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The one line that makes getManager("playerdata.playerdatamgr") find it.
void registerPlayerDataMgr();

}  // namespace playerdata
