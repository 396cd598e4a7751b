/*
 * Keeps the country feed's list in step with player data and runs the chat line below it.
 * _onUpdate is the one place that rebuilds the entries; it runs on creation, on a change of the
 * listened tags, after a Country_Request reply and when a cell asks for it. Each build leaves the
 * oldest time it reached in m_dataReqTime, and loadMore sends that time, so a build has to come
 * before a request. The reply sets loadComplete_, which stops further requests and is an input of
 * the next build. List cells are wrappers that pick an inner view by the entry's tag and take
 * their height from a static method, so a row can be measured without a cell.
 */
#include "app/views/war/country/uicountrycommunicate.hpp"

#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/views/base/chatinput.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/edit_box.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

constexpr core::LogDomain kLog("nation");

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::show;

constexpr float kBoxHeight = 100, kTimeHeight = 34, kSystemLineHeight = 50;
// The space above and below a player's text in a talk cell. A text 48 high gives a cell of 68 + 48
// + 13 = 129.
constexpr float kTalkTop = 68, kTalkBottom = 13;

std::string tagOf(const core::Value& entry) { return textField(recordField(entry, "data"), "tag"); }

// The catalog is asked with the "app.views." prefix, while createView gets the name without it.
// "alliance.communicate.uinodetalk" is looked up as "app.views.alliance.communicate.uinodetalk".
bool hasView(const char* name) { return app::ModuleCatalog::instance().hasView(std::string("app.views.") + name); }

}  // namespace

// ---- the wrapper cell

const char* UICountryCommunicationNode::innerView(const std::string& tag) {
  if (tag == "countryRed") return "alliance.communicate.uinodered";
  if (tag == "countryBorrow") return "alliance.communicate.uinodeinvest";
  if (tag == "countryBuildingHelp") return "alliance.communicate.uinodehelp";
  if (tag == "time") return "alliance.communicate.uinodetime";
  if (tag == "talk") return "alliance.communicate.uinodetalk";
  return nullptr;
}

// Both the list's height callback and the cell's own content size come from here, so a row and its
// cell agree. A new tag needs a branch here as well as in innerView, or its row gets height 0.
float UICountryCommunicationNode::CalculateCellH(const core::Value& entry) {
  const std::string tag = tagOf(entry);
  if (tag == "countryRed" || tag == "countryBorrow" || tag == "countryBuildingHelp") return kBoxHeight;
  if (tag == "time") return kTimeHeight;
  if (tag != "talk") return 0;
  const core::Value data = recordField(entry, "data");
  if (numberField(data, "type") == 0) return kSystemLineHeight;
  // This text is never added to the screen; it is laid out just to be measured. The height fits
  // only while the talk cell draws with the same width, font and size.
  core::Ref<app::RichText> text =
      app::RichText::create(app::ParsePlayerText(textField(data, "content")), kTalkTextWidth, {}, {},
                            app::Localization::GetUserFont(), kTalkFontSize);
  // The layout has to be done before the size is read on the next line.
  text->formatText();
  return kTalkTop + text->getContentSize().height + kTalkBottom;
}

void UICountryCommunicationNode::onCreate(core::Args args) { rebuild_ = core::arg(args, 0); }

void UICountryCommunicationNode::onUpdate(const core::Value& entry) {
  const std::string tag = tagOf(entry);
  setContentSize({kWidth, CalculateCellH(entry)});
  // The list may hand a cell an entry of another kind, so the inner view is replaced when the tag
  // changes and kept otherwise. A cell without an inner view comes through here again on its next
  // update.
  if (tag != tag_ || !inner_) {
    if (inner_) inner_->removeFromParent();
    inner_ = nullptr;
    tag_ = tag;
    const char* name = innerView(tag);
    if (name && hasView(name)) {
      inner_ = getApp().createView(name, core::Args(&rebuild_, 1));
      addChild(inner_);
    } else if (name) {
      kLog.info("the feed cell %s is not in this build", name);
    }
  }
  if (inner_) inner_->call("onUpdate", core::Args(&entry, 1));
}

// ---- the tab

void UICountryCommunicate::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* area = bound(*this, "lyTableView");
  const engine::Size size = area ? area->getContentSize() : engine::Size{UICountryCommunicationNode::kWidth, 300};
  const core::Value rebuild(core::function([this](core::Args) {
    _onUpdate();
    return core::Value();
  }));
  // The cells' rebuild requests outlive no tab.
  const core::Value safeRebuild(app::ViewUtil::SafeAckFunc(this, rebuild.callableRef(), true));
  auto makeCell = [this, safeRebuild]() -> core::Ref<engine::Node> {
    return getApp().createView(UICountryCommunicationNode::kViewName, core::Args(&safeRebuild, 1));
  };
  auto height = [](const core::Value& row, std::optional<float>) -> std::optional<float> {
    return UICountryCommunicationNode::CalculateCellH(row);
  };
  // Names a row by kind and dataId, so that tag "talk" with dataId 7 gives "talk_7". The tag keeps
  // entries of different kinds apart when their ids are equal.
  auto key = [](const core::Value& row) {
    const core::Value data = recordField(row, "data");
    return core::Value(textField(data, "tag") + "_" + core::toDisplayText(recordField(data, "dataId")));
  };
  auto update = [](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UICountryCommunicationNode*>(&cell)) node->onUpdate(row);
  };
  tableView_ = app::HugeListUtil::Create(
      size.width, size.height, app::CellViewSource(makeCell), height, {}, false, key, update, nullptr,
      [this] { loadMore(); }, true);
  app::chatinput::placeNewestLast(*this, area, *tableView_, [this] { newest_.follow(*this, *tableView_); });

  app::nodebits::onTap(bound(*this, "btnRed"), [] { app::sceneViews().open(kRedView, {}); });
  app::nodebits::onTap(bound(*this, "btnLoan"),
                       [] { app::toasts().show(app::Localization::GetDescText(nation::kLoanClosed), false); });
  app::nodebits::onTap(bound(*this, "btnHelp"), [this] { helpAll(); });

  // The chat line.
  box_ = app::chatinput::bind(*this, app::kFaceCount, [this] { send(); });
  app::nodebits::onTap(bound(*this, "btChat"), [this] { send(); });

  // Read once, so the messages sent from this tab carry the badge as it was at creation.
  talkParam = nation::chatBadge(getApp());
  // The first fill has to follow the making of tableView_, because _onUpdate skips the list while
  // that pointer is null.
  _onUpdate();
  app::ViewUtil::ListenPlayerDataChange(
      this,
      app::ViewUtil::PlayerDataTags{"countryRed", "countryBuildingHelp", "countryBorrow", "talk", "countryRedTaken",
                                    "countryBuildingHelpmember"},
      [this](const core::Value&, const core::Value&) { _onUpdate(); });
}

