// Hostile server replies, read by the screens that asked for them and by
// the models' push handlers: a reply short of fields, with fields of the
// wrong kind, or with values no server should send (NaN, infinities,
// +-1e300, values past int, huge counts, texts with braces, quotes, percent
// signs or broken UTF-8). A read that raises takes the error road; nothing
// may crash, read past the message or hang.
//
// Nobody lists the screens. Once per process every registered view is
// opened with no arguments over a running scene and the replies it is then
// waiting for are noted, beside every number some model handles; the list
// of (view or none, reply number) is what the inputs pick from. The
// views a screen opens over the scene (a reply's popup) open for real, a
// few per input. Between inputs the views close and the awaited replies
// are forgotten; the models keep what the replies did to them.
//
// Screens that ask only after a tap, or that open only with arguments, are
// listed in tests/fuzz/reply_screens.hpp: each opens over a shipped
// scenario's records and is pressed. Such a screen is set aside between
// inputs and pressed again when an input picks it. A bare view asks only
// as it opens: the last one picked is set aside too, and when picked again
// its requests go out again with the callbacks its opening gave them.
//
// Input: a u16 (high first) picks the reply number (an entry of that
// number when there is one, else the list's entry at that index modulo its
// size); a byte picks among the views waiting for that number; a flag byte
// (bit 0: the view is closed before its reply comes, bits 1-2: further
// replies to whatever is awaited after the first, bit 3: the server
// refuses the request instead of answering it, bit 4: the reply comes as
// soon as the request is out, before the view's frames); then each
// reply's body:
// a field count byte (below 192: 0 to 47; to 254: 48 to 110; 255: a u16
// follows) and that many fields, each a kind byte and its value (see
// Body below). Further replies start with a byte picking the awaited
// number.
//
// FUZZ_ERROR_LINES=<file> lists the error lines the inputs reach
// (tests/fuzz/quiet_services.hpp, docs/errorlines.md).
//
// FUZZ_REPLIES_SEEDS=<folder> writes seeds instead of fuzzing: for each
// entry, the shipped scenarios' replies to its request (after the requests
// the screens' openings had answered, when it needs their records) and
// variants of them. FUZZ_REPLIES_LIST=1 prints the list, and each view
// that does not ask again for its reply.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/client/modules.hpp"
#include "app/controls/common/app_host.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/fuzz/fuzz_bytes.hpp"
#include "tests/fuzz/quiet_services.hpp"
#include "tests/fuzz/reply_screens.hpp"
#include "tests/support/every_manager.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/scenario.hpp"

