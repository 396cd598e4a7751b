/*
 * Walks the command line once, from the first argument after the program's name, and writes what
 * it reads into the caller's RunOptions. The first mistake ends the walk with a message and the
 * usage, and options already read stay set in the struct. Rules that tie two options together wait
 * until the walk is over, so the order of the options doesn't matter to them.
 */
#include "app/client/options.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/client/unattended.hpp"

namespace client {
namespace {

Parsed bad(const Program& p, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%s", p.name, message.c_str(), p.usage);
  return Parsed::Bad;
}

}  // namespace

Parsed parseOptions(int argc, char** argv, RunOptions& o, const Program& p) {
  bool listViews = false;
  for (int i = 1; i < argc; ++i) {
    // With gameOptions false, the game's options match no branch below and end as unknown options.
    const std::string a = argv[i];
    // The value of an option that takes one.
    auto value = [&](std::string& out) {
      // A missing value and an empty one ("--root ''") are refused alike, so the parsers below get
      // at least one character. Advancing i keeps the loop from reading the value as an option.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      return Parsed::Help;
    } else if (a == "--root") {
      if (!value(o.root)) return bad(p, "--root needs a folder");
    } else if (a == "--frames") {
      if (!value(v)) return bad(p, "--frames needs a number");
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // "12x" leaves end at the x and is refused; a number too large for long comes back clamped
      // to its limit and fails the range check, so the cast to int below loses nothing.
      if (*end != '\0' || n < 0 || n > 1000000) return bad(p, "--frames takes a whole number from 0 to 1000000");
      o.frames = static_cast<int>(n);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return bad(p, "--screenshot needs a file name");
    } else if (p.gameOptions && a == "--shots") {
      if (!value(o.shots)) return bad(p, "--shots needs a folder");
    } else if (a == "--press") {
      if (!value(v)) return bad(p, "--press needs a button name");
      o.press.push_back(v);
    } else if (p.gameOptions && a == "--drag") {
      if (!value(v)) return bad(p, "--drag needs DX,DY");
      if (!parseDrag(v))
        return bad(p, "--drag takes whole design units DX,DY, not both 0, that a path inside the screen can travel");
      // Joins the same list as --press, --scroll, --fingers and --type, so the steps keep their
      // command-line order across the different options.
      o.press.push_back(dragStep(v));
    } else if (p.gameOptions && a == "--scroll") {
      if (!value(v)) return bad(p, "--scroll needs a list's name");
      if (!parseScroll(v)) return bad(p, "--scroll takes NAME[:N], then ,start or ,back if wanted");
      o.press.push_back(scrollStep(v));
    } else if (p.gameOptions && a == "--fingers") {
      if (!value(v)) return bad(p, "--fingers needs a number of fingers");
      if (!parseFingers(v))
        return bad(p, "--fingers takes a whole number of fingers from 1 to " + std::to_string(kMaxFingers));
      o.press.push_back(fingersStep(v));
    } else if (p.gameOptions && a == "--type") {
      if (!value(v)) return bad(p, "--type needs a text");
      o.press.push_back(typeStep(v));
    } else if (p.gameOptions && a == "--shots-at") {
      if (!value(v)) return bad(p, "--shots-at needs frame numbers");
      const std::optional<std::vector<int>> frames = parseFrames(v);
      if (!frames) return bad(p, "--shots-at takes frame numbers from 1, separated by commas");
      // Replaces the list: a second --shots-at drops the frames of the first, whereas repeated
      // --press or --set options add up.
      o.shotsAt = *frames;
    } else if (p.gameOptions && a == "--battle") {
      if (!value(o.battle)) return bad(p, "--battle needs MSG,ID");
      // Parsed here only to check it; the text is what is kept, and frameLoop parses it again.
      if (!parseBattle(o.battle)) return bad(p, "--battle takes a message name and a building id: MSG,ID");
    } else if (p.gameOptions && a == "--list-views") {
      listViews = true;
    } else if (p.gameOptions && a == "--developer") {
      o.developer = true;
    } else if (p.gameOptions && a == "--fake-channel") {
      if (!value(o.fakeChannel)) return bad(p, "--fake-channel needs a channel name");
    } else if (a == "--set") {
      if (!value(v)) return bad(p, "--set needs KEY=VALUE");
      const std::size_t eq = v.find('=');
      // The first '=' splits, so "A=b=c" gives key "A" and value "b=c", and "A=" gives an empty
      // value; "=b" has no key and is refused.
      if (eq == std::string::npos || eq == 0) return bad(p, "--set takes KEY=VALUE, not \"" + v + "\"");
      o.settings.push_back({v.substr(0, eq), v.substr(eq + 1)});
    } else {
      return bad(p, "unknown option \"" + a + "\"");
    }
  }
  if (listViews) return Parsed::ListViews;
  if (!o.fakeChannel.empty() && !o.developer) return bad(p, "--fake-channel needs --developer");
  if (!o.battle.empty() && !o.developer) return bad(p, "--battle needs --developer");
  // Only an explicit --frames 0 is refused: without --frames the count is still -1 and passes.
  if (!o.screenshot.empty() && o.frames == 0) return bad(p, "--screenshot needs at least one frame");
  return Parsed::Run;
}

}  // namespace client
