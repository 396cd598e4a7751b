#include "tools/crawler/crawler.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "app/client/buttonpress.hpp"
#include "app/client/listscroll.hpp"
#include "app/client/options.hpp"
#include "app/client/run.hpp"
#include "app/client/screencheck.hpp"
#include "app/client/unattended.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/widget.hpp"
#include "native/network.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace crawler {
namespace {

// The crawl's own lines; standard output carries the client's log.
std::FILE* out = stdout;

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vfprintf(out, fmt, args);
  va_end(args);
  std::fflush(out);
}

// Frames a state stays the same, nothing awaited and no doors moving,
// before it counts as settled: as long as a --press waits on its button.
constexpr int kQuietFrames = 20;
// Frames a state whose candidates keep moving holds its views and names
// before it counts as settled.
constexpr int kMovingFrames = 120;
// Frames a tap may take to settle: 15 s of game time, past the wait
// spinner's first "still wait" report (10 s).
constexpr int kSettleBound = 900;
// Frames a login may take to reach the game's first scene.
constexpr int kLoginBound = 2400;
// The wall time the in-process server may take to answer what was sent.
constexpr std::chrono::seconds kNetBound{20};
constexpr int kFramesPerSecond = 60;

// The texts typed into a text field: a short one and a long one.
const char* const kShortText = "a1";
const char* const kLongText =
    "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
    "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789";

// Views that come and go on their own: they are not a state.
// The map's name shows once as it opens, then fades.
bool transient(const std::string& view) {
  return view.find("floatmsg") != std::string::npos || view.find("getfloat") != std::string::npos ||
         view.find("base.trans.transdoor") != std::string::npos || view.find("worldmap.uimapname") != std::string::npos;
}

struct Candidate {
  std::string press;
  std::vector<std::string> also;  // the press names of its other name
  engine::Node* node = nullptr;
  bool textInput = false;
  // A list's cell: pressed as "@cellView:N" at the middle of what it shows,
  // its table taking the touch.
  bool cell = false;
};

// A list's cells are views named so (app/controls/component/tableviewutil).
constexpr std::string_view kCellName = "cellView";

// As ButtonPress counts: the Nth shown widget taking taps whose own or
// bound name is that name, in tree order. A node named both ways is
// counted under each, as a press of either name finds it.
void candidates(engine::Node& node, std::map<std::string, int>& seen, std::vector<Candidate>& out) {
  if (!node.isVisible()) return;
  if (node.getName() == kCellName) {
    // "@NAME" counts every shown node so named, in tree order.
    const int k = ++seen["@" + std::string(kCellName)];
    Candidate c;
    c.press = "@" + std::string(kCellName) + ":" + std::to_string(k);
    c.node = &node;
    c.cell = true;
    out.push_back(std::move(c));
  }
  auto* w = dynamic_cast<engine::ui::Widget*>(&node);
  if (w && w->isEnabled() && w->isTouchEnabled()) {
    std::vector<std::string> names;
    if (!node.getName().empty()) names.push_back(node.getName());
    if (const auto bound = app::ViewUtil::BindName(node); bound && *bound != node.getName() && !bound->empty())
      names.push_back(*bound);
    if (!names.empty()) {
      // One candidate a node, under its first name.
      Candidate c;
      for (const std::string& n : names) {
        const int k = ++seen[n];
        (c.press.empty() ? c.press : c.also.emplace_back()) = k == 1 ? n : n + ":" + std::to_string(k);
      }
      c.node = &node;
      c.textInput = dynamic_cast<engine::ui::TextField*>(&node) || dynamic_cast<engine::ui::EditBox*>(&node);
      out.push_back(std::move(c));
    }
  }
  for (const auto& child : node.getChildren()) candidates(*child, seen, out);
}

std::vector<Candidate> candidatesOf(engine::Node* running) {
  std::vector<Candidate> out;
  if (!running) return out;
  std::map<std::string, int> seen;
  candidates(*running, seen, out);
  return out;
}

// A press named ":1" is the same press as the bare name.
std::string bare(const std::string& press) {
  return press.size() > 2 && press.ends_with(":1") ? press.substr(0, press.size() - 2) : press;
}

