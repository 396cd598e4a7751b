#include "app/views/tavern/uitavernexhibition.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/swapdata.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/hero/herofiles.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/hero/herostar.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace tavern {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

namespace {

engine::Node* parentArg(core::Args a) {
  const core::Value& v = core::arg(a, 0);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

std::vector<core::Value> entriesArg(const core::Value& v) {
  std::vector<core::Value> out;
  hero::forEachRow(v, [&](const core::Value& e) { out.push_back(e); });
  return out;
}

core::Value entriesValue(const std::vector<core::Value>& entries) {
  auto t = core::Table::make();
  for (const core::Value& e : entries) t->push(e);
  return core::Value(t);
}

engine::Node* running() { return engine::Director::instance().getRunningScene(); }

void closePopup(app::ViewBase& view, engine::Node* parent) {
  if (parent)
    app::SecondaryView::CloseSecondaryView(parent, &view);
  else
    view.removeFromParent();
}

std::string twoDecimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0.2f", v);
  return buf;
}

}  // namespace

core::Value showEntry(bool recommend, double tmplId, int idx) {
  auto e = core::Table::make();
  e->set("recommend", core::Value(recommend));
  e->set("tmplId", core::Value(tmplId));
  e->set("idx", core::Value(idx));
  return core::Value(e);
}

// ---- the list ----

void UITavernExhibition::onCreate(core::Args a) {
  app::ViewUtil::BindComponent(*this);
  parent_ = parentArg(a);
  const double id = core::arg(a, 1).numberOr(0);
  const core::Value row = getApp().manager<TavernMgr>()->GetExhibitionTmpl(id);
  if (row.isNil()) hero::kLog.info("tavern: no featured list %s", core::formatNumber(id).c_str());
  const double recommend = numberField(row, "recommend");
  int i = 0;
  hero::forEachRow(row, [&](const core::Value& tmplId) {
    ++i;
    entries_.push_back(showEntry(i <= recommend, tmplId.numberOr(0), i));
  });
  // Rows of five cells fill the list's width; a cell opens the detail itself.
  table_ = app::TableViewUtil::CreateTableView(
      kWidth, kHeight, app::CellViewSource([] { return engine::Node::create(); }), kWidth, kCellHeight, {},
      [this](engine::Node& row, const core::Value&, int idx) { fillRow(row, idx); });
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  if (engine::Node* holder = bound(*this, "ndList"))
    holder->addChild(table_);
  else
    addChild(table_);
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < entries_.size(); i += kColumns) rows.emplace_back(static_cast<double>(i / kColumns));
  app::TableViewUtil::UpdateData(*table_, std::move(rows));
  table_->setContentOffset(table_->minContainerOffset());
  onTap(bound(*this, "btClose"), [this] { close(); });
  if (parent_)
    app::SecondaryView::OpenSecondaryView(
        parent_, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity, app::SecondaryView::kDefaultZOrder,
        app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { close(); }), true));
}

void UITavernExhibition::close() { closePopup(*this, parent_); }

void UITavernExhibition::fillRow(engine::Node& row, int rowIdx) {
  for (int col = 0; col < kColumns; ++col) {
    const std::size_t i = static_cast<std::size_t>(rowIdx * kColumns + col);
    engine::Node* cell = row.getChildByTag(col + 1);
    if (!cell) {
      core::Ref<app::ViewBase> made = getApp().createView(UITavernExhibitionNode::kViewName);
      made->setTag(col + 1);
      made->setPosition({static_cast<float>(col) * kCellWidth, 0});
      row.addChild(made);
      cell = made.get();
    }
    cell->setVisible(i < entries_.size());
    auto* node = dynamic_cast<UITavernExhibitionNode*>(cell);
    if (!node || i >= entries_.size()) continue;
    const core::Value& e = entries_[i];
    node->onUpdate(numberField(e, "tmplId"), app::recordField(e, "recommend").truthy(), entries_,
                   static_cast<int>(i + 1));
  }
}

UITavernExhibitionNode* UITavernExhibition::cell(int idx) {
  if (idx < 1 || idx > static_cast<int>(entries_.size())) return nullptr;
  engine::ui::TableViewCell* row = table_->cellAtIndex(static_cast<std::size_t>((idx - 1) / kColumns));
  auto* list = dynamic_cast<app::ListCell*>(row);
  engine::Node* holder = list ? list->cellView() : nullptr;
  return holder ? dynamic_cast<UITavernExhibitionNode*>(holder->getChildByTag((idx - 1) % kColumns + 1)) : nullptr;
}

void openExhibitionDetail(app::MyApp& app, const std::vector<core::Value>& entries, int idx) {
  if (idx < 1 || idx > static_cast<int>(entries.size())) return;
  const core::Value a[] = {core::Value(running()), entriesValue(entries), core::Value(idx)};
  app.createView(UITavernExhibitionDetail::kViewName, core::Args(a, 3));
}