namespace {

using app::MessageDelegate;
using fuzzing::Bytes;
using Message = core::Ref<native::QelNetMsg>;

constexpr double kNow = 1700000000;
// The server clock moves on between inputs, past the gaps models keep
// between two requests of one kind, so a screen asks again each time.
constexpr double kInputSeconds = 307;
double g_now = kNow;
constexpr double kPlayerId = 10001;  // the shipped scenarios' player
constexpr float kFrame = 0.4f;
// Past the error road's disconnect delay, so its timer never piles up.
constexpr int kFramesAfterReply = 3;

// ---- the app, made once ----

// Views a screen opens over the running scene, opened as the game's own
// service opens them (the scene first among their arguments), so what a
// reply hands on to a popup is read there too; a few per input, so that
// views opening views end. Tooltips are not shown.
class OpeningViews final : public app::SceneViews {
 public:
  bool open(std::string_view name, core::Args viewArgs) override {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (budget <= 0 || !scene || !app::AppStatic) return false;
    --budget;
    std::vector<core::Value> argv{core::Value(core::Ref<core::HostObject>(scene))};
    argv.insert(argv.end(), viewArgs.begin(), viewArgs.end());
    return core::guarded([&] {
      core::Ref<app::ViewBase> view = app::AppStatic->createView(name, core::Args(argv.data(), argv.size()));
      if (view && !view->getParent()) scene->addChild(view);
    });
  }
  bool showHint(std::string_view, core::Args, float, float, std::optional<int>, std::optional<engine::Size>) override {
    return false;
  }
  int budget = 0;
};
constexpr int kOpensPerInput = 4;

// An error that leaves the delivery path other than as a script error is
// a fault of the code that read the reply, not a refusal.
[[noreturn]] void escaped(const char* what, const std::exception& e) {
  std::fprintf(stderr, "fuzz_replies: %s let %s escape: %s\n", what, typeid(e).name(), e.what());
  std::abort();
}

// As the network's poll delivers: a script error goes to the error hook.
void deliver(const Message& m) {
  try {
    MessageDelegate::OnReceiveMsg(m);
  } catch (const core::ScriptError& e) {
    core::reportError(e.what());
  } catch (const std::exception& e) {
    escaped(std::string(native::msgName(m->type())).c_str(), e);
  }
}

struct App {
  fuzzing::ErrorLines errorLines;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry scenes;
  OpeningViews views;
  fuzzing::QuietSpinner spinner;
  fuzzing::QuietMusic music;
  testsupport::StandIns standIns;
  core::Ref<app::MyApp> myApp;
  core::Ref<engine::Node> scene;
  std::vector<Message> sent;  // requests since the last forget()
  int disconnects = 0;
  // The screens of fuzzing::replyScreens() kept open between inputs.
  struct Kept {
    core::Ref<engine::Node> node;
    int uses = 0;
    bool out = false;  // on the scene for this input
  };
  std::vector<Kept> kept = std::vector<Kept>(fuzzing::replyScreens().size());
  // The bare view of the last input that picked one, kept as the pressed
  // screens are, with what it asked as it opened: a later input that
  // picks it sends those requests again with the same callbacks, as if it
  // had just opened, instead of building it anew. Only one: every view
  // set aside still redraws at each push of a scenario's rows.
  struct Asked {
    Message request;
    bool waiting = false;
    std::vector<MessageDelegate::Pending> callbacks;
  };
  struct Bare {
    std::string name;
    Kept kept;
    std::vector<Asked> asked;
  };
  Bare bare;
  // A kept screen closed for good, as a screen closes.
  static void drop(Kept& k) {
    if (!k.node) return;
    if (k.node->getParent())
      k.node->removeFromParent();
    else
      k.node->cleanup();
    k.node = nullptr;
    k.out = false;
  }

  App() {
    core::setConsoleLogging(std::getenv("FUZZ_LOG") != nullptr);
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    // Requests go nowhere; with a hook the client counts as connected.
    native::NetWork::instance().setSendHook([this](const Message& m) { sent.push_back(m); });
    client::registerModules();
    // The error road's disconnect, counted instead of closing a connection.
    app::setDisconnectHook([this] { ++disconnects; });
    standIns.service<app::Alerts>(alerts)
        .service<app::Toasts>(toasts)
        .service<app::SceneEntry>(scenes)
        .service<app::SceneViews>(views)
        .service<app::WaitSpinner>(spinner)
        .service<app::Music>(music);
    myApp = app::MyApp::create();
    testsupport::makeEveryManager(*myApp);
    // After the app: its timer module installs the synced clock.
    app::setServerTimeSource([] { return g_now; });
    pushLoginRows(localserver::defaultScenarioPath());
    scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    frame();
  }

  // The rows a scenario's login sends, so screens have a player and what
  // they show.
  void pushLoginRows(const std::string& path) {
    rowsFrom = path;
    try {
      auto [at, fresh] = scenarios.try_emplace(path);
      if (fresh) at->second = localserver::Scenario::load(path);
      const localserver::Scenario& s = at->second;
      localserver::Vars vars = s.vars();
      vars[std::string(localserver::kVarNow)] = static_cast<std::int64_t>(kNow);
      auto login = native::QelNetMsg::create();
      login->WriteType(native::MSG_TAG::MsgTpChannelLogin);
      auto& data = *myApp->manager<playerdata::PlayerDataMgr>();
      for (const Message& m : s.replies(*login, vars))
        if (m->type() == native::MSG_TAG::MsgTpLogicSyncData) data.OnSyncData(*m);
      app::NotifyDispatch::DispatchNotifications();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "fuzz_replies: no login rows from %s: %s\n", path.c_str(), e.what());
    }
  }
  std::map<std::string, localserver::Scenario> scenarios;
  std::string rowsFrom;         // the scenario whose login rows came last
  std::vector<Message> served;  // the first requests serve() answered

