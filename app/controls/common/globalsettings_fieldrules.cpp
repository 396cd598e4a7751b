// Field rules: reading the rule objects of field maps into FieldRule values,
// with every key and kind checked.

#include "app/controls/common/globalsettings_fieldrules.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/controls/common/globalsettings_detail.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace app {

using core::Table;
using core::Value;

using settings_detail::BackendRef;
using settings_detail::checkEndpoint;
using settings_detail::fail;
using settings_detail::isWhole;

namespace {

struct ActionName {
  const char* name;
  FieldAction action;
};
// Names match exactly, case included. FieldAction::None has no name here, which lets
// parseObjectRule use it as the mark of an unknown action.
const ActionName kActions[] = {
    {"orderSign", FieldAction::OrderSign},   {"formEncoded", FieldAction::FormEncoded},
    {"yuanText", FieldAction::YuanText},     {"loginType", FieldAction::LoginType},
    {"openKey", FieldAction::OpenKey},       {"channelProductId", FieldAction::ChannelProductId},
    {"serverTime", FieldAction::ServerTime}, {"teamFightPower", FieldAction::TeamFightPower},
};

// Accepts a code as a number or as a text, since JSON object keys are texts. "1001" gives 1001 and
// "-5" gives -5, while "12a" and 2.5 give nothing.
std::optional<double> codeKey(const Value& k) {
  if (k.isNumber()) return isWhole(k.asNumber()) ? std::optional<double>(k.asNumber()) : std::nullopt;
  if (!k.isText() || k.asText().empty()) return std::nullopt;
  std::string s(k.asText());
  char* end = nullptr;
  long long n = std::strtoll(s.c_str(), &end, 10);
  // strtoll itself would skip leading spaces and take a "+", so both are refused by hand. A text
  // without digits leaves end at its start and fails the first test.
  if (*end != '\0' || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
  return static_cast<double>(n);
}

// Goes in three steps: count the bases and refuse unknown keys, read the one base, then read the
// modifiers that may go with any base. Nested rules go back through parseFieldRule with a longer
// place, so an error names the inner rule.
FieldRule parseObjectRule(const Table& t, const std::string& place) {
  static const char* const kBases[] = {"number", "text", "setting", "endpoint", "join", "byCode", "action"};
  static const char* const kOthers[] = {"source", "cases", "else", "leaveOutWhen", "default", "divideBy", "asText"};
  int bases = 0;
  t.forEach([&](const Value& k, const Value&) {
    if (!k.isText()) fail(place, "rule keys are texts");
    std::string_view name = k.asText();
    // Returning leaves the lambda for this key alone; the walk goes on with the next one.
    for (const char* b : kBases)
      if (name == b) return void(++bases);
    for (const char* o : kOthers)
      if (name == o) return;
    fail(place, "unknown rule key \"" + std::string(name) + "\"");
  });
  Value source = t.get("source");
  // "source" is a base when it stands alone but also the argument of formEncoded, so it is counted
  // only when no other base is there. {"source": "x", "number": 1} therefore passes the count and
  // is refused further down.
  if (bases == 0 && !source.isNil()) bases = 1;
  if (bases != 1)
    fail(place,
         "a rule needs exactly one of \"source\", \"number\", \"text\", \"setting\", \"endpoint\", \"join\", "
         "\"byCode\", \"action\"");
  if (!source.isNil() && (!source.isText() || source.asText().empty())) fail(place + ".source", "a source name");

  FieldRule r;
  // The order of these branches does not matter, as the count above left exactly one base.
  if (Value v = t.get("number"); !v.isNil()) {
    if (!v.isNumber()) fail(place + ".number", "a number");
    r.base = FieldRule::Base::Constant;
    r.constant = v;
  } else if (Value v = t.get("text"); !v.isNil()) {
    if (!v.isText()) fail(place + ".text", "a text");
    r.base = FieldRule::Base::Constant;
    r.constant = v;
  } else if (Value v = t.get("setting"); !v.isNil()) {
    if (!v.isText() || v.asText().empty()) fail(place + ".setting", "a setting key");
    r.base = FieldRule::Base::Setting;
    r.name = v.asText();
  } else if (Value v = t.get("endpoint"); !v.isNil()) {
    // No refs are passed, so a backend that is not set goes unnoticed here; checkBackends finds it
    // once collectRuleBackends has listed it.
    checkEndpoint(v, place + ".endpoint", nullptr);
    r.base = FieldRule::Base::Endpoint;
    r.constant = v;
  } else if (Value v = t.get("join"); !v.isNil()) {
    if (!v.isTable() || v.asTable().empty() || v.asTable().size() != v.asTable().length())
      fail(place + ".join", "a list of rules");
    r.base = FieldRule::Base::Join;
    // The table counts from 1, the reported place from 0 as in JSON: the first part is "join[0]".
    for (std::size_t i = 1; i <= v.asTable().length(); ++i)
      r.parts.push_back(parseFieldRule(v.asTable().get(static_cast<double>(i)),
                                       core::strprintf("%s.join[%zu]", place.c_str(), i - 1)));
  } else if (Value v = t.get("byCode"); !v.isNil()) {
    if (!v.isText() || v.asText().empty()) fail(place + ".byCode", "a source name");
    r.base = FieldRule::Base::ByCode;
    r.name = v.asText();
    Value cases = t.get("cases");
    if (!cases.isTable() || cases.asTable().empty()) fail(place + ".cases", "an object from code to rule");
    cases.asTable().forEach([&](const Value& k, const Value& rule) {
      auto code = codeKey(k);
      if (!code) fail(place + ".cases", "\"" + core::toDisplayText(k) + "\" is not a whole-number code");
      // codes and parts grow in step, so codes[i] selects parts[i]; keep the two pushes together.
      r.codes.push_back(*code);
      r.parts.push_back(parseFieldRule(rule, place + ".cases." + core::toDisplayText(k)));
    });
    // The else rule is one more part with no code, always the last. Two cases and an else give 2
    // codes and 3 parts, and hasElse says that the extra part is there.
    if (Value e = t.get("else"); !e.isNil()) {
      r.parts.push_back(parseFieldRule(e, place + ".else"));
      r.hasElse = true;
    }
  } else if (Value v = t.get("action"); !v.isNil()) {
    r.base = FieldRule::Base::Action;
    // A value that is no text, or no known name, leaves r.action as it was built; the next test
    // relies on that being None.
    for (const auto& a : kActions)
      if (v.isText() && v.asText() == a.name) r.action = a.action;
    if (r.action == FieldAction::None) fail(place + ".action", "unknown action \"" + core::toDisplayText(v) + "\"");
    if (r.action == FieldAction::FormEncoded) {
      if (source.isNil()) fail(place, "formEncoded needs a \"source\"");
      r.name = source.asText();
    } else if (!source.isNil()) {
      fail(place, "only formEncoded takes a \"source\"");
    }
  } else {
    // No other base was found and the count was 1, so source is a non-empty text here.
    r.base = FieldRule::Base::Source;
    r.name = source.asText();
  }
  // Source and action bases are exempt: the first is the source itself, the second was settled in
  // its own branch.
  if (!source.isNil() && r.base != FieldRule::Base::Source && r.base != FieldRule::Base::Action)
    fail(place, "\"source\" cannot go with another base");
  if (r.base != FieldRule::Base::ByCode && (t.has("cases") || t.has("else")))
    fail(place, "\"cases\" and \"else\" belong to \"byCode\"");

  if (Value v = t.get("leaveOutWhen"); !v.isNil()) {
    // Each test runs only if the one before held, so src and in are not read as text and list
    // until their kinds are known. The size of 2 shuts out further keys.
    bool ok = v.isTable() && v.asTable().size() == 2;
    Value src, in;
    if (ok) {
      src = v.asTable().get("source");
      in = v.asTable().get("in");
      ok = src.isText() && !src.asText().empty() && in.isTable() && in.asTable().size() == in.asTable().length() &&
           !in.asTable().empty();
    }
    if (ok)
      for (const auto& c : in.asTable().arrayPart()) ok = ok && c.isNumber();
    if (!ok) fail(place + ".leaveOutWhen", "{\"source\": NAME, \"in\": [numbers]}");
    r.leaveOutCode = src.asText();
    // The numbers need not be whole, unlike the codes of "cases", and an empty list has been
    // refused above.
    for (const auto& c : in.asTable().arrayPart()) r.leaveOutValues.push_back(c.asNumber());
  }
  if (Value v = t.get("default"); !v.isNil()) {
    if (!v.isNumber() && !v.isText()) fail(place + ".default", "a number or a text");
    r.fallback = v;
  }
  if (Value v = t.get("divideBy"); !v.isNil()) {
    // Zero is refused here, so a divisor taken from a rule is never 0.
    if (!v.isNumber() || v.asNumber() == 0) fail(place + ".divideBy", "a number other than 0");
    r.divideBy = v.asNumber();
  }
  if (Value v = t.get("asText"); !v.isNil()) {
    if (!v.isBool()) fail(place + ".asText", "true or false");
    r.asText = v.asBool();
  }
  return r;
}

}  // namespace

namespace settings_detail {

// Turns "$after": [["a", 1], ["b", "x"]] into entry 1, ["a", 1], and entry 2, ["b", "x"]. The
// pairs themselves are checked later by forEachFieldRule, which also reports a row that is no
// table. A second run finds no "$after" and changes nothing.
void normaliseFieldMap(Value& row, const std::string& place) {
  if (!row.isTable()) return;
  Table& t = row.asTable();
  Value after = t.get("$after");
  if (after.isNil()) return;
  if (!after.isTable()) fail(place + ".$after", "a list of [name, rule] pairs");
  // The new entries take the numbers from 1 up and would overwrite numbered ones already there.
  if (t.length() > 0) fail(place, "numbered entries and \"$after\" cannot be mixed");
  // Setting nil removes the key; after still holds the list that is read below.
  t.set("$after", Value());
  const Table& list = after.asTable();
  if (list.size() != list.length()) fail(place + ".$after", "a list of [name, rule] pairs");
  for (std::size_t i = 1; i <= list.length(); ++i)
    t.set(Value(static_cast<double>(i)), list.get(static_cast<double>(i)));
}

// Going through parts covers join parts, byCode cases and the else rule alike. Nested backends are
// all reported under the place of the outermost rule. The map must have been parsed first, as
// checkEndpoint is what ensures that "backend" is a text.
void collectRuleBackends(const FieldRule& r, const std::string& place, std::vector<BackendRef>& refs) {
  if (r.base == FieldRule::Base::Endpoint)
    refs.push_back({place + ".backend", std::string(r.constant.asTable().get("backend").asText())});
  for (const auto& p : r.parts) collectRuleBackends(p, place, refs);
}

// A named entry holds the rule itself; a numbered one holds [field name, rule], and fn then
// receives the number as key, not the field name. The first bad entry raises, by which time fn has
// already seen those before it.
void forEachFieldRule(const Value& map, const std::string& place,
                      const std::function<void(const Value& key, const FieldRule& rule)>& fn) {
  if (!map.isTable()) fail(place, "a field map is an object from field name to rule");
  map.asTable().forEach([&](const Value& k, const Value& v) {
    if (k.isText()) {
      fn(k, parseFieldRule(v, place + "." + std::string(k.asText())));
    } else if (k.isNumber()) {
      std::string p = place + "[" + numberText(k.asNumber()) + "]";
      // Only the pair's size and its name are tested here; a second item that is no rule is
      // reported by parseFieldRule.
      if (!v.isTable() || v.asTable().size() != 2 || !v.asTable().get(1.0).isText())
        fail(p, "a numbered entry is [field name, rule]");
      fn(k, parseFieldRule(v.asTable().get(2.0), p));
    } else {
      fail(place, "field names are texts");
    }
  });
}

}  // namespace settings_detail

// Texts and numbers are short forms: "x" means the same as {"source": "x"}, and 5 the same as
// {"number": 5}. Nil and booleans are refused.
FieldRule parseFieldRule(const core::Value& rule, const std::string& place) {
  FieldRule r;
  if (rule.isText()) {
    if (rule.asText().empty()) fail(place, "an empty source name");
    r.base = FieldRule::Base::Source;
    r.name = rule.asText();
    return r;
  }
  if (rule.isNumber()) {
    r.base = FieldRule::Base::Constant;
    r.constant = rule;
    return r;
  }
  if (rule.isTable()) return parseObjectRule(rule.asTable(), place);
  fail(place, "a rule is a source name, a number or a rule object");
}

// The callback is empty because parsing is the check. A map that still has "$after" must go
// through normaliseFieldMap first.
void checkFieldMap(const core::Value& map, const std::string& place) {
  settings_detail::forEachFieldRule(map, place, [](const Value&, const FieldRule&) {});
}

std::string numberText(double n) {
  // Exact for every whole number a double carries (64-bit player ids up to 2^53).
  if (const std::optional<long long> whole = core::wholeIn<long long>(n)) return core::strprintf("%lld", *whole);
  // Fourteen digits hide the rounding of binary fractions: 0.1 + 0.2 comes out as "0.3".
  return core::strprintf("%.14g", n);
}

}  // namespace app
