#pragma once
// The login manager ("login.loginmanager"): owns the one connection to the
// game server and the login on it, holds every game request back until the
// login is complete, waits for the player's first records in a fresh data
// set, swaps it in and enters the first scene. It also handles a lost
// connection, the server's error messages and new-version notice, sends bug
// reports for the whole client and returns the client to the login scene.
//
// The channel side (SDK bridge, HTTP login, payments, reports) lives on the
// same manager; without a channel SDK every channel step does nothing.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/bound.hpp"
#include "core/table.hpp"
#include "engine/scheduler.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/managerbase.hpp"

namespace login {

// Connection state.
struct ConnectStatus {
  enum Value : int {
    Sta_Disconnect = 0,  // also set before every close the client makes itself
    Sta_Conneting = 1,   // connect started, no session report yet
    Sta_ConnetSucc = 2,  // session reported, login not sent yet
    Sta_WaitLogin = 3,   // login sent, reply awaited
    Sta_Normal = 4,      // login accepted
  };
};

// Login progress (platformInfo.loginSta); 1..3 also number the SDK status.
struct PlatSta {
  enum Value : int {
    Sta_PlatBeforeInit = 1,
    Sta_PlatBeforeLogin = 2,
    Sta_PlatLogined = 3,
    Sta_LsAllocate = 4,     // a game server is assigned; connect and login may start
    Sta_LsDoLogin = 5,      // connecting and logging in
    Sta_LsLogined = 6,      // login accepted, first records awaited
    Sta_LoginComplete = 7,  // first records in place
  };
};

// Operations sent to a channel SDK.
struct PlatOpt {
  enum Value : int {
    OptTp_PreInit = 99,
    OptTp_Init = 100,
    OptTp_Login = 101,
    OptTp_Logout = 102,
    OptTp_AccountCenter = 103,
    OptTp_UserInfo = 104,
    OptTp_Pay = 105,
    OptTp_Exit = 106,
    OptTp_ServiceCenter = 107,
    OptTp_PrePay = 108,
    OptTp_Binding = 109,
    OptTp_Facebook = 110,
    OptTp_ForceOut = 111,
  };
};

// Channel features in the parameter platSupport.
inline constexpr int PlatformSupport_Logout = 0x1;
inline constexpr int PlatformSupport_AccountCenter = 0x2;

// Role events of the channel game-data reports.
struct SmTp {
  enum Value : int {
    SmTp_SELECT_SERVER = 1,
    SmTp_CREATE_ROLE = 2,
    SmTp_ENTER_GAME = 3,
    SmTp_LEVEL_UP = 4,
    SmTp_EXIT_GAME = 5,
    SmTp_PURCHASE = 6,
    SmTp_CHANGE_NAME = 7,
    SmTp_TASK_COMPLETE = 8,
  };
};

// The channel state record.
struct PlatformInfo {
  core::Ref<core::Table> params = core::Table::make();  // channel parameters by name
  std::optional<double> status;                         // SDK status of the latest progress report
  double curOpt = 0;
  std::optional<double> lastOpt;
  std::string lastErr;
  int loginSta = PlatSta::Sta_PlatBeforeInit;
};

struct LastPlatInfo {
  std::optional<double> status;
  std::optional<int> loginSta;
  core::Ref<core::Table> payInfo;  // the purchase waiting for the SDK's pay answer
};

// A pending temporary order of the "temppay" table, as taken in.
struct TempPayOrder {
  double dataId = 0;
  core::Value orderId;
  double money = 0;
  double tmplId = 0;
};

class LoginManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "login.loginmanager";
  // A repeated connect to the same server within this many seconds of
  // process time is ignored while a connection exists or is being made.
  static constexpr double kConnectGuard = 30;
  static constexpr float kDataWaitPeriod = 0.1f;
  // The global setting that bounds the wait for the login reply, in
  // seconds of frame time (0 or less: no bound), and its default. When it
  // runs out the connection is closed, which ends as a lost connection.
  static constexpr const char* kReplyTimeoutSetting = "LOGIN_REPLY_TIMEOUT";
  static constexpr double kReplyTimeoutDefault = 30;

  LoginManager(app::MyApp& app, std::string key);
  ~LoginManager() override;

  // Registers the message handlers on NetWork and the game's root and upper
  // scenes with the scene stack.
  void init() override;

