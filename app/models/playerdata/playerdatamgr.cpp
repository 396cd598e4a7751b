/*
 * Connects the mirror to the network and to its schema file. The order in init matters: the schema
 * is read first, the empty data set is built from it, and the sync handlers are registered last.
 */
#include "app/models/playerdata/playerdatamgr.hpp"

#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace playerdata {
PlayerDataMgr::PlayerDataMgr(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}

// NetWork may be gone already at process exit, so the handlers check a
// flag instead of the destructor unregistering them.
PlayerDataMgr::~PlayerDataMgr() { *alive_ = false; }

void PlayerDataMgr::init() {
  core::printInfo("playerdata manager call init");
  loadDataStruct();
  resetData();
  auto& net = native::NetWork::instance();
  // The lambda copies the shared pointer, so the flag it tests outlives the manager.
  net.RegService(native::MSG_TAG::MsgTpLogicSyncData, [this, alive = alive_](const core::Ref<native::QelNetMsg>& m) {
    if (*alive) OnSyncData(*m);
  });
  net.RegService(native::MSG_TAG::MsgTpLogicSyncDataByFilter,
                 [this, alive = alive_](const core::Ref<native::QelNetMsg>& m) {
                   if (*alive) OnSyncDataByFilter(*m);
                 });
}

void PlayerDataMgr::loadDataStruct() {
  auto text = engine::FileUtils::instance().getStringFromFile(kSchemaFile);
  // Raising here ends init before the handlers are registered, so no message is read against an
  // empty schema.
  if (!text) core::raise(std::string(kSchemaFile) + ": the schema file is missing");
  core::logLine(core::LogLevel::Info, *text);
  setDataStruct(native::playerdata::parseSchema(*text, kSchemaFile));
}

void registerPlayerDataMgr() { app::registerManager<PlayerDataMgr>(PlayerDataMgr::kKey); }

}  // namespace playerdata
