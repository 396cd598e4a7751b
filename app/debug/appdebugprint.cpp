/*
 * Keeps printed and logged text as coloured lines in a fixed ring and tells listeners about each
 * print. A log line enters through onLogLine into Print, which settles the colour, masks secrets,
 * splits the text at newlines and stores the pieces, then calls the listeners with the lock
 * released. Readers address lines by position, which lineAt turns into a slot. The ring, the
 * listeners and the colours live in one Capture behind one mutex, so the helpers that take a
 * Capture expect their caller to hold it.
 */
#include "app/debug/appdebugprint.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "app/controls/common/staticresets.hpp"
#include "core/log.hpp"

namespace appdebug {
namespace {

struct Line {
  std::string log;
  std::optional<PrintColor> color;
  std::map<std::string, core::Value, std::less<>> extra;
};

struct Capture {
  std::mutex mutex;
  std::vector<Line> slots = std::vector<Line>(AppDebugPrint::MaxPrintAmount);
  std::size_t oldest = 0;             // slot of position 1
  std::size_t size = 0;               // lines held
  std::optional<std::size_t> newest;  // slot of the newest line
  std::optional<PrintColor> defaultColor;
  std::vector<AppDebugPrint::Listener> listeners;
  int sink = 0;
  // The thread whose prints call the listeners; the default id means none is chosen yet.
  std::thread::id owner;
  bool notifying = false;
};

// Never destroyed: lines logged while the process ends still land here.
Capture& capture() {
  static Capture& c = *new Capture;
  return c;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One channel from up to two characters; empty or not hex gives 0xff.
std::uint8_t channel(std::string_view pair) {
  if (pair.empty()) return 0xff;
  int value = 0;
  for (char c : pair) {
    const int d = hexDigit(c);
    if (d < 0) return 0xff;
    // A single character counts as the low digit: "a" gives 10.
    value = value * 16 + d;
  }
  return static_cast<std::uint8_t>(value);
}

std::string_view pairAt(std::string_view text, std::size_t from) {
  if (from >= text.size()) return {};
  return text.substr(from, 2);
}

// With all 2000 slots full and newest at 1999, the next line goes to slot 0, oldest moves to 1,
// and size drops to 1999 before it returns to 2000. The fresh Line also clears the tags of the one
// it replaces.
void store(Capture& c, std::string text, const std::optional<PrintColor>& color) {
  const std::size_t slot = c.newest ? (*c.newest + 1) % AppDebugPrint::MaxPrintAmount : 0;
  if (c.size == AppDebugPrint::MaxPrintAmount) {
    c.oldest = (c.oldest + 1) % AppDebugPrint::MaxPrintAmount;
    --c.size;
  }
  if (c.size == 0) c.oldest = slot;
  c.slots[slot] = Line{std::move(text), color, {}};
  c.newest = slot;
  ++c.size;
}

// The pointer holds good only while the caller keeps the mutex, since a later print can overwrite
// the slot. With oldest at 1, position 2000 is slot (1 + 2000 - 1) % 2000 = 0.
Line* lineAt(Capture& c, long long position) {
  if (position < 1 || static_cast<unsigned long long>(position) > c.size) return nullptr;
  return &c.slots[(c.oldest + static_cast<std::size_t>(position) - 1) % AppDebugPrint::MaxPrintAmount];
}

constexpr std::array<std::string_view, 10> kSecretWords = {
    "password", "passwd", "pwd", "token", "secret", "authorization", "servicekey", "service_key", "apikey", "api_key"};

bool isValueEnd(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '&' || c == ';' || c == '"' || c == '\'' ||
         c == '}' || c == ')' || c == ']';
}

void onLogLine(core::LogLevel level, std::string_view line) {
  AppDebugPrint::Print(line, level == core::LogLevel::Error ? std::optional<PrintColor>(kErrorColor) : std::nullopt);
}

[[maybe_unused]] const bool kResetListed = app::addStaticReset("AppDebugPrint", &AppDebugPrint::Reset);

}  // namespace

std::string maskSecrets(std::string_view text) {
  std::string lower(text);
  // Lowercasing byte by byte keeps the length, so places found in lower also fit text, which is
  // copied with its own case.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  std::string out;
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < lower.size()) {
    std::size_t wordEnd = 0;
    for (std::string_view word : kSecretWords)
      if (lower.compare(i, word.size(), word) == 0) {
        wordEnd = i + word.size();
        break;
      }
    if (!wordEnd) {
      ++i;
      continue;
    }
    // The word, a closing quote, spaces, then "=" or ":" and the value.
    std::size_t j = wordEnd;
    while (j < lower.size() && (lower[j] == '"' || lower[j] == '\'' || lower[j] == ' ')) ++j;
    if (j >= lower.size() || (lower[j] != '=' && lower[j] != ':')) {
      i = wordEnd;
      continue;
    }
    ++j;
    while (j < lower.size() && (lower[j] == ' ' || lower[j] == '"' || lower[j] == '\'')) ++j;
    std::size_t end = j;
    while (end < lower.size() && !isValueEnd(lower[end])) ++end;
    // In token: "abc", x=1 the value runs from 8 to 11, so *** replaces abc and the closing quote
    // onward is copied later. An empty value leaves the text as it is.
    if (end > j) {
      out.append(text.substr(copied, j - copied)).append("***");
      copied = end;
    }
    // Goes on behind the value, so a listed word inside it is not matched again.
    i = std::max(end, wordEnd);
  }
  out.append(text.substr(copied));
  return out;
}

void AppDebugPrint::install() {
  Capture& c = capture();
  if (c.sink) return;
  // Set before the sink exists, so that the first line through it already finds its owner.
  c.owner = std::this_thread::get_id();
  c.sink = core::addLogSink(onLogLine);
}

bool AppDebugPrint::installed() { return capture().sink != 0; }

void AppDebugPrint::Print(std::string_view text) { Print(text, std::nullopt); }

void AppDebugPrint::Print(std::string_view text, std::optional<PrintColor> noPrefixColor) {
  Capture& c = capture();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(c.mutex);
    std::optional<PrintColor> color = noPrefixColor ? noPrefixColor : c.defaultColor;
    if (text.starts_with("RGB:")) {
      // The prefix wins over both other colours. "RGB:00ff00ok" is stored as "ok" in green; in
      // "RGB:00" the green and blue are missing and become 255.
      color = PrintColor{channel(pairAt(text, 4)), channel(pairAt(text, 6)), channel(pairAt(text, 8))};
      text = text.size() > 10 ? text.substr(10) : std::string_view();
    }
    // Masked as a whole before it is split and stored, so GetPrintLog hands out the masked text.
    const std::string rest = maskSecrets(text);
    std::size_t from = 0;
    for (;;) {
      // A text that ends in a newline adds an empty last line, and an empty text still stores one
      // line.
      const std::size_t feed = rest.find('\n', from);
      store(c, rest.substr(from, feed == std::string::npos ? std::string::npos : feed - from), color);
      if (feed == std::string::npos) break;
      from = feed + 1;
    }
    // The first to print before an install is the owner (tests print at once).
    if (c.owner == std::thread::id()) c.owner = std::this_thread::get_id();
    // A listener that prints keeps its line, without another round of calls.
    if (c.notifying || std::this_thread::get_id() != c.owner) return;
    // Copied so that the calls run without the lock: the mutex is not recursive, and a listener
    // that prints or reads a line locks it again. A listener removed during the round may
    // therefore still be called once.
    listeners = c.listeners;
    c.notifying = true;
  }
  for (const Listener& l : listeners)
    if (l && *l) (*l)();
  std::lock_guard lock(c.mutex);
  c.notifying = false;
}

