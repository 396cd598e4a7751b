/*
 * Runs the season window: a tab click reaches openPage, which drops the old page and creates the
 * one named for that tab, handing it a function that closes the window. Dots are worked out from
 * the pages' class entries and not from page objects, so a tab can show one before its page was
 * ever opened. Tabs count from 1 and the arrays from 0, hence the subtractions of 1.
 */
#include "app/views/war/season/uiseason.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/ui/scroll_view.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace warseason {

using namespace app::nodebits;

namespace {

// Gives null for a number outside the tabs and for a tab with an empty name, such as the fifth;
// callers test for it before using an entry.
const app::Tab::PageClass* pageOf(int tab) {
  if (tab < 1 || tab > UISeason::kTabs) return nullptr;
  const char* name = UISeason::TabViewName[static_cast<std::size_t>(tab) - 1];
  return *name ? app::Tab::pageClass(name) : nullptr;
}

}  // namespace

bool UISeason::IsHaveDot() {
  const app::Tab::PageClass* cls = app::Tab::pageClass(kViewName);
  return cls && cls->IsHaveDot && cls->IsHaveDot();
}

app::Tab::TagMap UISeason::ListenTag() { return app::Tab::ListenTagMap(kViewName); }

void UISeason::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = war::parentArg(args);
  tab_ = app::Tab::create();
  for (int i = 1; i <= kTabs; ++i)
    tab_->AddTabButton(core::Ref<engine::ui::Button>(boundButton(*this, "btTab", i)), [this](int pos) {
      openPage(pos);
      return true;
    });
  // A creation index without a button selects nothing.
  const double first = core::arg(args, 1).isNil() ? 1 : core::arg(args, 1).numberOr(0);
  // Without an index tab 1 opens. A value that is not a number reads as 0, and 0, 9 or 2.5 are no
  // whole number from 1 to 8, so no page opens. selectTab differs: it falls back to tab 1.
  if (std::optional<int> index = core::wholeIn<int>(first, {1, kTabs}))
    tab_->ClickTabButton(boundButton(*this, "btTab", *index));
  onClick(bound(*this, "btClose"), [this] { close(); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));

  for (int i = 1; i <= kTabs; ++i) refreshDot(i);
  app::Tab::TagMap tags = ListenTag();
  if (!tags.tags.empty())
    app::ViewUtil::ListenPlayerDataChange(
        this, app::ViewUtil::PlayerDataTags(tags.tags),
        [this, pages = std::move(tags.pages)](const core::Value& tag, const core::Value&) {
          if (!tag.isText()) return;
          auto it = pages.find(std::string(tag.asText()));
          if (it == pages.end()) return;
          // Only the tabs whose pages listen to the changed tag are worked out again.
          for (int pos : it->second) refreshDot(pos);
        });
  const app::Tab::PageClass* hero = pageOf(kLimitedHeroTab);
  // This has to come before arrangeTabButtons, which places the buttons by which of them are
  // visible.
  show(bound(*this, "btTab", kLimitedHeroTab), hero && hero->IsShowing && hero->IsShowing());

  // The column's height and the first button's place are kept as the layout gives them, before
  // arrangeTabButtons changes both.
  if (auto* column = boundAs<engine::ui::ScrollView>(*this, "scrollViewTab"))
    innerHeight_ = column->getInnerContainerSize().height;
  if (engine::Node* bt = bound(*this, "btTab", 1)) firstY_ = bt->getPosition().y;
  arrangeTabButtons();
}

void UISeason::selectTab(double index) {
  std::optional<int> tab = core::wholeIn<int>(index, {1, kTabs});
  engine::ui::Button* bt = tab ? boundButton(*this, "btTab", *tab) : nullptr;
  if (!bt) bt = boundButton(*this, "btTab", 1);
  if (tab_ && bt) tab_->ClickTabButton(bt);
}

void UISeason::close() { war::closePopup(*this); }

// The old page goes before any check, so a tab without a page leaves the area empty. The catalog
// is asked under a longer name than createView: war.season.uiseasontask is looked up as
// app.views.war.season.uiseasontask.
void UISeason::openPage(int tab) {
  if (page_) {
    page_->removeFromParent();
    page_ = nullptr;
  }
  const std::string name = TabViewName[static_cast<std::size_t>(tab) - 1];
  engine::Node* holder = bound(*this, "ndTabView");
  // A page this build lacks shows nothing.
  if (name.empty() || !holder || !app::ModuleCatalog::instance().hasView("app.views." + name)) return;
  const core::Value closer(app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) { close(); }), true));
  core::Ref<app::ViewBase> page = getApp().createView(name, core::Args(&closer, 1));
  if (!page) return;
  holder->addChild(page);
  page_ = page;
}

void UISeason::refreshDot(int tab) {
  engine::ui::Button* bt = boundButton(*this, "btTab", tab);
  if (!bt) return;
  ++dotCounts_[static_cast<std::size_t>(tab) - 1];
  const app::Tab::PageClass* page = pageOf(tab);
  show(bound(*bt, "imgDot"), page && page->IsHaveDot && page->IsHaveDot());
}

// Closes the gaps hidden buttons leave. With only the limited-hero button hidden, missing is 1:
// the first button moves down by 75, the others follow at steps of 75, and the content becomes 75
// shorter, so the first button keeps its distance from the top.
void UISeason::arrangeTabButtons() {
  int visible = 0;
  for (int tab : ButtonArrange)
    if (engine::Node* bt = bound(*this, "btTab", tab); bt && bt->isVisible()) ++visible;
  const int missing = static_cast<int>(ButtonArrange.size()) - visible;
  int k = 0;
  for (int tab : ButtonArrange) {
    engine::Node* bt = bound(*this, "btTab", tab);
    if (!bt || !bt->isVisible()) continue;
    bt->setPosition({bt->getPosition().x, firstY_ - BUTTON_SPACE * static_cast<float>(k + missing)});
    ++k;
  }
  if (auto* column = boundAs<engine::ui::ScrollView>(*this, "scrollViewTab")) {
    engine::Size inner = column->getInnerContainerSize();
    // Starting from the kept height, not the current one, lets this run again without shrinking
    // the column further.
    inner.height = innerHeight_ - BUTTON_SPACE * static_cast<float>(missing);
    column->setInnerContainerSize(inner);
  }
}

void registerUISeason() {
  app::registerView<UISeason>(UISeason::kViewName);
  // The page names are filed under the window's own name, the key that IsHaveDot and ListenTag
  // use.
  std::vector<std::string> names(UISeason::TabViewName.begin(), UISeason::TabViewName.end());
  app::Tab::initAutoTabView(UISeason::kViewName, std::move(names));
}

}  // namespace warseason
