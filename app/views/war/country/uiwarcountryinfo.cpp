/*
 * Shows a tabbed window that holds one page at a time, and the my-country page with its member
 * rows. The window's tab callback goes to showPage, which drops the old page and makes the new one
 * by name. The my-country page draws the country at creation, then fills its member part from the
 * shared member cache, either at once or after a server reply has renewed that cache. Both ways
 * end in fillMembers, which sets filled_ and so lets the two reward buttons work.
 */
#include "app/views/war/country/uiwarcountryinfo.hpp"

#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/nation/noblerules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {

using namespace app::nodebits;
using app::numberField;

namespace {

constexpr core::LogDomain kLog("war");
// More members than a country holds: the reply is not a member list.
constexpr int kMostMembers = 100000;

// The member entries after the error text: a count, then per member its
// player id, name, level, title number and devote.
std::vector<core::Value> readMembers(native::ReplyReader& reply) {
  std::vector<core::Value> out;
  // The 5 stands for the five reads made per member below, so a field added to the entry has to
  // change both places.
  const int n = reply.count(kMostMembers, 5);
  out.reserve(static_cast<std::size_t>(n));
  // Stops once a read has failed. The list may then be short or end in a bad entry, so the caller
  // has to check ok() before using it.
  for (int i = 0; i < n && reply.ok(); ++i) {
    const double id = reply.number();
    std::string name = reply.text();
    const double level = reply.number(), work = reply.number(), devote = reply.number();
    out.emplace_back(core::Table::map({{core::Value("playerId"), core::Value(id)},
                                       {core::Value("name"), core::Value(std::move(name))},
                                       {core::Value("level"), core::Value(level)},
                                       {core::Value("workLv"), core::Value(work)},
                                       {core::Value("devote"), core::Value(devote)}}));
  }
  return out;
}

void fill(engine::Node* n, const core::Value& v) { setFormat(n, core::Args(&v, 1)); }
void fill(engine::Node* n, const core::Value& a, const core::Value& b) {
  const core::Value both[] = {a, b};
  setFormat(n, core::Args(both, 2));
}

// Nil marks a level without a record; the my-country page takes a nil record for level + 1 as the
// sign that the top is reached.
core::Value levelRecordOf(app::MyApp& app, double level) {
  return app.manager<campaignmap::CampaignMapMgr>()->GetCountryWorkTmpl(level);
}

// A layout part named so under the view's layout root.
engine::Node* part(app::ViewBase& view, const char* name) {
  engine::Node* root = view.getResourceNode();
  return root ? root->getChildByName(name) : nullptr;
}

}  // namespace

// ---- the window

std::string UIWarCountryInfo::pageOf(int tab) {
  // Tab 3 has no case of its own, so it gives the empty name that showPage treats as a tab without
  // a page.
  switch (tab) {
    case 1: return UIWarCountryMine::kViewName;
    case 2: return "war.uiwarcountryrank";
    case 4: return "barrack.uinationmainshop";
    default: return "";
  }
}

void UIWarCountryInfo::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  // The layout is the nation panel's, laid out from the screen's corner; a
  // popup stands at the screen's middle.
  if (engine::Node* root = getResourceNode()) {
    const engine::Size size = root->getContentSize();
    // Moves the root back by half its size: a layout of 1000 by 600 goes to (-500, -300), which
    // puts its middle on the view's origin.
    root->setPosition({-size.width / 2, -size.height / 2});
  }
  show(bound(*this, "btClose"), false);
  engine::Node* close = bound(*this, "btnClose");
  show(close, true);
  onClick(close, [this] { closePopup(*this); });

  tab_ = app::Tab::create();
  std::vector<engine::ui::Button*> buttons;
  for (engine::Node* group : boundList(*this, "btTab")) {
    show(bound(*group, "imgSel"), false);
    show(bound(*group, "sprDot"), false);
    // The button is either a child named bt or the group itself; a group that is neither gets no
    // tab.
    auto* bt = dynamic_cast<engine::ui::Button*>(bound(*group, "bt"));
    if (!bt) bt = dynamic_cast<engine::ui::Button*>(group);
    if (!bt) continue;
    buttons.push_back(bt);
    tab_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this](int pos) {
      showPage(pos);
      return true;
    });
  }
  // The opening tab counts from 1 and is 1 when the argument is absent. With 3 buttons, 3 picks
  // buttons[2], while 7 is out of range and leaves the window open with no tab clicked.
  const std::optional<std::size_t> first =
      core::wholeIn<std::size_t>(core::arg(args, 1).numberOr(1), {1, buttons.size()});
  // Goes through the tab control instead of calling showPage directly, so that tabIndex(), which
  // asks the control, agrees with the page shown.
  if (first) tab_->ClickTabButton(buttons[*first - 1]);
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarCountryInfo::showPage(int tab) {
  // The old page goes first, and page_ is cleared so that page() gives null on a tab without a
  // page.
  if (page_) {
    page_->removeFromParent();
    page_ = nullptr;
  }
  // The groups are numbered from 1, like the tabs, and the loop ends at the first number that is
  // not bound. It runs before the name check, so a tab without a page is still marked as selected.
  for (int i = 1; engine::Node* group = bound(*this, "btTab", i); ++i) show(bound(*group, "imgSel"), i == tab);
  const std::string name = pageOf(tab);
  if (name.empty()) return;
  page_ = getApp().createView(name);
  // Without a holder in the layout the page is added to the window itself.
  engine::Node* holder = bound(*this, "ndTabView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(page_);
}

// ---- the member row

void UIWarCountryMineNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Read at creation, before onUpdate first writes to the label; later the layout's own text would
  // be lost.
  if (auto* title = boundText(*this, "lbTitle")) titleText_ = title->getString();
  // This row draws the older window's labels.
  show(bound(*this, "lbName"), false);
  show(bound(*this, "lbDevote"), false);
  show(bound(*this, "labelLevel"), true);
  show(bound(*this, "labelDevote"), true);
}

