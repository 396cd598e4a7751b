#pragma once
// The log capture behind the overlay's console: every logged line is kept,
// with an optional colour, in a ring of the newest 2000 lines from start-up
// to the end of the process. A text that begins with "RGB:" and six hex
// digits takes that colour and loses those ten characters; error lines
// without one are red. Lines are addressed by position, 1 the oldest.
//
// Installed as a log sink as the client starts, before the app object, so
// the console shows the whole start-up. Lines logged on other threads (a
// battle run elsewhere) are kept too; listeners are called on the thread
// that installed the capture only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace appdebug {

struct PrintColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PrintColor&) const = default;
};

inline constexpr PrintColor kErrorColor{255, 0, 0};

class AppDebugPrint {
 public:
  static constexpr std::size_t MaxPrintAmount = 2000;
  // Called once per print after its lines are stored; compared by identity.
  using Listener = std::shared_ptr<const std::function<void()>>;

  // The log sink, once; again after Reset.
  static void install();
  static bool installed();

  // Captures one print (the pieces already joined).
  static void Print(std::string_view text);
  // The same with the colour that lines without a prefix take instead of
  // the default one.
  static void Print(std::string_view text, std::optional<PrintColor> noPrefixColor);

  static std::size_t GetPrintAmount();
  // Absent below 1 or above the count.
  static std::optional<std::string> GetPrintLog(long long position);
  static std::optional<PrintColor> GetPrintLogColor(long long position);
  static core::Value GetPrintInfo(long long position, std::string_view tag);
  // Nothing when the position is out of range.
  static void SetPrintInfo(long long position, std::string_view tag, core::Value value);
  // The slot (0 to 1999) of a position, or absent.
  static std::optional<std::size_t> slotOf(long long position);

  static void AddListener(Listener listener);
  // The first entry equal to listener; one that is not there is ignored.
  static void RemoveListener(const Listener& listener);
  static std::size_t listenerCount();

  static void SetDefaultPrintColor(std::optional<PrintColor> color);
  static std::optional<PrintColor> defaultPrintColor();

  // Tests: the sink removed and everything forgotten.
  static void Reset();
};

// A captured or shown text with the values of passwords, tokens and keys
// replaced by "***", so that the console never shows them in the clear.
std::string maskSecrets(std::string_view text);

}  // namespace appdebug
