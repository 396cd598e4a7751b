// What data may reach of the login manager by name: its fields (never the
// password), the few it may set, and its methods.

#include <string>

#include "app/models/login/loginmanager.hpp"
#include "core/callable.hpp"

namespace login {

namespace {

using LM = LoginManager;

core::Value platformInfoValue(const PlatformInfo& p) {
  auto t = core::Table::make();
  t->set("params", core::Value(p.params));
  t->set("status", core::toValue(p.status));
  t->set("curOpt", core::Value(p.curOpt));
  t->set("lastOpt", core::toValue(p.lastOpt));
  t->set("lastErr", core::Value(p.lastErr));
  t->set("loginSta", core::Value(p.loginSta));
  return core::Value(t);
}

core::Value lastPlatInfoValue(const LastPlatInfo& p) {
  auto t = core::Table::make();
  t->set("status", core::toValue(p.status));
  t->set("loginSta", core::toValue(p.loginSta));
  return core::Value(t);
}

// The flags data may set take true or false only, not any value by
// truthiness: a number or nil written to one is a slip in the data.
bool flagValue(const core::Value& v, std::string_view field) {
  if (!v.isBool()) core::ValuePlace::field("LoginManager", field).fail("boolean", v);
  return v.asBool();
}

const core::MemberTable<LM>& members() {
  static const auto table = [] {
    core::MemberTable<LM> t;
    // The password is left out on purpose: data never reads it.
    t.field("connectStatus", &LM::connectStatus)
        .field("ipAddr", &LM::ipAddr)
        .field("port", &LM::port)
        .field("connectDirtyTime", &LM::connectDirtyTime)
        .field("connectTime", &LM::connectTime)
        .field("connectedTime", &LM::connectedTime)
        .field("loginedTime", &LM::loginedTime)
        .field("syncedTime", &LM::syncedTime)
        .field("completedTime", &LM::completedTime)
        .field("accountid", &LM::accountid)
        .field("serviceKey", &LM::serviceKey)
        .field("svrSessionId", &LM::svrSessionId)
        .field("haveAccount", &LM::haveAccount)
        .field("onAlert", &LM::onAlert)
        .field("scheduleId", &LM::scheduleId)
        // nil clears the client version back to unset (0).
        .field(
            "cltVersion", [](LM& m) { return core::Value(m.cltVersion); },
            [](LM& m, const core::Value& v) {
              m.cltVersion = v.isNil() ? 0 : core::fieldAs<double>(v, "LoginManager", "cltVersion");
            })
        .field(
            "lockReset", [](LM& m) { return core::Value(m.lockReset); },
            [](LM& m, const core::Value& v) { m.lockReset = flagValue(v, "lockReset"); })
        .field(
            "testServer", [](LM& m) { return core::Value(m.testServer); },
            [](LM& m, const core::Value& v) { m.testServer = flagValue(v, "testServer"); })
        .field(
            "listenEscape", [](LM& m) { return core::Value(m.listenEscape); },
            [](LM& m, const core::Value& v) { m.listenEscape = flagValue(v, "listenEscape"); })
        // nil: not decided yet.
        .field(
            "usePlatform", [](LM& m) { return core::toValue(m.usePlatform); },
            [](LM& m, const core::Value& v) {
              m.usePlatform = v.isNil() ? std::nullopt : std::optional<bool>(flagValue(v, "usePlatform"));
            })
        .field("platformInfo", [](LM& m) { return platformInfoValue(m.platformInfo); })
        .field("lastPlatInfo", [](LM& m) { return lastPlatInfoValue(m.lastPlatInfo); })
        .field("isExamine", [](LM& m) { return core::toValue(m.isExamine); })
        .method("Payment",
                [](LM& m, core::Args a) {
                  m.Payment(core::argAs<core::Table*>(a, 0, "Payment"));
                  return core::Value();
                })
        .method("SavePlatParam",
                [](LM& m, core::Args a) {
                  m.SavePlatParam(core::argAs<core::Table*>(a, 0, "SavePlatParam"));
                  return core::Value();
                })
        .method("Connect", &LM::Connect)
        .method("Login", &LM::Login)
        .method("DoDisConnect", &LM::DoDisConnect)
        .method("GetFirstScene", &LM::GetFirstScene)
        .method("ReportBug", &LM::ReportBug)
        .method("GetNetWorkStatus", &LM::GetNetWorkStatus)
        .method("DoReturnToLoginScene", &LM::DoReturnToLoginScene)
        .method("OnConnect", &LM::OnConnect)
        .method("OnDisConnect", &LM::OnDisConnect)
        .method("OnLogin", &LM::OnLogin)
        .method("OnError", &LM::OnError)
        .method("OnMsgError", &LM::OnMsgError)
        .method("OnNewClientVersion", &LM::OnNewClientVersion)
        .method("IsUsePlatform", &LM::IsUsePlatform)
        .method("GatherGameData", &LM::GatherGameData)
        // The callback is a function data passes; the manager takes a C++ one.
        .method("Reset",
                [](LM& m, core::Args a) {
                  const bool doTrans = core::argAs<bool>(a, 0, "Reset");
                  core::Ref<core::Callable> f = core::argAs<core::Callable*>(a, 1, "Reset");
                  m.Reset(doTrans, f ? std::function<void()>([f] { f->call({}); }) : std::function<void()>());
                  return core::Value();
                })
        // The parameters may be left out.
        .method("DoPlatformOpt", [](LM& m, core::Args a) {
          m.DoPlatformOpt(core::argAs<int>(a, 0, "DoPlatformOpt"), core::argAs<core::Table*>(a, 1, "DoPlatformOpt"));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<LoginManager>& LoginManager::memberTable() { return members(); }

}  // namespace login