engine::Vec2 centreOf(const engine::Node& node) {
  const engine::Size size = node.getContentSize();
  return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

// Where a press taps the candidate, as --press does: a cell at the middle
// of what it shows.
engine::Vec2 tapPoint(const Candidate& c) {
  if (c.cell) {
    const engine::Rect box = c.node->getCascadeBoundingBox();
    if (box.size.width > 0 || box.size.height > 0)
      return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  return centreOf(*c.node);
}

// Whether a finger at the node's centre reaches it: on the screen and
// inside the lists and panels that clip it.
bool tappable(const Candidate& c) {
  const engine::Vec2 at = tapPoint(c);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  if (at.x < 0 || at.y < 0 || at.x > screen.width || at.y > screen.height) return false;
  if (c.cell) {
    // Inside the list that holds it: a cell scrolled away is not in sight.
    for (engine::Node* n = c.node->getParent(); n; n = n->getParent())
      if (auto* list = dynamic_cast<engine::ui::ScrollView*>(n)) {
        const engine::Size size = list->getContentSize();
        const engine::Vec2 a = list->convertToWorldSpace({0, 0}),
                           b = list->convertToWorldSpace({size.width, size.height});
        return at.x >= std::min(a.x, b.x) && at.x <= std::max(a.x, b.x) && at.y >= std::min(a.y, b.y) &&
               at.y <= std::max(a.y, b.y);
      }
    return true;
  }
  auto* w = dynamic_cast<engine::ui::Widget*>(c.node);
  return w && w->hitTest(at) && w->isClippingParentContainsPoint(at);
}

// Whether a finger can drag the list: it takes touches, its middle on the
// screen and inside what clips it, and it is no map panned by dragging
// (the drags move those).
bool draggable(engine::ui::ScrollView& list) {
  if (!list.isEnabled() || !list.isTouchEnabled()) return false;
  for (const engine::Node* n = &list; n; n = n->getParent())
    if (engine::isPannedByDrag(*n)) return false;
  const engine::Vec2 at = centreOf(list);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  if (at.x < 0 || at.y < 0 || at.x > screen.width || at.y > screen.height) return false;
  return list.hitTest(at) && list.isClippingParentContainsPoint(at);
}

// Whether the node lies inside the list (the list itself is none of its
// cells).
bool holds(const engine::Node& list, const engine::Node* node) {
  for (node = node ? node->getParent() : nullptr; node; node = node->getParent())
    if (node == &list) return true;
  return false;
}

// Where a candidate lies in the list's content: a cell reused for another
// row lies elsewhere.
std::string contentPlace(const Candidate& c, engine::ui::ScrollView& list) {
  const engine::Vec2 p = list.getInnerContainer()->convertToNodeSpace(tapPoint(c));
  std::string base = c.press;
  client::takeIndex(base);
  return core::strprintf("%s@%.0f,%.0f", base.c_str(), p.x, p.y);
}

// The drags of a shown map: half a screen each way, what lies beyond
// brought into sight.
const char* const kDrags[] = {"-500,0", "500,0", "0,-280", "0,280"};

bool closeLike(const std::string& press) {
  std::string n = press.substr(0, press.find(':'));
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  for (const char* word : {"close", "back", "return", "cancel", "exit", "quit"})
    if (n.find(word) != std::string::npos) return true;
  return false;
}

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// The client option that makes a tap of this kind.
const char* optionOf(Tap::Kind kind) {
  switch (kind) {
    case Tap::Kind::Press: return "--press";
    case Tap::Kind::Drag: return "--drag";
    case Tap::Kind::Scroll: return "--scroll";
    case Tap::Kind::Type: return "--type";
  }
  return "";
}

std::string describePath(const Path& path) {
  std::string out;
  for (const Tap& t : path) {
    if (!out.empty()) out += ' ';
    out += std::string(optionOf(t.kind)) + ' ' +
           (t.kind == Tap::Kind::Type ? "<" + std::to_string(t.what.size()) + " bytes>" : t.what);
  }
  return out.empty() ? "(the first scene)" : out;
}

std::string quoted(const std::string& s) {
  bool plain = !s.empty();
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_' || c == ':' || c == '@' || c == '#' || c == '.' || c == '-' || c == ',' ||
          c == '/'))
      plain = false;
  // A word that starts with '#' would be a comment to the shell.
  if (plain && s[0] != '#') return s;
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// localserver in a process of its own, steered through its control
// channel: the server's battle side runs the game's code, whose globals
// the client in this process owns.
class ServerProcess {
 public:
  struct Traffic {
    std::size_t handled = 0, queued = 0;
    bool posting = false;
  };

  ServerProcess(const std::string& binary, const std::vector<std::string>& args, const std::string& errors) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("crawler: cannot make the server's pipes");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("crawler: cannot start the server");
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) ::dup2(err, 2);
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  ~ServerProcess() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0) ::kill(pid_, SIGKILL);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // A line the server wrote, or nothing at its end.
  std::optional<std::string> line() {
    std::string out;
    for (int c; (c = std::fgetc(from_)) != EOF;) {
      if (c == '\n') return out;
      out += static_cast<char>(c);
    }
    return out.empty() ? std::nullopt : std::optional<std::string>(out);
  }

  // The command's answer lines before its "ok"; the server's own lines that
  // came meanwhile go to serverLines. Throws on "error: ..." or the end.
  std::vector<std::string> command(const std::string& text) {
    std::fprintf(to_, "%s\n", text.c_str());
    std::fflush(to_);
    std::vector<std::string> answer;
    for (;;) {
      const std::optional<std::string> l = line();
      if (!l) throw std::runtime_error("crawler: the server ended");
      if (*l == "ok") return answer;
      if (l->starts_with("error: ")) throw std::runtime_error("crawler: the server refused " + text + ": " + *l);
      (l->starts_with("localserver: ") ? serverLines : answer).push_back(*l);
    }
  }

  Traffic traffic() {
    Traffic t;
    const std::vector<std::string> a = command("traffic");
    int posting = 0;
    if (a.size() != 1 ||
        std::sscanf(a[0].c_str(), "handled %zu queued %zu posting %d", &t.handled, &t.queued, &posting) != 3)
      throw std::runtime_error("crawler: the server's traffic is unreadable: " +
                               (a.empty() ? std::string("no line") : a.front() + (a.size() > 1 ? " ..." : "")));
    t.posting = posting != 0;
    return t;
  }

  std::vector<std::string> serverLines;

 private:
  pid_t pid_ = -1;
  std::FILE* to_ = nullptr;
  std::FILE* from_ = nullptr;
};

