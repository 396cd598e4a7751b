// Role-event reports to the channel: the role's data mapped onto the
// channel's field names, handed to the SDK, or, on the channel that takes
// them over HTTP, posted as signed JSON.

#include <cstdlib>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "app/models/login/platparam.hpp"
#include "app/models/login/userutils.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/json.hpp"
#include "core/whole.hpp"
#include "native/httprequest.hpp"

namespace login {

using namespace detail;
using core::Value;

namespace {

constexpr const char* kMorvant = "morvant";
constexpr const char* kReportHostSetting = "MORVANT_REPORT_HOST";
// Names both the setting and the environment variable read when the setting is empty.
constexpr const char* kReportKeySetting = "MORVANT_REPORT_KEY";
constexpr const char* kReportPath = "/game/log/test";
constexpr const char* kBackendPortSetting = "CHANNEL_BACKEND_PORT";

}  // namespace

// The mapped fields as one flat JSON object, members in map order; a table
// among them is written null.
std::string ReportJson(const core::Table& fields) { return core::writeJsonObject(fields, {.maxDepth = 1}); }

void LoginManager::GatherGameData(int smTp, core::Args values) { gatherGameData(smTp, values); }

// Returns silently when the channel has no field map, does not want this event, or there is no
// player record yet. The entries of values are taken by position: money, item name, item number,
// item price.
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
  // A nil entry is skipped but keeps its place: nil followed by "gem" sets only itemName. The
  // skipped name stays absent from the record, so a rule's fallback can still apply.
  for (std::size_t i = 0; i < std::size(optional) && i < values.size(); ++i)
    if (!values[i].isNil()) record->set(optional[i], values[i]);
  record->set("playerName", player->member("name"));
  record->set("playerLevel", player->member("level"));
  record->set("playerCreateTime", player->member("createTime"));
  // Comes before the field map is resolved, so that the map can name the player id, the currencies
  // and the fight power.
  addRoleFields(*record);
  // The record stands before the platform params, so a name present in both is taken from the
  // record.
  auto fields = ResolvePlatParam(fieldMap, {record, platformInfo.params});

  // This channel takes its reports over HTTP and the SDK is not told; on the others the SDK gets
  // the fields.
  if (channel == kMorvant) return sendSignedReport(fields);
  sendPlatformMsg(PlatOpt::OptTp_UserInfo, Value(fields));
}

// Posts the fields once, without a retry; a failure is shown as a toast and otherwise dropped.
void LoginManager::sendSignedReport(const core::Ref<core::Table>& fields) {
  const std::string host = app::settingText(kReportHostSetting, "");
  // The key may come from the environment, so no file or command line holds it.
  std::string key = app::settingText(kReportKeySetting, "");
  // The setting wins, and the environment is asked only when the setting is empty.
  if (key.empty())
    if (const char* env = std::getenv(kReportKeySetting)) key = env;
  if (host.empty() || key.empty()) {
    kLog.printError("channel report: the settings %s and %s are needed", kReportHostSetting, kReportKeySetting);
    return;
  }
  // The same string is signed and sent. Serialising the fields a second time for either use could
  // produce other bytes, and the signature would no longer match.
  const std::string body = ReportJson(*fields);
  // A port setting that is missing or no whole number falls back to 9080.
  const std::string url = "http://" + host + ":" +
                          std::to_string(core::wholeOr(app::settingNumber(kBackendPortSetting, 9080), 9080)) +
                          kReportPath;
  // There are two kinds of failure: a status other than 200 shows the status, while a 200 reply
  // whose ret is not the number 0 shows the reply text. A reply that cannot be read leaves the
  // text empty and fails as no JSON object.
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
