// What data may reach of the login manager by name: its fields (never the
// password), the few it may set, and its methods.

#include <string>

#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "core/callable.hpp"

namespace login {

using namespace detail;

namespace {

Msg messageArg(core::Args a, const char* method) {
  const core::Value& v = core::arg(a, 0);
  auto* m = v.isHost() ? dynamic_cast<native::QelNetMsg*>(&v.asHost()) : nullptr;
  if (!m) core::raise(std::string("LoginManager:") + method + " expects a message");
  return Msg(m);
}

std::optional<std::string> optText(const core::Value& v) {
  if (v.isNil()) return std::nullopt;
  if (!v.isText()) core::raise(std::string("LoginManager expects a text, got ") + v.kindName());
  return std::string(v.asText());
}

std::optional<int> optPort(const core::Value& v) {
  if (v.isNil()) return std::nullopt;
  if (!v.isNumber()) core::raise(std::string("LoginManager:Connect expects a port number, got ") + v.kindName());
  auto p = wholeInt(v.asNumber());
  // An impossible port goes on as 0, which Connect refuses with its own message.
  return p ? *p : 0;
}

core::Value optNumber(const std::optional<double>& v) { return v ? core::Value(*v) : core::Value(); }

using LM = LoginManager;

core::Value platformInfoValue(const PlatformInfo& p) {
  auto t = core::Table::make();
  t->set("params", core::Value(p.params));
  t->set("status", optNumber(p.status));
  t->set("curOpt", core::Value(p.curOpt));
  t->set("lastOpt", optNumber(p.lastOpt));
  t->set("lastErr", core::Value(p.lastErr));
  t->set("loginSta", core::Value(p.loginSta));
  return core::Value(t);
}

core::Value lastPlatInfoValue(const LastPlatInfo& p) {
  auto t = core::Table::make();
  t->set("status", optNumber(p.status));
  t->set("loginSta", p.loginSta ? core::Value(*p.loginSta) : core::Value());
  return core::Value(t);
}

std::function<void()> callbackArg(const core::Value& v) {
  if (v.isNil()) return {};
  if (!v.isCallable()) core::raise(std::string("LoginManager:Reset expects a function, got ") + v.kindName());
  core::Ref<core::Callable> f = v.callableRef();
  return [f] { f->call({}); };
}

std::string textArg(core::Args a, std::size_t i, const char* method) {
  const core::Value& v = core::arg(a, i);
  if (!v.isText())
    core::raise(std::string("LoginManager:") + method + " expects a text as argument " + std::to_string(i + 1) +
                ", got " + v.kindName());
  return std::string(v.asText());
}

const core::MemberTable<LM>& members() {
  static const auto table = [] {
    core::MemberTable<LM> t;
    // The password is left out on purpose: data never reads it.
    t.field("connectStatus", [](LM& m) { return core::Value(m.connectStatus); })
        .field("ipAddr", [](LM& m) { return core::Value(m.ipAddr); })
        .field("port", [](LM& m) { return core::Value(m.port); })
        .field("connectDirtyTime", [](LM& m) { return core::Value(m.connectDirtyTime); })
        .field("connectTime", [](LM& m) { return core::Value(m.connectTime); })
        .field("connectedTime", [](LM& m) { return core::Value(m.connectedTime); })
        .field("loginedTime", [](LM& m) { return core::Value(m.loginedTime); })
        .field("syncedTime", [](LM& m) { return core::Value(m.syncedTime); })
        .field("completedTime", [](LM& m) { return core::Value(m.completedTime); })
        .field("accountid", [](LM& m) { return core::Value(m.accountid); })
        .field("serviceKey", [](LM& m) { return core::Value(m.serviceKey); })
        .field("cltVersion", [](LM& m) { return core::Value(m.cltVersion); })
        .field("svrSessionId", [](LM& m) { return core::Value(m.svrSessionId); })
        .field("haveAccount", [](LM& m) { return core::Value(m.haveAccount); })
        .field("onAlert", [](LM& m) { return core::Value(m.onAlert); })
        .field("lockReset", [](LM& m) { return core::Value(m.lockReset); })
        .field("testServer", [](LM& m) { return core::Value(m.testServer); })
        .field("listenEscape", [](LM& m) { return core::Value(m.listenEscape); })
        .field("scheduleId",
               [](LM& m) { return m.scheduleId ? core::Value(static_cast<double>(*m.scheduleId)) : core::Value(); })
        .field("platformInfo", [](LM& m) { return platformInfoValue(m.platformInfo); })
        .field("lastPlatInfo", [](LM& m) { return lastPlatInfoValue(m.lastPlatInfo); })
        .field("usePlatform", [](LM& m) { return m.usePlatform ? core::Value(*m.usePlatform) : core::Value(); })
        .method("Connect",
                [](LM& m, core::Args a) {
                  m.Connect(optText(core::arg(a, 0)), optPort(core::arg(a, 1)));
                  return core::Value();
                })
        .method("Login",
                [](LM& m, core::Args a) {
                  const core::Value& key = core::arg(a, 2);
                  m.Login(textArg(a, 0, "Login"), textArg(a, 1, "Login"),
                          key.isNumber() ? std::optional<double>(key.asNumber()) : std::nullopt);
                  return core::Value();
                })
        .method("DoDisConnect",
                [](LM& m, core::Args) {
                  m.DoDisConnect();
                  return core::Value();
                })
        .method("GetFirstScene", [](LM& m, core::Args) { return core::Value(m.GetFirstScene()); })
        .method("Reset",
                [](LM& m, core::Args a) {
                  m.Reset(core::arg(a, 0).truthy(), callbackArg(core::arg(a, 1)));
                  return core::Value();
                })
        .method("ReportBug",
                [](LM& m, core::Args a) {
                  const core::Value& v = core::arg(a, 0);
                  m.ReportBug(v.isText() ? std::string(v.asText()) : core::toDisplayText(v));
                  return core::Value();
                })
        .method("GetNetWorkStatus", [](LM& m, core::Args) { return core::Value(m.GetNetWorkStatus()); })
        .method("DoReturnToLoginScene",
                [](LM& m, core::Args a) {
                  m.DoReturnToLoginScene(core::arg(a, 0).truthy());
                  return core::Value();
                })
        .method("OnConnect",
                [](LM& m, core::Args a) {
                  m.OnConnect(messageArg(a, "OnConnect"));
                  return core::Value();
                })
        .method("OnDisConnect",
                [](LM& m, core::Args a) {
                  m.OnDisConnect(messageArg(a, "OnDisConnect"));
                  return core::Value();
                })
        .method("OnLogin",
                [](LM& m, core::Args a) {
                  m.OnLogin(messageArg(a, "OnLogin"));
                  return core::Value();
                })
        .method("OnError",
                [](LM& m, core::Args a) {
                  m.OnError(messageArg(a, "OnError"));
                  return core::Value();
                })
        .method("OnMsgError",
                [](LM& m, core::Args a) {
                  m.OnMsgError(messageArg(a, "OnMsgError"));
                  return core::Value();
                })
        .method("OnNewClientVersion",
                [](LM& m, core::Args a) {
                  m.OnNewClientVersion(messageArg(a, "OnNewClientVersion"));
                  return core::Value();
                })
        .method("IsUsePlatform", [](LM& m, core::Args) { return core::Value(m.IsUsePlatform()); })
        .method("DoPlatformOpt", [](LM& m, core::Args a) {
          const core::Value& opt = core::arg(a, 0);
          const core::Value& params = core::arg(a, 1);
          if (!opt.isNumber()) core::raise(std::string("LoginManager:DoPlatformOpt expects a number, got ") + opt.kindName());
          m.DoPlatformOpt(wholeInt(opt.asNumber()).value_or(0), params.isTable() ? params.tableRef() : nullptr);
          return core::Value();
        });
    return t;
  }();
  return table;
}

bool flagArg(const core::Value& v, std::string_view name) {
  if (!v.isBool())
    core::raise("LoginManager." + std::string(name) + " takes true or false, got " + std::string(v.kindName()));
  return v.asBool();
}

}  // namespace

core::Value LoginManager::member(std::string_view name) {
  core::Value out;
  if (members().get(*this, name, out)) return out;
  return ManagerBase::member(name);
}

void LoginManager::setMember(std::string_view name, const core::Value& v) {
  if (name == "cltVersion") {
    if (!v.isNumber() && !v.isNil())
      core::raise(std::string("LoginManager.cltVersion takes a number, got ") + v.kindName());
    cltVersion = v.numberOr(0);
  } else if (name == "lockReset") {
    lockReset = flagArg(v, name);
  } else if (name == "testServer") {
    testServer = flagArg(v, name);
  } else if (name == "listenEscape") {
    listenEscape = flagArg(v, name);
  } else if (name == "usePlatform") {
    usePlatform = v.isNil() ? std::nullopt : std::optional<bool>(flagArg(v, name));
  } else {
    ManagerBase::setMember(name, v);
  }
}

core::Value LoginManager::call(std::string_view method, core::Args args) {
  core::Value out;
  if (members().call(*this, method, args, out)) return out;
  return ManagerBase::call(method, args);
}

}  // namespace login