// The folder of this program: localserver is built beside it.
std::string programFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

class Crawl {
 public:
  Crawl(const Options& options, Report& report) : o_(options), r_(report) {}

  // The requests the server got go to the client's log as it ends.
  void stopServer() {
    if (!server_) return;
    for (const std::string& r : server_->command("log"))
      if (!r.starts_with("MsgTpChannelLogin(")) std::printf("server: %s\n", r.c_str());
    for (const std::string& l : server_->serverLines) std::printf("server: %s\n", l.c_str());
    server_.reset();
  }

  // A fresh server: the player's records as the scenario starts them.
  std::uint16_t startServer() {
    stopServer();
    const std::string folder = programFolder();
    const std::string portFile = o_.work + "/server.port";
    std::remove(portFile.c_str());
    server_ = std::make_unique<ServerProcess>(
        folder + "/localserver",
        std::vector<std::string>{"--port", std::to_string(guard_.port()), "--port-file", portFile, "--scenario",
                                 o_.scenario, "--control",
                                 // A session id the client has not seen.
                                 "--first-session", std::to_string(1 + 1000 * r_.logins)},
        o_.work + "/localserver.log");
    // The port is written before the control channel reads its first line.
    server_->command("clock " + std::to_string(o_.startClock + frames_ / kFramesPerSecond));
    std::ifstream in(portFile);
    int port = 0;
    in >> port;
    if (!in || port != guard_.port()) throw std::runtime_error("crawler: the server did not take the held port");
    port_ = guard_.port();
    requestsSeen_ = 0;
    // The client's counts run on over every connection: this server's
    // traffic starts from here.
    sentBase_ = native::NetWork::instance().sentFrames();
    deliveredBase_ = native::NetWork::instance().deliveredFrames();
    handledBase_ = queuedBase_ = 0;
    stuck_ = false;
    return port_;
  }

  void logLine(core::LogLevel level, std::string_view line) {
    // The server's battles run the game's code on its own thread: their
    // lines are not the client's.
    if (std::this_thread::get_id() != mainThread_) return;
    if (line.starts_with("create view ")) {
      std::string_view rest = line.substr(12);
      const std::string view(rest.substr(0, rest.find(' ')));
      r_.views.insert(view);
    }
    if (level == core::LogLevel::Error) {
      lines_.push_back("an error line: " + std::string(line));
    } else if (line.find("not found view") != std::string::npos) {
      lines_.push_back("a view was not found: " + std::string(line));
    } else if (line.find("LoginManager: recv disconnect") != std::string::npos) {
      lines_.push_back("the connection was lost");
    }
  }

