// crawler: taps every button of every screen the client reaches over one
// scenario, and reports what a tap broke (tools/crawler/crawler.hpp).
//   crawler --scenario FILE [--name NAME] [--budget N] [--seed S] [--start-clock SECONDS]
//           [--unreached FILE] [--work FOLDER] [--root FOLDER] [--set KEY=VALUE]...
// Exit 0 when nothing was found, 1 after a finding, 2 on bad options.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/whole.hpp"
#include "tools/crawler/crawler.hpp"

namespace {

// Reads the crawl's options, runs one crawl and turns its outcome into an exit status. main checks
// each argument in turn, numbers through wholeArg, and collects the client's own settings in a
// second argument list. Both go to crawler::crawl, which also gets the report that main inspects
// afterwards. Options that are not given keep the defaults of crawler::Options.
const char kUsage[] =
    "usage: crawler --scenario FILE [options]\n"
    "  --scenario FILE    the scenario localserver answers from\n"
    "  --name NAME        the scenario as scripts/run takes it, in the repeat lines\n"
    "                     (default: FILE)\n"
    "  --budget N         exploring taps (default 40)\n"
    "  --seed S           orders the choices (default 1)\n"
    "  --start-clock T    the server's clock at the start, seconds since 1970 UTC\n"
    "  --unreached FILE   the views no road reaches, to name the ones the crawl did\n"
    "  --work FOLDER      the server's port file and error lines (default: here)\n"
    "  --root FOLDER      the game's files (default: the current folder)\n"
    "  --set KEY=VALUE    a client setting for this run; may be repeated\n";

// Parses with strtod, so "1e3" counts as 1000, while "40x" is refused because parsing stops before
// the end of the text. The bounds are inclusive. NaN passes both range comparisons, which leaves
// it to the wholeIn test.
std::optional<double> wholeArg(const char* text, double least, double most) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (!*text || *end || v < least || v > most || !core::wholeIn<long long>(v)) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps output line by line even into a pipe or file; it has to be set before anything is
  // written to stdout.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  crawler::Options o;
  // An argument list in main's own form: the program name first, then each --set with its value.
  // "--set K=V" makes it three entries long. The pointers refer to argv's strings, which outlive
  // the crawl.
  std::vector<char*> client{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but comes last matches no branch and is reported as unknown.
    const bool hasValue = i + 1 < argc;
    // Returns the exit status, so a caller can report and leave main in one statement.
    auto bad = [&](const char* why) {
      std::fprintf(stderr, "crawler: %s\n%s", why, kUsage);
      return 2;
    };
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--scenario" && hasValue) {
      o.scenario = argv[++i];
    } else if (a == "--name" && hasValue) {
      o.scenarioName = argv[++i];
    } else if (a == "--budget" && hasValue) {
      const std::optional<double> v = wholeArg(argv[++i], 1, 1000000);
      if (!v) return bad("--budget takes a whole number from 1");
      // The range check above keeps the value within int, so the optional is known to be filled.
      o.budget = *core::wholeIn<int>(*v);
    } else if (a == "--seed" && hasValue) {
      // The limit is 2^53 - 1: up to there a double holds every whole number exactly, so the seed
      // used is the one typed.
      const std::optional<double> v = wholeArg(argv[++i], 0, 9007199254740991.0);
      if (!v) return bad("--seed takes a whole number from 0");
      o.seed = static_cast<std::uint64_t>(*core::wholeIn<long long>(*v));
    } else if (a == "--start-clock" && hasValue) {
      const std::optional<double> v = wholeArg(argv[++i], 0, 253402300799.0);
      if (!v) return bad("--start-clock takes seconds since 1970");
      o.startClock = *core::wholeIn<std::int64_t>(*v);
    } else if (a == "--unreached" && hasValue) {
      o.unreachedList = argv[++i];
    } else if (a == "--work" && hasValue) {
      o.work = argv[++i];
    } else if (a == "--root" && hasValue) {
      o.root = argv[++i];
    } else if (a == "--set" && hasValue) {
      client.push_back(argv[i]);
      client.push_back(argv[++i]);
    } else {
      return bad(("unknown option " + a).c_str());
    }
  }
  if (o.scenario.empty()) {
    std::fprintf(stderr, "crawler: --scenario is needed\n%s", kUsage);
    return 2;
  }
  // Done after the loop, since --name and --scenario may come in either order.
  if (o.scenarioName.empty()) o.scenarioName = o.scenario;
  crawler::Report r;
  int status = 0;
  try {
    status = crawler::crawl(o, r, static_cast<int>(client.size()), client.data());
  } catch (const std::exception& e) {
    // A crawl that throws also ends with 1, and the findings gathered until then are not looked
    // at.
    std::fprintf(stderr, "crawler: %s\n", e.what());
    return 1;
  }
  // Findings take precedence over whatever status the crawl returned.
  if (!r.findings.empty()) return 1;
  return status;
}
