#include "app/models/playerdata/playerdatamgr.hpp"

#include "core/callable.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace playerdata {
namespace {

using Mgr = PlayerDataMgr;

std::string textArg(core::Args a, std::size_t i, const char* method) {
  const core::Value& v = core::arg(a, i);
  if (!v.isText())
    core::raise(std::string("PlayerDataMgr:") + method + " expects a text as argument " + std::to_string(i + 1) +
                ", got " + v.kindName());
  return std::string(v.asText());
}

double numberArg(core::Args a, std::size_t i, const char* method) {
  const core::Value& v = core::arg(a, i);
  if (!v.isNumber())
    core::raise(std::string("PlayerDataMgr:") + method + " expects a number as argument " + std::to_string(i + 1) +
                ", got " + v.kindName());
  return v.asNumber();
}

const core::Table* filterArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isTable() ? &v.asTable() : nullptr;
}

core::Value hostValue(const core::Ref<core::HostObject>& h) { return h ? core::Value(h) : core::Value(); }

native::QelNetMsg& messageArg(core::Args a, const char* method) {
  const core::Value& v = core::arg(a, 0);
  auto* m = v.isHost() ? dynamic_cast<native::QelNetMsg*>(&v.asHost()) : nullptr;
  if (!m) core::raise(std::string("PlayerDataMgr:") + method + " expects a message");
  return *m;
}

const core::MemberTable<Mgr>& members() {
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    t.field("m_nPlayerID", [](Mgr& m) { return m.m_nPlayerID; })
        .field("m_nServerID", [](Mgr& m) { return m.m_nServerID; })
        .field("m_sServerName", [](Mgr& m) { return core::Value(m.m_sServerName); })
        .field("lastPlayerID", [](Mgr& m) { return m.lastPlayerID; })
        .field("tRaidRes", [](Mgr& m) { return m.tRaidRes; })
        .field("_useSwap", [](Mgr& m) { return core::Value(m._useSwap); })
        .field("m_tDataStruct",
               [](Mgr& m) {
                 auto out = core::Table::make();
                 for (const auto& [tag, st] : m.m_tDataStruct) out->set(tag, core::Value(st));
                 return core::Value(out);
               })
        .method("GetPlayerData",
                [](Mgr& m, core::Args a) {
                  return hostValue(m.GetPlayerData(textArg(a, 0, "GetPlayerData"), numberArg(a, 1, "GetPlayerData")));
                })
        .method("GetPlayerDataOne",
                [](Mgr& m, core::Args a) {
                  return hostValue(m.GetPlayerDataOne(textArg(a, 0, "GetPlayerDataOne"), filterArg(a, 1)));
                })
        .method("GetPlayerDataAll",
                [](Mgr& m, core::Args a) {
                  return core::Value(m.GetPlayerDataAll(textArg(a, 0, "GetPlayerDataAll"), filterArg(a, 1)));
                })
        .method("GetPlayerDataAmount",
                [](Mgr& m, core::Args a) {
                  return core::Value(m.GetPlayerDataAmount(textArg(a, 0, "GetPlayerDataAmount"), filterArg(a, 1)));
                })
        .method("DeletePlayerData",
                [](Mgr& m, core::Args a) {
                  m.DeletePlayerData(textArg(a, 0, "DeletePlayerData"), numberArg(a, 1, "DeletePlayerData"));
                  return core::Value();
                })
        .method("DeletePlayerDataAll",
                [](Mgr& m, core::Args a) {
                  m.DeletePlayerDataAll(textArg(a, 0, "DeletePlayerDataAll"));
                  return core::Value();
                })
        .method("setCoverMapping",
                [](Mgr& m, core::Args a) {
                  std::vector<std::string> keys;
                  if (const core::Table* list = filterArg(a, 2))
                    for (const auto& k : list->arrayPart())
                      if (k.isText()) keys.emplace_back(k.asText());
                  m.setCoverMapping(textArg(a, 0, "setCoverMapping"), textArg(a, 1, "setCoverMapping"),
                                    std::move(keys));
                  return core::Value();
                })
        .method("removeCoverMapping",
                [](Mgr& m, core::Args a) {
                  m.removeCoverMapping(textArg(a, 0, "removeCoverMapping"));
                  return core::Value();
                })
        .method("PauseAutoNotify",
                [](Mgr& m, core::Args) {
                  m.PauseAutoNotify();
                  return core::Value();
                })
        .method("ResumeAutoNotify",
                [](Mgr& m, core::Args) {
                  m.ResumeAutoNotify();
                  return core::Value();
                })
        .method("PauseNotify",
                [](Mgr& m, core::Args) {
                  m.PauseNotify();
                  return core::Value();
                })
        .method("ResumeNotify",
                [](Mgr& m, core::Args) {
                  m.ResumeNotify();
                  return core::Value();
                })
        .method("NotifyChange",
                [](Mgr& m, core::Args) {
                  m.NotifyChange();
                  return core::Value();
                })
        .method("_createSwap",
                [](Mgr& m, core::Args) {
                  m._createSwap();
                  return core::Value();
                })
        .method("_doSwap",
                [](Mgr& m, core::Args) {
                  m._doSwap();
                  return core::Value();
                })
        .method("_setUseSwap",
                [](Mgr& m, core::Args a) {
                  m._setUseSwap(core::arg(a, 0).truthy());
                  return core::Value();
                })
        .method("OnSyncData",
                [](Mgr& m, core::Args a) {
                  m.OnSyncData(messageArg(a, "OnSyncData"));
                  return core::Value();
                })
        .method("OnSyncDataByFilter", [](Mgr& m, core::Args a) {
          m.OnSyncDataByFilter(messageArg(a, "OnSyncDataByFilter"));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

PlayerDataMgr::PlayerDataMgr(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}

// NetWork may be gone already at process exit, so the handlers check a
// flag instead of the destructor unregistering them.
PlayerDataMgr::~PlayerDataMgr() { *alive_ = false; }

void PlayerDataMgr::init() {
  core::printInfo("playerdata manager call init");
  loadDataStruct();
  resetData();
  auto& net = native::NetWork::instance();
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
  if (!text) core::raise(std::string(kSchemaFile) + ": the schema file is missing");
  core::logLine(core::LogLevel::Info, *text);
  setDataStruct(native::playerdata::parseSchema(*text, kSchemaFile));
}

core::Value PlayerDataMgr::member(std::string_view name) {
  core::Value out;
  if (members().get(*this, name, out)) return out;
  return ManagerBase::member(name);
}

void PlayerDataMgr::setMember(std::string_view name, const core::Value& v) {
  // The login manager writes these at login; the raid views keep tRaidRes.
  if (name == "m_nPlayerID") return void(m_nPlayerID = v);
  if (name == "m_nServerID") return void(m_nServerID = v);
  if (name == "lastPlayerID") return void(lastPlayerID = v);
  if (name == "tRaidRes") return void(tRaidRes = v);
  if (name == "m_sServerName" && (v.isText() || v.isNil())) return void(m_sServerName = std::string(v.textOr("")));
  ManagerBase::setMember(name, v);
}

core::Value PlayerDataMgr::call(std::string_view method, core::Args args) {
  core::Value out;
  if (members().call(*this, method, args, out)) return out;
  return ManagerBase::call(method, args);
}

void registerPlayerDataMgr() { app::registerManager<PlayerDataMgr>(PlayerDataMgr::kKey); }

}  // namespace playerdata