  void drive(const std::function<bool()>& step) {
    step_ = &step;
    if (!login()) {
      finding("the first login never reached the game");
      return;
    }
    const std::string root = key();
    r_.states[root] = {};
    say("crawl: state %zu: %s (the first scene)\n", r_.states.size(), root.c_str());
    std::deque<std::pair<std::string, Path>> queue{{root, {}}};
    while (!queue.empty() && !over_ && r_.taps < o_.budget) {
      auto [state, path] = queue.front();
      queue.pop_front();
      if (key() != state && !reach(path, state)) continue;
      shortPath_ = path;
      std::vector<std::vector<Tap>> moves = movesIn();
      for (const std::vector<Tap>& move : moves) {
        if (over_ || r_.taps >= o_.budget || r_.steps > stepCap()) break;
        const std::string id = state + "|" + describePath(move);
        if (!tried_.insert(id).second) continue;
        if (key() != state && !reach(path, state)) break;
        ++r_.taps;
        shortPath_ = path;
        const bool settled = act(move);
        const std::string reached = key();
        if (!broken_ && !r_.states.count(reached)) {
          Path to = path;
          to.insert(to.end(), move.begin(), move.end());
          r_.states[reached] = to;
          say("crawl: state %zu: %s (%s)\n", r_.states.size(), reached.c_str(), describePath(to).c_str());
          if (settled) queue.emplace_back(reached, to);
        }
        if (reached != state) comeBack(state, path);
        scrollBack(move, state);
      }
    }
    if (!queue.empty() && r_.taps >= o_.budget)
      note(
          core::strprintf("the budget of %d taps ran out with %zu state(s) still to explore", o_.budget, queue.size()));
  }

 private:
  int stepCap() const { return o_.budget * 12 + 60; }

  // One frame: the network settled first, so every reply to what was sent
  // lands in the frame after it, however busy the machine; the clocks move
  // by the frame.
  bool frame() {
    if (over_) return false;
    settleNetwork();
    if (!(*step_)()) {
      over_ = true;
      return false;
    }
    ++frames_;
    ++r_.frames;
    if (frames_ % kFramesPerSecond == 0 && server_) server_->command("clock +1");
    return true;
  }

  void settleNetwork() {
    if (!server_ || stuck_) return;
    native::NetWork& net = native::NetWork::instance();
    const auto deadline = std::chrono::steady_clock::now() + kNetBound;
    for (;;) {
      net.poll();
      // Whether the session has begun, asked before the server's counts:
      // asked after them, a session report the server sent in between
      // counted as come while its counts had it unsent, and the frame ran
      // before it was read (the login a frame later on some runs).
      const bool connecting = !net.isConnected();
      const ServerProcess::Traffic t = server_->traffic();
      if (!net.canSend()) {
        // No connection: what it left unread or unanswered is gone with
        // it, and the next one's traffic counts from here.
        sentBase_ = net.sentFrames();
        deliveredBase_ = net.deliveredFrames();
        handledBase_ = t.handled;
        queuedBase_ = t.queued;
        return;
      }
      const std::size_t handled = t.handled - handledBase_, queued = t.queued - queuedBase_;
      const std::size_t sent = net.sentFrames() - sentBase_, read = net.deliveredFrames() - deliveredBase_;
      if (!connecting && !t.posting && handled == sent && read == queued) return;
      if (std::chrono::steady_clock::now() > deadline) {
        finding(
            core::strprintf("the server did not answer within its bound (it handled %zu of %zu requests, "
                            "the client read %zu of %zu frames%s%s)",
                            handled, sent, read, queued, connecting ? ", still connecting" : "",
                            t.posting ? ", a push on its way" : ""));
        // Not waited on again until the next login's server.
        stuck_ = broken_ = true;
        return;
      }
      std::this_thread::yield();
    }
  }

  engine::Node* running() const { return engine::Director::instance().getRunningScene(); }
  // A session that met a wait past its bound, an error or a lost
  // connection is over: whatever it shows, it is in no state a tap leads
  // on from, and the next move starts with a new login.
  std::string key() const { return broken_ ? std::string(kBroken) : stateKey(running()); }

  // What a still screen keeps, from one walk of the tree: the candidates'
  // names, and where each lies (a list's cells grow and shrink as they
  // appear).
  struct Stillness {
    std::vector<std::string> names, places;
  };
  Stillness stillness() const {
    Stillness out;
    for (const Candidate& c : candidatesOf(running())) {
      const engine::Rect box = c.node->getBoundingBox();
      const engine::Vec2 far{box.origin.x + box.size.width, box.origin.y + box.size.height};
      const engine::Node* parent = c.node->getParent();
      const engine::Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
      const engine::Vec2 b = parent ? parent->convertToWorldSpace(far) : far;
      out.names.push_back(c.press);
      out.places.push_back(core::strprintf("%.0f,%.0f %.0f,%.0f", a.x, a.y, b.x, b.y));
    }
    return out;
  }

  // Frames until the state holds still: its views and candidates the same
  // and nothing awaited for kQuietFrames, and the candidates where they
  // were too, or for kMovingFrames while they move (a march on the map, a
  // worker's walk); false when it never did within bound frames.
  bool settle(int bound) {
    int quiet = 0, still = 0;
    std::string lastKey;
    std::vector<std::string> lastNames, lastPlaces;
    for (int i = 0; i < bound; ++i) {
      if (!frame()) return false;
      const bool busy = app::TransitionUtil::current() || app::MessageDelegate::GetWaitingDesc();
      std::string k = key();
      Stillness now = stillness();
      quiet = busy || k != lastKey || now.names != lastNames ? 0 : quiet + 1;
      still = quiet == 0 || now.places != lastPlaces ? 0 : still + 1;
      lastKey = std::move(k);
      lastNames = std::move(now.names);
      lastPlaces = std::move(now.places);
      if (still >= kQuietFrames || quiet >= kMovingFrames) return true;
    }
    return false;
  }