  // The scenario's answer to a request a screen's opening sent: its rows
  // synced, its replies delivered as the network's poll delivers them.
  void serve(const std::string& path, const native::QelNetMsg& request) {
    auto at = scenarios.find(path);
    if (at == scenarios.end()) return;
    if (served.size() < 16) served.push_back(request.copy());
    localserver::Vars vars = at->second.vars();
    vars[std::string(localserver::kVarNow)] = static_cast<std::int64_t>(kNow);
    std::vector<Message> replies;
    try {
      replies = at->second.replies(request, vars);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "fuzz_replies: %s does not answer %d: %s\n", path.c_str(), request.type(), e.what());
      return;
    }
    auto& data = *myApp->manager<playerdata::PlayerDataMgr>();
    for (const Message& m : replies) {
      if (m->type() == native::MSG_TAG::MsgTpLogicSyncData)
        data.OnSyncData(*m);
      else
        deliver(m);
    }
    app::NotifyDispatch::DispatchNotifications();
  }

  void frame() {
    engine::Director::instance().step(kFrame);
    app::NotifyDispatch::DispatchNotifications();
  }

  // Every view off the scene, the scene running again, nothing awaited; a
  // pressed screen still open is set aside for its next input.
  void closeViews() {
    MessageDelegate::Reset();
    auto& director = engine::Director::instance();
    auto setAside = [this](Kept& k) {
      if (!k.node || !k.out) return;
      k.out = false;
      if (k.node->getParent() == scene.get()) {
        k.node->removeFromParent(false);
      } else if (k.node->getParent()) {
        drop(k);  // moved into another view: closed with it
      } else {
        k.node = nullptr;  // it closed (and was cleaned up): opened anew
      }
    };
    for (Kept& k : kept) setAside(k);
    setAside(bare.kept);
    if (!bare.kept.node) bare.asked.clear();
    scene->removeAllChildren();
    if (director.getRunningScene() != scene.get() || director.sceneStackDepth() != 1) director.runWithScene(scene);
    frame();
    MessageDelegate::Reset();
  }

  // What the screens showed is not looked at; it must not pile up.
  void forget() {
    alerts.shown.clear();
    toasts.shown.clear();
    scenes.entered.clear();
    views.budget = kOpensPerInput;
    sent.clear();
  }

  // The view opened over the scene; null when its creation raises.
  core::Ref<app::ViewBase> open(const std::string& name) {
    core::Ref<app::ViewBase> v;
    try {
      v = myApp->createView(name);
      if (v && !v->getParent()) scene->addChild(v);
    } catch (const core::ScriptError&) {
      return nullptr;
    } catch (const std::bad_alloc& e) {
      escaped(name.c_str(), e);
    } catch (const std::exception&) {
      return nullptr;  // a view that cannot open without arguments
    }
    return v;
  }
};

App& theApp() {
  static App* a = new App();  // never destroyed: managers may outlive statics
  return *a;
}

// ---- the pressed screens ----

// A kept screen opens anew after this many inputs, so what replies pile on
// it stays bounded and its opening is fuzzed too.
constexpr int kFreshEvery = 64;

int screenIndex(const std::string& name) {
  const auto& screens = fuzzing::replyScreens();
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (name == screens[i].name) return static_cast<int>(i);
  return -1;
}

