/*
 * Keeps the player's holy war standing and the ranking list, both fed by network messages, and
 * works out the reward tiers from table files. A pushed standing is stored and the open views are
 * told; a ranking arrives as the reply to ReqCurrentRank and goes to its callback. Messages pass
 * through FieldCursor and are stored after they have been read in full, so a bad one leaves the
 * old data in place. Network handlers reach the manager through the shared self_ slot, which the
 * destructor empties.
 */
#include "app/models/campaignmap/holyactivitymgr.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

const core::LogDomain kLog("holycity");

// Reads a message's fields in order without ever reading past the end:
// each read gives nothing, and says why, when the field is missing or of
// another kind.
class FieldCursor {
 public:
  // Holds a reference to the fields, not a copy, so the cursor must not outlive the message.
  explicit FieldCursor(const native::QelNetMsg& msg) : fields_(msg.fields()) {}

  std::optional<double> number() {
    const native::QelNetMsg::Field* f = next();
    if (!f) return std::nullopt;
    double out = 0;
    if (const double* d = std::get_if<double>(f))
      out = *d;
    else if (const std::int64_t* n = std::get_if<std::int64_t>(f))
      out = static_cast<double>(*n);
    else
      return fail(core::strprintf("field %zu is a text, not a number", at_));
    // Rejecting NaN and infinity here lets callers compare and floor the number without testing
    // again.
    if (!std::isfinite(out)) return fail(core::strprintf("field %zu is not a finite number", at_));
    return out;
  }
  std::optional<std::string> text() {
    const native::QelNetMsg::Field* f = next();
    if (!f) return std::nullopt;
    if (const std::string* s = std::get_if<std::string>(f)) return *s;
    fail(core::strprintf("field %zu is a number, not a text", at_));
    return std::nullopt;
  }
  std::size_t left() const { return fields_.size() - at_; }
  const std::string& why() const { return why_; }

 private:
  const native::QelNetMsg::Field* next() {
    if (at_ >= fields_.size()) {
      // at_ has not moved yet, hence the + 1. In the other messages next() has already advanced
      // it, so it is the field's number counted from 1.
      why_ = core::strprintf("cut short at field %zu of %zu", at_ + 1, fields_.size());
      return nullptr;
    }
    return &fields_[at_++];
  }
  std::nullopt_t fail(std::string why) {
    why_ = std::move(why);
    return std::nullopt;
  }

  const std::vector<native::QelNetMsg::Field>& fields_;
  std::size_t at_ = 0;
  std::string why_;
};

// A table's entries under whole-number keys, by ascending key.
std::vector<std::pair<double, core::Value>> byNumberKey(const core::Table& table) {
  std::vector<std::pair<double, core::Value>> out;
  table.forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isNumber()) out.emplace_back(k.asNumber(), v);
  });
  // The result follows the keys, not the order in which forEach visits the table.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

void tellView(const char* name) {
  const std::optional<app::ViewUtil::SceneView> found = app::ViewUtil::FindSceneView(name);
  if (!found) return;
  // A view of another type under this name is passed over, as the cast then gives null.
  if (auto* view = dynamic_cast<HolyStandingView*>(found->view)) view->onUpdateHoly();
}

}  // namespace

HolyActiviryMgr::HolyActiviryMgr(app::MyApp& app, std::string key) : app::ManagerBase(app, std::move(key)) {}

// The connection outlives the manager at exit; its handler asks the slot.
HolyActiviryMgr::~HolyActiviryMgr() { *self_ = nullptr; }

void HolyActiviryMgr::init() {
  // The handler captures the slot, not this, and tests it on each message; capturing this would
  // leave a dangling pointer once the manager is gone.
  native::NetWork::instance().RegService(native::MSG_TAG::War_WarHoly_SelfScoreRank,
                                         [self = self_](const core::Ref<native::QelNetMsg>& msg) {
                                           if (*self) (*self)->onStandingPush(*msg);
                                         });
}

void HolyActiviryMgr::onStandingPush(const native::QelNetMsg& msg) {
  FieldCursor read(msg);
  const std::optional<double> score = read.number();
  // The rank is read only after a good score, so why() still names the first failure.
  const std::optional<double> rank = score ? read.number() : std::nullopt;
  if (!rank) {
    kLog.error("War_WarHoly_SelfScoreRank refused, the standing is unchanged: %s", read.why().c_str());
    return;
  }
  // Stored before the views are told, so a view that asks for the rank while updating gets the new
  // one.
  standing_ = Standing{*score, *rank};
  tellView(kFieldBattleView);
  tellView(kBeforeBattleView);
}