  bool inLoginScene() const {
    engine::Node* scene = running();
    return scene && scene->getChildByName("MainScene");
  }

  // A new login on a fresh server: the client goes back to its login
  // scene as at a session's end, and logs in again.
  bool login() {
    checking_ = false;
    if (r_.logins > 0) {
      if (app::Session* s = app::session()) s->returnToLoginScene();
      for (int i = 0; i < kLoginBound && !inLoginScene(); ++i)
        if (!frame()) return false;
      settle(kSettleBound);
      stopServer();
    }
    if (r_.logins > 0) startServer();
    ++r_.logins;
    broken_ = false;
    scrolls_.clear();
    session_.clear();
    shortPath_.clear();
    lines_.clear();
    if (server_) server_->serverLines.clear();
    checking_ = true;
    // The login button once the login scene holds still, as --press btLogin.
    settle(kLoginBound);
    if (!tapNamed("btLogin")) return false;
    for (int i = 0; i < kLoginBound && inLoginScene(); ++i)
      if (!frame()) return false;
    const bool settled = settle(kLoginBound);
    check({});
    return settled && !inLoginScene();
  }

  // Taps the shown widget of that press name once it has held still for
  // the frames a --press waits.
  bool tapNamed(const std::string& press) {
    for (const Candidate& c : candidatesOf(running()))
      if (bare(c.press) == bare(press) ||
          std::any_of(c.also.begin(), c.also.end(), [&](const std::string& a) { return bare(a) == bare(press); })) {
        core::printInfo("client: pressing %s", press.c_str());
        engine::Director::instance().eventDispatcher().tap(tapPoint(c));
        return true;
      }
    return false;
  }

  // A --drag as the client makes it: down where no button takes the
  // touch, moved, held, lifted.
  bool drag(const std::string& travel) {
    const std::optional<engine::Vec2> v = client::parseDrag(travel);
    if (!v) return false;
    client::MapDrag d(*v);
    for (int i = 0; i < kSettleBound && !d.done(); ++i) {
      d.frame(running());
      if (!frame()) return false;
    }
    return d.done();
  }

  // A --scroll as the client makes it, once the frame it waits for has
  // been settled already.
  bool scrollList(const std::string& what) {
    const std::optional<client::ListScrollStep> step = client::parseScroll(what);
    engine::ui::ScrollView* list = step && running() ? client::findList(*running(), *step) : nullptr;
    if (!list) return false;
    core::printInfo("client: scrolling %s", what.c_str());
    return scrolls_.scroll(*list, *step);
  }

  // The moves of this state: a tap on each candidate a finger reaches, a
  // text field's with a short and a long text, a map's drags, and the
  // scrolls of its lists with the taps they bring into reach, in the seed's
  // order.
  std::vector<std::vector<Tap>> movesIn() {
    const std::string state = key();
    std::vector<Candidate> all = candidatesOf(running());
    std::vector<std::string> names;
    std::map<std::string, bool> inputs;
    for (const Candidate& c : all) {
      if (!tappable(c)) continue;
      names.push_back(c.press);
      inputs[c.press] = c.textInput;
    }
    std::vector<std::vector<Tap>> moves;
    if (running() && client::showsDraggedMap(*running()))
      for (const char* d : kDrags) names.push_back(std::string("--drag ") + d);
    // Each list once while its state's moves are found: scrolled there and
    // back, its taps there the scroll's moves.
    std::map<std::string, Path> scrolled;
    for (Path& move : scrollMoves([this] { return running(); },
                                  [this](const Tap& t) {
                                    act({t});
                                    return !broken_ && !over_;
                                  })) {
      const std::string name = describePath(move);
      if (scrolled.emplace(name, std::move(move)).second) names.push_back(name);
    }
    for (const std::string& n : seededOrder(names, o_.seed, state)) {
      if (const auto it = scrolled.find(n); it != scrolled.end()) {
        moves.push_back(it->second);
        continue;
      }
      if (n.starts_with("--drag ")) {
        moves.push_back({{Tap::Kind::Drag, n.substr(7)}});
        continue;
      }
      if (inputs[n]) {
        moves.push_back({{Tap::Kind::Press, n}, {Tap::Kind::Type, kShortText}});
        moves.push_back({{Tap::Kind::Press, n}, {Tap::Kind::Type, kLongText}});
      } else {
        moves.push_back({{Tap::Kind::Press, n}});
      }
    }
    return moves;
  }

