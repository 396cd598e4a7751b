/*
 * Fills a popup with the applicants for one office and turns taps on their rows into appoint or
 * cancel requests. The dialog holds the office and the entries, while its table holds plain row
 * indexes; the cell callback joins the two and passes one entry to a row. Both row buttons send
 * through sendAppoint, which checks for the king first. A reply brings a toast at most, and closes
 * the dialog after an appointment; the rows themselves change when refresh runs on the table
 * listener.
 */
#include "app/views/war/country/uicountryofficeappoint.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/nation/officerules.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/seasonkit.hpp"
#include "engine/ui/table_view.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::nodebits::bound;
using app::nodebits::show;

// The cast is to a reference, so a node that is no ViewBase throws std::bad_cast. Owners given to
// sendAppoint must therefore be views, though its signature takes any node.
app::MyApp& appOf(engine::Node& n) { return dynamic_cast<app::ViewBase&>(n).getApp(); }

}  // namespace

void sendAppoint(engine::Node& owner, double warPlayerId, double office, std::function<void()> done) {
  // The right is the king's: nothing goes out for anyone else.
  if (!nation::selfIsKing(appOf(owner))) return;
  app::sendWaiting(owner, native::MSG_TAG::War_ServantAppoint, {core::Value(warPlayerId), core::Value(office)},
                   [done = std::move(done)](const std::string& error) {
                     // An error text ends the reply here as a toast, so done runs on success only;
                     // an empty done is allowed.
                     if (!error.empty()) {
                       app::toasts().show(error, false);
                       return;
                     }
                     if (done) done();
                   });
}

void UICountryOfficeAppointNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UICountryOfficeAppointNode::onUpdate(const campaignmap::OfficeMgr::AppointEntry& entry, double office) {
  // An applicant without a servant record counts as holding office 0, which decides the markers
  // and the buttons below.
  const double held = entry.servant ? app::numberField(entry.servant, "tmplId") : 0;
  const std::vector<engine::Node*> markers = app::nodebits::boundList(*this, "office");
  // Marker i stands for office i + 2: a held office of 3 shows markers[1] and hides the others,
  // and 0 matches none.
  for (std::size_t i = 0; i < markers.size(); ++i) show(markers[i], held == static_cast<double>(i + 2));
  const core::Value name(app::textField(entry.apply, "playerName"));
  const core::Value devote(app::numberField(entry.apply, "totalDevote"));
  app::nodebits::setFormat(bound(*this, "lbName"), core::Args(&name, 1));
  app::nodebits::setFormat(bound(*this, "lbDevote"), core::Args(&devote, 1));
  const double player = app::numberField(entry.apply, "warPlayerId");
  engine::Node* appoint = bound(*this, "btRenming");
  engine::Node* cancel = bound(*this, "btRenmingCancel");
  show(appoint, held == 0);
  show(cancel, held != 0);
  // The taps copy player and office because entry refers into the dialog's list, which refresh
  // replaces while the row may still be waiting for a tap.
  app::nodebits::onTap(appoint, [this, player, office] {
    sendAppoint(*this, player, office, [] {
      app::toasts().show(UICountryOfficeAppoint::kAppointed, true);
      // The dialog is looked up by name when the reply arrives, so one that is gone by then is
      // simply not closed.
      const std::optional<app::ViewUtil::SceneView> dialog =
          app::ViewUtil::FindSceneView(UICountryOfficeAppoint::kViewName);
      if (auto* view = dialog ? dynamic_cast<UICountryOfficeAppoint*>(dialog->view) : nullptr) view->close();
    });
  });
  app::nodebits::onTap(cancel, [this, player] {
    sendAppoint(*this, player, 0, [] { app::toasts().show(UICountryOfficeAppoint::kCancelled, true); });
  });
}

void UICountryOfficeAppoint::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = war::parentArg(args, 0);
  office_ = core::arg(args, 1).numberOr(0);
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });
  if (engine::Node* area = bound(*this, "lyList")) {
    const engine::Size size = area->getContentSize();
    // The table starts empty; refresh below fills it, and so has to come after both office_ and
    // list_ are set.
    list_ =
        app::TableViewUtil::CreateTableView(size.width, size.height, UICountryOfficeAppointNode::kViewName, size.width,
                                            kRowHeight, {}, [this](engine::Node& cell, const core::Value&, int idx) {
                                              auto* row = dynamic_cast<UICountryOfficeAppointNode*>(&cell);
                                              // The index comes from the table's rows and not from
                                              // entries_, so it is checked before it is used.
                                              if (row && idx >= 0 && static_cast<std::size_t>(idx) < entries_.size())
                                                row->onUpdate(entries_[static_cast<std::size_t>(idx)], office_);
                                            });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list_);
  }
  refresh();
  app::ViewUtil::ListenPlayerDataChange(this,
                                        app::ViewUtil::PlayerDataTags{"warCountryServant", "warCountryServantApply"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UICountryOfficeAppoint::refresh() {
  // The entries are replaced before the rows, so cells drawn during the reload read the new ones.
  // Three applicants give the rows 0, 1 and 2. Without a list area the entries are still kept up
  // to date.
  entries_ = getApp().manager<campaignmap::OfficeMgr>()->getAppointList(office_);
  if (!list_) return;
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < entries_.size(); ++i) rows.emplace_back(static_cast<double>(i));
  // Reloading starts the list again at its first row.
  app::TableViewUtil::UpdateData(*list_, std::move(rows));
}

void UICountryOfficeAppoint::close() { war::closePopup(*this); }

void registerUICountryOfficeAppoint() {
  app::registerView<UICountryOfficeAppointNode>(UICountryOfficeAppointNode::kViewName);
  app::registerView<UICountryOfficeAppoint>(UICountryOfficeAppoint::kViewName);
}

}  // namespace war::country
