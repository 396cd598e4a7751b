/*
 * Runs the form that creates an alliance: name, short name, description and a flag of three parts.
 * The table data_ holds the form's values under the field keys; the checks write the texts there
 * and setFlagChoice writes the flag, so a form opened with such a table starts from those values.
 * Creating goes through the field checks, then a question whether creation is free, then a cost
 * check if it is not, and last the message. The reply either marks the fields that were refused or
 * enters the main view.
 */
#include "app/views/alliance/uilistcreate.hpp"

#include <optional>
#include <random>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uiflagedit.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

using app::nodebits::bound;
using app::nodebits::show;

// A missing key or a value that is not text reads as an empty string.
std::string stored(const core::Table& data, const char* key) {
  const core::Value v = data.get(key);
  return std::string(v.textOr(""));
}

// Compares the text, not the pointers, and gives the description box for any key other than the
// two names.
const char* boxName(const char* key) {
  const std::string_view k(key);
  if (k == UIListCreate::kName) return "editName";
  if (k == UIListCreate::kTiny) return "editTinyName";
  return "editDesc";
}

// The shown price and the check before sending both use this, so the two cannot differ.
cost::Cost price() {
  return {.type = cost::CostType::Currency,
          .param = static_cast<double>(currency::CURRENCY_TYPE::RMB),
          .value = AllianceManager::CREATE_PRICE};
}

// A shown reply error: a banned word names itself, others go through the
// language file.
std::string errorText(const std::string& error) {
  // Empty has to stay empty, because mark takes an empty text to mean the field is fine.
  if (error.empty()) return "";
  if (std::optional<std::string> word = bannedWord(error)) return app::Localization::GetDescText(kBannedText, *word);
  return app::Localization::GetDescText(error);
}

}  // namespace

// Returned by reference to one shared function, so a caller can replace the random pick and later
// default flags will use the replacement. The default includes both bounds and seeds its generator
// once, on first use.
std::function<int(int, int)>& UIListCreate::picker() {
  static std::function<int(int, int)> pick = [](int lo, int hi) {
    static std::mt19937 draw{std::random_device{}()};
    return std::uniform_int_distribution<int>(lo, hi)(draw);
  };
  return pick;
}

// Null when the layout has no such box or the node is of another type; the checks and send then
// fall back to the text in data_. The const_cast is there because bound is given a non-const view.
engine::ui::EditBox* UIListCreate::box(const char* key) const {
  return dynamic_cast<engine::ui::EditBox*>(bound(const_cast<UIListCreate&>(*this), boxName(key)));
}

void UIListCreate::onCreate(core::Args args) {
  // The sheet's frames are loaded before the layout is built and before mark asks for its tick and
  // cross pictures.
  engine::assets::SpriteFrameCache::instance().addSpriteFrames(kSheet);
  createResourceNode(kLayout);
  app::ViewUtil::BindComponent(*this);
  const core::Value given = core::arg(args, 0);
  data_ = given.isTable() ? given.tableRef() : core::Table::make();
  mark("labelNameErr", "sprNameMark", "");
  mark("labelTinyErr", "sprTinyMark", "");
  // mark makes its picture visible, so hiding has to come after it. A fresh form thus shows
  // neither tick nor cross until a check runs.
  show(bound(*this, "sprNameMark"), false);
  show(bound(*this, "sprTinyMark"), false);
  struct Box {
    const char* key;
    int max;
  };
  // A maximum of 0 stands for no limit: the description takes free input, gets no length limit and
  // is not tested while typing.
  for (const Box& b : {Box{kName, kNameMax}, Box{kTiny, kTinyMax}, Box{kDesc, 0}}) {
    engine::ui::EditBox* e = box(b.key);
    if (!e) continue;
    e->setReturnType(engine::ui::EditBox::KeyboardReturnType::Done);
    e->setInputMode(b.max ? engine::ui::EditBox::InputMode::SingleLine : engine::ui::EditBox::InputMode::Any);
    if (b.max) e->setMaxLength(b.max);
    e->setText(stored(*data_, b.key));
    // Copied into a string so that the comparisons in the listener go by content.
    const std::string key = b.key;
    const int max = b.max;
    e->addEventListener([this, key, max](const std::string& event, engine::ui::EditBox* sender) {
      if (event == "changed" && max) keepWhileTyping(sender, key == kName ? kName : kTiny, max);
      if (event == "return" || event == "ended") {
        if (key == kName) CheckName();
        if (key == kTiny) CheckTinyName();
        if (key == kDesc) CheckDesc();
      }
    });
  }
  // Fields without a stored value are left unchecked, so a new form does not open with errors. A
  // stored empty text is not nil and is checked. The boxes have to be filled by now, since the
  // checks read from them.
  if (!data_->get(kName).isNil()) CheckName();
  if (!data_->get(kTiny).isNil()) CheckTinyName();
  if (!data_->get(kDesc).isNil()) CheckDesc();

  if (engine::Node* at = bound(*this, "nodeFlag")) {
    core::Ref<app::ViewBase> flag = getApp().createView(UIFlag::kViewName);
    // A plain pointer for redrawing; addChild puts the flag view into the node tree. It is set
    // before the first setFlagChoice, which draws through it.
    flagView_ = dynamic_cast<UIFlag*>(flag.get());
    at->addChild(flag);
  }
  // From here on this value hides the helper function of the same name.
  const core::Value stored = data_->get(kFlag);
  if (stored.isTable()) {
    std::array<int, 3> choice{};
    // Table entries count from 1 and the array from 0. A missing or negative part becomes 0.
    for (int i = 0; i < 3; ++i) choice[i] = core::wholeOr<int>(stored.asTable().get(i + 1.0), 0, {.lo = 0});
    setFlagChoice(choice);
  } else {
    setFlagChoice(defaultFlag(UIFlagEdit::GetFlagMaxIndex(), picker()));
  }
  app::nodebits::onTap(bound(*this, "btChangeFlag"), [this] { tapChangeFlag(); });
  app::nodebits::onTap(bound(*this, "btCreate"), [this] { tapCreate(); });
  showPrice();
}