// ---- the cell ----

void UITavernExhibitionNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  setContentSize({UITavernExhibition::kCellWidth, UITavernExhibition::kCellHeight});
  core::Ref<app::ViewBase> v = getApp().createView(heroview::UIHeroHead::kViewName);
  head_ = core::Ref<heroview::UIHeroHead>(dynamic_cast<heroview::UIHeroHead*>(v.get()));
  if (engine::Node* holder = bound(*this, "nodeHero"))
    holder->addChild(head_);
  else
    addChild(head_);
  if (engine::ui::Widget* area = head_->touchArea()) {
    area->setTouchEnabled(true);
    area->setSwallowTouches(false);
    app::ButtonPressAction::create(*area);
  }
}

void UITavernExhibitionNode::onUpdate(double tmplId, bool recommend, const std::vector<core::Value>& entries, int idx) {
  entries_ = entries;
  idx_ = idx;
  show(bound(*this, "heroRecommend"), recommend);
  auto hero = core::Table::make();
  hero->set("tmplId", core::Value(tmplId));
  hero->set("level", core::Value(1));
  hero->set("star", core::Value(0));
  hero->set("dataId", core::Value(-1));
  std::weak_ptr<bool> alive = life_;
  head_->Update(core::Value(hero), core::Value(core::function([this, alive](core::Args) {
                  if (!alive.expired()) tap();
                  return core::Value();
                })),
                {});
}

void UITavernExhibitionNode::tap() { openExhibitionDetail(getApp(), entries_, idx_); }

// ---- the detail ----

