#pragma once
// Text lookup and translation. Every text the player sees is a Chinese
// source text looked up in the language file; texts without an entry show
// as written. Table-file values and layout texts pass through
// DoApplyLanguageObject when they are read.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_error.hpp"
#include "core/table.hpp"
#include "core/value.hpp"

namespace app {

// A language file's entries in file order: texts (function texts compiled
// to callables), numbers and booleans; lists and objects are left out. The
// file is a JSON object; a function text that does not compile is an error
// whose message is kLanguageFuncError + the text.
using LanguageEntries = std::vector<std::pair<std::string, core::Value>>;
core::Decoded<LanguageEntries> decodeLanguage(std::string_view json, std::string file);
inline constexpr std::string_view kLanguageFuncError = "can't convert language func of ";

class Localization {
 public:
  // Loads "config/language/" + language + ".json" through the file search
  // paths. Raises on a missing or malformed file or a function text that
  // does not compile.
  static void InitLanguage(std::string_view language = "zh_cn");
  // Adds the entries of a language file's text (same rules as InitLanguage).
  // A bad file raises its placed error ("file:line: key: message"); a bad
  // function text raises kLanguageFuncError + the text, as written.
  static void LoadLanguageText(std::string_view json, std::string file = {});

  // The text for key with "{1}", "{2}" ... filled from args; a callable
  // entry is called with args and its result returned.
  static core::Value GetDesc(std::string_view key, core::Args args = {});
  // GetDesc of a text held as a value, without arguments: the same text,
  // given as the value itself (no copy) when no entry replaces it and as the
  // entry when that is a text. A value that is no text looks up its display text.
  static core::Value GetDescOf(const core::Value& text);
  template <class... A>
  static std::string GetDescText(std::string_view key, A&&... a) {
    const core::Value argv[] = {core::Value(std::forward<A>(a))..., core::Value()};
    return core::toDisplayText(GetDesc(key, core::Args(argv, sizeof...(A))));
  }
  // GetDesc of "0x%X" of the code's 32-bit value (its whole part modulo
  // 2^32: -1 looks up "0xFFFFFFFF"). A code that is not a number (NaN, an
  // infinity, or from data any other kind) looks up kUnknownErrKey.
  static core::Value GetErrDesc(double code, core::Args args = {});
  static core::Value GetErrDesc(const core::Value& code, core::Args args = {});
  static constexpr const char* kUnknownErrKey = "0x?";
  // The translated Chinese numeral of 1..10; "" otherwise.
  static std::string GetZhNum(double n);
  static std::string GetUserFont();
  // Texts holding a byte >= 0xC0 are replaced by GetDesc of themselves;
  // tables are translated in place (values only) and returned.
  static core::Value DoApplyLanguageObject(const core::Value& value);

  // The loaded entries (tests, debug overlay).
  static const core::Table& entries();
  static void Reset();
};

}  // namespace app
