#include "app/controls/common/localization.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "app/controls/common/staticresets.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/script/script.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"

namespace app {
namespace {

core::Ref<core::Table>& language() {
  static core::Ref<core::Table> t = core::Table::make();
  return t;
}

std::vector<std::string>& numerals() {
  static std::vector<std::string> n;
  return n;
}

bool startsWithWordFunction(std::string_view s) {
  constexpr std::string_view kWord = "function";
  if (s.substr(0, kWord.size()) != kWord) return false;
  if (s.size() == kWord.size()) return true;
  char c = s[kWord.size()];
  return !(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
}

bool hasMultiByteLead(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0xC0) return true;
  return false;
}

// Fills {i} with args[i-1], scanning from the start and resuming after each
// inserted text, so an argument's own text is never rescanned for the same i.
void fillPlaceholder(std::string& text, std::size_t i, const std::string& with) {
  std::string placeholder = "{" + std::to_string(i) + "}";
  std::size_t pos = 0;
  while ((pos = text.find(placeholder, pos)) != std::string::npos) {
    text.replace(pos, placeholder.size(), with);
    pos += with.size();
  }
}

void translateTable(core::Table& t, std::unordered_set<const void*>& seen) {
  if (!seen.insert(&t).second) return;  // shared or cyclic sub-tables once
  std::size_t cursor = 0;
  core::Value k, v;
  while (t.next(cursor, k, v)) {
    if (v.isText()) {
      if (hasMultiByteLead(v.asText())) t.set(k, Localization::GetDesc(v.asText()));
    } else if (v.isTable()) {
      translateTable(v.asTable(), seen);
    }
  }
}

}  // namespace

core::Decoded<LanguageEntries> decodeLanguage(std::string_view json, std::string file) {
  auto doc = core::readJson(json, std::move(file));
  if (!doc) return doc.error();
  const core::DataNode root(*doc);
  if (!root.isObject()) return root.error(std::string("expected an object, found ") + root.kindText());
  LanguageEntries loaded;
  loaded.reserve(root.value().asTable().size());
  try {
    root.forEach([&](const core::Value& key, const core::DataNode& n) {
      core::Value entry;
      if (n.isText()) {
        if (startsWithWordFunction(n.text())) {
          try {
            entry = core::Value(script::compileFunction(n.text()));
          } catch (const core::ScriptError&) {
            n.fail(std::string(kLanguageFuncError) + n.string());
          }
        } else {
          entry = n.value();
        }
      } else if (n.isNumber() || n.isBool()) {
        entry = n.value();
      } else {
        return;  // only texts and plain values are entries
      }
      loaded.emplace_back(std::string(key.asText()), std::move(entry));
    });
  } catch (const core::DataFailure& f) {
    return f.error();
  }
  return loaded;
}

void Localization::InitLanguage(std::string_view lang) {
  std::string path = "config/language/" + std::string(lang) + ".json";
  auto text = engine::FileUtils::instance().getStringFromFile(path);
  if (!text) core::raise("language file \"" + path + "\" not found");
  LoadLanguageText(*text, path);
}

void Localization::LoadLanguageText(std::string_view json, std::string file) {
  // Everything is read and compiled first, so a bad file changes nothing.
  auto loaded = decodeLanguage(json, std::move(file));
  if (!loaded) {
    const core::DataError& e = loaded.error();
    core::raise(e.message.starts_with(kLanguageFuncError) ? e.message : e.text());
  }
  for (auto& [k, v] : *loaded) language()->set(core::Value(k), std::move(v));
}

core::Value Localization::GetDesc(std::string_view key, core::Args args) {
  core::Value entry = language()->get(key);
  if (entry.isCallable()) return entry.asCallable().call(args);
  std::string text = entry.isNil() ? std::string(key) : core::toDisplayText(entry);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const core::Value& a = args[i];
    if (a.isNil()) break;
    if (a.isTable() || a.isCallable() || a.isHost())
      core::raise("localization GetDesc key " + std::string(key) + " can't use param of type " + a.kindName());
    fillPlaceholder(text, i + 1, core::toDisplayText(a));
  }
  return core::Value(text);
}

core::Value Localization::GetDescOf(const core::Value& text) {
  if (!text.isText()) return GetDesc(core::toDisplayText(text));
  const core::Value entry = language()->get(text.asText());
  if (entry.isNil()) return text;
  if (entry.isText()) return entry;
  return GetDesc(text.asText());
}

core::Value Localization::GetErrDesc(double code, core::Args args) {
  if (!std::isfinite(code)) return GetDesc(kUnknownErrKey, args);
  constexpr double kWrap = 4294967296.0;
  // fmod is exact, so even 1e300 wraps to its true low 32 bits.
  double low = std::fmod(std::trunc(code), kWrap);
  if (low < 0) low += kWrap;
  return GetDesc(core::strprintf("0x%X", static_cast<unsigned>(static_cast<std::uint32_t>(low))), args);
}

core::Value Localization::GetErrDesc(const core::Value& code, core::Args args) {
  return code.isNumber() ? GetErrDesc(code.asNumber(), args) : GetDesc(kUnknownErrKey, args);
}

std::string Localization::GetZhNum(double n) {
  static const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  if (numerals().empty())
    for (const char* s : kNumerals) numerals().push_back(core::toDisplayText(GetDesc(s)));
  if (const std::optional<int> i = core::wholeIn<int>(n, {1, 10})) return numerals()[static_cast<std::size_t>(*i - 1)];
  return "";
}

std::string Localization::GetUserFont() { return "font/PingFangRegular.ttf"; }

core::Value Localization::DoApplyLanguageObject(const core::Value& value) {
  if (value.isText()) return hasMultiByteLead(value.asText()) ? GetDesc(value.asText()) : value;
  if (value.isTable()) {
    std::unordered_set<const void*> seen;
    translateTable(value.asTable(), seen);
  }
  return value;
}

const core::Table& Localization::entries() { return *language(); }

void Localization::Reset() {
  language() = core::Table::make();
  numerals().clear();
}

[[maybe_unused]] const bool kResetListed = addStaticReset("Localization", &Localization::Reset);

}  // namespace app