std::size_t AppDebugPrint::GetPrintAmount() {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  return c.size;
}

std::optional<std::string> AppDebugPrint::GetPrintLog(long long position) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  if (const Line* l = lineAt(c, position)) return l->log;
  return std::nullopt;
}

std::optional<PrintColor> AppDebugPrint::GetPrintLogColor(long long position) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  if (const Line* l = lineAt(c, position)) return l->color;
  return std::nullopt;
}

core::Value AppDebugPrint::GetPrintInfo(long long position, std::string_view tag) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  const Line* l = lineAt(c, position);
  if (!l) return {};
  auto it = l->extra.find(tag);
  return it == l->extra.end() ? core::Value() : it->second;
}

void AppDebugPrint::SetPrintInfo(long long position, std::string_view tag, core::Value value) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  if (Line* l = lineAt(c, position)) l->extra[std::string(tag)] = std::move(value);
}

// A line keeps its slot until it is overwritten, while its position drops by one with each new
// line once the ring is full.
std::optional<std::size_t> AppDebugPrint::slotOf(long long position) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  if (!lineAt(c, position)) return std::nullopt;
  return (c.oldest + static_cast<std::size_t>(position) - 1) % MaxPrintAmount;
}

void AppDebugPrint::AddListener(Listener listener) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  c.listeners.push_back(std::move(listener));
}

void AppDebugPrint::RemoveListener(const Listener& listener) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  auto it = std::find(c.listeners.begin(), c.listeners.end(), listener);
  if (it != c.listeners.end()) c.listeners.erase(it);
}

std::size_t AppDebugPrint::listenerCount() {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  return c.listeners.size();
}

void AppDebugPrint::SetDefaultPrintColor(std::optional<PrintColor> color) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  c.defaultColor = color;
}

std::optional<PrintColor> AppDebugPrint::defaultPrintColor() {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  return c.defaultColor;
}

void AppDebugPrint::Reset() {
  Capture& c = capture();
  // Removed before the mutex is taken, because a line passing through the sink locks that mutex in
  // Print.
  if (c.sink) core::removeLogSink(c.sink);
  std::lock_guard lock(c.mutex);
  c.sink = 0;
  // Keeps all 2000 elements, since store and lineAt index the slots without checking.
  c.slots.assign(MaxPrintAmount, Line{});
  c.oldest = 0;
  c.size = 0;
  c.newest.reset();
  c.defaultColor.reset();
  c.listeners.clear();
  c.notifying = false;
  c.owner = std::thread::id();
}

}  // namespace appdebug
