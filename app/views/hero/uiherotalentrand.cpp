/*
 * Rerolls a hero's talents and lets the player keep or discard the result. Everything shown comes
 * from the hero's talent records, which redraw reads anew at opening and after each successful
 * reply. A drawn talent waiting in any record sets pending_, which brings up the second row and
 * switches the button set. redraw also stores the price in costs_, which pressReroll checks before
 * sending.
 */
#include "app/views/hero/uiherotalentrand.hpp"

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

UIHeroTalentRand::~UIHeroTalentRand() = default;

void UIHeroTalentRand::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = parentArg(core::arg(args, 0));
  hero_ = core::arg(args, 1);
  // Layout names count from 1, the vectors from 0. Both rows are filled together because redraw
  // walks now_ and uses the same index in drawn_.
  for (int i = 1; i <= kSlots; ++i) {
    now_.push_back(std::make_unique<HeroTalent>(getApp(), bound(*this, "nowTalent", i)));
    drawn_.push_back(std::make_unique<HeroTalent>(getApp(), bound(*this, "randTalent", i)));
  }
  for (const char* name : {"btRand1", "btRand2"}) onTap(bound(*this, name), [this] { pressReroll(); });
  onTap(bound(*this, "btKeep"), [this] { pressAck(true); });
  onTap(bound(*this, "btDiscard"), [this] { pressAck(false); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  redraw();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
}

// Takes the slot counted from 1, so slot 1 reads element 0; a slot outside the row gives nil.
core::Value UIHeroTalentRand::shownTalent(bool drawnRow, int slot) const {
  const auto& row = drawnRow ? drawn_ : now_;
  if (slot < 1 || slot > static_cast<int>(row.size())) return {};
  return row[static_cast<std::size_t>(slot) - 1]->talent();
}

void UIHeroTalentRand::redraw() {
  app::MyApp& app = getApp();
  const double dataId = numberField(hero_, "dataId");
  auto f = core::Table::map({{core::Value("heroId"), core::Value(dataId)}});
  std::vector<core::Value> records;
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("herotalent", f.get())
      ->forEach([&](const core::Value&, const core::Value& r) { records.push_back(r); });
  // Record ids break position ties, so the order repeats.
  std::sort(records.begin(), records.end(), [](const core::Value& a, const core::Value& b) {
    return std::pair(numberField(a, "pos"), numberField(a, "dataId")) <
           std::pair(numberField(b, "pos"), numberField(b, "dataId"));
  });
  // One record with a drawn talent is enough to make the whole result pending.
  pending_ = std::any_of(records.begin(), records.end(),
                         [](const core::Value& r) { return numberField(r, "randTmplId") > 0; });
  // Slots fill in order of position, so with two records the third slot and those after it are set
  // to nil. The drawn row is left alone when nothing is pending, as it is hidden then.
  for (std::size_t i = 0; i < now_.size(); ++i) {
    now_[i]->setTalent(i < records.size() ? core::Value(numberField(records[i], "tmplId")) : core::Value(), 1);
    if (pending_)
      drawn_[i]->setTalent(i < records.size() ? core::Value(numberField(records[i], "randTmplId")) : core::Value(), 1);
  }
  engine::Node* nowRow = bound(*this, "rowNow");
  // Remembers the layout's place once, before the row is first moved. Read on a later redraw, it
  // could be the middle position, and the row would never return to its own place.
  if (nowRow && !nowPlace_) nowPlace_ = nowRow->getPosition();
  if (nowRow) {
    engine::Node* middle = bound(*this, "ndMiddle");
    // A lone row sits at ndMiddle; with a result pending, or without that node, it goes to its
    // layout place.
    nowRow->setPosition(pending_ || !middle ? *nowPlace_ : middle->getPosition());
  }
  show(bound(*this, "rowRand"), pending_);
  show(bound(*this, "btSet2"), pending_);
  show(bound(*this, "btSet1"), !pending_);

  const double quality =
      numberField(app.manager<hero::HeroManager>()->GetHeroTemplate(numberField(hero_, "tmplId")), "quality");
  // A quality without a price leaves costs_ empty, which hides both reroll buttons and makes
  // pressReroll return at once.
  const std::optional<double> price = hero::LogicGlobalDef::HeroTalendRandCost(quality);
  costs_.clear();
  if (price) costs_.push_back({cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, *price});
  drawCostRow(app, bound(*this, "ndCost"), costs_, true, false);
  grey_ = !canPay(app, costs_);
  for (const char* name : {"btRand1", "btRand2"}) {
    auto* bt = app::nodebits::boundButton(*this, name);
    show(bt, price.has_value());
    app::nodebits::setGrey(bt, grey_);
  }
}

// Shared by reroll and answer: both change the records, so success redraws from them, while an
// error leaves the view as it was.
void UIHeroTalentRand::send(int number, std::vector<core::Value> fields) {
  app::sendWaiting(*this, number, std::move(fields), [this](const std::string& error) {
    if (error.empty()) redraw();
  });
}

void UIHeroTalentRand::pressReroll() {
  if (costs_.empty()) return;
  cost::CostMgr& mgr = *getApp().manager<cost::CostMgr>();
  // Stops at the first cost that cannot be paid, before anything is sent.
  for (const cost::Cost& c : costs_)
    if (!mgr.CheckCost(c.type, c.param, c.value, true).first) return;
  send(native::MSG_TAG::Hero_TalendRand, {core::Value(numberField(hero_, "dataId"))});
}

void UIHeroTalentRand::pressAck(bool keep) {
  // The second field carries the answer: 1 keeps the drawn talents, 0 discards them.
  send(native::MSG_TAG::Hero_TalendRandAck, {core::Value(numberField(hero_, "dataId")), core::Value(keep ? 1 : 0)});
}

void UIHeroTalentRand::close() { closePopup(parent_.get(), *this); }

void registerTalentRandView() { app::registerView<UIHeroTalentRand>(UIHeroTalentRand::kViewName); }

}  // namespace heroview
