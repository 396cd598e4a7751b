/*
 * Shows a piece of equipment in a hint and lets the player change it through a list of candidates.
 * The hint draws the piece's attributes and set tiers, then hands over to the reroll window or the
 * selector and hides itself. For a change it gives the selector a callable; the selector closes on
 * its button and calls it with the chosen piece, and the callable sends the equip message. The
 * selector does not know what the choice is for: its captions and its effect come in as arguments.
 * Its cells report taps by index, and selected_ ties the marks, the piece shown and the final
 * choice together.
 */
#include "app/views/equip/uiequipselect.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/forge/equiprules.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/bag/equiptext.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace equip {

using app::numberField;
using app::recordById;
using namespace app::nodebits;

namespace {

const engine::ui::Color4B kGrey{132, 132, 132, 255};
const engine::ui::Color4B kWhite{255, 255, 255, 255};

// A null node or one that is not a text fails the cast and is skipped, so callers can pass lookups
// unchecked.
void colour(engine::Node* n, const engine::ui::Color4B& c) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setTextColor(c);
}

// A hero of 0 takes the piece off.
void sendEquip(double piece, double hero) {
  const core::Value f[] = {core::Value(piece), core::Value(hero)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Equip_Equip, core::Args(f, 2), true);
}

}  // namespace

// Arguments: the piece's record, the hero's id and a flag that hides both buttons. A missing hero
// becomes 0, which greys every set tier.
void UIHintHeroEquip::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  piece_ = core::arg(args, 0);
  hero_ = core::arg(args, 1).numberOr(0);
  const bool hideButtons = core::arg(args, 2).truthy();
  item::ItemManager& im = *getApp().manager<item::ItemManager>();
  const core::Value tmpl = im.GetEquipTemplate(numberField(piece_, "tmplId"));
  bag::drawEquipHead(*this, tmpl, "iconBg");
  bag::drawBaseAttrs(im, *this, tmpl);

  const double sympId = numberField(tmpl, "symp");
  // A set id of 0 or less means the piece belongs to no set; that and an unknown set both hide the
  // whole block.
  const core::Value symp = sympId > 0 ? im.GetEquipSympTemplate(sympId) : core::Value();
  if (symp.isNil()) {
    show(bound(*this, "ndSymp"), false);
  } else {
    const core::Value nameArg[] = {app::recordField(symp, "name")};
    setFormat(bound(*this, "lbSympName"), nameArg);
    const int worn = forge::wornSetCount(getApp(), hero_, sympId);
    const core::Value tiers = app::recordField(symp, "attr");
    std::vector<engine::Node*> lines;
    for (int i = 1; engine::Node* n = bound(*this, "lbSympAttr", i); ++i) lines.push_back(n);
    // The spacing is taken from the first two lines before any line is moved, and is 0 when the
    // layout has fewer than two.
    const float pitch = lines.size() > 1 ? lines[0]->getPosition().y - lines[1]->getPosition().y : 0;
    std::size_t shown = 0;
    // Tiers are keyed by the number of pieces they need and may have gaps, so lines are used up
    // only by tiers that exist. With tiers at 2, 4 and 6 and four pieces worn, the first three
    // lines are filled, the first two white and the third grey.
    for (double count = 1; count <= 6 && tiers.isTable() && shown < lines.size(); ++count) {
      const core::Value tier = tiers.asTable().get(count);
      if (tier.isNil()) continue;
      engine::Node* n = lines[shown];
      n->setPosition({n->getPosition().x, lines[0]->getPosition().y - pitch * static_cast<float>(shown)});
      ++shown;
      const core::Value countArg[] = {core::Value(count)};
      setFormat(n, countArg);
      engine::Node* value = bound(*n, "lbValue");
      setText(value, bag::tierText(im, tier));
      const bool grey = hero_ == 0 || worn < count;
      colour(n, grey ? kGrey : kWhite);
      colour(value, grey ? kGrey : kWhite);
    }
    // Lines without a tier would otherwise keep the layout's text.
    for (std::size_t i = shown; i < lines.size(); ++i) lines[i]->setVisible(false);
  }

  // The extra attributes are looked up by the piece's id, not read from the record passed in.
  const std::vector<core::Value> attrs = forge::exAttrs(getApp(), numberField(piece_, "dataId"));
  hasExAttr_ = !attrs.empty();
  show(bound(*this, "ndExAttr"), hasExAttr_);
  std::vector<engine::Node*> exLines;
  for (int i = 1; engine::Node* n = bound(*this, "lbExAttr", i); ++i) exLines.push_back(n);
  const float exPitch = exLines.size() > 1 ? exLines[0]->getPosition().y - exLines[1]->getPosition().y : 0;
  for (std::size_t i = 0; i < exLines.size(); ++i) {
    exLines[i]->setVisible(i < attrs.size());
    if (i >= attrs.size()) continue;
    // Each line is placed from the first at an even pitch: with the first two at 200 and 170, the
    // third goes to 140.
    exLines[i]->setPosition(
        {exLines[i]->getPosition().x, exLines[0]->getPosition().y - exPitch * static_cast<float>(i)});
    const core::Value t = im.GetEquipExAttrTemplate(numberField(attrs[i], "tmplId"));
    // The format takes the rolled attribute's text first and the template's maximum second.
    const core::Value a[] = {core::Value(bag::exAttrText(im, attrs[i])), app::recordField(t, "attrValueMax")};
    setFormat(exLines[i], a);
  }
  engine::ui::Button* reroll = boundButton(*this, "btRandExAttr");
  engine::ui::Button* change = boundButton(*this, "btEquip");
  setGrey(reroll, !hasExAttr_);
  onClick(reroll, [this] { pressReroll(); });
  onClick(change, [this] { pressChange(); });
  // The buttons are wired in any case and hidden last, so the flag affects only whether they are
  // seen.
  if (hideButtons) {
    show(reroll, false);
    show(change, false);
  }
}

