/*
 * Lets the player pick a skill book and learn its skill into the given position of a hero.
 * onCreate gathers and sorts the books, picks a first selection, builds the table and draws the
 * detail panel. A tap moves selected_, an index into books_, and then redraws both the panel and
 * the table. pressLearn reads the same selection, checks cost and hero level and sends the
 * request. With nothing selected the panel stays hidden and Learn does nothing.
 */
#include "app/views/hero/uiheroskilllearn.hpp"

#include <algorithm>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

namespace {

void toast(const char* text) { app::toasts().show(core::toDisplayText(app::Localization::GetDesc(text, {})), false); }

}  // namespace

void UIHeroSkillLearn::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  parent_ = parentArg(core::arg(args, 0));
  heroId_ = core::arg(args, 1).numberOr(0);
  pos_ = core::arg(args, 2).numberOr(0);
  // hero() looks the record up by heroId_, so this has to follow the line that sets it. The
  // quality is kept for the popup's lifetime, while the level is read anew whenever it is tested.
  quality_ = numberField(app.manager<hero::HeroManager>()->GetHeroTemplate(numberField(hero(), "tmplId")), "quality");

  // Holds the sort keys as plain numbers beside the entry, so that comparing two books needs no
  // lookup in their tables.
  struct Keyed {
    double sortid, id;
    core::Value entry;
  };
  std::vector<Keyed> keyed;
  item::ItemManager& items = *app.manager<item::ItemManager>();
  core::Ref<skill::SkillManager> skills = app.managerIfAny<skill::SkillManager>();
  app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("item")->forEach([&](const core::Value& id,
                                                                                  const core::Value& rec) {
    const core::Value tmpl = items.GetItemTemplate(numberField(rec, "tmplId"));
    // Items without a template are left out along with those of any other type.
    if (tmpl.isNil() || numberField(tmpl, "type") != item::ItemManager::Tp_Skill) return;
    // No skill has an id that is no whole number: nothing to hold.
    const std::optional<int> taught = core::wholeIn<int>(numberField(tmpl, "param"));
    // Without a skill manager, or with a param that is no whole number, the book counts as not
    // learnt, and quality alone decides whether it can be picked.
    const bool has = skills && taught && skills->IsHeroLearnSkill(heroId_, *taught);
    // Equal quality is enough: a hero of quality 3 can learn a book of quality 3 but not one of
    // quality 4.
    const bool canLearn = quality_ >= numberField(tmpl, "quality") && !has;
    auto e = core::Table::map(
        {{core::Value("item"), rec}, {core::Value("tmpl"), tmpl}, {core::Value("canLearn"), core::Value(canLearn)}});
    keyed.push_back({numberField(tmpl, "sortid"), id.numberOr(0), core::Value(e)});
  });
  // Record ids break sortid ties, so the list repeats.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return std::tie(a.sortid, a.id) < std::tie(b.sortid, b.id); });
  // From here on a book is known by its place in books_. The table rows, taps and selected_ share
  // that order, so it must not change while the popup is open.
  for (const Keyed& k : keyed) books_.push_back(k.entry);
  // Stops at the first learnable book. If there is none, selected_ stays empty although the list
  // may have rows.
  for (std::size_t i = 0; i < books_.size() && !selected_; ++i)
    if (app::recordField(books_[i], "canLearn").truthy()) selected_ = i;

  if (engine::Node* area = bound(*this, "panelList")) {
    const engine::Size s = area->getContentSize();
    list_ = app::TableViewUtil::CreateTableView(
        s.width, s.height, UITinySkill::kViewName, kCell, kCell, books_,
        [this](engine::Node& cell, const core::Value& row, int idx) {
          // The cell's layout is centred on its origin.
          cell.setPosition({kCell / 2, kCell / 2});
          if (auto* t = dynamic_cast<UITinySkill*>(&cell)) t->Update(row, selected_ == static_cast<std::size_t>(idx));
        },
        [this](const core::Value&, int idx, engine::Node&) { tapBook(static_cast<std::size_t>(idx - 1)); }, 10.0f / 60);
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setPosition(area->getPosition());
    // The table becomes a sibling of panelList, not its child, which is why it can take over that
    // node's position unchanged.
    area->getParent()->addChild(list_);
  }
  onTap(bound(*this, "btLearn"), [this] { pressLearn(); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  // Needs the selection made above; it also hides the panel when there is none.
  redrawDetail();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
}

core::Value UIHeroSkillLearn::hero() const { return app::recordById(getApp(), "hero", heroId_); }

// Follows the selected book's param to the skill template. The result is nil without a selection,
// and the callers test for that.
core::Value UIHeroSkillLearn::selectedSkill() const {
  if (!selected_) return {};
  const core::Value tmpl = app::recordField(books_[*selected_], "tmpl");
  return skillTemplate(getApp(), numberField(tmpl, "param"));
}

// The entries are the same as before; handing them over again makes the cells show the new
// selection.
void UIHeroSkillLearn::reloadList() {
  if (list_) app::TableViewUtil::UpdateData(*list_, books_);
}

void UIHeroSkillLearn::tapBook(std::size_t index) {
  // This also stops a table index of 0: less one and cast to an unsigned type, it becomes a huge
  // number.
  if (index >= books_.size()) return;
  const core::Value& e = books_[index];
  if (!app::recordField(e, "canLearn").truthy()) {
    // A book that fails on both counts reports the quality. When the quality suffices, canLearn
    // can only be false because the skill is already learnt. Either way the earlier selection
    // stays.
    toast(quality_ < numberField(app::recordField(e, "tmpl"), "quality") ? kQualityLow : kLearnt);
    return;
  }
  selected_ = index;
  redrawDetail();
  reloadList();
}

// Fills the panel for the selected book. The face, description and partner are drawn first, then
// the limits: the city's cap goes before the hero's level, because under a cap below 1 no level
// could help.
void UIHeroSkillLearn::redrawDetail() {
  app::MyApp& app = getApp();
  const core::Value skill = selectedSkill();
  engine::Node* panel = bound(*this, "skillPanel");
  show(panel, !skill.isNil());
  if (skill.isNil()) return;
  drawSkillFace(*this, skill);
  // Describes the skill at level 1, which learning gives, while the row fetched below is that of
  // level 0, the step from nothing to 1.
  app::nodebits::setText(bound(*this, "skillDesc"), skillDescAt(app, skill, 1));
  const core::Value h = hero();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const auto [flag, name, type] =
      heroes.GetHeroSkillHasMatch(numberField(skill, "id"), numberField(h, "tmplId"), numberField(h, "star"), heroId_);
  drawPartner(*this, flag, name);
  const core::Value row = heroes.growth.GetSkillUpgradeTmpl(numberField(skill, "quality"), 0);
  engine::Node* lvText = bound(*this, "lbLevel");
  engine::Node* cityText = bound(*this, "lbCityLimit");
  auto* bt = app::nodebits::boundButton(*this, "btLearn");
  if (citySkillLimit(app) < 1) {
    show(cityText, true);
    show(lvText, false);
    show(bt, false);
    return;
  }
  show(cityText, false);
  show(bt, true);
  const double need = numberField(row, "heroLv");
  // With a required level of 20, a hero at 15 sees the text with 20 and a grey button; at exactly
  // 20 the text is hidden and the button is normal.
  const bool low = numberField(h, "level") < need;
  show(lvText, low);
  if (low) {
    const core::Value a[] = {core::Value(need)};
    app::nodebits::setFormat(lvText, a);
  }
  app::nodebits::setGrey(bt, low);
}

void UIHeroSkillLearn::pressLearn() {
  app::MyApp& app = getApp();
  const core::Value skill = selectedSkill();
  if (skill.isNil()) return;
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  // Cost is tested before level, so a player who lacks both never gets to the level message.
  if (!heroes.CheckSkillUpgradeCost(skill, 0, true)) return;
  const core::Value row = heroes.growth.GetSkillUpgradeTmpl(numberField(skill, "quality"), 0);
  // Tests the level again at the press, from the hero's current record, and does not rely on how
  // the button was last drawn.
  if (numberField(hero(), "level") < numberField(row, "heroLv")) {
    toast(kLevelLow);
    return;
  }
  // After an error the popup stays open with its selection, so the player can try again or choose
  // another book.
  app::sendWaiting(*this, native::MSG_TAG::Hero_LearnSkill,
                   {core::Value(heroId_), core::Value(pos_), core::Value(numberField(skill, "id"))},
                   [this](const std::string& error) {
                     if (error.empty()) close();
                   });
}

void UIHeroSkillLearn::close() { closePopup(parent_.get(), *this); }

void registerSkillLearnView() { app::registerView<UIHeroSkillLearn>(UIHeroSkillLearn::kViewName); }

}  // namespace heroview
