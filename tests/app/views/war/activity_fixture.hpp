#pragma once
// The war activities' windows' app: the war models on the sample season
// map, the drop model, the empty view and the real flag view, over a plain
// running scene at the server's noon, with the player in country 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/models/drop/registration.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/campaignmap/campaignmap_scene_fixture.hpp"

namespace activitytest {

using app::nodebits::bound;
using campaignmaptest::Fields;
using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;

// The server's midnight of the test day (zone 0).
inline constexpr double kMidnight = static_cast<double>(kNoon) - 12 * 3600;

class ActivityViews : public campaignmaptest::CampaignMapSceneFixture {
 protected:
  void SetUp() override {
    CampaignMapSceneFixture::SetUp();
    seasonOne();
  }
  void registerMore(testsupport::StandIns& s) override {
    drop::registerDropModels();
    app::registerUIEmptyView();
    app::registerView<alliance::UIFlag>(alliance::UIFlag::kViewName);
    registerWindows(s);
  }
  virtual void registerWindows(testsupport::StandIns&) {}
  // The layouts are under res/.
  bool withArt() const override { return true; }

  // Moves both clocks on by seconds, a frame at a time of at most 0.5 s.
  void advance(double seconds) {
    while (seconds > 0) {
      const double step = std::min(seconds, 0.5);
      seconds -= step;
      frames(1, static_cast<float>(step));
    }
  }
  // A reply or push of the server: number with the fields in order.
  void serverSends(int number, const std::vector<Value>& fields) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    for (const Value& f : fields) m->Write(f);
    wire.serverSends(m);
    frames(1);
  }
  std::vector<std::string> sent(int number) const { return wire.sent(number); }

  template <class T>
  T* find() const {
    for (const auto& child : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(child.get())) return v;
    return nullptr;
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<none>");
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  Value sceneValue() { return Value(core::Ref<core::HostObject>(scene_)); }
  // The popup of that view made over the running scene.
  template <class T>
  T& open(const char* name, std::vector<Value> more = {}) {
    std::vector<Value> args{sceneValue()};
    args.insert(args.end(), more.begin(), more.end());
    app_->createView(name, core::Args(args.data(), args.size()));
    frames(2);
    T* made = nullptr;
    // The newest: a closed one may still be leaving.
    for (const auto& child : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(child.get())) made = v;
    if (!made) throw std::runtime_error(std::string("no window ") + name);
    return *made;
  }
};

}  // namespace activitytest
