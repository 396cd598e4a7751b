#include "app/controls/component/timeutil.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/host_convert.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/scheduler.hpp"
#include "engine/ui/text.hpp"

namespace app {
namespace {

using engine::Node;

constexpr std::string_view kStateField = "_timeUtil";
// Larger counts of seconds are shown as this many (about 285 million
// years), so every unit stays exact in a double and an int64.
constexpr double kMaxSeconds = 9e15;
// Widths and precisions beyond this leave the field as written.
constexpr int kMaxFieldWidth = 512;

std::int64_t wholeSeconds(double seconds) {
  if (!(seconds > 0)) return 0;  // NaN too
  return static_cast<std::int64_t>(std::floor(std::min(seconds, kMaxSeconds)));
}

// ---- the count-down on a node ----

struct CountDown final : core::HostObject {
  std::string_view typeName() const override { return "TimeCountDown"; }

  std::optional<double> endTime;    // _timeUtilEndTime
  TimeUtil::Format format;          // _timeUtilFormat
  TimeUtil::EndFunc endFunc;        // _timeUtilEndFunc
  TimeUtil::UpdateFunc updateFunc;  // _timeUtilUpdateFunc
  bool isTxt = false;               // _timeUtilIsTxt
  bool hasStep = false;             // _timeUtilOnUpdateTime
  engine::Scheduler::Id stepId = 0;
  bool stepAfterTick = false;
  std::int64_t shownSecond = 0;  // the server second of the last refresh
  // What a text format wrote last: its values and the label's text then.
  // The same values make the same text, so a second that shows what the
  // label still has is not made again (a finished count-down's zeros).
  std::optional<std::array<std::int64_t, 3>> shownValues;
  std::string shownText;
  bool watched = false;  // _timeUtilExit
  Node::HandlerId exitId = 0, enterId = 0;
};

CountDown* findCountDown(const Node& node) {
  const core::Value v = ViewUtil::BoundField(const_cast<Node&>(node), kStateField);
  return v.isHost() ? dynamic_cast<CountDown*>(&v.asHost()) : nullptr;
}

void dropStep(CountDown& cd) {
  cd.hasStep = false;
  engine::Director::instance().scheduler().unschedule(std::exchange(cd.stepId, 0));
}

CountDown& countDownOf(Node& node) {
  if (CountDown* cd = findCountDown(node)) return *cd;
  auto made = core::make<CountDown>();
  ViewUtil::SetBoundField(node, kStateField, core::Value(made));
  // Callbacks often hold the label's own view: a cleaned-up label lets go of
  // them, so that the view is not kept alive by its own label.
  node.addHandler(Node::Event::Cleanup, [n = &node] {
    if (CountDown* cd = findCountDown(*n)) {
      dropStep(*cd);
      cd->format = {};
      cd->endFunc = nullptr;
      cd->updateFunc = nullptr;
    }
  });
  return *made;
}

// The values FormatTime fills in for the hours, minutes and seconds its
// format holds, in that order.
std::array<std::int64_t, 3> timeValues(std::string_view format, double seconds);

// Whether two formats write the same texts for the same values.
bool sameTextFormat(const TimeUtil::Format& a, const TimeUtil::Format& b) {
  if (std::holds_alternative<std::monostate>(a)) return std::holds_alternative<std::monostate>(b);
  const auto* x = std::get_if<std::string>(&a);
  const auto* y = std::get_if<std::string>(&b);
  return x && y && *x == *y;
}

void writeText(Node& node, const std::string& text) {
  const core::Value argv[] = {core::Value(text)};
  ViewUtil::SetLocalString(&node, core::Args(argv, 1));
}

void refresh(Node& node, const core::Ref<CountDown>& cd) {
  if (!cd->endTime) return;
  const std::int64_t now = SyncTimer::GetServerTime().first;
  const std::int64_t remaining = wholeSeconds(*cd->endTime - static_cast<double>(now));
  if (cd->isTxt) {
    if (const auto* fn = std::get_if<std::function<std::string(std::int64_t)>>(&cd->format)) {
      cd->shownValues.reset();
      writeText(node, *fn ? (*fn)(remaining) : std::string());
    } else {
      const auto* f = std::get_if<std::string>(&cd->format);
      const std::string_view format = f ? std::string_view(*f) : TimeUtil::kDefaultFormat;
      const auto values = timeValues(format, static_cast<double>(remaining));
      const auto& label = static_cast<const engine::ui::Text&>(node);
      if (cd->shownValues != values || label.getString() != cd->shownText) {
        writeText(node, TimeUtil::FormatTime(format, static_cast<double>(remaining)));
        cd->shownValues = values;
        cd->shownText = label.getString();
      }
    }
  }
  if (remaining == 0 && cd->endFunc) {
    TimeUtil::EndFunc end = std::exchange(cd->endFunc, nullptr);
    cd->updateFunc = nullptr;
    end();
  }
  // The end callback may have set new callbacks: those are the ones called.
  if (cd->updateFunc) {
    TimeUtil::UpdateFunc update = cd->updateFunc;
    update(remaining);
  }
}

void step(Node& node, const core::Ref<CountDown>& cd);

// The server clock advances in a timed entry made at its first message, and
// timed entries run in the order they were made: the step runs as one too,
// made after the clock's, so that it reads the second this frame has ticked.
void scheduleStep(Node& node, const core::Ref<CountDown>& cd) {
  engine::Scheduler& s = engine::Director::instance().scheduler();
  if (cd->stepId) s.unschedule(cd->stepId);
  cd->stepAfterTick = SyncTimer::state().m_nServerBaseTime.has_value();
  cd->stepId = s.schedule([n = &node, cd](float) { step(*n, cd); }, 0, &node);
  if (!node.isRunning()) s.pauseTarget(&node);
}

// Refreshes on each new second of the server clock, so the label changes
// with the clock, never a frame late and never skipping a second.
void step(Node& node, const core::Ref<CountDown>& cd) {
  const bool ticking = SyncTimer::state().m_nServerBaseTime.has_value();
  // A step made before the clock's first message runs ahead of its entry.
  if (ticking && !cd->stepAfterTick) scheduleStep(node, cd);
  if (!ticking) cd->stepAfterTick = false;
  const std::int64_t now = SyncTimer::GetServerTime().first;
  if (now == cd->shownSecond) return;
  cd->shownSecond = now;
  // The refresh's callbacks may drop the node's last other holder.
  core::Ref<Node> keep(&node);
  refresh(node, cd);
}

void startStep(Node& node, const core::Ref<CountDown>& cd) {
  cd->hasStep = true;
  scheduleStep(node, cd);
  cd->shownSecond = SyncTimer::GetServerTime().first;
  core::Ref<Node> keep(&node);
  refresh(node, cd);
}

void watch(Node& node, CountDown& cd) {
  cd.watched = true;
  cd.exitId = node.addHandler(Node::Event::Exit, [n = &node] {
    if (CountDown* c = findCountDown(*n)) dropStep(*c);
  });
  cd.enterId = node.addHandler(Node::Event::Enter, [n = &node] {
    ViewUtil::CallLater(ViewUtil::SafeAckFunc(n, [n] {
      CountDown* c = findCountDown(*n);
      if (!c || c->hasStep || !c->endTime) return;
      TimeUtil::SetTimeCountDown(*n, c->format, c->endTime, c->endFunc, c->updateFunc);
    }));
  });
}

// ---- formatting ----

// Appends the field text[at, end) ("%" ... "d") formatted with value; its
// characters are checked to be flags, digits and one dot.
void appendField(std::string& out, std::string_view field, std::int64_t value) {
  std::string spec(field.substr(0, field.size() - 1));
  spec += "lld";
  std::array<char, kMaxFieldWidth * 2 + 64> buf{};
  const int n = std::snprintf(buf.data(), buf.size(), spec.c_str(), static_cast<long long>(value));
  if (n > 0) out.append(buf.data(), std::min(static_cast<std::size_t>(n), buf.size() - 1));
}

// The end of a "%[flags][width][.prec]d" field starting at text[i] (a
// "%"), one past its "d"; 0 when none starts there.
std::size_t fieldEnd(std::string_view text, std::size_t i) {
  std::size_t j = i + 1;
  while (j < text.size() && (text[j] == '-' || text[j] == '+' || text[j] == ' ' || text[j] == '0')) ++j;
  const auto digits = [&] {
    int v = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      v = std::min(v * 10 + (text[j] - '0'), kMaxFieldWidth + 1);
      ++j;
    }
    return v;
  };
  if (digits() > kMaxFieldWidth) return 0;
  if (j < text.size() && text[j] == '.') {
    ++j;
    if (digits() > kMaxFieldWidth) return 0;
  }
  return j < text.size() && text[j] == 'd' ? j + 1 : 0;
}

// printf's reading of text for "%...d" fields only, each taking the next
// value while values are left, and "%%" as one "%"; any other "%" stays as
// written.
std::string formatFields(std::string_view text, std::span<const std::int64_t> values) {
  std::string out;
  // A two-digit field is no longer than its "%.2d": room for a clock's text
  // without the heap.
  out.reserve(text.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    if (text[i] == '%' && next < values.size()) {
      if (const std::size_t end = fieldEnd(text, i)) {
        appendField(out, text.substr(i, end - i), values[next++]);
        i = end;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// Every from in text becomes to, left to right, what was put in not looked
// at again; for a to no longer than from, so the text needs no more room.
void replaceAllIn(std::string& text, std::string_view from, std::string_view to) {
  // Written over the text behind the search, which stays ahead of it.
  std::size_t put = 0, done = 0;
  const auto keep = [&](std::string_view part) {
    std::char_traits<char>::move(text.data() + put, part.data(), part.size());
    put += part.size();
  };
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
    keep(std::string_view(text).substr(done, at - done));
    keep(to);
    done = at + from.size();
  }
  keep(std::string_view(text).substr(done));
  text.resize(put);
}

struct Unit {
  std::string_view tag;
  std::int64_t seconds;  // 0: what is left modulo 60
  const char* word;      // looked up when the caller gives none
};
constexpr Unit kUnits[] = {{"dd", 86400, "天"}, {"hh", 3600, "时"}, {"mm", 60, "分"}, {"ss", 0, "秒"}};
static_assert(std::size(kUnits) == std::tuple_size_v<decltype(TimeUtil::DescShown::values)>);

std::array<std::int64_t, 3> timeValues(std::string_view format, double seconds) {
  std::int64_t left = wholeSeconds(seconds);
  std::array<std::int64_t, 3> values{};
  std::size_t count = 0;
  // A tag replaced by "d" makes and breaks no other tag: the format's own
  // tags are the ones FormatTime fills.
  for (const Unit& u : {kUnits[1], kUnits[2], kUnits[3]}) {
    if (format.find(u.tag) == std::string_view::npos) continue;
    if (u.seconds) {
      values[count++] = left / u.seconds;
      left %= u.seconds;
    } else {
      values[count++] = left % 60;
    }
  }
  return values;
}

// ---- registry ----

engine::Node& nodeArg(core::Args a, const char* op) {
  const core::Value& v = core::arg(a, 0);
  auto* n = v.isHost() ? dynamic_cast<Node*>(&v.asHost()) : nullptr;
  if (!n) core::raiseBadArgument(1, op, "node", v.kindName());
  return *n;
}

TimeUtil::Format formatArg(core::Args a) {
  const core::Value& v = core::arg(a, 1);
  if (!v.isNil() && !v.isText() && !v.isCallable())
    core::raiseBadArgument(2, "SetTimeCountDown", "string or function", v.kindName());
  if (v.isCallable()) {
    core::Ref<core::Callable> fn = v.callableRef();
    return [fn](std::int64_t remaining) { return core::toDisplayText(fn->invoke(static_cast<double>(remaining))); };
  }
  if (v.isNil()) return {};
  return std::string(v.asText());
}

core::Value timeUtilModule() {
  auto m = ServiceModule::create("timeUtil");
  m->method("SetTimeCountDown", core::function([](core::Args a) {
              Node& node = nodeArg(a, "SetTimeCountDown");
              TimeUtil::Format format = formatArg(a);
              const std::optional<double> end = core::argAs<std::optional<double>>(a, 2, "SetTimeCountDown");
              TimeUtil::EndFunc endFn;
              if (!core::arg(a, 3).isNil()) endFn = [fn = callableArg(a, 3, "SetTimeCountDown")] { fn->call({}); };
              TimeUtil::UpdateFunc updateFn;
              if (!core::arg(a, 4).isNil())
                updateFn = [fn = callableArg(a, 4, "SetTimeCountDown")](std::int64_t r) {
                  fn->invoke(static_cast<double>(r));
                };
              TimeUtil::SetTimeCountDown(node, std::move(format), end, std::move(endFn), std::move(updateFn));
            }))
      .method("StopTimeCountDown",
              core::function([](core::Args a) { TimeUtil::StopTimeCountDown(nodeArg(a, "StopTimeCountDown")); }))
      .method("FormatTime", core::function([](core::Args a) {
                return core::Value(TimeUtil::FormatTime(textArg(a, 0), core::argAs<double>(a, 1, "FormatTime")));
              }))
      .method("DescTime", core::function([](core::Args a) {
                const std::optional<int> maxUnits = core::argAs<std::optional<int>>(a, 3, "DescTime");
                TimeUtil::UnitTexts units;
                if (core::arg(a, 4).isTable())
                  for (const Unit& u : kUnits) {
                    const core::Value t = core::arg(a, 4).asTable().get(u.tag);
                    if (!t.isNil()) units.emplace(std::string(u.tag), core::toDisplayText(t));
                  }
                return core::Value(TimeUtil::DescTime(textArg(a, 0), core::argAs<double>(a, 1, "DescTime"),
                                                      core::arg(a, 2).truthy(), maxUnits, units));
              }))
      .method("GetYMDT", core::function([](core::Args a) {
                const TimeUtil::YMDT d = TimeUtil::GetYMDT(core::argAs<double>(a, 0, "GetYMDT"));
                return core::Value(core::Table::list(
                    {core::Value(static_cast<double>(d.year)), core::Value(static_cast<double>(d.month)),
                     core::Value(static_cast<double>(d.day)), core::Value(d.secondsSinceMidnight)}));
              }))
      .method("GetNextDayTime", core::function([](core::Args a) {
                return core::Value(TimeUtil::GetNextDayTime(core::argAs<double>(a, 0, "GetNextDayTime")));
              }));
  return core::Value(m);
}

}  // namespace

void TimeUtil::SetTimeCountDown(Node& node, Format format, std::optional<double> endTime, EndFunc endFunc,
                                UpdateFunc updateFunc) {
  core::Ref<CountDown> cd(&countDownOf(node));
  cd->endTime = endTime;
  if (!sameTextFormat(cd->format, format)) cd->shownValues.reset();
  cd->format = std::move(format);
  cd->endFunc = std::move(endFunc);
  cd->updateFunc = std::move(updateFunc);
  cd->isTxt = dynamic_cast<engine::ui::Text*>(&node) != nullptr;
  if (!cd->hasStep) startStep(node, cd);
  if (!cd->watched) watch(node, *cd);
}

void TimeUtil::StopTimeCountDown(Node& node) {
  CountDown* cd = findCountDown(node);
  if (!cd) return;
  dropStep(*cd);
  cd->updateFunc = nullptr;
  cd->endTime.reset();
  if (cd->watched) {
    node.removeHandler(cd->exitId);
    node.removeHandler(cd->enterId);
    cd->watched = false;
  }
}

bool TimeUtil::IsCountingDown(const Node& node) {
  const CountDown* cd = findCountDown(node);
  return cd && cd->hasStep;
}

std::string TimeUtil::FormatTime(std::string_view format, double seconds) {
  const std::array<std::int64_t, 3> values = timeValues(format, seconds);
  std::string text(format);
  std::size_t count = 0;
  for (const Unit& u : {kUnits[1], kUnits[2], kUnits[3]}) {
    if (text.find(u.tag) == std::string::npos) continue;
    replaceAllIn(text, u.tag, "d");
    ++count;
  }
  return formatFields(text, std::span<const std::int64_t>(values.data(), count));
}

namespace {

// A DescTime format's units, in kUnits' order: where each first stands,
// its value and whether the text shows it.
struct DescUnit {
  const Unit* unit = nullptr;
  std::size_t place = 0;
  std::int64_t value = 0;
  bool kept = false;
};
struct DescUnits {
  std::array<DescUnit, std::size(kUnits)> found;
  std::size_t count = 0;
};

// What DescTime keeps, in fixed room: it is asked every second.
DescUnits descUnits(std::string_view format, double seconds, bool trim, std::optional<int> maxUnits) {
  DescUnits d;
  std::int64_t left = wholeSeconds(seconds);
  for (const Unit& u : kUnits) {
    const std::size_t place = format.find(u.tag);
    if (place == std::string_view::npos) continue;
    std::int64_t value = left % 60;
    if (u.seconds) {
      value = left / u.seconds;
      left %= u.seconds;
    }
    d.found[d.count++] = {&u, place, value};
  }
  if (d.count == 0) return d;
  const std::span<DescUnit> found(d.found.data(), d.count);

  // Leading zero units vanish; with none above 0 the smallest unit shows 0.
  std::array<bool, std::size(kUnits)> shown{};
  bool seenValue = false;
  for (std::size_t i = 0; i < found.size(); ++i) {
    seenValue = seenValue || found[i].value > 0;
    shown[i] = seenValue;
  }
  if (!seenValue) shown[found.size() - 1] = true;

  std::array<std::size_t, std::size(kUnits)> byPlace{};
  std::size_t places = 0;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (shown[i]) byPlace[places++] = i;
  // By place in the format (at most four: an insertion).
  for (std::size_t k = 1; k < places; ++k) {
    const std::size_t unit = byPlace[k];
    std::size_t j = k;
    for (; j > 0 && found[byPlace[j - 1]].place > found[unit].place; --j) byPlace[j] = byPlace[j - 1];
    byPlace[j] = unit;
  }
  std::size_t lastPlace = 0;
  for (const DescUnit& f : found) lastPlace = std::max(lastPlace, f.place);
  int kept = 0;
  for (std::size_t k = 0; k < places; ++k) {
    DescUnit& f = found[byPlace[k]];
    if (maxUnits && kept >= *maxUnits) continue;
    if (trim && f.value == 0 && !(f.place == lastPlace && kept == 0)) continue;
    f.kept = true;
    ++kept;
  }
  return d;
}

}  // namespace

std::string TimeUtil::DescTime(std::string_view format, double seconds, bool trim, std::optional<int> maxUnits,
                               const UnitTexts& units) {
  const DescUnits d = descUnits(format, seconds, trim, maxUnits);
  if (d.count == 0) return {};
  std::array<std::string, std::size(kUnits)> words;
  for (std::size_t i = 0; i < d.count; ++i) {
    auto given = units.find(d.found[i].unit->tag);
    words[i] = given != units.end() ? given->second : Localization::GetDescText(d.found[i].unit->word);
  }

  // One walk over the format, so that an inserted unit word is never read
  // as a tag.
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    std::optional<std::size_t> hit;
    for (std::size_t k = 0; k < d.count; ++k)
      if (format.substr(i, 2) == d.found[k].unit->tag) hit = k;
    if (!hit) {
      out += format[i++];
      continue;
    }
    if (d.found[*hit].kept) out += std::to_string(d.found[*hit].value) + words[*hit];
    i += 2;
  }
  return out;
}

TimeUtil::DescShown TimeUtil::DescTimeShown(std::string_view format, double seconds, bool trim,
                                            std::optional<int> maxUnits) {
  const DescUnits d = descUnits(format, seconds, trim, maxUnits);
  DescShown shown;
  for (std::size_t i = 0; i < d.count; ++i)
    if (d.found[i].kept) shown.values[static_cast<std::size_t>(d.found[i].unit - kUnits)] = d.found[i].value;
  return shown;
}

TimeUtil::YMDT TimeUtil::GetYMDT(double time) {
  // Asked every second (the war map's notices, the red dots): no date table.
  const SyncTimer::LocalDate date = SyncTimer::localDate(time);
  YMDT r;
  r.year = date.year;
  r.month = date.month;
  r.day = date.day;
  r.secondsSinceMidnight = time - date.midnight;
  return r;
}

double TimeUtil::GetNextDayTime(double time) { return SyncTimer::localDate(time).midnight + 86400; }

void registerTimeUtil() {
  ServiceCatalog::instance().provide("component", "timeUtil", [] { return timeUtilModule(); });
}

}  // namespace app
