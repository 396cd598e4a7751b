// What data may reach of the alliance model by name: the tables, titles and
// rights, the text check, the loan figures, the devote tiers, the news dots
// and the requests with their callbacks.

#include "app/models/alliance/alliancemanager.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/table.hpp"

namespace alliance {
namespace {

using AM = AllianceManager;

// Builds a new table on each call, keeping the vector's order. An empty vector gives an empty
// table rather than nil, so a callback can loop over the result without testing it first.
core::Value listOf(const Records& records) {
  auto t = core::Table::make();
  for (const Record& r : records) t->push(core::Value(r));
  return core::Value(t);
}

// A missing argument and one of another type both come back as none. That is how CheckInput gets
// no length limit and how GetDevoteRewardTmpl falls back to its one-argument form.
std::optional<double> optionalNumber(core::Args a, std::size_t i) {
  return i < a.size() && a[i].isNumber() ? std::optional<double>(a[i].asNumber()) : std::nullopt;
}

// Anything that can't be called becomes nil here, and callBack later ignores nil, so data may
// start a request without passing a callback.
core::Value callableArg(core::Args a, std::size_t i) {
  return i < a.size() && a[i].isCallable() ? a[i] : core::Value();
}

// Takes the text, allowSpecial, allowCJK, maxLen, minLen and the extra check, in that order. Flags
// left out count as false, so a call with the text alone is the strictest on characters but has no
// length limits: "ab!" is refused for the "!", while a long run of letters passes.
core::Value checkInput(AM&, core::Args a) {
  InputRules rules;
  rules.allowSpecial = a.size() > 1 && a[1].truthy();
  rules.allowCJK = a.size() > 2 && a[2].truthy();
  rules.maxLen = optionalNumber(a, 3);
  rules.minLen = optionalNumber(a, 4);
  // The function is set only for a callable argument, because the rules code tests whether
  // extraCheck is empty before calling it.
  if (const core::Value extra = callableArg(a, 5); !extra.isNil())
    rules.extraCheck = [extra](double count) {
      const core::Value args[] = {core::Value(count)};
      const core::Value said = extra.asCallable().call(core::Args(args, 1));
      // An answer that isn't text counts as a pass. A data callback that returns nil or false
      // therefore refuses nothing; it has to return a non-empty message.
      return said.isText() ? std::string(said.asText()) : std::string();
    };
  return core::Value(AM::CheckInput(core::argAs<std::string>(a, 0, "CheckInput"), rules));
}

// Joins the two C++ overloads under one name: a numeric second argument selects the lookup by
// position, anything else the whole list.
core::Value devoteTiers(AM& m, core::Args a) {
  const double level = core::argAs<double>(a, 0, "GetDevoteRewardTmpl");
  if (std::optional<double> position = optionalNumber(a, 1)) {
    std::optional<AM::Tier> tier = m.GetDevoteRewardTmpl(level, *position);
    // No covering tier gives nil instead of an empty table, so callers must test the result before
    // indexing it.
    if (!tier) return {};
    auto both = core::Table::make();
    both->push(tier->tier);
    // The tier is pushed first and its worst position goes under key 2. An open-ended tier leaves
    // key 2 unset, which is how data tells it from a bounded one.
    if (tier->maxRank) both->set(2.0, *tier->maxRank);
    return core::Value(both);
  }
  // This form hands out the manager's own prepared list, whereas the position form above wraps its
  // answer in a new table each time.
  return m.GetDevoteRewardTmpl(level);
}

core::Value loanLimit(AM& m, core::Args a) {
  // Data gets the pair as one table, the smallest amount first and the largest second.
  const auto [lowest, highest] = m.GetLoanLimit(core::argAs<double>(a, 0, "GetLoanLimit"));
  auto both = core::Table::make();
  both->push(core::Value(lowest));
  both->push(core::Value(highest));
  return core::Value(both);
}

// Last step of each request: the values are copied into a vector that lives until the call
// returns, and whatever the callback answers is dropped.
void callBack(const core::Value& fn, std::initializer_list<core::Value> values) {
  if (!fn.isCallable()) return;
  std::vector<core::Value> args(values);
  fn.asCallable().call(core::Args(args.data(), args.size()));
}

// The table is built once, on the first call, and shared by all managers. That works because the
// lambdas stored in it capture nothing and get the manager as an argument.
const core::MemberTable<AM>& members() {
  static const auto table = [] {
    core::MemberTable<AM> t;
    t.field("CREATE_PRICE", [](AM&) { return core::Value(AM::CREATE_PRICE); })
        .field("NAME_CHANGE_PRICE", [](AM&) { return core::Value(AM::NAME_CHANGE_PRICE); })
        .field("DOTCHANGE", [](AM&) { return core::Value(AM::DOTCHANGE); })
        .field("Authority",
               [](AM&) {
                 auto tags = core::Table::make();
                 // These tags have the same spelling as key and value. Updown is set apart since
                 // its key is "Updown" but its value is "UpDown". A tag added to Authority must be
                 // added here too before data can see it.
                 for (const char* tag : {"Mail", "Apply", "Note", "Kick", "Change", "Invite"}) tags->set(tag, tag);
                 tags->set("Updown", AM::Authority::Updown);
                 return core::Value(tags);
               })
        .field("guildLvTmpl", [](AM& m) { return m.levelTable(); })
        .field("guildAuthorityTmpl", [](AM& m) { return m.rankTable(); })
        .method("GetGuildTmpl", &AM::GetGuildTmpl)
        .method("GetMaxMember", &AM::GetMaxMember)
        .method("GetMaxExp", &AM::GetMaxExp)
        .method("GetTitle", &AM::GetTitle)
        .method("HaveAuthority",
                [](AM& m, core::Args a) {
                  // A missing member is passed on as nil. The tag is a temporary string that
                  // outlives the call, so the string_view parameter stays valid while
                  // HaveAuthority runs.
                  return core::Value(m.HaveAuthority(a.empty() ? core::Value() : a[0],
                                                     core::argAs<std::string>(a, 1, "HaveAuthority")));
                })
        .method("GetMemberDataByDevote",
                [](AM& m, core::Args a) {
                  return listOf(m.GetMemberDataByDevote(core::argAs<double>(a, 0, "GetMemberDataByDevote")));
                })
        .method("ReqAllianceMemberData",
                [](AM& m, core::Args a) {
                  const core::Value fn = callableArg(a, 1);
                  // The callback is captured by value, so it stays alive however late the answer
                  // comes. The method itself returns nil; the members reach data only through the
                  // callback.
                  m.ReqAllianceMemberData(core::argAs<double>(a, 0, "ReqAllianceMemberData"),
                                          [fn](const Records& r) { callBack(fn, {listOf(r)}); });
                  return core::Value();
                })
        .method("ReqAllianceApplyData",
                [](AM& m, core::Args a) {
                  const core::Value fn = callableArg(a, 1);
                  m.ReqAllianceApplyData(core::argAs<double>(a, 0, "ReqAllianceApplyData"),
                                         [fn](const Records& r) { callBack(fn, {listOf(r)}); });
                  return core::Value();
                })
        .method("ReqAllAllianceData",
                [](AM& m, core::Args a) {
                  const core::Value fn = callableArg(a, 0);
                  // The empty braces make an empty argument list, so the callback is called with
                  // no arguments and merely learns that the request is done.
                  m.ReqAllAllianceData([fn] { callBack(fn, {}); });
                  return core::Value();
                })
        .method("haveAllianceToJoin",
                [](AM& m, core::Args a) {
                  const core::Value fn = callableArg(a, 0);
                  m.haveAllianceToJoin([fn](bool any) { callBack(fn, {core::Value(any)}); });
                  return core::Value();
                })
        .method("haveFreeCreate",
                [](AM& m, core::Args a) {
                  const core::Value fn = callableArg(a, 0);
                  m.haveFreeCreate([fn](bool free, double token) {
                    callBack(fn, {core::Value(free), core::Value(token)});
                  });
                  return core::Value();
                })
        .method("GetDevoteRewardTmpl", devoteTiers)
        .method("CheckInput", checkInput)
        .method("GetLoanIncrement",
                [](AM&, core::Args a) {
                  return core::Value(AM::GetLoanIncrement(core::argAs<double>(a, 0, "GetLoanIncrement")));
                })
        .method("GetLoanLimit", loanLimit)
        .method("GetRefundRate", &AM::GetRefundRate)
        .method("IsHaveNewCommunicate", &AM::IsHaveNewCommunicate)
        .method("WatchNewCommunicate", &AM::WatchNewCommunicate)
        .method("IsHaveDevoteReward", &AM::IsHaveDevoteReward)
        .method("IsHaveApply", &AM::IsHaveApply)
        .method("WatchApply", &AM::WatchApply)
        .method("IsHaveNews", &AM::IsHaveNews);
    return t;
  }();
  return table;
}

}  // namespace

// The builder is local to this file, and this is the way to it from outside. The reference stays
// valid because the table is a function-local static.
const core::MemberTable<AllianceManager>& AllianceManager::memberTable() { return members(); }

}  // namespace alliance
