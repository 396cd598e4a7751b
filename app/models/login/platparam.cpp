/*
 * Turns a channel's field map into the table of values sent to its SDK or backend.
 * ResolvePlatParam parses each entry into a rule, and Resolver evaluates it against the source
 * tables, calling itself for rules built of parts. Results go into one output table that is also
 * searched last, so a later field can use an earlier one. Named fields are resolved first and
 * numbered entries after them in number order; a nil result is left out. The free functions supply
 * single values for the rules or answer per-channel questions from the settings, and
 * ApplyReviewEndpoints alone changes those settings.
 */
#include "app/models/login/platparam.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace login {
namespace {

using app::FieldAction;
using app::FieldRule;
using core::Table;
using core::Value;

constexpr const char* kReviewHostSetting = "REVIEW_BACKEND_HOST";
// Only the endpoints in these tables are moved by ApplyReviewEndpoints; the commit endpoint of
// two-stage payments is not among them.
constexpr const char* kReviewTables[] = {"PLATFORM_LOGINURL", "PLATFORM_PAYURL", "PLATFORM_PAYCANCELURL"};

// A number, or a text that is exactly a decimal number (ids travel as text).
std::optional<double> numberOf(const Value& v) {
  if (v.isNumber()) return v.asNumber();
  if (!v.isText() || v.asText().empty()) return std::nullopt;
  std::string s(v.asText());
  // strtod skips leading white space, so " 12" would pass without this test. Trailing characters
  // are caught by the check on end.
  if (std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
  char* end = nullptr;
  double n = std::strtod(s.c_str(), &end);
  // The finite test is needed because strtod also accepts texts such as "nan" and "inf" and turns
  // an overflow into infinity.
  if (*end != '\0' || !std::isfinite(n)) return std::nullopt;
  return n;
}

// Wraps a number modulo 2^32: 4294967301 gives 5 and -1 gives 4294967295. A direct cast of a
// negative or too large double would be undefined, hence the reduction first. NaN and infinity
// give 0.
std::uint32_t low32(double x) {
  if (!std::isfinite(x)) return 0;
  // fmod is exact, so ids above 2^32 keep their low bits.
  double m = std::fmod(std::trunc(x), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

// Evaluates rules for one ResolvePlatParam call. It holds only a view of the sources and a
// reference to the output, so it must not outlive either.
class Resolver {
 public:
  Resolver(std::span<const core::Ref<Table>> sources, Table& out) : sources_(sources), out_(out) {}

  // The first source with a non-nil value wins, so the order of the sources is their priority.
  // Null sources are skipped, and the fields resolved so far are asked last.
  Value lookup(std::string_view name) const {
    for (const auto& s : sources_) {
      if (!s) continue;
      Value v = s->get(name);
      if (!v.isNil()) return v;
    }
    return out_.get(name);
  }

  // The order of the steps matters: leave out, base value, fallback, division, text. A field left
  // out returns before the fallback, which therefore cannot bring it back, while a fallback number
  // is divided like any other. A base of 1250 with divideBy 100 gives 12.5.
  Value eval(const FieldRule& r) const {
    if (!r.leaveOutCode.empty()) {
      Value code = lookup(r.leaveOutCode);
      if (code.isNumber() &&
          std::find(r.leaveOutValues.begin(), r.leaveOutValues.end(), code.asNumber()) != r.leaveOutValues.end())
        return {};
    }
    Value v = base(r);
    if (v.isNil()) v = r.fallback;
    // A value that is no number cannot be divided and becomes nil; the fallback has had its turn
    // by then, so the field is dropped.
    if (r.divideBy && !v.isNil()) v = v.isNumber() ? Value(v.asNumber() / *r.divideBy) : Value();
    if (r.asText && !v.isNil()) v = asText(v);
    return v;
  }

 private:
  // Only texts and numbers have a text form here; a bool or a table gives nil.
  static Value asText(const Value& v) {
    if (v.isText()) return v;
    if (v.isNumber()) return Value(app::numberText(v.asNumber()));
    return {};
  }

  Value base(const FieldRule& r) const {
    switch (r.base) {
      case FieldRule::Base::Source: return lookup(r.name);
      case FieldRule::Base::Constant: return r.constant;
      case FieldRule::Base::Setting: return app::globalSettings().get(std::string_view(r.name));
      case FieldRule::Base::Endpoint: {
        auto text = app::endpointText(r.constant);
        return text ? Value(*text) : Value();
      }
      // One nil part makes the whole join nil, so no half-built text goes out. Each part is a full
      // rule and may have its own fallback.
      case FieldRule::Base::Join: {
        std::string joined;
        for (const auto& part : r.parts) {
          Value v = asText(eval(part));
          if (v.isNil()) return {};
          joined += v.asText();
        }
        return Value(joined);
      }
      // codes[i] belongs to parts[i], and with hasElse one extra part stands at the end. For codes
      // 1 and 2 with parts a, b, c, code 2 picks b and code 3 picks c. A code that is no number
      // also goes to the else part.
      case FieldRule::Base::ByCode: {
        Value code = lookup(r.name);
        if (code.isNumber())
          for (std::size_t i = 0; i < r.codes.size(); ++i)
            if (r.codes[i] == code.asNumber()) return eval(r.parts[i]);
        return r.hasElse ? eval(r.parts.back()) : Value();
      }
      case FieldRule::Base::Action: return action(r);
    }
    return {};
  }

  Value action(const FieldRule& r) const {
    switch (r.action) {
      case FieldAction::OrderSign: {
        auto player = numberOf(lookup("playerId"));
        auto product = numberOf(lookup("productId"));
        auto price = numberOf(lookup("priceCent"));
        // A missing or unreadable value gives nil, so the rule's fallback can apply. A missing
        // shift raises instead, since that is a setting and not data of this order.
        if (!player || !product || !price) return {};
        Value shift = app::globalSettings().get("ORDER_SIGN_SHIFT");
        if (!shift.isNumber()) core::raise("the order sign needs the setting ORDER_SIGN_SHIFT");
        // The range 0 to 31 keeps the shift within a 32-bit value.
        return Value(OrderSign(*player, *product, *price, core::wholeOrRaise<int>(shift, "ORDER_SIGN_SHIFT", {0, 31})));
      }
      case FieldAction::FormEncoded: {
        Value v = asText(lookup(r.name));
        return v.isNil() ? Value() : Value(FormEncode(v.asText()));
      }
      // Takes only a real number; a price given as text yields nil here, although the order sign
      // accepts it.
      case FieldAction::YuanText: {
        Value cents = lookup("priceCent");
        return cents.isNumber() ? Value(YuanText(cents.asNumber())) : Value();
      }
      case FieldAction::LoginType: return Value(LoginTypeWord(lookup("platform")));
      case FieldAction::OpenKey: return OpenKey(lookup("platform"), lookup("payToken"), lookup("accessToken"));
      case FieldAction::ChannelProductId: {
        Value channel = lookup("platName");
        return channel.isText() ? ChannelProductId(lookup("productId"), channel.asText()) : Value();
      }
      case FieldAction::ServerTime: return Value(std::floor(app::serverTime()));
      // Without a running app or the soldier manager the value is nil, and the field is left out
      // unless the rule has a fallback.
      case FieldAction::TeamFightPower: {
        core::Ref<soldier::SoldierManager> soldiers =
            app::AppStatic ? app::AppStatic->managerIfAny<soldier::SoldierManager>() : nullptr;
        if (!soldiers) return {};
        return Value(soldiers->GetTotalFightPower());
      }
      case FieldAction::None: break;
    }
    return {};
  }

  std::span<const core::Ref<Table>> sources_;
  // Refers to the table being filled, which is how lookup sees the fields already set.
  Table& out_;
};

// The path part of an endpoint row: its "path", or what follows the host.
std::optional<std::string> endpointPath(const Value& row) {
  if (row.isTable()) {
    Value p = row.asTable().get("path");
    return p.isText() ? std::optional<std::string>(p.asText()) : std::nullopt;
  }
  if (!row.isText()) return std::nullopt;
  std::string_view url = row.asText();
  // The search starts past "://", so its slashes are not taken for the start of the path. The
  // slash itself is dropped: "host/pay/order" gives "pay/order", and a bare host gives no path.
  auto scheme = url.find("://");
  auto slash = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
  if (slash == std::string_view::npos) return std::nullopt;
  return std::string(url.substr(slash + 1));
}

}  // namespace

// A nil map gives an empty table, so a channel without an entry sends no fields; a map of any
// other kind raises, as does a badly formed entry.
core::Ref<core::Table> ResolvePlatParam(const core::Value& fieldMap, std::span<const core::Ref<core::Table>> sources) {
  auto out = Table::make();
  if (fieldMap.isNil()) return out;
  if (!fieldMap.isTable())
    core::raise("GetPlatParam: a field map is a table, not a " + std::string(fieldMap.kindName()));
  Resolver resolver(sources, *out);
  // Numbered entries are set aside and sorted, so their order does not depend on how the table
  // iterates. Being evaluated after the named fields, they can use them through lookup, and a
  // non-nil result replaces a named field of the same name.
  std::vector<std::pair<double, Value>> numbered;
  fieldMap.asTable().forEach([&](const Value& k, const Value& v) {
    if (k.isNumber()) {
      numbered.emplace_back(k.asNumber(), v);
    } else if (k.isText()) {
      Value result = resolver.eval(app::parseFieldRule(v, "field " + std::string(k.asText())));
      if (!result.isNil()) out->set(k, std::move(result));
    } else {
      core::raise("GetPlatParam: field names are texts");
    }
  });
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [n, entry] : numbered) {
    std::string place = "numbered entry " + app::numberText(n);
    // Place 1 holds the field's name and place 2 its rule, so the number decides only the order
    // and never reaches the output.
    if (!entry.isTable() || !entry.asTable().get(1.0).isText())
      core::raise(place + ": a numbered entry is {name, rule}");
    Value result = resolver.eval(app::parseFieldRule(entry.asTable().get(2.0), place));
    if (!result.isNil()) out->set(entry.asTable().get(1.0), std::move(result));
  }
  return out;
}

core::Ref<core::Table> ResolvePlatParam(const core::Value& fieldMap,
                                        std::initializer_list<core::Ref<core::Table>> sources) {
  // The list's array lives until the caller's full expression ends, so the span stays valid for
  // this call.
  return ResolvePlatParam(fieldMap, std::span<const core::Ref<core::Table>>(sources.begin(), sources.size()));
}

// Works on the low 32 bits of each number. Player 5, product 3, price 6 and shift 4 give 5 ^ 48 ^
// 6 = 51. With a shift outside 0 to 31 the product counts as 0, because such a shift would be
// undefined. The result can be negative.
std::int32_t OrderSign(double playerId, double productId, double priceCent, int shift) {
  std::uint32_t product = shift >= 0 && shift < 32 ? low32(productId) << shift : 0;
  return static_cast<std::int32_t>(low32(playerId) ^ product ^ low32(priceCent));
}

// Encodes byte by byte, so a multi-byte character becomes several %XX groups: "a b&" gives
// "a+b%26". An underscore is encoded too, as %5F.
std::string FormEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Without the unsigned cast a byte above 127 could be negative and index outside kHex.
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (keep) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// 1250 cents give "12.50" and 5 cents give "0.05".
std::string YuanText(double priceCent) { return core::strprintf("%.2f", priceCent / 100); }

std::string LoginTypeWord(const core::Value& platform) {
  if (platform.isNumber() && platform.asNumber() == 1) return "hv";
  if (platform.isNumber() && platform.asNumber() == 2) return "rj";
  return "none";
}

// Uses the same platform numbers as LoginTypeWord. A missing token is passed on as nil and so
// drops the field, while an unknown platform gives the text "none".
core::Value OpenKey(const core::Value& platform, const core::Value& payToken, const core::Value& accessToken) {
  if (platform.isNumber() && platform.asNumber() == 1) return payToken;
  if (platform.isNumber() && platform.asNumber() == 2) return accessToken;
  return Value("none");
}

// Finds the channel's own id in the product's payment template. Each step that finds nothing gives
// nil, so the rule's fallback can apply. The id may be a number or a decimal text.
core::Value ChannelProductId(const core::Value& productId, std::string_view channel) {
  auto id = numberOf(productId);
  if (!id) return {};
  app::Payments* payments = app::payments();
  if (!payments) return {};
  Value tmpl = payments->paymentTemplate(*id);
  if (!tmpl.isTable()) return {};
  Value ids = tmpl.asTable().get("productId");
  return ids.isTable() ? ids.asTable().get(channel) : Value();
}

// A channel without a table row reports every event; with a row, only the codes in its array part
// pass, so an empty table lets none through.
bool ChannelReportsEvent(std::string_view channel, int smTp) {
  Value row = app::channelEntry("PLATFORM_CHECKGAMEDATA", channel);
  if (!row.isTable()) return true;
  for (const auto& code : row.asTable().arrayPart())
    if (code.isNumber() && code.asNumber() == smTp) return true;
  return false;
}

std::string ChannelPayCurrency(std::string_view channel) {
  if (channel.empty()) return "CNY";
  Value row = app::channelEntry("PLATFORM_PAYCOSTMONEY", channel);
  return row.isText() ? std::string(row.asText()) : "CNY";
}

// Only a real true counts; a missing row, a number or a text means no.
bool ChannelHasFacebook(std::string_view channel) {
  Value row = app::channelEntry("PLATFORM_FACEBOOK", channel);
  return row.isBool() && row.asBool();
}

// Returns how many of the channel's rows were replaced. A row without a usable path stays as it is
// and is not counted. A second run finds the path in the new rows and writes the same ones again.
int ApplyReviewEndpoints(std::string_view channel) {
  Value host = app::globalSettings().get(kReviewHostSetting);
  // Raised before the first row is touched, so a missing host leaves the endpoints unchanged.
  if (!host.isText() || host.asText().empty())
    core::raise(std::string("review endpoints: the setting ") + kReviewHostSetting + " is not set");
  int replaced = 0;
  for (const char* table : kReviewTables) {
    auto path = endpointPath(app::channelEntry(table, channel));
    if (!path) continue;
    // The new row names the host setting instead of copying its value, and keeps only the path of
    // the old endpoint.
    app::globalSettings().get(table).asTable().set(
        channel, Value(Table::map({{Value("backend"), Value(kReviewHostSetting)}, {Value("path"), Value(*path)}})));
    ++replaced;
  }
  return replaced;
}

}  // namespace login
