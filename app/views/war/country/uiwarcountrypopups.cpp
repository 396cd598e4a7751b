#include "app/views/war/country/uiwarcountrypopups.hpp"

#include <memory>
#include <optional>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/nation/noblerules.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {

using namespace app::nodebits;
using app::numberField;

namespace {

void fill(engine::Node* n, const core::Value& v) { setFormat(n, core::Args(&v, 1)); }

std::optional<engine::Color3B> textColour(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  if (!t) return std::nullopt;
  const auto c = t->getTextColor();
  return engine::Color3B{c.r, c.g, c.b};
}

void paint(engine::Node* n, const std::optional<engine::Color3B>& c) {
  if (c) setColour(n, c->r, c->g, c->b);
}

// The row a list position stands for; none for a position that is no index
// of the rows (the cell is left as it is).
std::optional<std::size_t> rowIndex(const core::Value& at, std::size_t count) {
  const std::optional<std::size_t> i = core::wholeIn<std::size_t>(at);
  return i && *i < count ? i : std::nullopt;
}

}  // namespace

// ---- the force breakdown

void UIWarCountryForce::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  app::MyApp& app = getApp();
  auto breakdown = std::make_shared<nation::ForceBreakdown>(nation::forceBreakdown(app, nation::myCountryId(app)));
  fill(bound(*this, "lbCityAmt"), core::Value(breakdown->held));
  fill(bound(*this, "lbForce"), core::Value(breakdown->force));
  table_ = listIn(app, bound(*this, "lyList"), kRowLayout, kRowHeight, breakdown->rows.size(),
                  [breakdown](engine::Node& cell, const core::Value& at, int) {
                    const std::optional<std::size_t> i = rowIndex(at, breakdown->rows.size());
                    if (!i) return;
                    const nation::ForceRow& row = breakdown->rows[*i];
                    fill(bound(cell, "lbLevel"), core::Value(row.level));
                    fill(bound(cell, "lbForce"), core::Value(row.force));
                    fill(bound(cell, "lbOccupyAmt"), core::Value(row.held));
                  });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// ---- the country picker

void UIWarCountrySelect::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  app::MyApp& app = getApp();
  const std::vector<engine::Node*> buttons = boundList(*this, "lyCountry");
  ids_ = nation::pickerIds(app, buttons.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (engine::Node* bg = bound(*buttons[i], "imgBg")) bg->setOpacity(0);
    showFlag(app, bound(*buttons[i], "ndFlag"), miniFlagIcon(ids_[i]));
    setText(bound(*buttons[i], "lbName"), countryName(app, ids_[i]));
    onClick(buttons[i], [this, id = ids_[i]] {
      chosen_ = id;
      redraw();
    });
  }
  chosen_ = core::arg(args, 1).numberOr(0);
  redraw();

  const core::Value done = core::arg(args, 2);
  engine::Node* close = bound(*this, "btnClose");
  show(close, core::arg(args, 3) == core::Value(true));
  onClick(close, [this] { closePopup(*this); });
  onClick(bound(*this, "btnSelect"), [this, done] {
    const core::Value id(chosen_);
    if (done.isCallable()) done.asCallable().call(core::Args(&id, 1));
    closePopup(*this);
  });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarCountrySelect::redraw() {
  const std::vector<engine::Node*> buttons = boundList(*this, "lyCountry");
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Node* bg = bound(*buttons[i], "imgBg");
    if (!bg) continue;
    bg->stopAllActions();
    bg->setOpacity(0);
    if (ids_[i] != chosen_) continue;
    bg->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::FadeTo::create(kPulse, 255), engine::FadeTo::create(kPulse, 0)}), kPulses));
  }
  app::MyApp& app = getApp();
  showFlag(app, bound(*this, "ndFlag"), flagIcon(chosen_));
  setText(bound(*this, "lbNationName"), countryName(app, chosen_));
}

// ---- the noble title table

void UIWarCountryWork::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  app::MyApp& app = getApp();
  const double myLevel = numberField(nation::myCountryRecord(app), "level");
  const std::vector<engine::Node*> headers = boundList(*this, "lbTitle");
  const std::optional<engine::Color3B> highlight = textColour(bound(*this, "lbTitle", 1));
  const std::optional<engine::Color3B> normal = textColour(bound(*this, "lbTitle", 2));
  for (std::size_t l = 1; l <= headers.size(); ++l)
    paint(headers[l - 1], static_cast<double>(l) == myLevel ? highlight : normal);

  auto rows = std::make_shared<std::vector<nation::TitleRow>>(nation::titleRows(app, static_cast<int>(headers.size())));
  // The amounts' own colour, read off the first row before it is painted.
  auto amountColour = std::make_shared<std::optional<std::optional<engine::Color3B>>>();
  table_ = listIn(app, bound(*this, "lyList"), kRowLayout, kRowHeight, rows->size(),
                  [rows, amountColour, highlight, myLevel](engine::Node& cell, const core::Value& at, int) {
                    const std::optional<std::size_t> i = rowIndex(at, rows->size());
                    if (!i) return;
                    const nation::TitleRow& row = (*rows)[*i];
                    const std::vector<engine::Node*> amounts = boundList(cell, "lbAmt");
                    if (!*amountColour) *amountColour = textColour(amounts.empty() ? nullptr : amounts[0]);
                    const core::Value icon(core::Table::map({{core::Value("icon"), core::Value(row.icon)}}));
                    app::PortraitUtil::SetIcon(bound(cell, "ndIcon"),
                                               core::Value(nation::nobleIcon(row.icon > 0 ? icon : core::Value())));
                    setText(bound(cell, "lbName"), row.name);
                    for (std::size_t l = 1; l <= amounts.size(); ++l) {
                      const auto amount = row.amounts.find(static_cast<int>(l));
                      setText(amounts[l - 1], core::formatNumber(amount == row.amounts.end() ? 0 : amount->second));
                      paint(amounts[l - 1], static_cast<double>(l) == myLevel ? highlight : **amountColour);
                    }
                  });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void registerUIWarCountryPopups() {
  app::registerView<UIWarCountryForce>(UIWarCountryForce::kViewName);
  app::registerView<UIWarCountrySelect>(UIWarCountrySelect::kViewName);
  app::registerView<UIWarCountryWork>(UIWarCountryWork::kViewName);
}

}  // namespace war::country
