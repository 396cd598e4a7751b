/*
 * Pages through records with two buttons and animates each change. SetSwapDataAction stores the
 * list and the current index as fields on the view, shows the first record and gives both buttons
 * a handler. A click changes the index field at once and starts slide, which calls the update
 * callback only when the old content is out. The index lives only in the view's field, so the
 * handlers, the animation and SwapDataIdx all read the same position.
 */
#include "app/controls/component/swapdata.hpp"

#include <memory>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/ui/button.hpp"

namespace app::ViewUtil {
namespace {

// View and moving are plain pointers; home is the resting position that each slide returns to.
struct Swap {
  engine::Node* view;
  engine::Node* moving;
  engine::Vec2 home;
  std::vector<core::Value> rows;
  SwapUpdateFn update;
  bool noWrap;

  int count() const { return static_cast<int>(rows.size()); }
  // Positions count from 1; one outside the list gives an empty value instead of reading past the
  // rows, so update must cope with that.
  const core::Value& row(int idx) const {
    static const core::Value nil;
    return idx >= 1 && idx <= count() ? rows[static_cast<std::size_t>(idx) - 1] : nil;
  }
};

void setIdx(engine::Node& view, int idx) { SetBoundField(view, "curDataIdx", core::Value(static_cast<double>(idx))); }

void showButtons(const Swap& s) {
  engine::Node* left = BoundNode(*s.view, "btSwapLeft");
  engine::Node* right = BoundNode(*s.view, "btSwapRight");
  const int idx = SwapDataIdx(*s.view);
  const bool several = s.count() >= 2;
  // Without a second record both buttons go; otherwise each is hidden only at its own end of the
  // list.
  if (left) left->setVisible(several && idx != 1);
  if (right) right->setVisible(several && idx != s.count());
}

void slide(const std::shared_ptr<Swap>& s, int dir) {
  using namespace engine;
  const float x = s->home.x;
  std::weak_ptr<Swap> weak = s;
  // Held weakly, so a running animation does not prolong the paging; if the paging has gone, the
  // content is left unchanged.
  auto change = CallFunc::create([weak, dir] {
    auto sw = weak.lock();
    if (!sw) return;
    // Read when the content changes, not at the click, so the latest index is the one shown.
    const int idx = SwapDataIdx(*sw->view);
    if (sw->update) sw->update(sw->row(idx), idx);
    if (sw->noWrap) showButtons(*sw);
    // Jumps to the opposite side while faded out. For dir +1 the content leaves towards home.x +
    // 434 and comes back from home.x - 434.
    sw->moving->setPosition(sw->home.x - static_cast<float>(dir) * kSwapDistance, sw->home.y);
  });
  auto out = Spawn::create(
      {FadeTo::create(kSwapTime, 0),
       EaseAction::create(MoveTo::create(kSwapTime, Vec2(x + static_cast<float>(dir) * kSwapDistance, s->home.y)),
                          Ease::CubicIn)});
  auto in = Spawn::create(
      {FadeTo::create(kSwapTime, 255), EaseAction::create(MoveTo::create(kSwapTime, s->home), Ease::CubicOut)});
  s->moving->runAction(Sequence::create({out, DelayTime::create(1.0f / 60), change, in}));
}

}  // namespace

int SwapDataIdx(engine::Node& view) { return core::wholeOr(BoundField(view, "curDataIdx"), 0); }

void SetSwapDataAction(engine::Node& view, std::vector<core::Value> dataAry, int first, SwapUpdateFn update,
                       bool noWrap, engine::Node* moving) {
  auto s =
      std::make_shared<Swap>(Swap{&view, moving ? moving : &view, {}, std::move(dataAry), std::move(update), noWrap});
  // Taken before any slide runs; later slides measure from it, so they do not add up to a drift.
  s->home = s->moving->getPosition();
  auto list = core::Table::make();
  for (const core::Value& r : s->rows) list->push(r);
  SetBoundField(view, "dataAry", core::Value(list));
  setIdx(view, first);
  auto* left = dynamic_cast<engine::ui::Widget*>(BoundNode(view, "btSwapLeft"));
  auto* right = dynamic_cast<engine::ui::Widget*>(BoundNode(view, "btSwapRight"));
  if (s->count() < 2) {
    if (left) left->setVisible(false);
    if (right) right->setVisible(false);
  } else {
    // The buttons' handlers hold the paging: it lasts as long as they do.
    auto step = [s](int dir) {
      const int n = s->count();
      int idx = SwapDataIdx(*s->view) + dir;
      // Wraps at both ends: with 3 records, a step on from 3 gives 4 and so 1, and a step back
      // from 1 gives 0 and so 3.
      if (idx < 1) idx = n;
      if (idx > n) idx = 1;
      setIdx(*s->view, idx);
      slide(s, dir);
    };
    if (left) left->addClickEventListener([step](engine::ui::Widget*) { step(-1); });
    if (right) right->addClickEventListener([step](engine::ui::Widget*) { step(+1); });
  }
  // The first record is shown without a slide, after the fields are set, so update can already
  // read them.
  if (s->update) s->update(s->row(first), first);
  // Comes after the index field is set, because showButtons reads it.
  if (noWrap) showButtons(*s);
}

void registerSwapDataAction() {
  ServiceCatalog::instance().extendModule("component", "viewUtil", [](ServiceModule& m) {
    m.method("SetSwapDataAction", core::function([](core::Args a) {
               auto node = [](const core::Value& v) {
                 return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
               };
               engine::Node* view = node(core::arg(a, 0));
               if (!view) core::raise("SetSwapDataAction: bad argument #1 (Node expected)");
               std::vector<core::Value> rows;
               if (core::arg(a, 1).isTable()) {
                 // Only the array part is taken; named keys in the table are not records.
                 const auto& part = core::arg(a, 1).asTable().arrayPart();
                 rows.assign(part.begin(), part.end());
               }
               SwapUpdateFn update;
               if (core::arg(a, 3).isCallable())
                 update = [fn = core::arg(a, 3).callableRef()](const core::Value& row, int idx) {
                   fn->invoke(row, static_cast<double>(idx));
                 };
               SetSwapDataAction(*view, std::move(rows), core::clampWhole(core::arg(a, 2), 1), std::move(update),
                                 core::arg(a, 4).truthy(), node(core::arg(a, 5)));
             }));
  });
}

}  // namespace app::ViewUtil