// The test is made here as well, so a press without extra attributes does nothing, however the
// button looks.
void UIHintHeroEquip::pressReroll() {
  if (!hasExAttr_) return;
  const core::Value a[] = {piece_};
  app::sceneViews().open(kRandView, a);
  HideHint();
}

void UIHintHeroEquip::pressChange() {
  const core::Value tmpl = getApp().manager<item::ItemManager>()->GetEquipTemplate(numberField(piece_, "tmplId"));
  auto list = core::Table::make();
  for (const core::Value& c : forge::equipCandidates(getApp(), numberField(tmpl, "type"), hero_)) list->push(c);
  // The callable runs after this hint has been hidden, so it captures plain numbers instead of
  // this.
  const double worn = numberField(piece_, "dataId");
  const double hero = hero_;
  auto chosen = core::function([worn, hero](core::Args a) {
    const double id = numberField(core::arg(a, 0), "dataId");
    // Choosing the piece the hint was opened for takes it off, another one puts that on. From a
    // hint for piece 7 on hero 3, choosing 7 sends 7 and 0, choosing 9 sends 9 and 3.
    sendEquip(id, id == worn ? 0 : hero);
    return core::Value();
  });
  // UIEquipSelect::onCreate reads these by position, after its parent: candidates, current piece,
  // callable, then the caption for another piece and the one for the current piece.
  const core::Value a[] = {core::Value(list), piece_, core::Value(chosen), core::Value(kWearTitle),
                           core::Value(kTakeOffTitle)};
  app::sceneViews().open(kSelectView, a);
  HideHint();
}

void UIEquipSelectNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* touch = dynamic_cast<engine::ui::Widget*>(bound(*this, "ndItem"))) {
    touch->setTouchEnabled(true);
    // The listener is added once and looks up tap_ at each touch, so onUpdate can swap the action
    // later; before the first onUpdate a touch does nothing.
    touch->addClickEventListener([this](engine::ui::Widget*) {
      if (tap_) tap_();
    });
  }
}

// Refills the cell for a piece and replaces its tap action. The worn label appears for a piece on
// any hero, not just the one being equipped.
void UIEquipSelectNode::onUpdate(const core::Value& piece, std::function<void()> tap) {
  tap_ = std::move(tap);
  const core::Value tmpl = getApp().manager<item::ItemManager>()->GetEquipTemplate(numberField(piece, "tmplId"));
  getApp().manager<item::ItemManager>()->SetItemInfo(numberField(piece, "tmplId"), {}, bound(*this, "ndIcon"), nullptr,
                                                     nullptr, bound(*this, "imgQuality"));
  show(bound(*this, "lbOnEquip"), numberField(piece, "heroId") != 0);
  bag::showStars(*this, tmpl);
}

void UIEquipSelectNode::setSelect(bool on) { show(bound(*this, "imgSel"), on); }