// The screen on the scene and pressed: the one kept from an earlier input
// when there is one, else opened anew; over its scenario's records pushed
// again when asked (the records moved on since). Null when it does not
// open.
engine::Node* pressScreen(App& a, std::size_t i, bool withRows) {
  const fuzzing::ReplyScreen& s = fuzzing::replyScreens()[i];
  App::Kept& k = a.kept[i];
  const std::string path = std::string(GAME_SOURCE_DIR "/tools/localserver/scenarios/") + s.scenario;
  fuzzing::ScreenKit kit{*a.myApp, *a.scene, [&a] { a.frame(); },
                         [&a](int number) {
                           for (auto m = a.sent.rbegin(); m != a.sent.rend(); ++m)
                             if ((*m)->type() == number) return *m;
                           return Message();
                         },
                         [&a, &path](const native::QelNetMsg& request) { a.serve(path, request); }};
  if (withRows || !k.node || k.uses >= kFreshEvery) {
    App::drop(k);
    k.uses = 0;
    // Over another scenario's rows it would ask nothing: its own come first.
    if (withRows || a.rowsFrom != path) a.pushLoginRows(path);
    try {
      k.node = s.open(kit);
    } catch (const std::bad_alloc& e) {
      escaped(s.name, e);
    } catch (const std::exception&) {
      k.node = nullptr;
    }
    if (!k.node) return nullptr;
    // Its layout placed, and what it loads in its first frames, before a
    // finger looks for its controls.
    for (int f = 0; f < s.settle; ++f) a.frame();
  } else {
    a.scene->addChild(k.node);
  }
  k.out = true;
  ++k.uses;
  try {
    s.press(kit, *k.node);
  } catch (const core::ScriptError& e) {
    core::reportError(e.what());
  } catch (const std::exception& e) {
    escaped(s.name, e);
  }
  return k.node.get();
}

// The bare view on the scene: the one kept from an earlier input, its
// requests sent again, or opened anew (always so when it asked nothing as
// it opened: it may ask the next time). Null when it does not open.
App::Bare* openBare(App& a, const std::string& name) {
  App::Bare& b = a.bare;
  if (b.name != name) {
    App::drop(b.kept);
    b = App::Bare{name, {}, {}};
  }
  App::Kept& k = b.kept;
  if (k.node && k.uses < kFreshEvery && !b.asked.empty()) {
    a.scene->addChild(k.node);
    k.out = true;
    ++k.uses;
    for (const App::Asked& asked : b.asked) {
      bool waiting = asked.waiting;  // one wait a number, as it was
      for (const MessageDelegate::Pending& p : asked.callbacks) {
        MessageDelegate::SendMsg(asked.request->copy(), waiting, p.callback, p.dropped);
        waiting = false;
      }
    }
    return &b;
  }
  App::drop(k);
  b.asked.clear();
  core::Ref<app::ViewBase> v = a.open(name);
  if (!v) return nullptr;
  k.node = v;
  k.out = true;
  k.uses = 1;
  return &b;
}

// What a freshly opened bare view awaits now, kept for its next inputs.
void noteAsked(App& a, App::Bare& b) {
  if (!b.asked.empty() || b.kept.uses != 1) return;
  for (int n : MessageDelegate::awaitedNumbers()) {
    App::Asked asked;
    for (const Message& m : a.sent)
      if (m->type() == n) asked.request = m;
    asked.callbacks = MessageDelegate::keptCallbacks(n);
    if (!asked.request || asked.callbacks.empty()) continue;
    asked.waiting = MessageDelegate::isWaiting(n);
    b.asked.push_back(std::move(asked));
  }
}

// As the login manager takes the server's MsgError naming the number.
void refuse(int number) {
  try {
    MessageDelegate::UnWaitMsg(number);
  } catch (const core::ScriptError& e) {
    core::reportError(e.what());
  } catch (const std::exception& e) {
    escaped("a refusal", e);
  }
}

// ---- the list of replies ----

struct Entry {
  std::string view;  // "" for a model's handler
  int number;
  bool operator<(const Entry& o) const { return number != o.number ? number < o.number : view < o.view; }
};

struct Listing {
  std::vector<Entry> entries;         // sorted by number, then view
  std::map<Entry, Message> requests;  // the request each view sent
  std::vector<Message> served;        // the requests the screens' openings had answered
};

std::vector<int> withCallback() {
  std::vector<int> out;
  for (int n : MessageDelegate::awaitedNumbers())
    if (MessageDelegate::callbackCount(n) > 0) out.push_back(n);
  return out;
}