  // Makes the move's taps and settles after each; false when a tap never
  // settled.
  bool act(const std::vector<Tap>& move) {
    bool settled = true;
    for (const Tap& t : move) {
      ++r_.steps;
      session_.push_back(t);
      shortPath_.push_back(t);
      // A list scrolled shows what its first screen did not: looked at once.
      shownBy_ = t.kind == Tap::Kind::Scroll && !t.what.ends_with(",back") ? " |--scroll " + t.what : "";
      say("crawl: tap %s\n", describePath(session_).c_str());
      if (t.kind == Tap::Kind::Press) {
        if (!tapNamed(t.what)) {
          note("gone before its tap: " + t.what + " in " + key());
          settled = false;
          break;
        }
      } else if (t.kind == Tap::Kind::Drag) {
        if (!drag(t.what)) {
          note("no map to drag in " + key());
          settled = false;
          break;
        }
      } else if (t.kind == Tap::Kind::Scroll) {
        if (!scrollList(t.what)) {
          note("no list to scroll: " + t.what + " in " + key());
          settled = false;
          break;
        }
      } else if (engine::ui::TextInputClient* input = engine::ui::textinput::focused()) {
        input->imeInsertText(t.what);
        input->imeReturn();
      }
      if (!settle(kSettleBound)) settled = false;
      check(session_);
    }
    return settled;
  }

  // Back to state: its close and back buttons first (the topmost view's
  // first), the back key, else a new login and the path again.
  void comeBack(const std::string& state, const Path& path) {
    if (broken_) {
      reach(path, state);
      return;
    }
    for (int attempt = 0; attempt < 3 && !over_ && key() != state; ++attempt) {
      std::vector<Candidate> all = candidatesOf(running());
      std::optional<std::string> close;
      for (auto it = all.rbegin(); it != all.rend() && !close; ++it)
        if (closeLike(it->press) && tappable(*it)) close = it->press;
      if (!close) break;
      tried_.insert(key() + "|--press " + *close);
      if (auto it = r_.states.find(key()); it != r_.states.end()) shortPath_ = it->second;
      act({{Tap::Kind::Press, *close}});
    }
    const std::string now = key();
    const std::string top = now.substr(now.rfind(" > ") == std::string::npos ? 0 : now.rfind(" > ") + 3);
    if (!over_ && !broken_ && now != state && top.starts_with("hint.")) {
      // A hint has no close button: a tap beside it, in the screen's corner,
      // puts it away.
      ++r_.steps;
      engine::Director::instance().eventDispatcher().tap({2, 2});
      settle(kSettleBound);
      check(session_);
    }
    if (!over_ && !broken_ && key() != state) {
      ++r_.steps;
      engine::Director::instance().eventDispatcher().backKey();
      settle(kSettleBound);
      check(session_);
    }
    if (!over_ && key() != state) reach(path, state);
  }

  // Back in the state, a list the move scrolled shows again where it did as
  // the state's moves were found.
  void scrollBack(const Path& move, const std::string& state) {
    for (const Tap& t : move) {
      if (t.kind != Tap::Kind::Scroll || over_ || broken_ || key() != state || !running()) continue;
      std::optional<client::ListScrollStep> step = client::parseScroll(t.what);
      if (!step || !scrolls_.away(*running(), *step)) continue;
      step->to = client::ListScrollStep::To::Back;
      act({{Tap::Kind::Scroll, step->text()}});
    }
  }

  // A new login and the path's taps; false (noted) when they lead
  // elsewhere now.
  bool reach(const Path& path, const std::string& state) {
    if (r_.steps > stepCap() || !login()) return false;
    for (const Tap& t : path) {
      if (over_) return false;
      act({t});
    }
    if (key() == state) return true;
    note("the path " + describePath(path) + " led to " + key() + " instead of " + state);
    return false;
  }

  void note(const std::string& text) {
    r_.notes.push_back(text);
    say("crawl: note: %s\n", text.c_str());
  }

  void finding(const std::string& text) { finding(text, session_); }
  void finding(const std::string& text, const Path& session) {
    for (const Finding& f : r_.findings)
      if (f.text == text) return;
    r_.findings.push_back({text, session, shortPath_});
    // The short line: the first path to the state and the taps made there.
    // The session's line is exact: the taps since the login, from a fresh
    // server.
    say("crawl: finding: %s\ncrawl:   repeat: %s\n", text.c_str(), reproLine(o_.scenarioName, shortPath_).c_str());
    if (session != shortPath_) say("crawl:   session: %s\n", reproLine(o_.scenarioName, session).c_str());
  }

