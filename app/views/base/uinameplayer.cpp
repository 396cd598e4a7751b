/*
 * Runs the naming dialog from a suggested name to the server's answer. onCreate finds the nodes,
 * attaches the listeners, fills in the country and a random name, and opens on the parent. onSure
 * sends only what checkName passes, and onReply either closes the dialog or records the refusal in
 * refused_, which checkName consults first. The edit box is the only place the current name is
 * kept, so every step reads it afresh.
 */
#include "app/views/base/uinameplayer.hpp"

#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancerules.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

const core::LogDomain kLog("name");

core::Value readNameTable() {
  // One that does not read is logged by the kit with its place.
  core::Value table = readTableFile(gameFileReader(), UIPlayerName::kNameFile);
  if (table.isNil()) kLog.info("no name table %s", UIPlayerName::kNameFile);
  return table;
}

}  // namespace

// Without an edit box the name is empty.
std::string UIPlayerName::nameText() const { return edit_ ? edit_->getText() : std::string(); }

void UIPlayerName::showError(const std::string& text) {
  if (err_) err_->setString(text);
}

bool UIPlayerName::checkName() {
  const std::string name = nameText();
  // Looked up by exact text, so any change to the name gets past this entry and goes on to the
  // rules.
  if (auto it = refused_.find(name); it != refused_.end()) {
    showError(it->second);
    return false;
  }
  alliance::InputRules rules;
  rules.allowCJK = true;
  rules.maxLen = kMaxLen;
  rules.minLen = kMinLen;
  const std::string why = alliance::checkInput(name, rules);
  // Shown even when empty: a name that passes clears the error left by an earlier one.
  showError(why);
  return why.empty();
}

// Joins one random entry from each of the lists name_1, name_2 and so on, with nothing between
// them. If name_1 holds 3 entries, pick is 1 to 3, as table positions start at 1.
void UIPlayerName::randomName() {
  if (!nameTable_.isTable() || !edit_) return;
  const core::Table& parts = nameTable_.asTable();
  std::string name;
  for (int n = 1;; ++n) {
    const core::Value list = parts.get(std::string_view("name_" + std::to_string(n)));
    // The first missing number ends the search, so the lists must be numbered without gaps. An
    // entry that is no table, or an empty one, is only skipped.
    if (list.isNil()) break;
    if (!list.isTable()) continue;
    const std::size_t count = list.asTable().length();
    if (count == 0) continue;
    const auto pick = core::scriptRandom().range(1, static_cast<std::int64_t>(count));
    name += core::toDisplayText(list.asTable().get(static_cast<double>(pick)));
  }
  edit_->setText(name);
}

void UIPlayerName::onSure() {
  if (!checkName()) return;
  // Copied into the callback, so that onReply knows which name the answer belongs to.
  const std::string sent = nameText();
  auto reply = core::function([this, sent](core::Args a) { onReply(sent, core::arg(a, 0)); });
  const core::Value body[] = {core::Value(sent)};
  // SafeAckFunc ties the callback to this view, since the lambda holds a bare this pointer.
  MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Base_Name, core::Args(body, 1), true,
                                        core::Value(ViewUtil::SafeAckFunc(this, reply)));
}

void UIPlayerName::onReply(const std::string& sent, const core::Value& reply) {
  auto* msg = reply.isHost() ? dynamic_cast<native::QelNetMsg*>(&reply.asHost()) : nullptr;
  const std::string error = msg ? msg->ReadString() : std::string();
  // An empty text means the server accepted the name. Any other text is only logged; the player
  // sees the fixed kRefusedText instead.
  if (error.empty()) {
    SecondaryView::CloseSecondaryView(parent_, this);
    return;
  }
  kLog.info("name refused: %s", error.c_str());
  const std::string shown = Localization::GetDescText(kRefusedText);
  showError(shown);
  // Under the name sent: the box may have changed while the reply was on
  // its way.
  refused_[sent] = shown;
}

// Fills the flag and the country name, each on its own: a missing flag node or flag view does not
// stop the label from being set.
void UIPlayerName::showCountry() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return;
  const double countryId = playerdata::myCountry(*data).id;

  engine::Node* ndFlag = ViewUtil::BoundNode(*this, "ndFlag");
  // The flag view is created once and kept, so another call only updates it. The catalog is asked
  // first, under the full "app.views." name, while createView takes the short one.
  if (!viewFlag_ && ndFlag && ModuleCatalog::instance().hasView(std::string("app.views.") + kFlagView)) {
    viewFlag_ = getApp().createView(kFlagView);
    if (viewFlag_) ndFlag->addChild(viewFlag_);
  }
  if (viewFlag_) {
    auto cell = core::Table::map({{"width", 0.0}, {"height", 0.0}});
    // Country 3 asks for "nation/flag3".
    viewFlag_->invoke("onUpdate", core::Value(cell), "nation/flag" + core::formatNumber(countryId));
  }
  engine::Node* label = ViewUtil::BoundNode(*this, "lbCountryName");
  if (!label) return;
  // Id 0 has no place name to show, so the label is hidden rather than filled.
  if (countryId == 0) {
    label->setVisible(false);
    return;
  }
  auto campaign = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value place = campaign ? campaign->GetHomePlaceName(countryId) : core::Value();
  if (auto* text = dynamic_cast<engine::ui::Text*>(label)) text->setString(core::toDisplayText(place));
}

void UIPlayerName::onCreate(core::Args args) {
  ViewUtil::BindComponent(*this);
  const core::Value& parent = core::arg(args, 0);
  // Stays null when the argument is not a node; the dialog is then prepared but not opened.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  edit_ = dynamic_cast<engine::ui::EditBox*>(ViewUtil::BoundNode(*this, "editName"));
  err_ = dynamic_cast<engine::ui::Text*>(ViewUtil::BoundNode(*this, "errDesc"));
  if (edit_) {
    edit_->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    edit_->setReturnType(engine::ui::EditBox::KeyboardReturnType::Done);
    // Both events run the check, so the error text is up to date before btSure is pressed.
    edit_->addEventListener([this](const std::string& event, engine::ui::EditBox*) {
      if (event == "return" || event == "ended") checkName();
    });
  }
  if (engine::Node* close = ViewUtil::BoundNode(*this, "btnClose")) close->setVisible(false);
  if (auto* sure = dynamic_cast<engine::ui::Button*>(ViewUtil::BoundNode(*this, "btSure")))
    sure->addClickEventListener([this](engine::ui::Widget*) { onSure(); });
  nameTable_ = readNameTable();
  if (auto* rand = dynamic_cast<engine::ui::Button*>(ViewUtil::BoundNode(*this, "btRand")))
    rand->addClickEventListener([this](engine::ui::Widget*) { randomName(); });
  showCountry();
  // Has to follow the loading of nameTable_, without which randomName leaves the box untouched.
  randomName();
  if (!parent_) {
    core::printError("UIPlayerName: no parent node to open on");
    return;
  }
  SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void registerUIPlayerName() { registerView<UIPlayerName>(UIPlayerName::kViewName); }

}  // namespace app