Listing discover(App& a) {
  Listing out;
  std::set<Entry> found;
  const std::string root = "app.views.";
  std::size_t views = 0, opened = 0;
  // Two frames of the open screen: the replies it now awaits, each with
  // the request it sent; true when one is new.
  const auto collect = [&](const std::string& name) {
    bool any = false;
    for (int f = 0; f < 2; ++f) {
      a.frame();
      for (int n : withCallback()) {
        const Entry e{name, n};
        if (!found.insert(e).second) continue;
        any = true;
        for (const Message& m : a.sent)
          if (m->type() == n) out.requests[e] = m;
      }
    }
    return any;
  };
  for (const std::string& path : app::ModuleCatalog::instance().viewPaths()) {
    if (path.compare(0, root.size(), root) != 0) continue;
    const std::string name = path.substr(root.size());
    a.closeViews();
    a.forget();
    core::Ref<app::ViewBase> v = a.open(name);
    if (!v) continue;
    ++opened;
    views += collect(name);
    v = nullptr;
    a.closeViews();
  }
  // The pressed screens: what their press asks.
  std::size_t pressed = 0;
  for (std::size_t i = 0; i < fuzzing::replyScreens().size(); ++i) {
    const std::string name = fuzzing::replyScreens()[i].name;
    a.closeViews();
    a.forget();
    bool any = false;
    // A second try opens it over the rows the first one left.
    for (int attempt = 0; attempt < 2 && !any; ++attempt)
      if (pressScreen(a, i, true)) any = collect(name);
    pressed += any;
    if (!any) std::fprintf(stderr, "fuzz_replies: the pressed screen %s asked nothing\n", name.c_str());
  }
  a.closeViews();
  out.served = a.served;
  const std::vector<int> handled = MessageDelegate::handledNumbers();
  for (int n : handled) found.insert({"", n});
  a.forget();
  out.entries.assign(found.begin(), found.end());
  if (std::getenv("FUZZ_REPLIES_LIST"))
    for (const Entry& e : out.entries)
      std::fprintf(stderr, "  %d %s %s\n", e.number, std::string(native::msgName(e.number)).c_str(),
                   e.view.empty() ? "(handler)" : e.view.c_str());
  std::fprintf(stderr,
               "fuzz_replies: %zu replies: %zu from %zu of %zu views opened and %zu of %zu pressed screens, %zu "
               "handled numbers\n",
               out.entries.size(), out.entries.size() - handled.size(), views, opened, pressed,
               fuzzing::replyScreens().size(), handled.size());
  return out;
}

const Listing& listing() {
  static const Listing l = discover(theApp());
  return l;
}

// ---- bodies ----

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double pickNumber(std::uint8_t b) {
  static const double table[] = {kNaN,
                                 kInf,
                                 -kInf,
                                 1e300,
                                 -1e300,
                                 2147483648.0,
                                 -2147483649.0,
                                 2147483647.0,
                                 4294967296.0,
                                 9007199254740992.0,
                                 9007199254740994.0,
                                 9.3e18,
                                 -9.3e18,
                                 1e-300,
                                 -0.0,
                                 0.5,
                                 -0.5,
                                 1.5,
                                 -1,
                                 -2,
                                 -100,
                                 0,
                                 1,
                                 2,
                                 3,
                                 5,
                                 10,
                                 100,
                                 1e6,
                                 1e9,
                                 kNow,
                                 kPlayerId};
  constexpr unsigned kTable = sizeof table / sizeof table[0];
  if (b < kTable) return table[b];
  if (b < 192) return b - kTable;  // small whole numbers
  return -(b - 191.0);
}

std::string pickText(std::uint8_t b) {
  static const std::string table[] = {
      "",       "x",        "0",        "1",        "-1",           "1e300",        "nan",
      "inf",    "{",        "}",        "{0}",      "{1}{2}",       "%s%d%n%x",     "%",
      "100%",   "\"",       "'",        "\\",       "\"a\":{",      "{\"a\":1}",    "[1,2,3]",
      "null",   "1,2,3",    "1|2|3",    "1:2;3:4",  "a|b,c;1",      "1_2_3",        "#ff0000",
      "<font>", "\xff\xfe", "\xe5\xbc", "\xc0\x80", "\xed\xa0\x80", "\xe5\xbc\x80", std::string("a\0b", 3),
      "\n\r\t"};
  constexpr unsigned kTable = sizeof table / sizeof table[0];
  if (b < kTable) return table[b];
  if (b == 255) return std::string(70000, 'w');
  if (b == 254) return std::string(4096, '{');
  if (b == 253) return std::string(1000, '%');
  return std::to_string(b - kTable);
}