void UICountryCommunicate::_onUpdate() {
  // An unset loadComplete_ counts as false: until a reply has said otherwise, older entries may
  // exist.
  const nation::Feed feed = nation::buildFeed(getApp(), app::serverTime(), loadComplete_.value_or(false));
  m_dataReqTime = feed.oldest;
  entries_ = feed.entries;
  if (tableView_) {
    app::HugeListUtil::Update(*tableView_, entries_, loadComplete_.value_or(false));
    // The update can change how far the list scrolls, so the offset is brought back into range:
    // with limits -500 and 0, an offset of -800 becomes -500. The first build goes to the upper
    // limit instead, and built_ keeps later builds from pulling the reader away from his place.
    const engine::Vec2 lo = tableView_->minContainerOffset(), hi = tableView_->maxContainerOffset();
    engine::Vec2 at = tableView_->getContentOffset();
    at.y = std::clamp(at.y, lo.y, hi.y);
    if (!built_) at.y = hi.y;
    built_ = true;
    tableView_->setContentOffset(at, false);
  }
  // Stored so that a tap in helpAll follows the same answer the button was greyed by.
  canHelpAll_ = nation::canHelpAll(getApp(), app::serverTime());
  app::nodebits::grey(bound(*this, "btnHelp"), !canHelpAll_);
}

void UICountryCommunicate::loadMore() {
  if (loadComplete_.value_or(false)) return;
  const core::Value fields[] = {core::Value(m_dataReqTime)};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            onLoaded(native::ReplyReader::messageOf(a));
                                            return core::Value();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Country_Request, core::Args(fields, 1), true,
                                             core::Value(reply));
}

void UICountryCommunicate::onLoaded(native::QelNetMsg* msg) {
  // The error text and the number of more records, each when sent; the
  // number comes as a number or a 64-bit number.
  native::ReplyReader r(msg);
  const std::string error = r.errorText();
  // Kept optional to tell a missing number from a zero: 0 ends the loading, 12 keeps it going, and
  // no number changes nothing.
  std::optional<double> more;
  if (error.empty() && r.remaining() > 0) more = r.anyNumber();
  // Asked after both reads and before either value is used, since a failed read makes them
  // meaningless.
  if (!r.ok()) {
    kLog.error("the feed reply is refused: %s", r.error().c_str());
  } else if (!error.empty()) {
    app::toasts().show(error, false);
  } else if (more) {
    // A reply without its number leaves the state as it was.
    loadComplete_ = *more == 0;
  }
  // Runs after a refused or failed reply too; the feed is then rebuilt with the old loadComplete_.
  _onUpdate();
}

void UICountryCommunicate::helpAll() {
  if (!canHelpAll_) return;
  app::sendWaiting(*this, native::MSG_TAG::Country_HelpAllMember, {}, [](const std::string& error) {
    if (!error.empty()) app::toasts().show(error, false);
  });
}

void UICountryCommunicate::send() {
  if (!box_) return;
  const std::string text = box_->getText();
  if (text.empty()) return;
  app::sendWaiting(*this, native::MSG_TAG::Talk_Send,
                   {core::Value(nation::kCountryChannel), core::Value(talkParam), core::Value(text)},
                   [this](const std::string& error) {
                     // A refused message stays in the box for another try; the text is cleared
                     // only after a reply without an error.
                     if (!error.empty()) {
                       app::toasts().show(error, false);
                       return;
                     }
                     if (box_) box_->setText("");
                   });
}

// Adds the emoticon as a text mark at the end and sends nothing: "hi" with face 3 becomes "hi[3]".
void UICountryCommunicate::tapFace(int i) {
  if (box_) box_->setText(box_->getText() + "[" + std::to_string(i) + "]");
}

void UICountryCommunicate::showFaces(bool on) { app::chatinput::showFaces(*this, on); }

void registerUICountryCommunicate() {
  app::registerView<UICountryCommunicate>(UICountryCommunicate::kViewName);
  app::registerView<UICountryCommunicationNode>(UICountryCommunicationNode::kViewName);
}

}  // namespace war::country