void UITavernExhibitionDetail::onCreate(core::Args a) {
  app::ViewUtil::BindComponent(*this);
  parent_ = parentArg(a);
  const core::Value ia[] = {core::arg(a, 1), core::arg(a, 2)};
  info_ = getApp().createView(UITavernExhibitionDetailInfo::kViewName, core::Args(ia, 2));
  if (engine::Node* holder = bound(*this, "ndInfo"))
    holder->addChild(info_);
  else
    addChild(info_);
  onTap(bound(*this, "btClose"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UITavernExhibitionDetail::close() { closePopup(*this, parent_); }

// ---- the info panel ----

UITavernExhibitionDetailInfo::UITavernExhibitionDetailInfo(app::MyApp& app, std::string name, core::Args args)
    : ViewBase(app, std::move(name), args) {}

UITavernExhibitionDetailInfo::~UITavernExhibitionDetailInfo() = default;

void UITavernExhibitionDetailInfo::onCreate(core::Args a) {
  app::ViewUtil::BindComponent(*this);
  entries_ = entriesArg(core::arg(a, 0));
  const int first = core::wholeOr<int>(core::arg(a, 1), 1);
  for (int i = 1; engine::Node* slot = bound(*this, "talent", i); ++i)
    slots_.push_back(std::make_unique<heroview::HeroTalent>(getApp(), slot, bound(*slot, "lyTalent")));
  for (int row = 1; row <= 4; ++row)
    if (engine::Node* attr = bound(*this, "attr", row)) onTap(bound(*attr, "lyAttr"), [this, row] { tapAttr(row); });
  app::ViewUtil::SetSwapDataAction(
      *this, entries_, first,
      [this](const core::Value& e, int) {
        tmplId_ = numberField(e, "tmplId");
        onUpdate();
      },
      false, bound(*this, "ndMoving"));
}

void UITavernExhibitionDetailInfo::tapAttr(int row) {
  if (row < 1 || row > 4) return;
  engine::Node* attr = bound(*this, "attr", row);
  engine::Node* area = attr ? bound(*attr, "lyAttr") : nullptr;
  if (!area) return;
  const core::Value a[] = {core::Value(kAttrTags[row - 1])};
  core::Ref<app::ViewBase> view = getApp().createView(kAttrHint, core::Args(a, 1));
  if (auto* hint = dynamic_cast<app::HintBase*>(view.get()))
    hint->ShowHint(area->convertToWorldSpace({0, area->getContentSize().height / 2}), app::HintBase::DOWN);
}

void UITavernExhibitionDetailInfo::onUpdate() {
  hero::HeroManager& hm = *getApp().manager<hero::HeroManager>();
  const core::Value tmpl = hm.GetHeroTemplate(tmplId_);
  if (tmpl.isNil()) hero::kLog.info("featured hero: no template %s", core::formatNumber(tmplId_).c_str());
  const double quality = numberField(tmpl, "quality");
  if (engine::Node* portrait = bound(*this, "nodePortrait"))
    app::PortraitUtil::SetHeroHead(
        portrait,
        tmpl.isNil() ? std::nullopt : std::optional<std::string>(core::toDisplayText(app::recordField(tmpl, "icon"))));
  app::nodebits::setText(bound(*this, "labelName"), core::toDisplayText(app::recordField(tmpl, "name")));
  if (engine::Node* q = bound(*this, "imgQuality")) app::QualityUtil::SetQuality(*q, quality);
  if (engine::Node* type = bound(*this, "imgType")) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    app::PortraitUtil::SetIcon(type, core::Value("herotype/" + core::toDisplayText(app::recordField(tmpl, "type"))), o);
  }
  const core::Value lv[] = {core::Value(1)};
  app::nodebits::setFormat(bound(*this, "labelLevel"), lv);
  show(bound(*this, "ndStar"), false);

  const core::Ref<core::Table> attrs = hm.GetHeroAttrs(0.0, numberField(tmpl, "tmplid"), 0, 1);
  const double grow = numberField(hm.growth.GetStarUpgradeTmpl(quality, 0), "talentGrow") / 1000;
  struct Row {
    const char* attr;
    const char* base;
    double factor;
  };
  const Row rows[] = {{"attack", "strength", hm.STRENGTH},
                      {"defence", "constitution", hm.CONSTITUTION},
                      {"magic", "intelligence", hm.INTELLIGENCE},
                      {"soldiers", "leadership", hm.LEADERSHIP}};
  for (int i = 0; i < 4; ++i) {
    engine::Node* attr = bound(*this, "attr", i + 1);
    if (!attr) continue;
    engine::Node* value = bound(*attr, "lbValue");
    app::nodebits::setText(value, core::formatNumber(attrs ? attrs->get(rows[i].attr).numberOr(0) : 0));
    engine::Node* growth = bound(*attr, "lbGrow");
    const core::Value g[] = {core::Value(twoDecimals(numberField(tmpl, rows[i].base) * grow * rows[i].factor))};
    app::nodebits::setFormat(growth, g);
    if (value && growth) {
      const float right =
          value->getPosition().x + value->getContentSize().width * value->getScaleX() * (1 - value->getAnchorPoint().x);
      growth->setPosition({right + 8, growth->getPosition().y});
    }
  }
  drawTalents(tmpl, hm.growth.GetTalentLv(quality, 0));
}

void UITavernExhibitionDetailInfo::drawTalents(const core::Value& tmpl, double level) {
  random_.clear();
  const core::Value talents = app::recordField(tmpl, "talent");
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const core::Value t = talents.isTable() ? talents.asTable().get(static_cast<double>(i + 1)) : core::Value();
    core::Value skill;
    if (const core::Value fixed = app::recordField(t, "skill"); !fixed.isNil()) {
      skill = fixed;
    } else if (const core::Value grp = app::recordField(t, "skillGrp"); !grp.isNil()) {
      skill = core::Value(0);
      const core::Value group =
          app::readTableFile(app::gameFileReader(), kGroupFolder + core::formatNumber(grp.numberOr(0)));
      if (group.isNil())
        hero::kLog.info("featured hero: no talent group %s", core::formatNumber(grp.numberOr(0)).c_str());
      hero::forEachRow(group, [&](const core::Value& r) {
        const double id = numberField(r, "skillId");
        if (std::find(random_.begin(), random_.end(), id) == random_.end()) random_.push_back(id);
      });
    }
    slots_[i]->setTalent(skill, level);
  }
  engine::Node* area = bound(*this, "ndRandom");
  const std::size_t n = random_.size();
  while (randomNodes_.size() > n) {
    randomNodes_.back()->removeFromParent();
    randomNodes_.pop_back();
    randomTalents_.pop_back();
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= randomNodes_.size()) {
      const core::Value a[] = {core::Value(kNodeLayout)};
      core::Ref<app::ViewBase> node = getApp().createView(kNodeView, core::Args(a, 1));
      if (area)
        area->addChild(node);
      else
        addChild(node);
      randomTalents_.push_back(std::make_unique<heroview::HeroTalent>(getApp(), node.get(), bound(*node, "lyTalent")));
      randomNodes_.push_back(node);
    }
    randomNodes_[i]->setPosition(
        {static_cast<float>(i) * kRandomStep - static_cast<float>(n - 1) * kRandomStep / 2, 0});
    randomTalents_[i]->setTalent(core::Value(random_[i]), level);
  }
}

void registerExhibitionViews() {
  app::registerView<UITavernExhibition>(UITavernExhibition::kViewName);
  app::registerView<UITavernExhibitionNode>(UITavernExhibitionNode::kViewName);
  app::registerView<UITavernExhibitionDetail>(UITavernExhibitionDetail::kViewName);
  app::registerView<UITavernExhibitionDetailInfo>(UITavernExhibitionDetailInfo::kViewName);
}

}  // namespace tavern