std::int64_t pickLLong(std::uint8_t b) {
  static const std::int64_t table[] = {std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(),
                                       std::int64_t{1} << 31,
                                       -(std::int64_t{1} << 31) - 1,
                                       std::int64_t{1} << 53,
                                       (std::int64_t{1} << 53) + 1,
                                       -1,
                                       0,
                                       1,
                                       2,
                                       static_cast<std::int64_t>(kNow),
                                       static_cast<std::int64_t>(kPlayerId)};
  constexpr unsigned kTable = sizeof table / sizeof table[0];
  if (b < kTable) return table[b];
  return static_cast<std::int64_t>(b) - 128;
}

std::uint64_t takeBits(Bytes& in) {
  std::uint64_t bits = 0;
  std::uint8_t v = 0;
  for (int i = 0; i < 8 && in.take(v); ++i) bits = bits << 8 | v;
  return bits;
}

unsigned takeU16(Bytes& in) {
  std::uint8_t hi = 0, lo = 0;
  in.take(hi);
  in.take(lo);
  return unsigned{hi} << 8 | lo;
}

// Field kinds: 0 a double's bits, 1 a text (u16 length, bytes), 2 a 64-bit
// whole number's bits (all three exactly as a seed holds a shipped reply),
// 3 a picked number, 4 a picked text, 5 a picked 64-bit number, 6 a small
// whole number, 7 a picked number written as a text.
struct Body {
  static void field(Bytes& in, native::QelNetMsg& m) {
    std::uint8_t kind = 0, b = 0;
    in.take(kind);
    switch (kind % 8) {
      case 0: m.WriteNumber(in.takeDouble()); return;
      case 1: {
        std::string s;
        for (unsigned n = takeU16(in); n > 0 && in.take(b); --n) s.push_back(static_cast<char>(b));
        m.WriteString(s);
        return;
      }
      case 2: m.WriteLLong(static_cast<std::int64_t>(takeBits(in))); return;
      case 3:
        in.take(b);
        m.WriteNumber(pickNumber(b));
        return;
      case 4:
        in.take(b);
        m.WriteString(pickText(b));
        return;
      case 5:
        in.take(b);
        m.WriteLLong(pickLLong(b));
        return;
      case 6:
        in.take(b);
        m.WriteNumber(static_cast<double>(b) - 16);
        return;
      default: {
        in.take(b);
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", pickNumber(b));
        m.WriteString(text);
        return;
      }
    }
  }

  static Message build(Bytes& in, int number) {
    Message m = native::QelNetMsg::create();
    m->WriteType(number);
    std::uint8_t c = 0;
    in.take(c);
    const unsigned count = c < 192 ? c % 48 : c < 255 ? 48 + (c - 192) : takeU16(in);
    // Fields the input has no bytes for are left out: a short reply.
    for (unsigned i = 0; i < count && in.n > 0; ++i) field(in, *m);
    return m;
  }
};

// ---- seeds ----

void put(std::string& out, std::uint64_t bits, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(bits >> (8 * i) & 0xff));
}

std::string encodeBody(const native::QelNetMsg& m) {
  std::string out;
  const std::size_t n = std::min<std::size_t>(m.fields().size(), 65535);
  if (n < 48) {
    put(out, n, 1);
  } else {
    put(out, 255, 1);
    put(out, n, 2);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const auto& f = m.fields()[i];
    if (const double* d = std::get_if<double>(&f)) {
      std::uint64_t bits;
      __builtin_memcpy(&bits, d, sizeof bits);
      put(out, 0, 1);
      put(out, bits, 8);
    } else if (const std::int64_t* l = std::get_if<std::int64_t>(&f)) {
      put(out, 2, 1);
      put(out, static_cast<std::uint64_t>(*l), 8);
    } else {
      const std::string& s = std::get<std::string>(f);
      const std::size_t len = std::min<std::size_t>(s.size(), 65535);
      put(out, 1, 1);
      put(out, len, 2);
      out.append(s, 0, len);
    }
  }
  return out;
}