  // An absent argument keeps the stored value. An address or port that
  // cannot be valid (ServerAddressProblem) starts no connect and ends as a
  // connect that failed.
  void Connect(std::optional<std::string> address = {}, std::optional<int> port = {});
  // Stores the credentials; sends the login when the session is up.
  void Login(const std::string& account, const std::string& password, std::optional<double> serviceKey = {});
  // Closes the connection without any alert; a data wait under way ends.
  void DoDisConnect();
  // The view name of the scene the game starts in, from the visible records.
  std::string GetFirstScene() const;
  // Enters the first scene (see the login's completion).
  void Reset(bool doTrans = false, std::function<void()> done = {});
  void ReportBug(const std::string& text);
  int GetNetWorkStatus() const;
  void DoReturnToLoginScene(bool isLogout = false);

  // Message handlers (registered on NetWork by init).
  void OnConnect(const core::Ref<native::QelNetMsg>& msg);
  void OnDisConnect(const core::Ref<native::QelNetMsg>& msg);
  void OnLogin(const core::Ref<native::QelNetMsg>& msg);
  void OnError(const core::Ref<native::QelNetMsg>& msg);
  void OnMsgError(const core::Ref<native::QelNetMsg>& msg);
  void OnNewClientVersion(const core::Ref<native::QelNetMsg>& msg);

  // Channel side. Without a channel SDK IsUsePlatform answers false and
  // DoPlatformOpt does nothing. The first true answer installs the SDK's
  // answer handlers, the status machine and the temporary-order watch.
  bool IsUsePlatform();
  // Dropped while the SDK reports an operation running (curOpt not 0).
  void DoPlatformOpt(int optType, const core::Ref<core::Table>& params = {});
  // The bottom bar's Facebook entry: a channel build whose channel offers
  // it (PLATFORM_FACEBOOK), never a review build.
  bool OffersFacebook();
  // Merges params into platformInfo.params; logs the names only.
  void SavePlatParam(const core::Ref<core::Table>& params);
  core::Ref<core::Table> GetPlatParam(const core::Value& paramsCfg,
                                      std::initializer_list<core::Ref<core::Table>> sources);
  static void WriteObject(native::QelNetMsg& msg, const core::Value& obj);
  static core::Value ReadObject(native::QelNetMsg& msg);
  // The SDK's answers (registered on NetWork by IsUsePlatform).
  void OnPlatformStatus(const core::Ref<native::QelNetMsg>& msg);
  void OnPlatformError(const core::Ref<native::QelNetMsg>& msg);
  void OnPlatformCommand(const core::Ref<native::QelNetMsg>& msg);
  // The status machine, on every raise of "platformInfo".
  void OnPlatformInfoChanged();
  // The command text the SDK ends a forced sign-out with.
  static constexpr const char* kForceOutCommand = "forceout_success";
  static constexpr const char* kExamineFile = "examine";

  // Pays one purchase through the channel (an order first where the channel
  // has an order endpoint).
  void Payment(const core::Ref<core::Table>& payInfo);
  // The temporary-order check: drops finished heads, commits the head when
  // doReq, and starts or stops the per-frame task.
  void _checkTempPay(bool doReq);
  // Seconds until the next commit of an order first committed ageSeconds ago.
  static double TempPayWait(double ageSeconds);
  // Channel HTTP. DoHttpReq posts params, a map as its form body, a text
  // unchanged, anything else as an empty body, and hands the status and the
  // reply's reader to callback (when given). The time limit is the setting
  // HTTP_TIMEOUT_SECONDS; a request past it ends as status 0.
  using HttpCallback = std::function<void(int status, const core::Ref<native::QelNetMsg>& reader)>;
  static constexpr const char* kHttpTimeoutSetting = "HTTP_TIMEOUT_SECONDS";
  static constexpr double kHttpTimeoutDefault = 30;
  void DoHttpReq(const std::string& url, const core::Value& params, HttpCallback callback = {});
  // Every entry as name "=" value, joined by "&", in the map's order;
  // names and values unchanged. Empty for an empty map or no map.
  static std::string FormBody(const core::Value& params);
  // The channel login request of platName and its reply (only while
  // loginSta is Sta_PlatLogined).
  void doHttpRequest();
  void handleHttpResult(int responseCode, const core::Ref<native::QelNetMsg>& resMsg);
  // The replacement tag of the channel login's confirmations.
  static constexpr const char* kPlatformAlertTag = "platform";

  // A role event's channel game-data report (SmTp), with the event's
  // optional values (moneyNum, itemName, itemNumber, itemPrice).
  void GatherGameData(int smTp, core::Args values = {});