// Goes from the season's mapId to its warLevel row, whose number keys each name a group of tiers.
// The result is turned round: tiers[i] collects tier i of the groups in ascending key order. A
// group with fewer tiers adds no placeholder, so groups of 3 and 5 tiers give three rows of two
// entries and two rows of one.
std::optional<HolyActiviryMgr::RewardList> HolyActiviryMgr::GetRewardList() {
  const core::Value season = getApp().manager<CampaignMapMgr>()->GetWarCampaignTmpl();
  if (!season.isTable()) return std::nullopt;
  // Read on every call: the tiers follow the files as they are now.
  const core::Value config = app::readTableFile(app::readerOr(fileReader), kConfigFile);
  if (!config.isTable()) return std::nullopt;
  const core::Value map = config.asTable().get(season.asTable().get("mapId"));
  if (!map.isTable()) return std::nullopt;
  const core::Value row = map.asTable().get(season.asTable().get("warLevel"));
  if (!row.isTable()) return std::nullopt;
  RewardList out;
  for (const auto& [cityNum, group] : byNumberKey(row.asTable())) {
    const core::Value tiersRead =
        group.isNumber()
            ? app::readTableFile(app::readerOr(fileReader), kRankFolder + core::formatNumber(group.asNumber()))
            : core::Value();
    std::vector<core::Value> tiers;
    // Tiers are read from 1 up to the first missing number; entries after a gap are not taken.
    if (tiersRead.isTable())
      for (double i = 1; !tiersRead.asTable().get(core::Value(i)).isNil(); ++i)
        tiers.push_back(tiersRead.asTable().get(core::Value(i)));
    for (std::size_t i = 0; i < tiers.size(); ++i) {
      if (out.tiers.size() <= i) out.tiers.emplace_back();
      out.tiers[i].push_back(tiers[i]);
      // The first group to reach a tier sets its bracket, and later groups do not change it.
      // lastStart moves only when a group's last tier adds a bracket, so it ends as the start of
      // the longest list's last tier.
      if (out.brackets.size() <= i) {
        const double from = app::numberField(tiers[i], "fromrank");
        out.brackets.emplace_back(from, app::numberField(tiers[i], "torank"));
        if (i + 1 == tiers.size()) out.lastStart = from;
      }
    }
    out.cityNums.push_back(cityNum);
  }
  return out;
}

// With a last tier starting at 101, rank 101 is shown as it is and rank 250 with a score as
// "101+". Rank 250 without a score shows nothing. Within the tiers the rank is shown even when the
// score is 0.
std::pair<HolyActiviryMgr::ShownRank, double> HolyActiviryMgr::GetPlayerRank() {
  const std::optional<RewardList> rewards = GetRewardList();
  if (!standing_) return {std::monostate{}, 0};
  const Standing s = *standing_;
  if (!rewards) {
    // No tiers to compare with: the rank as pushed while there is a score.
    if (s.score == 0) return {std::monostate{}, 0};
    return {s.rank, s.score};
  }
  if (s.rank <= rewards->lastStart) return {s.rank, s.score};
  if (s.score == 0) return {std::monostate{}, 0};
  return {core::formatNumber(rewards->lastStart) + "+", s.score};
}

void HolyActiviryMgr::ReqCurrentRank(RankCallback callback) {
  // The reply may come after the manager is gone, so the slot is tested again; an argument that is
  // not a network message is ignored.
  auto reply = core::function([self = self_, callback = std::move(callback)](core::Args a) {
    auto* msg = core::arg(a, 0).isHost() ? dynamic_cast<native::QelNetMsg*>(&core::arg(a, 0).asHost()) : nullptr;
    if (*self && msg) (*self)->onRankReply(*msg, callback);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WarHoly_ReqPlyScore, {}, true, core::Value(reply));
}

// The reply holds an error text, a count, and then four fields per player: id, name, score and
// rank. An empty error text means success. When the reply is refused or carries an error, the
// callback is not called.
void HolyActiviryMgr::onRankReply(const native::QelNetMsg& msg, const RankCallback& callback) {
  FieldCursor read(msg);
  auto refuse = [&](const std::string& why) {
    kLog.error("War_WarHoly_ReqPlyScore reply refused, the ranking is unchanged: %s", why.c_str());
  };
  const std::optional<std::string> error = read.text();
  if (!error) return refuse(read.why());
  if (!error->empty()) {
    if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(*error), false);
    return;
  }
  const std::optional<double> count = read.number();
  if (!count) return refuse(read.why());
  // Checked before the loop so that a false count cannot drive it. With 10 fields left at most 2
  // entries fit, since the division drops the remainder.
  if (*count < 0 || *count != std::floor(*count) || *count > static_cast<double>(read.left() / 4))
    return refuse(core::strprintf("count %s does not fit the %zu fields after it", core::formatNumber(*count).c_str(),
                                  read.left()));
  // Filled apart from rankList_, so a failure halfway through leaves the earlier ranking whole.
  auto list = core::Table::make();
  for (double i = 0; i < *count; ++i) {
    const std::optional<double> player = read.number();
    const std::optional<std::string> name = player ? read.text() : std::nullopt;
    const std::optional<double> score = name ? read.number() : std::nullopt;
    const std::optional<double> rank = score ? read.number() : std::nullopt;
    if (!rank) return refuse(read.why());
    list->push(core::Value(core::Table::map({{core::Value("playerId"), core::Value(*player)},
                                             {core::Value("name"), core::Value(*name)},
                                             {core::Value("score"), core::Value(*score)},
                                             {core::Value("rank"), core::Value(*rank)}})));
  }
  // Stored before the callback runs, so the callback and later readers see the same table.
  rankList_ = list;
  if (callback) callback(rankList_);
}

void registerHolyActiviryMgr() { app::registerManager<HolyActiviryMgr>(HolyActiviryMgr::kKey); }

}  // namespace campaignmap