// Variants of a shipped reply: cut to half its fields, every field of the
// other kind, every number NaN, every number 2^31.
std::vector<Message> variants(const native::QelNetMsg& shipped) {
  auto copy = [&] { return shipped.copy(); };
  std::vector<Message> out;
  Message half = copy();
  half->fields().resize(half->fields().size() / 2);
  out.push_back(half);
  Message flipped = copy();
  for (auto& f : flipped->fields())
    f = std::holds_alternative<std::string>(f) ? native::QelNetMsg::Field(0.0) : native::QelNetMsg::Field("0");
  out.push_back(flipped);
  for (double v : {kNaN, 2147483648.0}) {
    Message odd = copy();
    for (auto& f : odd->fields())
      if (!std::holds_alternative<std::string>(f)) f = v;
    out.push_back(odd);
  }
  return out;
}

struct Scenarios {
  std::vector<localserver::Scenario> all;
  Scenarios() {
    const std::filesystem::path dir = std::filesystem::path(GAME_SOURCE_DIR) / "tools/localserver/scenarios";
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(dir))
      if (f.path().extension() == ".json") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      try {
        all.push_back(localserver::Scenario::load(f.string()));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_replies: %s: %s\n", f.c_str(), e.what());
      }
    }
  }
  // Every scenario's replies of the request's number, one of each.
  std::vector<Message> answers(const native::QelNetMsg& request, const std::vector<Message>& before) const {
    std::vector<Message> out;
    std::set<std::string> seen;
    for (const auto& s : all) {
      localserver::Vars vars = s.vars();
      vars[std::string(localserver::kVarNow)] = static_cast<std::int64_t>(kNow);
      std::vector<Message> replies;
      try {
        replies = s.replies(request, vars);
      } catch (const std::exception&) {
      }
      // A reply that needs records a screen's opening had served (the
      // phantom a removal removes) comes after those requests.
      if (replies.empty() && !before.empty()) {
        localserver::World world = s.start();
        world.vars = vars;
        const localserver::Clock clock{static_cast<std::int64_t>(kNow), 0};
        try {
          for (const Message& m : before) (void)s.answer(*m, world, clock);
          replies = s.answer(request, world, clock);
        } catch (const std::exception&) {
          continue;
        }
      }
      for (const Message& m : replies)
        if (m->type() == request.type() && seen.insert(encodeBody(*m)).second) out.push_back(m);
    }
    return out;
  }
};

// Each view's request answered by every shipped scenario (a handled
// number: its request with no fields), with variants of the first answer;
// small bodies only. A number nothing answers gets an empty body and a few
// picked fields.
int writeSeeds(const std::string& folder) {
  const Listing& l = listing();
  const Scenarios scenarios;
  std::filesystem::create_directories(folder);
  int written = 0;
  for (const Entry& entry : l.entries) {
    // Among the entries of its number, this one's place.
    unsigned place = 0;
    for (const Entry& e : l.entries)
      if (e.number == entry.number && e < entry) ++place;
    Message request;
    if (auto it = l.requests.find(entry); it != l.requests.end()) {
      request = it->second;
    } else {
      request = native::QelNetMsg::create();
      request->WriteType(entry.number);
    }
    std::vector<std::string> bodies;
    const std::vector<Message> answers = scenarios.answers(*request, l.served);
    for (std::size_t k = 0; k < answers.size() && k < 3; ++k) bodies.push_back(encodeBody(*answers[k]));
    if (!answers.empty()) {
      for (const Message& v : variants(*answers.front())) bodies.push_back(encodeBody(*v));
    } else {
      bodies.push_back(std::string(1, '\0'));
      // Three picked fields: NaN, a broken text, the largest 64-bit number.
      bodies.push_back(std::string("\x03\x03\x00\x04\x1d\x05\x01", 7));
    }
    const std::string view = entry.view.empty() ? "handler" : entry.view;
    int k = 0;
    for (const std::string& body : bodies) {
      if (body.size() > 2048) continue;
      std::string seed;
      put(seed, static_cast<std::uint64_t>(entry.number), 2);
      put(seed, place, 1);
      put(seed, 0, 1);
      seed += body;
      const std::string name = std::string(native::msgName(entry.number)) + "-" + view + "-" + std::to_string(k++);
      std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << seed;
      ++written;
    }
  }
  std::fprintf(stderr, "fuzz_replies: %d seeds written to %s\n", written, folder.c_str());
  return 0;
}

