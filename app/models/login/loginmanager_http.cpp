// The channel HTTP login: the backend verifies the SDK's sign-in and
// answers with the game account and server; then the game login runs.

#include <utility>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "app/models/login/platparam.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "native/httprequest.hpp"

namespace login {

using detail::kLog;

namespace {

// Texts go in as they are; only other kinds pass through toDisplayText.
std::string fieldText(const core::Value& v) { return v.isText() ? std::string(v.asText()) : core::toDisplayText(v); }

// The seven success fields of a login reply, read whole before anything is
// stored.
struct LoginReply {
  std::string account, spName, platAccount, password, ip;
  double port = 0, serviceKey = 0;
};

}  // namespace

// Joins pairs in the table's iteration order: a table with a = "1" and b = "x" gives a=1&b=x.
// Nothing is escaped here, so a value holding & or = must arrive already encoded, which the
// FormEncoded action of the field rules does. Anything but a table gives an empty body.
std::string LoginManager::FormBody(const core::Value& params) {
  std::string body;
  if (!params.isTable()) return body;
  params.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    if (!body.empty()) body += '&';
    body += fieldText(k) + "=" + fieldText(v);
  });
  return body;
}

// A text in params becomes the body unchanged, while a table goes through FormBody. The callback
// may be empty. This wrapper does not tie the callback to the manager's life, so callers that use
// the manager in it wrap it in whileAlive.
void LoginManager::DoHttpReq(const std::string& url, const core::Value& params, HttpCallback callback) {
  const std::string body = params.isText() ? std::string(params.asText()) : FormBody(params);
  native::HttpRequest::instance().Request(
      url,
      [callback = std::move(callback)](int status, const core::Ref<native::QelNetMsg>& reader) {
        if (callback) callback(status, reader);
      },
      body, {}, app::settingNumber(kHttpTimeoutSetting, kHttpTimeoutDefault));
}

// The retry buttons call this again, so endpoint and fields are resolved anew from the current
// platformInfo.params each time. Without an endpoint it logs and returns, leaving the login state
// as it was.
void LoginManager::doHttpRequest() {
  const std::string channel = fieldText(platformInfo.params->get("platName"));
  auto url = app::channelEndpoint("PLATFORM_LOGINURL", channel);
  if (!url) {
    kLog.printError("channel login: no login endpoint for channel %s", channel.c_str());
    return;
  }
  auto fields = ResolvePlatParam(app::channelEntry("PLATFORM_LOGINPARAM", channel), {platformInfo.params});
  DoHttpReq(*url, core::Value(fields), whileAlive([this](int status, const core::Ref<native::QelNetMsg>& reader) {
    handleHttpResult(status, reader);
  }));
}

// Takes an answer only in Sta_PlatLogined; success moves the state on, so a late or second answer
// is dropped. From there failText carries the outcome: it starts as the status message, is
// replaced by the reply's own text, and is empty only for a success reply that was read whole.
// Type 0 offers retry or exit, and any other failure offers retry or an account change.
void LoginManager::handleHttpResult(int responseCode, const core::Ref<native::QelNetMsg>& resMsg) {
  if (platformInfo.loginSta != PlatSta::Sta_PlatLogined) return;
  std::string failText = "http request failed : " + std::to_string(responseCode);
  LoginReply reply;
  bool whole = false;
  if (responseCode == 200) {
    int type = 0;
    // A read past the end raises, and guarded turns that into false. The null test comes first, so
    // a missing message takes the same path.
    bool read = resMsg && core::guarded([&] {
                  type = resMsg->ReadType();
                  failText = resMsg->ReadString();
                });
    if (!read) {
      // A reply too short to carry its type and text fails as a whole.
      failText = "http request failed : bad reply";
    } else if (type == 0) {
      // Without the alert service there is nobody to ask, so the attempt ends here with the state
      // unchanged.
      if (!app::hasService<app::Alerts>()) return;
      app::alerts().confirmTagged(kPlatformAlertTag, true, failText, whileAlive([this] {
                                    doHttpRequest();
                                    app::alerts().closeTagged(kPlatformAlertTag);
                                  }),
                                  whileAlive([this] { DoPlatformOpt(PlatOpt::OptTp_Exit); }), std::string("重试"),
                                  std::string("退出"));
      return;
    } else if (failText.empty()) {
      // The reads must keep this order, five texts and then two numbers, because the message is
      // consumed in sequence.
      whole = core::guarded([&] {
        reply.account = resMsg->ReadString();
        reply.spName = resMsg->ReadString();
        reply.platAccount = resMsg->ReadString();
        reply.password = resMsg->ReadString();
        reply.ip = resMsg->ReadString();
        reply.port = resMsg->ReadNumber();
        reply.serviceKey = resMsg->ReadNumber();
      });
      if (!whole) failText = "http request failed : bad reply";
    }
  }
  if (!failText.empty()) {
    if (!app::hasService<app::Alerts>()) return;
    app::alerts().confirmTagged(kPlatformAlertTag, false, failText, whileAlive([this] { doHttpRequest(); }),
                                whileAlive([this] { DoPlatformOpt(PlatOpt::OptTp_Logout); }), std::string("重试"),
                                std::string("切换账号"));
    return;
  }

  // The values go into the params table because the order, commit and report field maps use that
  // table as a source and can name them there.
  core::Table& p = *platformInfo.params;
  p.set("loginAccName", core::Value(reply.account));
  p.set("loginSpName", core::Value(reply.spName));
  p.set("loginPlatAccName", core::Value(reply.platAccount));
  p.set("loginPassword", core::Value(reply.password));
  p.set("loginIp", core::Value(reply.ip));
  p.set("loginPort", core::Value(reply.port));
  p.set("loginServiceKey", core::Value(reply.serviceKey));
  platformInfo.loginSta = PlatSta::Sta_LsAllocate;
  RaisePlatformInfo();
  // A port that is no whole number in int's range is refused as port 0.
  const int port = core::wholeOr(reply.port, 0);
  // Connect gets the checked port, while loginPort keeps the number as received: 7000.5 is stored
  // as such but connects as 0.
  Connect(reply.ip, port);
  Login(reply.account, reply.password, reply.serviceKey);
  kLog.printInfo("login ip %s:%d account %s", reply.ip.c_str(), port, reply.account.c_str());
}

}  // namespace login