void UIWarCountryMineNode::onUpdate(const core::Value& country, const core::Value& member) {
  app::MyApp& app = getApp();
  const std::vector<core::Value> titles = nation::nobleTitles(levelRecordOf(app, numberField(country, "level")));
  // workLv counts from 1: with 5 titles, 2 picks titles[1], while 0 or 6 finds none and leaves the
  // title nil.
  const std::optional<std::size_t> at = core::wholeIn<std::size_t>(numberField(member, "workLv"), {1, titles.size()});
  const core::Value title = at ? titles[*at - 1] : core::Value();
  // A reused row shows the label's own text, not the last member's title.
  setText(bound(*this, "lbTitle"), title.isNil() ? titleText_ : app::textField(title, "name"));
  app::PortraitUtil::SetIcon(bound(*this, "ndIcon"), core::Value(nation::nobleIcon(title)));
  fill(bound(*this, "labelDevote"), core::Value(numberField(member, "devote")));
  engine::Node* level = bound(*this, "labelLevel");
  fill(level, app::recordField(member, "name"), core::Value(numberField(member, "level")));
  const bool self =
      numberField(member, "playerId") == app.manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0);
  // The player's own row is yellow and the others white. The colour is set both ways because a
  // reused row may still be yellow.
  setColour(level, 0xFF, 0xFF, self ? 0x00 : 0xFF);
}

// ---- the my-country tab