// ---- one input ----

const Entry& pickEntry(Bytes& in) {
  const auto& entries = listing().entries;
  const unsigned selector = takeU16(in);
  std::uint8_t which = 0;
  in.take(which);
  std::vector<const Entry*> same;
  for (const Entry& e : entries)
    if (e.number == static_cast<int>(selector)) same.push_back(&e);
  if (!same.empty()) return *same[which % same.size()];
  return entries[selector % entries.size()];
}

}  // namespace

// A heap fault is still caught where it happens; only its report goes
// without the allocation's and the free's call stacks, whose recording on
// every allocation took a sixth of the time (run a finding again with
// ASAN_OPTIONS=malloc_context_size=30 for them).
extern "C" const char* __asan_default_options() { return "malloc_context_size=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  theApp();
  listing();
  if (const char* folder = std::getenv("FUZZ_REPLIES_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  App& a = theApp();
  if (listing().entries.empty()) return 0;
  g_now += kInputSeconds;
  Bytes in{bytes, size};
  const Entry& entry = pickEntry(in);
  std::uint8_t flags = 0;
  in.take(flags);

  // Every pressed screen stays set aside between inputs: opening one anew
  // costs more than the touch listeners it keeps cost the other views'
  // teardown.
  const int screen = entry.view.empty() ? -1 : screenIndex(entry.view);
  if (screen >= 0) {
    // Kept from an earlier input and pressed again; opened anew over its
    // records when that asks nothing (the records moved on).
    auto asked = [&] {
      for (int f = 0; f < 2 && (MessageDelegate::callbackCount(entry.number) == 0 || !(flags & 16)); ++f) a.frame();
      return MessageDelegate::callbackCount(entry.number) > 0;
    };
    engine::Node* n = pressScreen(a, static_cast<std::size_t>(screen), false);
    if (n && !asked()) {
      a.closeViews();
      a.forget();
      n = pressScreen(a, static_cast<std::size_t>(screen), true);
      if (n) asked();
    }
    if (!n) {
      a.closeViews();
      a.forget();
      return 0;
    }
    if (flags & 1) {
      n->removeFromParent();
      a.frame();
    }
  } else if (!entry.view.empty()) {
    App::Bare* bare = openBare(a, entry.view);
    if (!bare) {
      a.closeViews();
      a.forget();
      return 0;
    }
    // Its request goes out at creation or in its first frames; the reply
    // may come before any frame has passed (its layout still loading).
    for (int f = 0; f < 2 && (MessageDelegate::callbackCount(entry.number) == 0 || !(flags & 16)); ++f) a.frame();
    noteAsked(a, *bare);
    static const bool tell = std::getenv("FUZZ_REPLIES_LIST") != nullptr;
    if (tell && MessageDelegate::callbackCount(entry.number) == 0)
      std::fprintf(stderr, "fuzz_replies: %s did not ask for %d\n", entry.view.c_str(), entry.number);
    if (flags & 1) {
      a.scene->removeAllChildren();
      a.frame();
    }
  }
  if (flags & 8)
    refuse(entry.number);
  else
    deliver(Body::build(in, entry.number));
  for (int f = 0; f < kFramesAfterReply; ++f) a.frame();

  // What the screen asks next, answered as hostilely.
  for (int more = (flags >> 1) & 3; more > 0 && in.n > 0; --more) {
    const std::vector<int> awaited = withCallback();
    std::uint8_t b = 0;
    in.take(b);
    if (awaited.empty()) break;
    deliver(Body::build(in, awaited[b % awaited.size()]));
    for (int f = 0; f < kFramesAfterReply; ++f) a.frame();
  }

  a.closeViews();
  a.forget();
  return 0;
}
