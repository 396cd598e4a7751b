/*
 * Shared helpers for the alliance views: they read records from the player data mirror, take
 * server replies apart and wire buttons that several screens have in common. The player reads turn
 * a missing record or a non-number id into 0. Reply reads take their values first, then ask the
 * reader whether it is still ok, and drop what was read when it is not. No function keeps state
 * between calls; the button callbacks hold what the caller passed in.
 */
#include "app/views/alliance/listbits.hpp"

#include <algorithm>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance::listbits {

namespace {

constexpr core::LogDomain kLog("alliance");

double oneField(app::MyApp& app, const char* tag, const char* field) {
  Record r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag);
  return r ? app::numberField(r, field) : 0;
}

}  // namespace

double playerLevel(app::MyApp& app) { return oneField(app, "player", "level"); }
double playerId(app::MyApp& app) {
  const core::Value& id = app.manager<playerdata::PlayerDataMgr>()->m_nPlayerID;
  return id.isNumber() ? id.asNumber() : 0;
}

namespace {

// A null filter asks for the whole table. Rows that are not host objects are skipped.
Records rowsWhere(app::MyApp& app, const char* tag, const core::Table* filter) {
  Records out;
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll(tag, filter)
      ->forEach([&](const core::Value&, const core::Value& row) {
        if (row.isHost()) out.push_back(row.hostRef());
      });
  return out;
}

}  // namespace

Records mirrorRows(app::MyApp& app, const char* tag) { return rowsWhere(app, tag, nullptr); }

Records mirrorRows(app::MyApp& app, const char* tag, const char* field, double value) {
  // The filter goes on as a raw pointer, so this local has to live until rowsWhere returns.
  auto filter = core::Table::map({{core::Value(field), core::Value(value)}});
  return rowsWhere(app, tag, filter.get());
}

Records allGuilds(app::MyApp& app) {
  Records out = mirrorRows(app, "guild");
  // std::sort is not stable: records with equal dataId may come out in either order.
  std::sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
    return app::numberField(a, "dataId") < app::numberField(b, "dataId");
  });
  return out;
}

void format(engine::Node* n, std::initializer_list<core::Value> values) {
  std::vector<core::Value> v(values);
  app::nodebits::setFormat(n, core::Args(v.data(), v.size()));
}

bool badReply(const native::ReplyReader& r) {
  if (r.ok()) return false;
  kLog.error("reply not read: %s", r.error().c_str());
  return true;
}

std::optional<std::string> replyError(core::Args a) {
  native::ReplyReader r(a);
  std::string error = r.errorText();
  // An unreadable reply gives nullopt and an accepted request gives an empty string, so callers
  // test the optional before the text.
  if (badReply(r)) return std::nullopt;
  return error;
}

std::map<int, std::string> changeErrors(native::ReplyReader& r) {
  std::map<int, std::string> out;
  // A request changes one or two things; more pairs than this is no reply.
  constexpr int kMostChanges = 16;
  const int count = r.count(kMostChanges, 2);
  for (int i = 0; i < count; ++i) {
    const double type = r.anyNumber();
    std::string error = r.text();
    // The type arrives as a double and has to convert to an int. One bad pair empties the whole
    // result, earlier pairs included.
    const std::optional<int> t = core::wholeIn<int>(type);
    if (!t) r.fail("change type: " + core::wholeExpected<int>(core::Value(type)));
    if (!r.ok()) return {};
    // A repeated type keeps the later text.
    out[*t] = std::move(error);
  }
  return out;
}

std::string changeError(const std::map<int, std::string>& errors, int type) {
  const auto it = errors.find(type);
  return it == errors.end() ? std::string() : it->second;
}

std::string shown(const std::string& text) { return app::Localization::GetDescText(text); }

engine::Node* parentArg(core::Args args) {
  const core::Value p = core::arg(args, 0);
  return p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
}

void dropUnopened(engine::Node& view) {
  view.setVisible(false);
  // The captured Ref keeps the view alive until the delayed call has removed it from its parent.
  app::ViewUtil::CallLater([keep = core::Ref<engine::Node>(&view)] { keep->removeFromParent(); });
}

void bindBackAndClose(engine::Node& view) {
  using app::nodebits::bound;
  app::nodebits::onTap(bound(view, "btClose"), [] { app::ViewStack::openBottom(); });
  app::nodebits::onTap(bound(view, "btBack"), [] { app::ViewStack::openTop(); });
  // Read once at binding: a later change of the stack does not swap the button and the icon.
  const bool back = app::ViewStack::size() > 0;
  app::nodebits::show(bound(view, "btBack"), back);
  app::nodebits::show(bound(view, "iconNoBack"), !back);
}

// The callbacks keep a reference to page, so it must outlive them. It is set before onSwitch runs,
// which therefore sees the new page: from page 1, a tap on 2 stores 2, runs onSwitch and returns
// true.
void addPageTabs(engine::Node& view, app::Tab& tab, int pages, int& page, std::function<void()> onSwitch) {
  for (int i = 1; i <= pages; ++i) {
    engine::ui::Button* bt = app::nodebits::boundButton(view, "btnTab", i);
    if (!bt) continue;
    tab.AddTabButton(core::Ref<engine::ui::Button>(bt), [&page, onSwitch](int pos) {
      if (pos == page) return false;
      page = pos;
      onSwitch();
      return true;
    });
  }
}

}  // namespace alliance::listbits
