// Role-event reports to the channel: the role's data mapped onto the
// channel's field names, handed to the SDK, or, on the channel that takes
// them over HTTP, posted as signed JSON.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "app/models/login/platparam.hpp"
#include "app/models/login/userutils.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "native/httprequest.hpp"

namespace login {

using namespace detail;
using core::Value;

namespace {

constexpr const char* kMorvant = "morvant";
constexpr const char* kReportHostSetting = "MORVANT_REPORT_HOST";
constexpr const char* kReportKeySetting = "MORVANT_REPORT_KEY";
constexpr const char* kReportPath = "/game/log/test";
constexpr const char* kBackendPortSetting = "CHANNEL_BACKEND_PORT";

void appendJsonText(std::string& out, std::string_view s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void appendJsonValue(std::string& out, const Value& v) {
  if (v.isNumber() && std::isfinite(v.asNumber())) {
    out += core::toDisplayText(v);
  } else if (v.isBool()) {
    out += v.asBool() ? "true" : "false";
  } else if (v.isText()) {
    appendJsonText(out, v.asText());
  } else {
    out += "null";
  }
}

}  // namespace

// The mapped fields as one flat JSON object, members in map order.
std::string ReportJson(const core::Table& fields) {
  std::string out = "{";
  fields.forEach([&](const Value& k, const Value& v) {
    if (out.size() > 1) out += ',';
    appendJsonText(out, core::toDisplayText(k));
    out += ':';
    appendJsonValue(out, v);
  });
  return out + "}";
}

void LoginManager::GatherGameData(int smTp, core::Args values) { gatherGameData(smTp, values); }

void LoginManager::gatherGameData(int smTp, core::Args values) {
  if (!IsUsePlatform()) return;
  const std::string channel = platName();
  if (channel.empty()) return;
  const Value fieldMap = app::channelEntry("PLATFORM_GAMEDATA", channel);
  if (fieldMap.isNil() || !ChannelReportsEvent(channel, smTp)) return;
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  auto player = pd ? pd->GetPlayerDataOne("player") : core::Ref<core::HostObject>();
  if (!player) return;

  auto record = core::Table::make();
  record->set("smTp", Value(smTp));
  const char* optional[] = {"moneyNum", "itemName", "itemNumber", "itemPrice"};
  for (std::size_t i = 0; i < std::size(optional) && i < values.size(); ++i)
    if (!values[i].isNil()) record->set(optional[i], values[i]);
  record->set("playerName", player->member("name"));
  record->set("playerLevel", player->member("level"));
  record->set("playerCreateTime", player->member("createTime"));
  addRoleFields(*record);
  auto fields = ResolvePlatParam(fieldMap, {record, platformInfo.params});

  if (channel == kMorvant) return sendSignedReport(fields);
  sendPlatformMsg(PlatOpt::OptTp_UserInfo, Value(fields));
}

void LoginManager::sendSignedReport(const core::Ref<core::Table>& fields) {
  const std::string host = app::settingText(kReportHostSetting, "");
  // The key may come from the environment, so no file or command line holds it.
  std::string key = app::settingText(kReportKeySetting, "");
  if (key.empty())
    if (const char* env = std::getenv(kReportKeySetting)) key = env;
  if (host.empty() || key.empty()) {
    kLog.printError("channel report: the settings %s and %s are needed", kReportHostSetting, kReportKeySetting);
    return;
  }
  const std::string body = ReportJson(*fields);
  const std::string url = "http://" + host + ":" +
                          std::to_string(core::wholeOr(app::settingNumber(kBackendPortSetting, 9080), 9080)) +
                          kReportPath;
  native::HttpRequest::instance().Request(url, whileAlive([this](int status, const Msg& reader) {
                                            if (status != 200) {
                                              showToast("http commit data failed : response " + std::to_string(status),
                                                        false);
                                              return;
                                            }
                                            std::string text;
                                            if (reader && reader->remaining())
                                              core::guarded([&] { text = reader->ReadString(); });
                                            const Value reply = jsonObject(text);
                                            if (reply.isTable() && reply.asTable().get("ret") == Value(0)) return;
                                            showToast("http commit data failed : " + text, false);
                                          }),
                                          body, "Authorization:" + UserUtils::DoBase64_HMACSHA1(key, body),
                                          app::settingNumber(kHttpTimeoutSetting, kHttpTimeoutDefault));
}

}  // namespace login