// The one place that changes the flag, keeping three copies in step: flag_ for sending, data_ for
// the form's values and the drawn view. A choice of 2, 0, 5 is stored as entries 1, 2 and 3 of a
// new table.
void UIListCreate::setFlagChoice(const std::array<int, 3>& choice) {
  flag_ = choice;
  auto stored = core::Table::make();
  for (int v : choice) stored->push(core::Value(v));
  data_->set(kFlag, core::Value(stored));
  if (flagView_) flagView_->onUpdate({0, 0}, core::Value(choice[0]), core::Value(choice[1]), core::Value(choice[2]));
}

void UIListCreate::tapChangeFlag() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  // The editor gets a new table, so whatever it does to that table leaves the form alone; the flag
  // changes when the saved callback brings a table back.
  auto choice = core::Table::make();
  for (int v : flag_) choice->push(core::Value(v));
  auto saved = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const core::Value c = core::arg(a, 0);
                                            if (!c.isTable()) return;
                                            std::array<int, 3> next{};
                                            for (int i = 0; i < 3; ++i)
                                              next[i] = core::wholeOr<int>(c.asTable().get(i + 1.0), 0, {.lo = 0});
                                            setFlagChoice(next);
                                          }));
  const core::Value args[] = {scene ? core::Value(core::Ref<engine::Node>(scene)) : core::Value(), core::Value(choice),
                              core::Value(saved)};
  getApp().createView(kFlagEditView, core::Args(args, 3));
}

// Tests against the typing rules, which take the field's width limit. Text that passes stays as
// typed; otherwise the box goes back to the text held in data_.
void UIListCreate::keepWhileTyping(engine::ui::EditBox* e, const char* key, int maxWidth) {
  if (checkInput(e->getText(), typingRules(maxWidth)).empty()) return;
  e->setText(stored(*data_, key));
}

// An empty error clears the label and loads the tick, any other text loads the cross. The label is
// set even when the layout has no picture to change.
void UIListCreate::mark(const char* errLabel, const char* markName, const std::string& error) {
  app::nodebits::setText(bound(*this, errLabel), error);
  auto* m = dynamic_cast<engine::ui::ImageWidget*>(bound(*this, markName));
  if (!m) return;
  show(m, true);
  m->loadTexture(std::string("#") + (error.empty() ? kTick : kCross));
}

// Trims the text, writes it back to the box if that changed it, and stores it before judging it,
// so data_ also holds a refused text. For example, "  Wolf " becomes "Wolf" in the box and in
// data_, and the rules see "Wolf".
bool UIListCreate::checkField(engine::ui::EditBox* e, const char* key, const char* errLabel, const char* markName) {
  const std::string typed = e ? e->getText() : stored(*data_, key);
  const std::string trimmed = trimBlank(typed);
  if (e && trimmed != typed) e->setText(trimmed);
  data_->set(key, core::Value(trimmed));
  const std::string error = checkInput(trimmed, std::string_view(key) == kName ? nameRules() : tinyNameRules());
  mark(errLabel, markName, error);
  return error.empty();
}

