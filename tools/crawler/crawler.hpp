#pragma once
// The crawler: a player who taps everything. It runs the client in this
// process against localserver (build/apps/localserver beside the crawler,
// a fresh one for each login) and walks the screens breadth
// first: in each state (the running scene and the views open over it) it
// taps every shown, enabled, named widget in turn, through the same touch
// road as a finger, lets the frame settle (every request answered, the
// doors open, nothing changing for a while) and records the state reached;
// then it comes back (a close or back button, the back key, else a new
// login on a fresh server and the taps that led there).
//
// A run is the same every time: the frames are stepped as fast as they
// run, but the network is settled before each one (every request sent has
// been handled and every reply delivered), the server clock and the
// client's clocks advance by the frames stepped, and the seed alone orders
// the choices.
//
// What it fails on, each with the taps that repeat it: an error line, a
// view not found, a script error the client reports, a lost connection, a
// request the scenario has no rule for, a wait past its bound (the
// spinner), a screen-checker finding, a crash (the last tap is printed
// before it is made).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/node.hpp"

namespace crawler {

struct Options {
  std::string root = ".";
  std::string scenario;      // the scenario file
  std::string scenarioName;  // as scripts/run takes it, for the repro lines
  int budget = 40;           // exploring taps
  std::uint64_t seed = 1;
  // The server's clock at the start (seconds since 1970 UTC).
  std::int64_t startClock = 1798714800;
  // Views no road reaches (tests/fixtures/screenroad/unreached.txt), read
  // when given.
  std::string unreachedList;
  // Where the server's files go: its port file and its error lines
  // (localserver.log).
  std::string work = ".";
};

// One step of a path: a press (the client's --press form), a text typed
// into the focused input (--type), a drag of the shown map (--drag DX,DY)
// or a list's jump to its end, its start or back (--scroll NAME...).
struct Tap {
  enum class Kind { Press, Type, Drag, Scroll };
  Kind kind = Kind::Press;
  std::string what;
  bool operator<(const Tap& o) const { return kind != o.kind ? kind < o.kind : what < o.what; }
  bool operator==(const Tap& o) const { return kind == o.kind && what == o.what; }
};
using Path = std::vector<Tap>;

struct Finding {
  std::string text;
  Path session;  // the taps since the login that reached it
  Path path;     // the first path to the state it came in, and the taps made there
};

struct Report {
  int taps = 0;   // exploring taps
  int steps = 0;  // every tap, the ones that came back and replayed included
  int logins = 0;
  int frames = 0;
  std::map<std::string, Path> states;  // each state with the path first reaching it
  std::set<std::string> views;         // created
  std::vector<Finding> findings;
  std::vector<std::string> unreachedViews;  // created, yet listed as reached by no road
  std::vector<std::string> notes;           // what could not be done, not faults
};

// The line that repeats a session's taps: scripts/run --scenario ... --press ...
std::string reproLine(const std::string& scenarioName, const Path& session);

// The press names of the shown, enabled, touchable named widgets under
// root, in tree order, with ":N" where N widgets share a name ("btComp:4"),
// as the client's --press finds them.
std::vector<std::string> pressNames(engine::Node& root);

// The running scene and the views open over it, " > " between them; the
// views that come and go on their own (toasts, the doors) left out.
std::string stateKey(engine::Node* running);

// The candidates in a seeded order: the same seed, the same order, on
// every platform (a generator and a shuffle of our own).
// Holds the crawl's server port between its servers. The client keeps the
// address of its first login, so every fresh server must take the same
// port; were it free between two servers, any program asking for a free
// port could be given it, and the client's next login would reach that
// program. A loopback socket bound but not listening keeps the port out of
// the kernel's free ones, while a server binding it with address reuse
// still listens there (Linux).
class PortGuard {
 public:
  PortGuard();
  ~PortGuard();
  PortGuard(const PortGuard&) = delete;
  PortGuard& operator=(const PortGuard&) = delete;
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

std::vector<std::string> seededOrder(std::vector<std::string> names, std::uint64_t seed, const std::string& state);

// The moves a list's scroll brings into reach. Each shown list with room
// to scroll that a finger reaches (the first kMaxScrolledLists in tree
// order) is scrolled to its end (to its start when it shows its end); each
// of its candidates a finger reaches there and did not before (told by
// where it lies in the list's content, as a table's cells are reused) is a
// move of the scroll and its press; then the list is scrolled back.
// scroll makes a scroll step and settles after it, false once the session
// cannot go on; running gives the scene as it is after it.
constexpr int kMaxScrolledLists = 8;
std::vector<Path> scrollMoves(const std::function<engine::Node*()>& running,
                              const std::function<bool(const Tap&)>& scroll);

// Runs the crawl; the client's exit code is the run's. The report's lines
// go to standard output as they come.
int crawl(const Options& options, Report& report, int argc, char** argv);

}  // namespace crawler
