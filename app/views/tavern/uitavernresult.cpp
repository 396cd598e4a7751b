/*
 * Runs a cycle of draw, reveal and offer. doSomething sends the request, onReply parses it into
 * result_, and showResult fills the cells and starts reveal, which steps from cell to cell through
 * callbacks until offer shows the option row. pressBuy leads from there back to doSomething.
 * offering_ is true only while an offer stands, and both button handlers test it, so presses
 * during a draw or reveal are ignored. The drop notice and the step to the next cell hold a weak
 * pointer to life_ and do nothing once the popup is destroyed.
 */
#include "app/views/tavern/uitavernresult.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/hero/logicglobaldef.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/tavern/tavernprices.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace tavern {

using app::nodebits::bound;
using app::nodebits::show;
namespace g = hero::LogicGlobalDef;

namespace {

// More entries than any draw gives: the reply is not a draw.
constexpr int kMostEntries = 1000;

// Keeps the low 16 bits of the type, so 65539 (0x10003) gives 3. A value that is not a whole
// number counts as 0.
int rootType(double type) { return static_cast<int>(core::wholeOr<std::int64_t>(type, 0) & 0xFFFF); }

// Whether the skeleton at path has an animation of that name.
bool hasEffect(const std::string& path, const std::string& name) {
  // The JSON is read and parsed on each call. A file that is absent or does not parse counts as
  // having no animation, which sends Show down its instant path.
  const std::optional<std::string> text = engine::FileUtils::instance().getStringFromFile(path + "/skeleton.json");
  if (!text) return false;
  const core::Decoded<core::Document> doc = core::readJson(*text, path + "/skeleton.json");
  if (!doc) return false;
  const core::Value animations = app::recordField(doc->root, "animations");
  return !app::recordField(animations, name).isNil();
}

void playSound(const char* path) {
  // Without a registered Music service the draw goes on silently.
  if (app::hasService<app::Music>()) app::music().playEffect(path);
}

engine::Node* rowNode(engine::Node& view, int row) { return bound(view, "optTab", row); }

}  // namespace

// Reads the level, a count, then three numbers per entry. ok() is asked once, after the loop, so a
// reply that fails partway is dropped whole and no partial result reaches the cells.
std::optional<DrawResult> readDrawReply(native::QelNetMsg& msg) {
  native::ReplyReader reply(&msg);
  DrawResult r;
  r.level = reply.number();
  const int count = reply.count(kMostEntries, 3);
  for (int i = 0; i < count; ++i) {
    DrawEntry e;
    e.type = reply.number();
    e.param = reply.number();
    e.value = reply.number();
    r.entries.push_back(e);
  }
  if (!reply.ok()) return std::nullopt;
  return r;
}

std::pair<float, float> cellPlace(std::size_t index, std::size_t count) {
  if (count == 1) return {0, 0};
  // The integer division picks the row before the cast to float. Index 7 of 10 is column 2, row 1:
  // x = 2 * 150 - 300 = 0, y = 75 - 150 = -75.
  return {static_cast<float>(index % 5) * 150 - 300, 75 - static_cast<float>(index / 5) * 150};
}

// ---- the cell ----

void UITavernResultNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Heroes are filled in here from their template; souls are handed to DropManager::SetDrop, which
// gets the cell's own icon, name and frame nodes.
void UITavernResultNode::onUpdate(double type, double param, double value, double heroLevel) {
  const int root = rootType(type);
  engine::Node* frame = bound(*this, "imageHead");
  auto* name = app::nodebits::boundText(*this, "labelName");
  engine::Node* level = bound(*this, "labelLv");
  if (root == drop::DROP_TYPE::Hero) {
    const core::Value tmpl = getApp().manager<hero::HeroManager>()->GetHeroTemplate(param);
    const double quality = app::numberField(tmpl, "quality");
    show(frame, true);
    // Cells are reused between draws, so the level must be shown again in case a soul hid it here
    // last time.
    show(level, true);
    if (frame) app::QualityUtil::SetQuality(*frame, quality, false);
    if (name) {
      name->setString(core::toDisplayText(app::recordField(tmpl, "name")));
      app::QualityUtil::SetTextQuality(*name, quality);
    }
    app::PortraitUtil::IconOptions still;
    still.sync = true;
    if (engine::Node* icon = bound(*this, "nodeIcon"))
      app::PortraitUtil::SetIcon(icon, core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "icon"))),
                                 still);
    const core::Value lv[] = {core::Value(heroLevel)};
    app::nodebits::setFormat(level, lv);
  } else if (root == drop::DROP_TYPE::HeroSoul) {
    show(frame, true);
    show(level, false);
    getApp().manager<drop::DropManager>()->SetDrop({type, param, value}, bound(*this, "nodeIcon"), nullptr, name,
                                                   frame);
  }
}