bool UIListCreate::CheckName() { return checkField(box(kName), kName, "labelNameErr", "sprNameMark"); }
bool UIListCreate::CheckTinyName() { return checkField(box(kTiny), kTiny, "labelTinyErr", "sprTinyMark"); }

// Unlike the names, the description is stored untrimmed and has no mark, so its error appears as a
// toast.
bool UIListCreate::CheckDesc() {
  engine::ui::EditBox* e = box(kDesc);
  const std::string text = e ? e->getText() : stored(*data_, kDesc);
  data_->set(kDesc, core::Value(text));
  const std::string error = checkInput(text, descRules());
  if (!error.empty()) app::toasts().show(error, false);
  return error.empty();
}

void UIListCreate::showPrice() {
  show(bound(*this, "labelFree"), false);
  engine::Node* cost = bound(*this, "nodeCost");
  // Both the free label and the price stay hidden until the answer arrives, so no wrong price
  // shows in the meantime.
  show(cost, false);
  getApp().manager<AllianceManager>()->haveFreeCreate(
      [answer = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                             // An answer that is not a boolean counts as not free,
                                             // which leads to the price being shown.
                                             const bool free = core::arg(a, 0).isBool() && core::arg(a, 0).asBool();
                                             show(bound(*this, "labelFree"), free);
                                             engine::Node* at = bound(*this, "nodeCost");
                                             show(at, !free);
                                             if (!free && at)
                                               getApp().manager<cost::CostMgr>()->SetCost(*at, price(), true, true);
                                           }))](bool free, double) {
        const core::Value arg(free);
        answer->call(core::Args(&arg, 1));
      });
}

void UIListCreate::tapCreate() {
  // Stops at the first field that fails, so a bad name leaves the later fields unchecked on this
  // tap.
  if (!CheckName() || !CheckTinyName() || !CheckDesc()) return;
  // Asks again instead of reusing the answer from showPrice, because the free creation may have
  // changed since and its token is needed here.
  getApp().manager<AllianceManager>()->haveFreeCreate(
      [go = app::ViewUtil::SafeAckFunc(
           this, core::function([this](core::Args a) {
             const bool free = core::arg(a, 0).isBool() && core::arg(a, 0).asBool();
             if (!free) {
               const cost::Cost c = price();
               if (!getApp().manager<cost::CostMgr>()->CheckCost(c.type, c.param, c.value, true).first) return;
             }
             // The token goes along with a free creation only: free with token 12 sends 12, a paid
             // one sends 0.
             send(free ? core::arg(a, 1).numberOr(0) : 0);
           }))](bool free, double token) {
        const core::Value args[] = {core::Value(free), core::Value(token)};
        go->call(core::Args(args, 2));
      });
}

// Reads the boxes directly; tapCreate has just run the checks, so the names in them are already
// trimmed.
void UIListCreate::send(double token) {
  auto text = [this](const char* key) {
    engine::ui::EditBox* e = box(key);
    return core::Value(e ? e->getText() : stored(*data_, key));
  };
  // The order is the order of the message's fields, and the count passed with the array below has
  // to match its length.
  const core::Value fields[] = {core::Value(listbits::playerId(getApp())),
                                text(kName),
                                text(kTiny),
                                text(kDesc),
                                core::Value(flag_[0]),
                                core::Value(flag_[1]),
                                core::Value(flag_[2]),
                                core::Value(token)};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            // Up to four texts; a shorter reply leaves the rest empty.
                                            native::ReplyReader r(a);
                                            std::vector<std::string> texts;
                                            while (texts.size() < 4) {
                                              std::optional<std::string> t = r.textIfAny();
                                              if (!t) break;
                                              texts.push_back(std::move(*t));
                                            }
                                            if (listbits::badReply(r)) return;
                                            // Entry 1 belongs to the name and entry 2 to the short
                                            // name, shown at their marks; entries 0 and 3 have no
                                            // field to stand at and become toasts.
                                            const std::array<std::string, 4> e = createReplyTexts(texts);
                                            mark("labelNameErr", "sprNameMark", errorText(e[1]));
                                            mark("labelTinyErr", "sprTinyMark", errorText(e[2]));
                                            if (!e[3].empty()) app::toasts().show(errorText(e[3]), false);
                                            if (!e[0].empty()) app::toasts().show(errorText(e[0]), false);
                                            // A single remaining error keeps the form open, with
                                            // the player's input still in the boxes.
                                            if (e[0].empty() && e[1].empty() && e[2].empty() && e[3].empty())
                                              app::sceneEntry().enterScene(kMainView);
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Create, core::Args(fields, 8), true,
                                             core::Value(reply));
}

void registerUIListCreate() { app::registerView<UIListCreate>(UIListCreate::kViewName); }

}  // namespace alliance
