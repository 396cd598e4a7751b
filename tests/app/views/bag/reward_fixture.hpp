#pragma once
// The bag views' app: the drop tests' app (item manager over the shipped
// and fixture tables, stand-ins for currencies, heroes and soldiers), the
// layouts of the source tree, a running scene, the bag views registered,
// the popup close time set and the reward flights recorded.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/drop/drop_fixture.hpp"

namespace bagtest {

using core::Value;

class RewardFixture : public droptest::DropFixture {
 protected:
  void SetUp() override {
    DropFixture::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    app::ViewUtil::ResetCalls();
    app::registerRichText();
    app::registerUIEmptyView();
    bag::registerBagViews();
    app::setSetting("Client_UIBagGet_CloseTime", Value(3));
    flights.clear();
    bag::setRewardFlight([this](const Value& d, engine::Node&) { flights.push_back(bag::dropOf(d)); });
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    step(0);
  }
  void TearDown() override {
    bag::setRewardFlight({});
    app::resetGlobalSettings();
    app::SecondaryView::Reset();
    scene_ = nullptr;
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    DropFixture::TearDown();
  }

  // Seconds of frames at 60 a second.
  static void step(float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0f / 60);
  }
  static void tap(engine::Node& n) {
    const engine::Size s = n.getContentSize();
    engine::Director::instance().eventDispatcher().tap(n.convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // A list of n rewards {type, param, amount}: gold, then items 101.
  static Value rewardList(int n) {
    auto list = core::Table::make();
    for (int i = 0; i < n; ++i)
      list->set(Value(i + 1.0), Value(core::Table::map({{Value("type"), Value(i % 2 ? 4 : 1)},
                                                        {Value("param"), Value(i % 2 ? 101 : 1)},
                                                        {Value("amount"), Value(10.0 * (i + 1))}})));
    return Value(list);
  }
  // A label's text, or a rich text's mark-up.
  static std::string text(engine::Node& view, const char* name, std::optional<double> index = std::nullopt) {
    engine::Node* n = index ? app::ViewUtil::BoundNode(view, name, *index) : app::ViewUtil::BoundNode(view, name);
    if (auto* rich = dynamic_cast<app::RichText*>(n)) return rich->getString();
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  bool isOpen(const engine::Node* view) const {
    for (const auto& e : app::SecondaryView::openingView())
      if (e.view.get() == view) return true;
    return false;
  }

  std::vector<drop::Drop> flights;
  core::Ref<engine::Node> scene_;
};

}  // namespace bagtest