void UITavernResultNode::Show(const std::optional<std::string>& effect, const std::string& skeleton,
                              std::function<void()> done) {
  setVisible(true);
  engine::Node* fx = bound(*this, "nodeEffect");
  // An effect that cannot play must not reach SetSkeletonAnima, because done hangs on its
  // completion and the reveal would wait there.
  if (!effect || !fx || !hasEffect(skeleton, *effect)) {
    shownEffect_.reset();
    // The "show" timeline is played only when an effect starts, so on this path the parts are made
    // opaque by hand.
    for (const char* part : {"imageHead", "labelName", "nodeIcon", "labelLv"})
      if (engine::Node* n = bound(*this, part)) n->setOpacity(255);
    if (done) done();
    return;
  }
  shownEffect_ = effect;
  // Starts the cell's own timeline from the effect's start callback, so the two run together.
  auto started = core::function([this](core::Args) {
    app::TimeLineUtil::create(*this)->play("show", std::nullopt, [] {});
    return core::Value();
  });
  // done runs from the effect's completion callback, which is what makes the next cell wait for
  // this one.
  auto completed = core::function([done = std::move(done)](core::Args) {
    if (done) done();
    return core::Value();
  });
  app::PortraitUtil::SetSkeletonAnima(fx, skeleton, *effect, completed, started);
}

// ---- the popup ----

void UITavernResult::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent =
      core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  // Absent or unreadable arguments fall back to one gold draw at position 1.
  const int style = core::wholeOr<int>(core::arg(args, 1), TavernMgr::kGold);
  const double amount = core::arg(args, 2).numberOr(1);
  position_ = core::wholeOr<int>(core::arg(args, 3), 1);
  for (int row = 1; row <= 3; ++row) {
    engine::Node* r = rowNode(*this, row);
    if (!r) continue;
    for (const char* bt : {"btBuy1", "btBuy10"})
      if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*r, bt))) {
        w->setTouchEnabled(true);
        // In "btBuy10" the digits sit at indexes 5 and 6. In "btBuy1" index 6 is the terminating
        // zero, so the test stays inside the string and gives 1.
        const double a = bt[5] == '1' && bt[6] == '0' ? 10 : 1;
        w->addClickEventListener([this, row, a](engine::ui::Widget*) { pressBuy(row, a); });
      }
  }
  if (auto* close = dynamic_cast<engine::ui::Widget*>(bound(*this, "btClose"))) {
    close->setTouchEnabled(true);
    close->addClickEventListener([this](engine::ui::Widget*) { pressClose(); });
  }
  // Opening comes before the first draw because onRefused closes the popup through its parent.
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  doSomething(style, amount);
}

void UITavernResult::hideAll() {
  show(bound(*this, "resultNode"), false);
  show(bound(*this, "btClose"), false);
  for (int row = 1; row <= 3; ++row) show(rowNode(*this, row), false);
}

// A free draw counts only for amount 1, and coupons must cover the whole amount: a ten-draw with
// 10 coupons costs 0, with 9 it costs the full TavernVVIPCrazyPay.
double UITavernResult::goldPaid(app::MyApp& app, double amount) {
  if (amount == 1 && freeDrawReady(app)) return 0;
  if (heldCoupons(app) >= amount) return 0;
  return amount == 1 ? g::TavernVVIPPay : g::TavernVVIPCrazyPay;
}

void UITavernResult::doSomething(int style, double amount) {
  style_ = style;
  // Cleared before sending, so a second press cannot start another draw while this one is pending.
  offering_ = false;
  hideAll();
  pendingAmount_ = amount;
  // The price is fixed before sending, while the free draw and the coupons are still unspent;
  // asking after the reply could give a different answer. report reads it later.
  if (style == TavernMgr::kGold) pendingGold_ = goldPaid(getApp(), amount);
  const core::Value fields[] = {core::Value(style), core::Value(amount)};
  auto reply = core::function([this](core::Args a) {
    const core::Value& m = core::arg(a, 0);
    if (auto* msg = m.isHost() ? dynamic_cast<native::QelNetMsg*>(&m.asHost()) : nullptr) onReply(*msg);
    return core::Value();
  });
  // The drop notice may run while this view is gone: it checks a weak flag.
  std::weak_ptr<bool> alive = life_;
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Home_Tavern, core::Args(fields, 2), true,
                                             core::Value(app::ViewUtil::SafeAckFunc(this, reply)),
                                             [this, alive](app::MessageDelegate::Drop) {
                                               if (!alive.expired()) onRefused();
                                             });
}

