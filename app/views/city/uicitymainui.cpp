#include "app/views/city/uicitymainui.hpp"

#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/worldmap/ui/workbuttons.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

struct ControlPlace {
  const char* name;
  const char* text;
  const char* managerKey;
  float x, y;
  bool lifts;
};

// Top-left column of round buttons; the lower three move up when no
// activity row sits above them.
const ControlPlace kControls[] = {
    {"btMail", "邮件", "mail.mailmgr", 40, 560, false},
    {"btActivity", "活动", "activity.activitymgr", 110, 560, false},
    {"btChat", "聊天", "chat.chatmgr", 40, 490, true},
    {"btRank", "排行", "", 110, 490, true},
    {"btTask", "任务", "quest.questmgr", 40, 420, true},
};

}  // namespace

UICityMainUi::UICityMainUi(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

void UICityMainUi::onCreate(core::Args) {
  for (const ControlPlace& s : kControls) {
    auto b = engine::ui::Layout::create();
    b->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    b->setBackGroundColor(engine::Color3B{46, 58, 86});
    b->setBackGroundColorOpacity(230);
    b->setContentSize({60, 60});
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition({s.x, s.y});
    b->setName(s.name);
    auto t = engine::ui::Text::create(s.text, "", 18);
    t->setTextColor(engine::ui::Color4B{245, 235, 210, 255});
    t->setPosition({30, 30});
    b->addChild(t);
    addChild(b);
    controls_.push_back({s.name, s.managerKey, core::Ref<engine::Node>(b.get()), {s.x, s.y}, s.lifts});
  }
  addChild(worldmap::WorkButtons::create(getApp()));
  app::ViewUtil::ListenPlayerDataChange(this, {"player"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("tick", [this](float dt) {
    elapsed_ += dt;
    if (elapsed_ <= 1) return;
    elapsed_ = 0;
    onUpdate();
  });
}

UICityMainUi::Control* UICityMainUi::find(const std::string& name) {
  for (Control& c : controls_)
    if (c.name == name) return &c;
  return nullptr;
}

const UICityMainUi::Control* UICityMainUi::find(const std::string& name) const {
  for (const Control& c : controls_)
    if (c.name == name) return &c;
  return nullptr;
}

void UICityMainUi::init(bool showActive) {
  for (Control& c : controls_)
    c.node->setPosition(c.lifts && !showActive ? engine::Vec2(c.home.x, c.home.y + kLift) : c.home);
  onUpdate();
}

void UICityMainUi::onUpdate() {
  auto& data = *getApp().getManagerAs<playerdata::PlayerDataMgr>(playerdata::PlayerDataMgr::kKey);
  auto p = data.GetPlayerDataOne("player");
  const double level = p ? p->member("level").numberOr(0) : 0;
  for (Control& c : controls_) {
    bool shown = c.managerKey.empty() || getApp().optionalManager(c.managerKey);
    if (c.name == "btRank") shown = level >= kRankLevel;
    c.node->setVisible(shown);
  }
}

bool UICityMainUi::rankShown() const { return controlShown("btRank"); }

bool UICityMainUi::controlShown(const std::string& name) const {
  const Control* c = find(name);
  return c && c->node->isVisible();
}

float UICityMainUi::liftOf(const std::string& name) const {
  const Control* c = find(name);
  return c ? c->node->getPosition().y - c->home.y : 0;
}

core::Value UICityMainUi::call(std::string_view method, core::Args args) {
  if (method == "init") {
    init(core::arg(args, 0).truthy());
    return {};
  }
  return ViewBase::call(method, args);
}

void registerCityMainUi() { app::registerView<UICityMainUi>(UICityMainUi::kViewName); }

}  // namespace city
