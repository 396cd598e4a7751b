/*
 * Shows one unite skill from a row and sends the request to activate or raise it. onUpdate keeps
 * the row and the partner kind it settled on, and the two press handlers work from these, so they
 * do nothing useful before the first onUpdate. Two entries of the level list matter at a time: the
 * one reached supplies the description, the one after it supplies the condition text and decides
 * on the button. A press does not change the kept level; the cell shows a new one when onUpdate is
 * called again.
 */
#include "app/views/soldier/uitinysoldierunite.hpp"

#include <algorithm>
#include <tuple>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using namespace app::nodebits;

namespace {

constexpr int kShownStars = 3;

}  // namespace

void UITinySoldierUnite::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  setContentSize({getContentSize().width, kHeight});
  onClick(boundButton(*this, "btLvup"), [this] { pressLvup(); });
  onClick(dynamic_cast<engine::ui::Widget*>(bound(*this, "itemQuality")), [this] { pressPartner(); });
}

void UITinySoldierUnite::onUpdate(const core::Value& row) {
  row_ = row;
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const double level = num(row, "level");
  const core::Value conditions = app::recordField(row, "conditions");
  const auto entryAt = [&](double n) { return conditions.isTable() ? conditions.asTable().get(n) : core::Value(); };

  // Name and description at the level reached (level 1 before that).
  const core::Value current = entryAt(std::max(1.0, level));
  const double skLv = app::recordField(current, "skLv").numberOr(1);
  auto& skills = *getApp().manager<skill::SkillManager>();
  core::Ref<const skill::SkillTmpl> sk = skills.GetSkillTmpl(core::wholeOr(num(row, "id"), 0));
  const core::Value nameArg[] = {core::Value(sk ? sk->name : std::string())};
  app::ViewUtil::SetLocalString(bound(*this, "lbName"), core::Args(nameArg, 1));
  setText(bound(*this, "lbDesc"), sk ? skillDesc(sk->desc, skLv) : std::string());

  show(bound(*this, "lbLvup", 1), level == 0);
  show(bound(*this, "lbLvup", 2), level != 0);

  // Takes kind then star but returns the star text first, matching the {1} and {2} of the status
  // texts.
  const auto partnerName = [&](const core::Value& kind, const core::Value& star) {
    const core::Value t = sm.findSoldierTemplate(kind.numberOr(0));
    return std::make_pair(core::formatNumber(star.numberOr(0)), core::toDisplayText(app::recordField(t, "name")));
  };
  const auto [nowMet, nowKind, nowStar] = sm.checkUniteSkillCondition(current);
  (void)nowMet;
  // An active skill shows the partner of the level it has reached. At level 0 the partner needed
  // for activation replaces it below.
  core::Value shownKind = nowKind, shownStar = nowStar;
  bool button = false;
  std::string status;
  engine::Node* condition = bound(*this, "lbCondition");
  const core::Value next = entryAt(level + 1);
  // No further entry means the top level: with three entries at level 3, key 4 is nil, so the
  // condition is hidden and the button stays off.
  if (next.isNil()) {
    show(condition, false);
  } else {
    show(condition, true);
    const auto [met, kind, star] = sm.checkUniteSkillCondition(next);
    const auto [starText, name] = partnerName(kind, star);
    if (level == 0) {
      shownKind = kind;
      shownStar = star;
      status = met ? app::Localization::GetDescText("可激活")
                   : app::Localization::GetDescText("拥有{1}星{2}可激活", starText, name);
    } else {
      status = met ? app::Localization::GetDescText("可升级")
                   : app::Localization::GetDescText("拥有{1}星{2}后，搭配效果翻倍", starText, name);
    }
    button = met;
    const core::Value arg[] = {core::Value(status)};
    app::ViewUtil::SetLocalString(condition, core::Args(arg, 1));
  }
  // A met condition is not enough: a row with istmpl 1 never offers the button.
  show(bound(*this, "btLvup"), button && num(row, "istmpl") != 1);

  partner_ = shownKind.numberOr(0);
  const core::Value partnerTmpl = sm.findSoldierTemplate(partner_);
  if (engine::Node* icon = bound(*this, "ndIcon")) {
    app::PortraitUtil::IconOptions sync;
    sync.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("head/" + core::toDisplayText(app::recordField(partnerTmpl, "resid"))),
                               sync);
  }
  const double stars = shownStar.numberOr(0);
  show(bound(*this, "lyStar"), stars > 0);
  // With 2 stars the first two sprites show and the third is hidden; more than three stars still
  // show three. Each sprite is set both ways, so nothing from an earlier row remains.
  for (int i = 1; i <= kShownStars; ++i) {
    show(bound(*this, "star", i), i <= stars);
    show(bound(*this, "starGray", i), false);
  }
  for (const char* n : {"lyIcon", "lbName", "lbDesc"})
    if (engine::Node* g = bound(*this, n)) app::ColorUtil::GrayNode(*g, level == 0);
  show(bound(*this, "bgActive"), level > 0);
  show(bound(*this, "bgUnActive"), level == 0);
  if (engine::Node* frame = bound(*this, "itemQuality"))
    app::QualityUtil::SetSoliderQuality(*frame, app::recordField(partnerTmpl, "grade").numberOr(1));
}

void UITinySoldierUnite::pressLvup() {
  if (row_.isNil()) return;
  // Taken before sending and captured by value, because the success text depends on the level at
  // the press and the reply must not read the cell.
  const bool activating = num(row_, "level") == 0;
  // Only a toast follows: the reply is wanted even after the cell has gone.
  auto reply = errorTextReply([activating](const std::string& error) {
    if (!error.empty())
      app::toasts().show(error, false);
    else
      app::toasts().show(activating ? kActivated : kUpgraded, true);
  });
  const core::Value f[] = {core::Value(num(row_, "tmplId")), core::Value(num(row_, "pos"))};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Soldier_UnitedSkill, core::Args(f, 2), true,
                                             core::Value(reply));
}

void UITinySoldierUnite::pressPartner() {
  engine::Node* detail = app::ViewUtil::SearchUINode("soldier.uisoldiermain");
  // Without an open detail view, or with no partner kind settled (0), the tap does nothing. The
  // detail is called by method name, so its type is not needed here.
  if (!detail || partner_ == 0) return;
  detail->invoke("swapToSoldierTmpl", partner_);
}

void registerUITinySoldierUnite() { app::registerView<UITinySoldierUnite>(UITinySoldierUnite::kViewName); }

}  // namespace soldier