void UIEquipSelect::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = bag::nodeArg(core::arg(args, 0));
  const core::Value& list = core::arg(args, 1);
  if (list.isTable())
    for (double i = 1; !list.asTable().get(i).isNil(); ++i) candidates_.push_back(list.asTable().get(i));
  // A missing current piece gives 0, which the comparisons here and in caption() treat as no
  // current piece.
  current_ = numberField(core::arg(args, 2), "dataId");
  callback_ = core::arg(args, 3);
  selectTitle_ = core::arg(args, 4);
  currentTitle_ = core::arg(args, 5);
  // Preselects the current piece; if it is not among the candidates, selected_ keeps its starting
  // value.
  for (std::size_t i = 0; i < candidates_.size(); ++i)
    if (current_ != 0 && numberField(candidates_[i], "dataId") == current_) selected_ = i;

  auto* area = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "lyTableView"));
  if (area) {
    const engine::Size size = area->getContentSize();
    // The inner height is at least the visible one, so a short list fills from the top. Candidate
    // 0 is centred half a cell below the top edge and each later one a full cell lower.
    const float inner = std::max(size.height, kCell * static_cast<float>(candidates_.size()));
    area->setInnerContainerSize({size.width, inner});
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      core::Ref<app::ViewBase> v = getApp().createView(UIEquipSelectNode::kViewName);
      core::Ref<UIEquipSelectNode> cell(dynamic_cast<UIEquipSelectNode*>(v.get()));
      if (!cell) continue;
      cell->onUpdate(candidates_[i], [this, i] { tapCell(i); });
      cell->setSelect(i == selected_);
      cell->setPosition({size.width / 2, inner - kCell * (static_cast<float>(i) + 0.5f)});
      area->addChild(cell);
      cells_.push_back(cell);
    }
    area->jumpToTop();
  }
  onClick(boundButton(*this, "btSelect"), [this] { pressSelect(); });
  onClick(boundButton(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  showPiece();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Brings everything outside the list in line with selected_: the piece's details, its wearer and
// the caption. With no candidates the layout is left as it is.
void UIEquipSelect::showPiece() {
  if (candidates_.empty()) return;
  const core::Value& piece = candidates_[selected_];
  if (app::ModuleCatalog::instance().hasView(std::string("app.views.") + kInfoView)) {
    const core::Value a[] = {core::Value(core::Ref<engine::Node>(this)), piece};
    getApp().createView(kInfoView, a);
  }
  const double hero = numberField(piece, "heroId");
  engine::Node* wearer = bound(*this, "lbEquipHero");
  show(wearer, hero != 0);
  if (hero != 0) {
    // The wearer's name takes two steps: the hero's own record gives the template id, and the
    // template gives the name.
    const core::Value record = recordById(getApp(), "hero", hero);
    app::HeroTemplates* heroes = app::heroTemplates();
    const core::Value heroTmpl =
        heroes ? heroes->heroTemplate(app::recordField(record, "tmplId").numberOr(0)) : core::Value();
    const core::Value a[] = {app::recordField(heroTmpl, "name")};
    setFormat(wearer, a);
  }
  const std::string title = caption();
  // An empty caption leaves the label's present text standing.
  if (!title.empty()) setText(bound(*this, "lbSelectTitle"), title);
}

// The current piece gets currentTitle_, any other selectTitle_, matching what the hint's callable
// does with each. A title that is not text counts as empty.
std::string UIEquipSelect::caption() const {
  if (candidates_.empty()) return {};
  const bool isCurrent = current_ != 0 && numberField(candidates_[selected_], "dataId") == current_;
  const core::Value& t = isCurrent ? currentTitle_ : selectTitle_;
  return t.isText() ? std::string(t.asText()) : std::string();
}

// The old mark is cleared before selected_ changes and the new one set after, so tapping the
// chosen cell again leaves it marked. The size tests matter when the layout has no list area: then
// there are candidates but no cells.
void UIEquipSelect::tapCell(std::size_t index) {
  if (index >= candidates_.size()) return;
  if (selected_ < cells_.size()) cells_[selected_]->setSelect(false);
  selected_ = index;
  showPiece();
  if (selected_ < cells_.size()) cells_[selected_]->setSelect(true);
}

void UIEquipSelect::pressSelect() {
  if (candidates_.empty()) return;
  // Piece and callable are copied before the close, so nothing after it reads this view's members.
  const core::Value piece = candidates_[selected_];
  const core::Value callback = callback_;
  app::SecondaryView::CloseSecondaryView(parent_, this);
  // Without a callable the button simply closes the selector.
  if (callback.isCallable()) {
    const core::Value a[] = {piece};
    callback.callableRef()->call(core::Args(a, 1));
  }
}

void registerUIEquipSelect() {
  app::registerView<UIHintHeroEquip>(UIHintHeroEquip::kViewName);
  app::registerView<UIEquipSelectNode>(UIEquipSelectNode::kViewName);
  app::registerView<UIEquipSelect>(UIEquipSelect::kViewName);
}

}  // namespace equip