  // The text shown for a refused login's result code (before the text
  // lookup); minVersion fills 0x20a's {1}.
  static std::string LoginFailText(int code, double minVersion);
  // Raises the pseudo change "platformInfo" for the next frame.
  static void RaisePlatformInfo();
  // Raises the pseudo change "loginDesc" with a Chinese source text.
  static void RaiseLoginDesc(const std::string& text);
  // Why a server address cannot be connected to: "" when the address is an
  // IPv4 address or a host name (letters, digits, dots, hyphens; at most
  // 253 bytes) and the port lies in 1..65535.
  static std::string ServerAddressProblem(const std::string& address, int port);

  // Fields; they live as long as the app object.
  int connectStatus = ConnectStatus::Sta_Disconnect;
  std::string ipAddr;
  int port = 0;
  double connectDirtyTime = 0;
  double connectTime = 0, connectedTime = 0, loginedTime = 0, syncedTime = 0, completedTime = 0;
  std::string accountid;
  std::string password;  // never logged
  double serviceKey = 0;
  double cltVersion = 0;  // 0 while unset
  double svrSessionId = -1;
  bool haveAccount = false;
  bool onAlert = false;
  bool lockReset = false;
  bool testServer = false;
  bool listenEscape = false;  // the login scene's back-key listener is installed
  std::optional<engine::Scheduler::Id> scheduleId;
  PlatformInfo platformInfo;
  LastPlatInfo lastPlatInfo;
  std::optional<bool> usePlatform;
  std::optional<bool> isExamine;
  core::Ref<core::Table> platInitParam;  // null until fetched
  bool autoLogined = false;
  std::optional<int> morvantLoginStyle;
  std::optional<double> curSta;
  // Temporary orders: taken in by id, pending sorted by dataId.
  std::map<double, TempPayOrder> tempPayMap;
  std::vector<TempPayOrder> tempPayAry;
  std::optional<engine::Scheduler::Id> tempPayScheduleId;
  double tempPayCheckTime = 0;
  std::optional<double> tempPayCheckDataId;
  double tempPayCheckDataTime = 0;
  // One-shot action the next login scene runs once it is shown.
  std::function<void()> loginInitFunc;

  std::string_view typeName() const override { return "LoginManager"; }
  // Fields and operations by name, for data.
  CORE_BOUND_WRITABLE_MEMBERS(LoginManager, ManagerBase)

 private:
  void dataWaitTick();
  void completeLogin();
  // False when no alert could be opened (no alert service, no running
  // scene, an error).
  bool showAlert(const std::string& text, std::function<void()> onOk, std::optional<std::string> okTitle = {});
  void showToast(const std::string& text, bool good);
  // The state a lost connection leaves: alert by state, disconnected,
  // loginSta back to Sta_LsAllocate, no data wait, no message awaited; the
  // login lock stays until a later login completes.
  void connectionLost();
  // Stops the data wait, if one runs, and lets change notices through again.
  void stopDataWait();
  void startReplyTimer();
  void stopReplyTimer();
  std::optional<engine::Scheduler::Id> replyTimer_;
  // The channel game-data report of a role event; nothing without a channel SDK.
  void gatherGameData(int smTp, core::Args values = {});
  void installPlatform();
  std::string platName() const;
  void sendPlatformMsg(int optType, const core::Value& params);
  void checkExamine();
  // False when the init parameters are being fetched first.
  bool addInitParams(const core::Ref<core::Table>& params);
  // False when the chooser opened instead of a send.
  bool settleLoginStyle(const core::Ref<core::Table>& params);
  void showPlatformError(int optType);
  bool platformErrorShown_ = false;  // an SDK error alert is open
  void onPayAnswer(const core::Ref<core::Table>& payInfo);
  void takeInTempPay();
  void commitTempPay(const TempPayOrder& order);
  void stopTempPayTask();
  // playerId, currency balances and names, totalFightPower into record.
  void addRoleFields(core::Table& record);
  void sendSignedReport(const core::Ref<core::Table>& fields);
  bool haveCredentials_ = false;  // Login has stored an account and a password
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // fn as a callback that does nothing once the manager is gone.
  template <class F>
  auto whileAlive(F fn) const {
    return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&... args) {
      auto a = alive.lock();
      if (a && *a) fn(std::forward<decltype(args)>(args)...);
    };
  }
};

// The mapped fields of a report as one flat JSON object, in map order.
std::string ReportJson(const core::Table& fields);

// The one line that makes getManager("login.loginmanager") find it.
void registerLoginManager();

}  // namespace login