  // What the last taps broke.
  void check(const Path& session) {
    const std::string by = std::exchange(shownBy_, {});
    if (!checking_) return;
    for (const std::string& l : lines_) {
      finding(l, session);
      broken_ = true;
    }
    lines_.clear();
    std::vector<std::string> server;
    if (server_) server.swap(server_->serverLines);
    for (const std::string& l : server) {
      std::printf("server: %s\n", l.c_str());
      // A rule that failed sends nothing either: its client waits as for a
      // missing rule.
      if (l.find("no rule for") != std::string::npos || l.find("no reply to message") != std::string::npos ||
          l.find("timed rule failed") != std::string::npos)
        finding(l, session);
    }
    if (server_) {
      const std::vector<std::string> log = server_->command("log");
      for (std::size_t i = requestsSeen_; i < log.size(); ++i)
        if (log[i].starts_with("BugReport(") || log[i].starts_with("Error("))
          finding("the client reported an error to the server: " + log[i].substr(0, 300), session);
      requestsSeen_ = log.size();
    }
    if (const std::optional<std::string> waiting = app::MessageDelegate::GetWaitingDesc()) {
      finding("a wait past its bound: " + *waiting, session);
      broken_ = true;
    }
    if (broken_) return;
    const std::string k = key();
    if (running() && screenChecked_.insert(k + by).second) {
      const engine::Size size = engine::Director::instance().getVisibleSize();
      for (const std::string& f : client::checkScreen(*running(), engine::Rect(0, 0, size.width, size.height))) {
        // A toast floats over whatever it meets for its moment, by design.
        const std::size_t under = f.find("\" under ");
        if (under != std::string::npos && transient(f.substr(under))) continue;
        finding("what a player sees: " + f, session);
      }
    }
  }

  const Options& o_;
  Report& r_;
  const std::function<bool()>* step_ = nullptr;
  std::unique_ptr<ServerProcess> server_;
  std::size_t requestsSeen_ = 0;
  std::size_t sentBase_ = 0, deliveredBase_ = 0, handledBase_ = 0, queuedBase_ = 0;
  bool stuck_ = false;
  PortGuard guard_;
  std::uint16_t port_ = 0;
  std::vector<std::string> lines_;
  std::set<std::string> tried_;
  client::ListScrolls scrolls_;
  std::string shownBy_;  // after a scroll: what it brought into sight
  std::set<std::string> screenChecked_;
  Path session_;
  Path shortPath_;  // the state's first path and the taps made in it since
  std::int64_t frames_ = 0;
  bool over_ = false;
  bool checking_ = false;
  bool broken_ = false;
  static constexpr const char* kBroken = "(the session is over)";
  std::thread::id mainThread_ = std::this_thread::get_id();

 public:
  std::int64_t framesDone() const { return frames_; }
};

}  // namespace

std::string reproLine(const std::string& scenarioName, const Path& session) {
  std::string out = "scripts/run --scenario " + quoted(scenarioName);
  for (const Tap& t : session) out += std::string(" ") + optionOf(t.kind) + ' ' + quoted(t.what);
  return out;
}

std::vector<std::string> pressNames(engine::Node& root) {
  std::vector<std::string> out;
  std::map<std::string, int> seen;
  std::vector<Candidate> all;
  candidates(root, seen, all);
  for (const Candidate& c : all) out.push_back(c.press);
  return out;
}

std::vector<Path> scrollMoves(const std::function<engine::Node*()>& running,
                              const std::function<bool(const Tap&)>& scroll) {
  std::vector<Path> out;
  engine::Node* root = running();
  if (!root) return out;
  std::vector<client::ListScrollStep> steps;
  for (const client::ShownList& l : client::shownLists(*root)) {
    if (static_cast<int>(steps.size()) >= kMaxScrolledLists) break;
    if (!client::hasRoomToScroll(*l.list) || !draggable(*l.list)) continue;
    if (std::optional<client::ListScrollStep> step = client::parseScroll(l.press)) steps.push_back(*step);
  }
  for (client::ListScrollStep step : steps) {
    root = running();
    engine::ui::ScrollView* list = root ? client::findList(*root, step) : nullptr;
    if (!list) continue;
    const bool atEnd = list->getInnerContainerPosition() == client::endOffset(*list);
    step.to = atEnd ? client::ListScrollStep::To::Start : client::ListScrollStep::To::End;
    std::set<std::string> before;
    for (const Candidate& c : candidatesOf(root))
      if (holds(*list, c.node) && tappable(c)) before.insert(contentPlace(c, *list));
    const std::string there = step.text();
    if (!scroll({Tap::Kind::Scroll, there})) break;
    root = running();
    list = root ? client::findList(*root, step) : nullptr;
    if (list)
      for (const Candidate& c : candidatesOf(root)) {
        if (!holds(*list, c.node) || !tappable(c) || before.count(contentPlace(c, *list))) continue;
        if (c.textInput) {
          for (const char* text : {kShortText, kLongText})
            out.push_back({{Tap::Kind::Scroll, there}, {Tap::Kind::Press, c.press}, {Tap::Kind::Type, text}});
        } else {
          out.push_back({{Tap::Kind::Scroll, there}, {Tap::Kind::Press, c.press}});
        }
      }
    client::ListScrollStep back = step;
    back.to = client::ListScrollStep::To::Back;
    if (!scroll({Tap::Kind::Scroll, back.text()})) break;
  }
  return out;
}

