/*
 * Runs the app's mail views without its inbox or server, so a test can drive one view at a time.
 * SetUp builds the app state, clock, player and running scene. A test then pushes table rows,
 * makes a view from a record, and moves time only by stepping the director. What the view does
 * comes back three ways: requests recorded by the wire, views recorded as opened, and the texts
 * and visibility of named nodes. The rows share one lazily made list, and TearDown lets go of it
 * and the scene before the director is reset.
 */
#pragma once
// The report views' app: the drop tests' app (hero 101 and soldier 3001 of
// their own, the shipped record schema), the layouts of the source tree, a
// running scene, the mail views registered, sent messages recorded and a
// list of the inbox's width standing in for the inbox's.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/mail/mailwindow.hpp"
#include "app/views/mail/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/network.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/drop/drop_fixture.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace mailtest {

using core::Value;
using Fields = std::map<std::string, core::Value>;

// The value is 2^32 + 1, so an id cut to 32 bits would turn into 1 and fail the comparisons with
// the requests sent. A double still holds it exactly.
inline constexpr double kMe = 4294967297.0;       // above 2^32
inline constexpr std::int64_t kNow = 1773144000;  // 2026-03-10 12:00:00 UTC

class MailViews : public droptest::DropFixture {
 protected:
  // The registrations come before a test makes its first view by name, and the wire is made before
  // its clock can be set. The closing step(0) runs one frame, so a test starts with a scene the
  // director has already stepped.
  void SetUp() override {
    DropFixture::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    app::ViewUtil::ResetCalls();
    app::registerRichText();
    app::registerUIEmptyView();
    app::registerUIHugeListStatus();
    mail::registerMailViews();
    cost::registerCostModels();
    standIns_.service<app::SceneViews>(views);
    wire.emplace();
    wire->serverClockAt(kNow);
    data().m_nPlayerID = Value(kMe);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    step(0);
  }
  // The fixture's own references to the list and the scene go before the director is reset, and
  // the wire goes before the base fixture takes its app down.
  void TearDown() override {
    app::SecondaryView::Reset();
    list_ = nullptr;
    scene_ = nullptr;
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    wire.reset();
    DropFixture::TearDown();
  }
  // Seconds are rounded to whole frames of 1/60 s and at least one runs: step(0) is one frame,
  // step(0.1f) six and step(0.5f) thirty.
  static void step(float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0f / 60);
  }
  // Each row is a record id with its fields. Pushing an id again changes that record, which is how
  // tests play a later update from the server.
  void push(const std::string& tag, const std::vector<std::pair<double, Fields>>& rows) {
    testsupport::syncRecords(data(), tag, rows);
  }
  // The inbox's list, standing in: an empty huge list of its width the rows
  // report to.
  app::HugeListView& list() {
    // Made at the first use and then shared by the rows of a test, so a flag one row sets on it
    // can be read back through list().
    if (!list_)
      list_ = app::HugeListUtil::Create(mail::MailWindow::kListWidth, 500, app::CellViewSource("base.view.uiemptyview"),
                                        100.0f, {}, true, nullptr, nullptr);
    return *list_;
  }
  // The list is the view's one argument. The row joins the scene at once, but shows no mail until
  // the test calls its onUpdate.
  core::Ref<app::ViewBase> row(const char* name) {
    const Value arg{core::Ref<engine::Node>(&list())};
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(&arg, 1));
    scene_->addChild(v);
    return v;
  }
  // The tag joins the record's table and id, so mail 6 gives "mail_6". The result is a table that
  // the row can write to as well, for example its height.
  static Value entry(const core::Ref<core::HostObject>& record) {
    return Value(core::Table::map({{Value("data"), Value(record)},
                                   {Value("tag"), Value(core::toDisplayText(record->member("tag")) + "_" +
                                                        core::toDisplayText(record->member("dataId")))},
                                   {Value("sta"), Value(0)}}));
  }
  // The reply of a request, as the server gives it.
  void reply(int type, const std::string& error = "") { wire->serverSends(type, error); }
  // The requests of a number sent so far, as "number[fields]".
  std::vector<std::string> sent(int number) const { return wire->sent(number); }
  static std::string text(engine::Node& view, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(view, name);
    if (auto* rich = dynamic_cast<app::RichText*>(n)) return rich->getString();
    if (n)
      for (const auto& c : n->getChildren())
        if (auto* rich = dynamic_cast<app::RichText*>(c.get())) return rich->getString();
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  // A node that isn't found counts as not visible, so a false result alone doesn't show that the
  // node exists. The index picks one of several nodes bound under the same name.
  static bool visible(engine::Node& view, const char* name, std::optional<double> index = std::nullopt) {
    engine::Node* n = index ? app::ViewUtil::BoundNode(view, name, *index) : app::ViewUtil::BoundNode(view, name);
    return n && n->isVisible();
  }

  testsupport::RecordingSceneViews views;
  std::optional<testsupport::Wire> wire;
  core::Ref<engine::Node> scene_;
  core::Ref<app::HugeListView> list_;

 private:
  // Declared after views, so it is destroyed first, while the recorder it was given still exists.
  testsupport::StandIns standIns_;
};

}  // namespace mailtest
