/*
 * Builds the overlay's frame and switches between its three tabs. onCreate lays the grey layer and
 * adds a button per tab; _clickTabBt restyles the buttons and runs the callback stored under the
 * chosen index, which closes the other two tabs and opens its own. A tab's constructor adds its
 * controls to this view and its destructor removes them, so resetting the tab's pointer is what
 * clears it from the screen.
 */
#include "app/debug/appdebugview.hpp"

#include <random>

#include "app/debug/debugtabs.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace appdebug {
namespace {

constexpr engine::Color3B kChosenTitle{255, 255, 255};
constexpr engine::Color3B kOtherTitle{0xbb, 0xbb, 0xbb};
constexpr engine::Color3B kGrey{0x99, 0x99, 0x99};
constexpr std::uint8_t kGreyOpacity = 0xbb;
constexpr engine::Color3B kWarning{0xff, 0x44, 0x44};

// Warning heights: not a battle, so any spread will do.
std::minstd_rand& warningHeights() {
  // Seeded once, on the first warning, then shared by all later ones.
  static std::minstd_rand gen(std::random_device{}());
  return gen;
}

}  // namespace

AppDebugView::AppDebugView(app::MyApp& app, std::string name, core::Args args)
    : app::ViewBase(app, std::move(name), args) {}

AppDebugView::~AppDebugView() = default;

engine::Size AppDebugView::screen() const { return engine::Director::instance().getVisibleSize(); }

void AppDebugView::onCreate(core::Args) {
  const engine::Size size = screen();
  core::printInfo("debugView open w/h %s/%s", core::formatNumber(size.width).c_str(),
                  core::formatNumber(size.height).c_str());
  // Takes no touches: a tap beside the overlay's controls reaches the game.
  core::Ref<engine::ui::Layout> grey = engine::ui::Layout::create();
  grey->setContentSize(size);
  grey->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  grey->setBackGroundColor(kGrey);
  grey->setBackGroundColorOpacity(kGreyOpacity);
  grey->setTouchEnabled(false);
  // Order -1 keeps the layer behind the buttons and lists.
  addChild(grey, -1);
  grey_ = grey;
  // The order of these calls fixes the indexes: console is 1, data 2, version 3.
  _createDebugTabButton("console", [this] {
    openConsole();
    closeData();
    closeVersion();
  });
  _createDebugTabButton("data", [this] {
    closeConsole();
    openData();
    closeVersion();
  });
  _createDebugTabButton("version", [this] {
    closeConsole();
    closeData();
    openVersion();
  });
  // Opens on the console. This has to follow the button calls, since an index past the end of
  // tabs_ is ignored.
  _clickTabBt(1);
  addHandler(engine::Node::Event::Exit, [this] {
    core::printInfo("debugView close");
    closeAll();
  });
}

void AppDebugView::_createDebugTabButton(const std::string& title, std::function<void()> select) {
  core::Ref<engine::ui::Button> bt = engine::ui::Button::create();
  bt->setTitleFontSize(kTitleSize);
  bt->setTitleText(title);
  bt->setAnchorPoint({0, 0.5f});
  bt->setPosition(nextTabX_, screen().height - kTabTop);
  // The width is read after the title is set, because it depends on the text: a button 200 wide at
  // 50 puts the next one at 50 + 200 + 50 = 300.
  nextTabX_ += bt->getContentSize().width + kTabGap;
  const int index = static_cast<int>(tabs_.size()) + 1;
  bt->addClickEventListener([this, index](engine::ui::Widget*) { _clickTabBt(index); });
  addChild(bt);
  tabs_.push_back(bt);
  selects_.push_back(std::move(select));
}

void AppDebugView::_clickTabBt(int index) {
  if (index < 1 || index > static_cast<int>(tabs_.size())) return;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const bool chosen = static_cast<int>(i) + 1 == index;
    // The chosen button is disabled, so a second tap on it does not run its selection again.
    tabs_[i]->setEnabled(!chosen);
    tabs_[i]->setTitleColor(chosen ? kChosenTitle : kOtherTitle);
  }
  const std::function<void()> select = selects_[static_cast<std::size_t>(index) - 1];
  if (select) select();
}

void AppDebugView::_popWarning(const std::string& text) {
  const engine::Size size = screen();
  core::Ref<engine::text::Label> label = engine::text::Label::createWithSystemFont(text, "", kWarningSize);
  label->setTextColor(kWarning);
  label->setAnchorPoint({0, 0.5f});
  // A height of 1080 gives a range of 100 to 980. Below 200 the upper bound would fall under the
  // lower one, which the distribution does not allow, so both become 100.
  const float low = kWarningMargin, high = std::max(low, size.height - kWarningMargin);
  const float y = std::uniform_real_distribution<float>(low, high)(warningHeights());
  label->setPosition(size.width, y);
  addChild(label, 10);
  // The label starts just past the right edge and stops once its own right end reaches x = 0, then
  // removes itself. No tab owns it, so switching tabs leaves it running.
  label->runAction(engine::Sequence::create(
      {engine::MoveTo::create(kWarningSeconds, {-label->getContentSize().width, y}), engine::RemoveSelf::create()}));
}

void AppDebugView::openConsole() {
  // A tab that is already open is kept with its state, not rebuilt.
  if (!console_) console_ = std::make_unique<ConsoleTab>(*this);
}
void AppDebugView::closeConsole() { console_.reset(); }

void AppDebugView::openData() {
  // The manager is dereferenced here, so it must be available before this tab opens.
  if (!data_) data_ = std::make_unique<DataTab>(*this, *getApp().manager<playerdata::PlayerDataMgr>());
}
void AppDebugView::closeData() { data_.reset(); }

void AppDebugView::openVersion() {
  if (!version_) version_ = std::make_unique<VersionTab>(*this, *getApp().manager<playerdata::PlayerDataMgr>());
}
void AppDebugView::closeVersion() { version_.reset(); }

void AppDebugView::closeAll() {
  closeConsole();
  closeData();
  closeVersion();
}

void registerAppDebugView() { app::registerView<AppDebugView>(AppDebugView::kViewName); }

}  // namespace appdebug