void UITavernResult::onReply(native::QelNetMsg& msg) {
  std::optional<DrawResult> r = readDrawReply(msg);
  // A reply that does not parse takes the same path as a refused draw.
  if (!r) {
    hero::kLog.printError("Home_Tavern: malformed reply (%zu fields)", msg.fields().size());
    onRefused();
    return;
  }
  // result_ is replaced only after a good parse. A failed draw therefore keeps the previous
  // entries, whose number offer needs to pick its row again.
  result_ = std::move(*r);
  report(pendingAmount_);
  showResult();
}

void UITavernResult::onRefused() {
  if (!hasOffered_) {
    // The isClosing test keeps a close that is already under way from being started twice.
    if (getParent() && !app::SecondaryView::isClosing(this)) app::SecondaryView::CloseSecondaryView(getParent(), this);
    return;
  }
  offer();
}

// Reports the total, the amount and the unit price, and nothing when there is no session.
void UITavernResult::report(double amount) {
  app::Session* session = app::session();
  if (!session) return;
  double unit = 0, money = 0;
  if (style_ == TavernMgr::kNormal) unit = g::TavernNormalPay;
  if (style_ == TavernMgr::kDaily) unit = g::TavernVIPPay;
  // Gold works backwards from the sum paid, the other styles forwards from the unit price. If a
  // gold ten-draw cost 2500, the unit would be 250; one paid in coupons reports 0 for both.
  if (style_ == TavernMgr::kGold) {
    money = pendingGold_;
    unit = amount > 0 ? pendingGold_ / amount : 0;
  } else {
    money = unit * amount;
  }
  const core::Value values[] = {core::Value(money), core::Value(""), core::Value(amount), core::Value(unit)};
  session->gatherGameData(kPurchaseEvent, values);
}

void UITavernResult::showResult() {
  engine::Node* area = bound(*this, "resultNode");
  show(area, true);
  const std::size_t n = result_.entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    // cells_ only grows: a ten-draw after a single one creates nine more cells and reuses the
    // first.
    if (i >= cells_.size()) {
      core::Ref<app::ViewBase> v = getApp().createView(UITavernResultNode::kViewName);
      cells_.emplace_back(dynamic_cast<UITavernResultNode*>(v.get()));
      if (area) area->addChild(v);
    }
    UITavernResultNode& cell = *cells_[i];
    // Filled while hidden; reveal makes the cell visible when its turn comes.
    cell.setVisible(false);
    const DrawEntry& e = result_.entries[i];
    cell.onUpdate(e.type, e.param, e.value, result_.level);
    const auto [x, y] = cellPlace(i, n);
    cell.setPosition({x, y});
  }
  // After a ten-draw, a single draw hides the nine cells left over.
  for (std::size_t i = n; i < cells_.size(); ++i) cells_[i]->setVisible(false);
  reveal(0);
}

