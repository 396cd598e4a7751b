/*
 * Free helpers for the war views, with no state of their own: they read call arguments, close
 * popups, put flags into holders, decode replies, find the start of a day, and build lists and
 * reward slots. Managers are asked for inside the call that needs them, and a missing one leaves
 * the result empty or unfilled. Some helpers feed others: rewardsOf turns a table into the drops
 * that fillRewardSlots draws, and listIn numbers its rows and hands them to listOf.
 */
#include "app/views/war/seasonkit.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/table_view.hpp"
#include "native/qelnetmsg.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

namespace {
constexpr const char* kGuildFlagName = "guildFlag";
// More pieces than this is not a replay but a malformed reply.
constexpr int kMostReplayPieces = 1000;
}  // namespace

// An argument that is no host object, or a host object that is not a node, falls back to the
// running scene just as a missing one does.
engine::Node* parentArg(core::Args args, std::size_t index) {
  engine::Node* parent = nullptr;
  if (const core::Value& p = core::arg(args, index); p.isHost()) parent = dynamic_cast<engine::Node*>(&p.asHost());
  return parent ? parent : engine::Director::instance().getRunningScene();
}

std::function<void()> functionArg(core::Args args, std::size_t index) {
  const core::Value& v = core::arg(args, index);
  // Anything not callable gives an empty function, so callers must test the result before calling
  // it.
  if (!v.isCallable()) return {};
  // The Ref keeps the callable alive as long as the returned function or a copy of it exists. It
  // is called without arguments and its result is dropped.
  return [fn = core::Ref<core::Callable>(&v.asCallable())] { fn->call(core::Args{}); };
}

void closePopup(app::ViewBase& view) {
  if (engine::Node* parent = view.getParent()) app::SecondaryView::CloseSecondaryView(parent, &view);
}

void showFlag(app::MyApp& app, engine::Node* holder, const std::string& icon) {
  if (!holder) return;
  // A child of that name but of another type fails the cast and counts as absent.
  auto* flag = dynamic_cast<alliance::UIFlag*>(holder->getChildByName(alliance::UIFlag::kViewName));
  if (!flag) {
    if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + alliance::UIFlag::kViewName)) return;
    core::Ref<app::ViewBase> made = app.createView(alliance::UIFlag::kViewName);
    flag = dynamic_cast<alliance::UIFlag*>(made.get());
    if (!flag) return;
    holder->addChild(made);
  }
  flag->onUpdate(engine::Size{0, 0}, core::Value(icon), core::Value(), core::Value());
}

void showGuildFlag(app::MyApp& app, engine::Node* holder, const core::Value& flag, const core::Value& colour,
                   const core::Value& emblem) {
  if (!holder) return;
  core::Ref<engine::Node> view(holder->getChildByName(kGuildFlagName));
  if (!view) {
    if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + alliance::UIFlag::kViewName)) return;
    view = app.createView(alliance::UIFlag::kViewName);
    if (!view) return;
    // The lookup above goes by this name; without it each call would add one more flag to the
    // holder.
    view->setName(kGuildFlagName);
    holder->addChild(view);
  }
  auto cell = core::Table::map({{"width", 0.0}, {"height", 0.0}});
  view->invoke("onUpdate", core::Value(cell), flag, colour, emblem);
}

std::string flagIcon(double countryId) { return "nation/flag" + core::formatNumber(countryId); }
std::string miniFlagIcon(double countryId) { return "nation/miniflag" + core::formatNumber(countryId); }

std::string countryName(app::MyApp& app, double countryId) {
  auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  return war ? core::toDisplayText(war->GetHomePlaceName(core::Value(countryId))) : std::string();
}

native::QelNetMsg* replyOf(core::Args args) { return native::ReplyReader::messageOf(args); }