void UIWarCountryMine::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  show(part(*this, "mine"), false);
  show(part(*this, "older"), true);
  app::MyApp& app = getApp();
  // The country record and the level record below are read once and kept: the member rows, the own
  // title and the reward button work from them later.
  country_ = nation::myCountryRecord(app);
  const double countryId = numberField(country_, "countryId");
  const double level = numberField(country_, "level");
  const double force = numberField(country_, "force");

  fill(bound(*this, "lbNationRank"), core::Value(nation::countryRank(app, countryId)));
  levelRecord_ = levelRecordOf(app, level);
  if (!levelRecord_.isNil()) fill(bound(*this, "lbNationLv"), app::recordField(levelRecord_, "name"));
  const core::Value next = levelRecordOf(app, level + 1);
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "countryExpBar"));
  // With no next level there is no force to aim at, so the text says so and the bar stands full.
  if (next.isNil()) {
    setText(bound(*this, "lbCountryExp"), app::Localization::GetDescText(nation::kTopLevel));
    if (bar) bar->setPercent(100);
  } else {
    const double needed = numberField(next, "force");
    fill(bound(*this, "lbCountryExp"), core::Value(force), core::Value(needed));
    if (bar) bar->setPercent(static_cast<float>(nation::progressPercent(force, needed)));
  }
  setText(bound(*this, "lbNationName"), countryName(app, countryId));
  showFlag(app, bound(*this, "ndFlag"), flagIcon(countryId));
  fill(bound(*this, "lbNationCityAmount"), core::Value(nation::citiesOf(app, countryId)));
  if (auto* info = dynamic_cast<engine::ui::Widget*>(bound(*this, "btnInfo")))
    app::BaseUtil::SetHintString(info, nation::kTitleHint, info, app::HintBase::UP);

  engine::Node* area = bound(*this, "lyList");
  // Without lyList the table gets this fixed size and is added to the page itself.
  const engine::Size size = area ? area->getContentSize() : engine::Size{700, 300};
  table_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(UIWarCountryMineNode::kViewName), size.width,
      UIWarCountryMineNode::kHeight, {}, [this](engine::Node& cell, const core::Value& member, int) {
        // The row needs the country as well as the member, because the country's level decides
        // which titles a workLv number refers to.
        if (auto* row = dynamic_cast<UIWarCountryMineNode*>(&cell)) row->onUpdate(country_, member);
      });
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  (area ? area : static_cast<engine::Node*>(this))->addChild(table_);

  onClick(bound(*this, "btnWorkInfo"), [this] {
    // Until the member part is filled, the cache may be empty or out of date, and the own title
    // worked out from it would be wrong.
    if (!filled_) return;
    const nation::OwnTitle own = nation::ownTitle(nation::nobleTitles(levelRecord_), nation::memberCache().own);
    core::Ref<core::HostObject> wartime = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("wartime");
    // The receiving view gets these by position, and the count given to core::Args below has to
    // match the array.
    const core::Value args[] = {levelRecord_, core::Value(own.number), core::Value(numberField(wartime, "oreLevel")),
                                core::Value("dropId"), core::Value("dropList")};
    app::sceneViews().open(kRewardView, core::Args(args, 5));
  });
  onClick(bound(*this, "btnSeasonReward"), [this] {
    if (filled_) app::sceneViews().open(kSeasonView, {});
  });

  // Has to come last, since fillMembers updates table_ without a null check. After a request,
  // fillMembers runs on a good reply alone; if the reply is refused, filled_ stays false and both
  // reward buttons do nothing.
  if (nation::memberRequestDue(nation::memberCache(), serverNow(), level))
    request();
  else
    fillMembers();
}

void UIWarCountryMine::request() {
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            onReply(a);
                                            return core::Value();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_VisitCountryWork, {}, true, core::Value(reply));
}

void UIWarCountryMine::onReply(core::Args a) {
  // Read whole before anything changes: a refusal or a reply that does
  // not read leaves the cache as it was.
  native::ReplyReader r(a);
  const std::string error = r.text();
  std::vector<core::Value> members;
  // A reply that carries an error text is not read further, so no member list is expected after
  // it.
  if (error.empty()) members = readMembers(r);
  // Checked before the error text is shown, because a reply that does not read may have left that
  // text empty or broken.
  if (!r.ok()) {
    kLog.error("the country's member reply is refused: %s", r.error().c_str());
    app::toasts().show(app::Localization::GetDescText(nation::kBadMemberReply), false);
    return;
  }
  if (!error.empty()) {
    app::toasts().show(app::Localization::GetDescText(error), false);
    return;
  }
  app::MyApp& app = getApp();
  // The cache is renewed before fillMembers, which reads from it and not from the reply. The level
  // comes from the current country record, not from the one kept at creation, so the cache is
  // stamped with the level held when the reply arrives.
  nation::takeMembers(nation::memberCache(), std::move(members),
                      app.manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0), serverNow(),
                      numberField(nation::myCountryRecord(app), "level"));
  fillMembers();
}

void UIWarCountryMine::fillMembers() {
  app::MyApp& app = getApp();
  const nation::MemberCache& cache = nation::memberCache();
  const nation::OwnTitle own = nation::ownTitle(nation::nobleTitles(levelRecord_), cache.own);
  // A level without titles leaves the label's own text.
  if (!own.title.isNil()) fill(bound(*this, "labelDevoteInfo"), app::recordField(own.title, "name"));
  const core::Value joiner = nation::myJoiner(app);
  // Adds the two amounts: a devote of 120 and a totalDevote of 800 show 920. A player without a
  // joiner record shows 0.
  fill(bound(*this, "labelDevoteValue"),
       core::Value(joiner.isNil() ? 0 : numberField(joiner, "devote") + numberField(joiner, "totalDevote")));
  // A cache without a list clears the table instead of leaving old rows in it.
  app::TableViewUtil::UpdateData(*table_, cache.list ? *cache.list : std::vector<core::Value>{});
  filled_ = true;
}

void registerUIWarCountryInfo() {
  app::registerView<UIWarCountryInfo>(UIWarCountryInfo::kViewName);
  // The page and the row are registered along with the window, because showPage and the member
  // table make them by these names.
  app::registerView<UIWarCountryMine>(UIWarCountryMine::kViewName);
  app::registerView<UIWarCountryMineNode>(UIWarCountryMineNode::kViewName);
}

}  // namespace war::country
