/*
 * Draws two chariot panels from the player's joiner record and sends the upgrade request. onCreate
 * reads the cap, wires the taps and hints and draws once; from then on each change of "warjoiner"
 * draws both panels again. Each draw keeps the state it showed, and a tap is judged by that kept
 * state.
 */
#include "app/views/war/country/uicountrycar.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::nodebits::bound;
using app::nodebits::show;

// The type field of the silver tooltip's cost record; param then says which currency.
constexpr int kDropCurrency = 1;

}  // namespace

bool UICountryCar::IsDot() {
  auto* app = dynamic_cast<app::MyApp*>(app::appHost());
  return app && nation::chariotDot(*app);
}

void UICountryCar::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Read before the first onUpdate, since drawPanel passes cap_ into the state it draws.
  cap_ = nation::chariotCap(getApp(), nation::myJoiner(getApp()));
  for (int type = 1; type <= 2; ++type) {
    engine::Node* panel = bound(*this, "lyCar", type);
    // A panel missing from the layout is skipped here and in drawPanel, and the other still works.
    if (!panel) continue;
    app::nodebits::onTap(bound(*panel, "btUpgrade"), [this, type] { tapUpgrade(type); });
    const core::Value tmpl = getApp().manager<campaignmap::CampaignMapMgr>()->GetWarCarTmpl(type);
    if (auto* hint = dynamic_cast<engine::ui::Widget*>(bound(*panel, "btHint")))
      app::BaseUtil::SetHintString(hint, app::textField(tmpl, "hint"), hint, app::HintBase::UP);
  }
  app::nodebits::onTap(bound(*this, "lySilver"), [this] {
    engine::Node* panel = bound(*this, "lySilver");
    const core::Value cost(
        core::Table::map({{core::Value("type"), core::Value(kDropCurrency)},
                          {core::Value("param"), core::Value(static_cast<double>(currency::CURRENCY_TYPE::Silver))},
                          {core::Value("amount"), core::Value(1)}}));
    // Args points at the local cost record, which lasts until the view is made.
    core::Ref<app::ViewBase> hint = getApp().createView("hint.hintcost", core::Args(&cost, 1));
    if (auto* h = dynamic_cast<app::HintBase*>(hint.get()); h && panel) app::BaseUtil::HintAutoShow(hint, panel);
  });
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warjoiner"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
}

void UICountryCar::onUpdate() {
  drawPanel(1);
  drawPanel(2);
}

void UICountryCar::drawPanel(int type) {
  nation::Chariot c = nation::chariot(getApp(), nation::myJoiner(getApp()), type, cap_);
  // Kept before the panel is looked up, so the state is current even with nothing to draw on. Type
  // 2 goes into slot 1.
  drawn_[static_cast<std::size_t>(type - 1)] = c;
  engine::Node* panel = bound(*this, "lyCar", type);
  if (!panel) return;
  const core::Value levels[] = {core::Value(c.level), core::Value(c.cap)};
  app::nodebits::setFormat(bound(*panel, "lbLevel"), core::Args(levels, 2));
  const std::vector<engine::Node*> lines = app::nodebits::boundList(*panel, "lbDesc");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The description table counts from 1, so lines[0] takes entry 1. With two entries and three
    // labels the third label is hidden; with no table at all, every label is.
    const core::Value line = c.desc.isTable() ? c.desc.asTable().get(static_cast<double>(i + 1)) : core::Value();
    show(lines[i], !line.isNil());
    if (!line.isNil()) app::nodebits::setText(lines[i], core::toDisplayText(line));
  }
  show(bound(*panel, "lbMaxLv"), c.atCap);
  engine::Node* cost = bound(*panel, "lbCostVal");
  app::nodebits::setText(cost, core::formatNumber(c.cost));
  const engine::Color3B colour = c.costShort ? kShort : kEnough;
  app::nodebits::setColour(cost, colour.r, colour.g, colour.b);
  // Greyed by the same raisable flag that tapUpgrade tests.
  app::nodebits::grey(bound(*panel, "btUpgrade"), !c.raisable);
}

void UICountryCar::tapUpgrade(int type) {
  // The tap handler stays attached while the button is grey, so the drawn state is tested again
  // before anything is sent.
  if (!drawn(type).raisable) return;
  const core::Value fields[] = {getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID, core::Value(type)};
  // Nothing is raised locally: the new level appears once a "warjoiner" change runs onUpdate.
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_UpgradeChariot, core::Args(fields, 2), true,
                                             core::Value());
}

void registerUICountryCar() {
  app::registerView<UICountryCar>(UICountryCar::kViewName);
  // The dot is tied to "warjoiner", the same table that redraws the panels.
  app::Tab::setPageClass(UICountryCar::kViewName, {.IsHaveDot = [] { return UICountryCar::IsDot(); },
                                                   .ListenTag = [] { return std::vector<std::string>{"warjoiner"}; }});
}

}  // namespace war::country