std::string replyError(native::QelNetMsg* msg) {
  native::ReplyReader reader(msg);
  std::string err = reader.errorText();
  // The reader took the leading text: the message's own reads skip it too.
  const bool took = reader.ok() && reader.remaining() < msg->fields().size();
  // Skips the text only while the message still has all its fields unread, so a message that was
  // already advanced is not moved twice. With 5 fields, a reader left with 4 and a message still
  // at 5, one ReadString brings both to 4.
  if (took && msg->remaining() == msg->fields().size()) (void)msg->ReadString();
  return err;
}

std::vector<std::string> replayPieces(native::ReplyReader& reply) {
  // The count is read here, so the reader must stand right on it when this is called; the texts
  // then fill the vector in reply order.
  std::vector<std::string> pieces(static_cast<std::size_t>(reply.count(kMostReplayPieces)));
  for (std::string& piece : pieces) piece = reply.text();
  return pieces;
}

double serverNow() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

double midnightOf(double t) { return t - app::TimeUtil::GetYMDT(t).secondsSinceMidnight; }

std::vector<drop::Drop> rewardsOf(const core::Value& list) {
  std::vector<drop::Drop> out;
  if (!list.isTable()) return out;
  // Places count from 1 and the first one that holds no table ends the list, so entries behind a
  // gap are not read.
  for (int k = 1;; ++k) {
    const core::Value d = list.asTable().get(core::Value(k));
    if (!d.isTable()) break;
    const core::Table& t = d.asTable();
    auto at = [&t](int i, const char* name) {
      const core::Value v = t.get(core::Value(i));
      // A number at the place wins over the named field, and a field found neither way is 0: {5,
      // 101, 20} gives type 5, param 101, amount 20, while {type = 5, amount = 20} gives param 0.
      return v.isNumber() ? v.asNumber() : t.get(core::Value(name)).numberOr(0);
    };
    out.push_back({at(1, "type"), at(2, "param"), at(3, "amount")});
  }
  return out;
}

core::Ref<app::UtilTableView> listIn(app::MyApp& app, engine::Node* area, const std::string& layout, float height,
                                     std::size_t count, app::ListUpdateFn fill) {
  std::vector<core::Value> positions;
  // Rows carry zero-based positions: a count of 3 hands 0, 1 and 2 to fill.
  for (std::size_t i = 0; i < count; ++i) positions.emplace_back(static_cast<double>(i));
  return listOf(app, area, layout, height, std::move(positions), std::move(fill));
}

core::Ref<app::UtilTableView> listOf(app::MyApp& app, engine::Node* area, const std::string& layout, float height,
                                     std::vector<core::Value> rows, app::ListUpdateFn fill) {
  if (!area) return nullptr;
  const engine::Size size = area->getContentSize();
  // The cell source outlives this call inside the list, so layout is captured by value; app is
  // only referenced and must outlive the list. The area's size is read once, here.
  auto list = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource([&app, layout]() -> core::Ref<engine::Node> {
        const core::Value name(layout);
        return app.createView("base.view.uiemptyview", core::Args(&name, 1));
      }),
      size.width, height, std::move(rows), std::move(fill));
  list->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  area->addChild(list);
  return list;
}

void fillRewardSlots(app::MyApp& app, engine::Node& container, const std::vector<drop::Drop>& drops,
                     const char* qualityName, const char* slotsName) {
  using namespace app::nodebits;
  auto drops_ = app.managerIfAny<drop::DropManager>();
  const std::vector<engine::Node*> slots = boundList(container, slotsName);
  // The slots set the limit: with 5 slots, 3 drops fill slots 0 to 2 and hide 3 and 4, while 7
  // drops lose the last two.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const bool has = i < drops.size();
    show(slots[i], has);
    // Without a drop manager the slot is still shown, only not filled.
    if (has && drops_ && slots[i])
      drops_->SetDrop(drops[i], bound(*slots[i], "ndIcon"), boundText(*slots[i], "lbAmt"), nullptr,
                      bound(*slots[i], qualityName));
  }
}

}  // namespace war
