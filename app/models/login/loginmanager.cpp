#include "app/models/login/loginmanager.hpp"

#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace login {

LoginManager::LoginManager(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}
LoginManager::~LoginManager() { *alive_ = false; }
void LoginManager::init() {}
void LoginManager::Connect(std::optional<std::string>, std::optional<int>) {}
void LoginManager::Login(const std::string&, const std::string&, std::optional<double>) {}
void LoginManager::DoDisConnect() {}
std::string LoginManager::GetFirstScene() const { return "worldmap.mapscene"; }
void LoginManager::Reset(bool, std::function<void()> done) {
  if (done) done();
}
void LoginManager::ReportBug(const std::string&) {}
int LoginManager::GetNetWorkStatus() const { return 0; }
void LoginManager::DoReturnToLoginScene(bool) {}
void LoginManager::OnConnect(const core::Ref<native::QelNetMsg>&) {}
void LoginManager::OnDisConnect(const core::Ref<native::QelNetMsg>&) {}
void LoginManager::OnLogin(const core::Ref<native::QelNetMsg>&) {}
void LoginManager::OnError(const core::Ref<native::QelNetMsg>&) {}
void LoginManager::OnMsgError(const core::Ref<native::QelNetMsg>&) {}
void LoginManager::OnNewClientVersion(const core::Ref<native::QelNetMsg>&) {}
bool LoginManager::IsUsePlatform() {
  if (!usePlatform) usePlatform = false;
  return *usePlatform;
}
void LoginManager::DoPlatformOpt(int, const core::Ref<core::Table>&) {}
std::string LoginManager::LoginFailText(int code, double) { return "loginfailed:" + std::to_string(code); }
void LoginManager::RaisePlatformInfo() {}
void LoginManager::RaiseLoginDesc(const std::string&) {}
core::Value LoginManager::member(std::string_view name) { return ManagerBase::member(name); }
void LoginManager::setMember(std::string_view name, const core::Value& v) { ManagerBase::setMember(name, v); }
core::Value LoginManager::call(std::string_view method, core::Args args) { return ManagerBase::call(method, args); }
void LoginManager::dataWaitTick() {}
void LoginManager::completeLogin() {}
void LoginManager::showAlert(const std::string&, std::function<void()>, std::optional<std::string>) {}

void registerLoginManager() { app::registerManager<LoginManager>(LoginManager::kKey); }

}  // namespace login