std::string stateKey(engine::Node* running) {
  if (!running) return "(no scene)";
  std::string out;
  // The scene's own views and the views opened straight into them: a
  // window's cells and parts lie deeper, inside its layout.
  std::function<void(engine::Node&, int)> walk = [&](engine::Node& node, int depth) {
    if (!node.isVisible()) return;
    auto* view = dynamic_cast<app::ViewBase*>(&node);
    if (view && !view->getName().empty() && !transient(view->getName())) {
      if (!out.empty()) out += " > ";
      out += view->getName();
    }
    if (view) {
      if (depth >= 1) return;
      for (const auto& child : node.getChildren())
        if (dynamic_cast<app::ViewBase*>(child.get())) walk(*child, depth + 1);
      return;
    }
    for (const auto& child : node.getChildren()) walk(*child, depth);
  };
  walk(*running, 0);
  return out.empty() ? "(no view)" : out;
}

PortGuard::PortGuard() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("crawler: no socket to hold the server's port");
  const int yes = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
    ::close(fd_);
    throw std::runtime_error("crawler: cannot hold a loopback port for the server");
  }
  port_ = ntohs(at.sin_port);
}

PortGuard::~PortGuard() { ::close(fd_); }

std::vector<std::string> seededOrder(std::vector<std::string> names, std::uint64_t seed, const std::string& state) {
  std::uint64_t x = seed ^ fnv1a(state);
  for (std::size_t i = names.size(); i > 1; --i) {
    const std::size_t j = static_cast<std::size_t>(splitmix(x) % i);
    std::swap(names[i - 1], names[j]);
  }
  return names;
}

int crawl(const Options& options, Report& report, int argc, char** argv) {
  client::RunOptions run;
  if (client::parseOptions(argc, argv, run, {"crawler", "usage: see scripts/crawl\n"}) != client::Parsed::Run) return 2;
  run.root = options.root;
  run.headless = true;
  run.frames = -1;
  Crawl crawl(options, report);
  // The client's log goes where CRAWL_CLIENT_LOG says (else nowhere), the
  // crawl's lines to what standard output was.
  std::fflush(stdout);
  if (const int keep = ::dup(1); keep >= 0) out = ::fdopen(keep, "w");
  const char* logPath = std::getenv("CRAWL_CLIENT_LOG");
  if (!std::freopen(logPath && *logPath ? logPath : "/dev/null", "w", stdout)) out = stdout;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The clocks move with the frames stepped.
  engine::setProcessClock([&crawl] { return static_cast<double>(crawl.framesDone()) / kFramesPerSecond; });
  engine::setDeviceClock(
      [&crawl, start = options.startClock] { return start + crawl.framesDone() / kFramesPerSecond; });
  const int sink =
      core::addLogSink([&crawl](core::LogLevel level, std::string_view line) { crawl.logLine(level, line); });
  run.settings.push_back({"SERVER_IP", "127.0.0.1"});
  run.settings.push_back({"SERVER_PORT", std::to_string(crawl.startServer())});
  run.frames = std::numeric_limits<int>::max();
  const int status = client::run(run, [&crawl](const std::function<bool()>& step) {
    crawl.drive(step);
    crawl.stopServer();
  });
  core::removeLogSink(sink);
  engine::setProcessClock({});
  engine::setDeviceClock({});
  if (!options.unreachedList.empty()) {
    std::ifstream in(options.unreachedList);
    std::string line;
    while (std::getline(in, line)) {
      const std::string name = line.substr(0, line.find_first_of(" \t#"));
      if (!name.empty() && report.views.count(name)) report.unreachedViews.push_back(name);
    }
  }
  say("crawl: %s: %zu states, %d taps (%d in all, %d logins, %d frames), %zu views, %zu findings\n",
      options.scenarioName.c_str(), report.states.size(), report.taps, report.steps, report.logins, report.frames,
      report.views.size(), report.findings.size());
  for (const std::string& v : report.unreachedViews) say("crawl: reached, yet on no road: %s\n", v.c_str());
  return status;
}

}  // namespace crawler