void UITavernResult::reveal(std::size_t index) {
  // Past the last entry the reveal is over. A result with no entries gets here at once from
  // reveal(0).
  if (index >= result_.entries.size()) {
    offer();
    return;
  }
  const DrawEntry& e = result_.entries[index];
  UITavernResultNode& cell = *cells_[index];
  std::weak_ptr<bool> alive = life_;
  // The popup may be destroyed while an effect or the rare-hero view is running, so the flag is
  // tested before this is touched.
  auto next = [this, alive, index] {
    if (!alive.expired()) reveal(index + 1);
  };
  const int root = rootType(e.type);
  double quality = 0;
  if (root == drop::DROP_TYPE::Hero || root == drop::DROP_TYPE::HeroSoul)
    quality = app::numberField(getApp().manager<hero::HeroManager>()->GetHeroTemplate(e.param), "quality");
  // Only heroes take this branch. A soul of quality 4 or more goes on to the cell effect below.
  if (root == drop::DROP_TYPE::Hero && quality >= 4) {
    playSound(kHeroSound);
    engine::Node* scene = engine::Director::instance().getRunningScene();
    // The reference keeps the cell alive for the callback even if the popup goes first; next then
    // stops the chain.
    core::Ref<UITavernResultNode> keep(&cell);
    auto closed = core::function([keep, next](core::Args) {
      keep->Show(std::nullopt, kEffectSkeleton, next);
      return core::Value();
    });
    // The cell is still hidden but already placed, so its world position can serve as the
    // portrait's target. The cell appears when the reveal calls closed.
    const engine::Vec2 at = cell.convertToWorldSpace({0, 0});
    const core::Value args[] = {getApp().manager<hero::HeroManager>()->GetHeroTemplate(e.param),
                                core::Value(result_.level), app::AnimationUtil::pointValue(at), core::Value(closed)};
    core::Ref<app::ViewBase> rare = getApp().createView(kRareView, core::Args(args, 4));
    if (scene) scene->addChild(rare, kRareZOrder);
    return;
  }
  playSound(kNormalSound);
  if (root == drop::DROP_TYPE::Hero || root == drop::DROP_TYPE::HeroSoul) {
    // Quality 3 gets "Effect02" at position 2 and "Effect03" elsewhere; other qualities get
    // "Effect01".
    const char* effect = quality == 3 ? (position_ == 2 ? "Effect02" : "Effect03") : "Effect01";
    cell.Show(std::string(effect), kEffectSkeleton, next);
    return;
  }
  // Without an effect, Show calls next before returning, so a run of such entries is revealed
  // within one call.
  cell.Show(std::nullopt, kEffectSkeleton, next);
}

void UITavernResult::offer() {
  // From now on a refused draw returns to this offer and no longer closes the popup.
  hasOffered_ = true;
  offering_ = true;
  const std::size_t n = result_.entries.size();
  row_ = 0;
  if (style_ == TavernMgr::kNormal) row_ = n == 10 ? 3 : 2;
  if (style_ == TavernMgr::kDaily) row_ = 1;
  // Ten entries offer row 3 and fewer offer row 2, but with a free gold draw ready no row is
  // shown: row_ stays 0 and only the close button appears.
  if (style_ == TavernMgr::kGold) {
    if (n == 10)
      row_ = 3;
    else if (!freeDrawReady(getApp()))
      row_ = 2;
  }
  for (int row = 1; row <= 3; ++row) show(rowNode(*this, row), row == row_);
  if (row_) drawRow(row_);
  show(bound(*this, "btClose"), true);
  app::TimeLineUtil::create(*this)->play("show", std::nullopt, [] {});
}

void UITavernResult::drawRow(int row) {
  engine::Node* r = rowNode(*this, row);
  if (!r) return;
  app::MyApp& app = getApp();
  const DrawPrice single = drawPrice(app, style_, 1), ten = drawPrice(app, style_, 10);
  if (engine::Node* c = bound(*r, "ndCost1")) setPrice(app, *c, single);
  if (engine::Node* c = bound(*r, "ndCost10")) setPrice(app, *c, ten);
  if (style_ == TavernMgr::kDaily && row == 1) {
    const double left = dailyRecordAmount(app);
    const core::Value a[] = {core::Value(left)};
    app::nodebits::setFormat(bound(*r, "buy1Amount"), a);
    show(bound(*r, "buy1HalfPrice"), false);
    // Grey is only a look here; whether a press may draw is decided by CheckTavern in pressBuy.
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*r, "btBuy1")))
      w->setLook(left <= 0 ? engine::render::Look::Grey : engine::render::Look::Normal);
  }
}

// A press counts only on the row on offer. When CheckTavern says no, offering_ stays true and the
// offer remains usable.
void UITavernResult::pressBuy(int row, double amount) {
  if (!offering_ || row != row_) return;
  if (!getApp().manager<TavernMgr>()->CheckTavern(style_, amount)) return;
  doSomething(style_, amount);
}

void UITavernResult::pressClose() {
  if (!offering_ || !getParent()) return;
  // Cleared first, so further presses on either button are ignored while the popup closes.
  offering_ = false;
  app::SecondaryView::CloseSecondaryView(getParent(), this);
}

// Both names must be registered before use, since showResult creates its cells by view name.
void registerUITavernResult() {
  app::registerView<UITavernResultNode>(UITavernResultNode::kViewName);
  app::registerView<UITavernResult>(UITavernResult::kViewName);
}

}  // namespace tavern
