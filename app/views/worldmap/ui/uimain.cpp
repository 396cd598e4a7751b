#include "app/views/worldmap/ui/uimain.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "core/format.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

constexpr int kFuncDefCity = 1;
constexpr int kFuncDefTransport = 2;
constexpr int kFuncDefTavern = 6;
constexpr int kFuncDefBarrack = 7;
constexpr float kQuickStep = 90;
const engine::Color3B kGrey{110, 110, 110};
const engine::Color3B kWhite{255, 255, 255};

core::Ref<engine::ui::Layout> panel(engine::Size size, engine::Color3B colour, std::uint8_t opacity) {
  auto p = engine::ui::Layout::create();
  p->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  p->setBackGroundColor(colour);
  p->setBackGroundColorOpacity(opacity);
  p->setContentSize(size);
  return p;
}

core::Ref<engine::ui::Text> label(const std::string& text, float size, engine::ui::Color4B colour) {
  auto t = engine::ui::Text::create(text, "", size);
  t->setTextColor(colour);
  return t;
}

// Every control of the bar takes its touch, so a tap never reaches the map.
void onTap(engine::ui::Widget& w, std::function<void()> fn) {
  w.setTouchEnabled(true);
  w.setSwallowTouches(true);
  w.addTouchEventListener([fn = std::move(fn)](engine::ui::Widget*, engine::ui::TouchEventType type) {
    if (type == engine::ui::TouchEventType::Ended) fn();
  });
}

}  // namespace

double ActPointPercent(double current, double maxPoint) {
  if (!(maxPoint > 0)) return 0;
  return std::min(current * 100 / maxPoint, 100.0);
}

double ExpRingPercent(double exp, double limit) {
  if (!(limit > 0)) return 100;
  return std::max(std::min(exp / limit * 100, 100.0), 1.0);
}

UIMain::UIMain(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

UIMain::Switches UIMain::SwitchesFor(int uiType) { return {uiType != CAMPAIGN, uiType == MAP, uiType == CITY}; }

void UIMain::onCreate(core::Args) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  auto strip = panel({screen.width, 96}, engine::Color3B{18, 22, 32}, 210);
  strip->setName("ndQuickBarBg");
  addChild(strip);

  auto city = getApp().getManagerAs<city::CityMgr>(city::CityMgr::kKey);
  auto quickBar = engine::Node::create();
  quickBar->setName("ndQuickBar");
  quickBar->setPosition(250, 8);
  addChild(quickBar);
  for (std::size_t i = 0; i < std::size(kQuickBarFunc); ++i) {
    const int func = kQuickBarFunc[i];
    Quick q;
    q.func = func;
    auto bt = engine::ui::Layout::create();
    bt->setContentSize({84, 84});
    bt->setPosition({static_cast<float>(i) * kQuickStep, 0});
    onTap(*bt, [this, func] { tapQuick(func); });
    auto icon = engine::assets::makeSprite("#mainmenu/func_" + std::to_string(func) + ".png");
    icon->setAnchorPoint({0, 0});
    icon->setPosition(6, 20);
    icon->setName("iconSpr");
    bt->addChild(icon);
    std::string name = func == Func_Country ? "国家" : "";
    if (func != Func_Country) {
      const core::Value tmpl = city->GetBuildingTmplOne("func", func);
      if (tmpl.isTable()) name = core::toDisplayText(tmpl.asTable().get("name"));
    }
    q.label = label(name, 16, engine::ui::Color4B{235, 225, 200, 255});
    q.label->setPosition({42, 10});
    bt->addChild(q.label);
    q.dot = engine::assets::makeSprite("#mainmenu/dot.png");
    q.dot->setPosition(74, 80);
    q.dot->setVisible(false);
    bt->addChild(q.dot);
    quickBar->addChild(bt);
    q.button = core::Ref<engine::Node>(bt.get());
    quick_.push_back(std::move(q));
  }

  // Player block on the left: name, level and the action points.
  auto player = panel({230, 88}, engine::Color3B{40, 48, 70}, 235);
  player->setPosition(4, 4);
  player->setName("playerInfoBg");
  addChild(player);
  playerName_ = label("", 20, engine::ui::Color4B{255, 255, 255, 255});
  playerName_->setAnchorPoint({0, 0.5f});
  playerName_->setPosition({12, 68});
  player->addChild(playerName_);
  playerLevel_ = label("", 18, engine::ui::Color4B{255, 220, 120, 255});
  playerLevel_->setAnchorPoint({0, 0.5f});
  playerLevel_->setPosition({12, 44});
  player->addChild(playerLevel_);
  auto actIcon = engine::assets::makeSprite("#mainmenu/actpoint.png");
  actIcon->setPosition(22, 18);
  player->addChild(actIcon);
  actBar_ = engine::ui::LoadingBar::create("#mainmenu/bar_fill.png", 0);
  actBar_->setAnchorPoint({0, 0.5f});
  actBar_->setPosition({40, 18});
  player->addChild(actBar_);
  actPt_ = label("", 16, engine::ui::Color4B{255, 255, 255, 255});
  actPt_->setPosition({40 + 46, 19});
  player->addChild(actPt_);

  // The map switches on the right.
  auto makeSwitch = [&](const char* name, const char* text, engine::Color3B colour, std::function<void()> tap) {
    auto b = panel({110, 80}, colour, 240);
    onTap(*b, std::move(tap));
    b->setName(name);
    b->setPosition(screen.width - 118, 8);
    auto t = label(text, 20, engine::ui::Color4B{255, 255, 255, 255});
    t->setPosition({55, 40});
    b->addChild(t);
    addChild(b);
    return core::Ref<engine::Node>(b.get());
  };
  toWar_ = makeSwitch("btnTransfer", "国战", engine::Color3B{150, 50, 40}, [this] { onWarButton(); });
  toWar_->setPosition(screen.width - 236, 8);
  toCity_ = makeSwitch("btnEnterCity", "回城", engine::Color3B{60, 110, 60}, [] {
    if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("city.uicity");
  });
  outCity_ = makeSwitch("btOutCity", "出城", engine::Color3B{60, 90, 140}, [this] { onOutCity(); });

  app::ViewUtil::ListenPlayerDataChange(this, {"player", "homebuilding", "actPoint", "item"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  elapsed_ = 1;
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("tick", [this](float dt) {
    elapsed_ += dt;
    if (elapsed_ <= 1) return;
    elapsed_ = 0;
    onUpdate();
  });
}

bool UIMain::funcOpen(int func) {
  auto guide = getApp().optionalManager("guide.guidemanager");
  return guide && guide->invoke("IsFuncOpen", core::Value(func)).truthy();
}

bool UIMain::buildingBuilt(int func) {
  auto city = getApp().getManagerAs<city::CityMgr>(city::CityMgr::kKey);
  const core::Value tmpl = city->GetBuildingTmplOne("func", func);
  return tmpl.isTable() && city->GetBuildingLevel(tmpl.asTable().get("id").numberOr(0)) > 0;
}

bool UIMain::quickGrey(int func) const {
  for (const Quick& q : quick_)
    if (q.func == func) return q.grey;
  return true;
}

bool UIMain::quickDot(int func) const {
  for (const Quick& q : quick_)
    if (q.func == func) return q.dot->isVisible();
  return false;
}

void UIMain::init(int uiType, const core::Value& scene) {
  typeUI_ = uiType;
  initScene_ = scene;
  onUpdate();
}

void UIMain::onUpdate() {
  auto city = getApp().getManagerAs<city::CityMgr>(city::CityMgr::kKey);
  const Switches sw = SwitchesFor(typeUI_);
  toWar_->setVisible(sw.toWar && funcOpen(kFuncDefTransport));
  toCity_->setVisible(sw.toCity && funcOpen(kFuncDefCity));
  outCity_->setVisible(sw.outCity && funcOpen(kFuncDefTransport));

  for (Quick& q : quick_) {
    const bool hasTmpl = q.func == Func_Country || city->GetBuildingTmplOne("func", q.func).isTable();
    bool grey = !hasTmpl;
    bool dot = false;
    if (hasTmpl) switch (q.func) {
        case Func_Country: grey = !funcOpen(kFuncDefTransport); break;
        case city::CityMgr::BuildingFunc_Tavern: grey = !funcOpen(kFuncDefTavern); break;
        case city::CityMgr::BuildingFunc_Barrack: grey = !funcOpen(kFuncDefBarrack); break;
        case city::CityMgr::BuildingFunc_Blacksmith: grey = !buildingBuilt(q.func); break;
        case city::CityMgr::BuildingFunc_Storage: {
          grey = !buildingBuilt(q.func);
          auto items = getApp().optionalManager("item.itemmanager");
          dot = items && items->invoke("HaveItemNew").truthy();
          break;
        }
        default: break;
      }
    q.grey = grey;
    q.dot->setVisible(dot);
    q.button->setColor(grey ? kGrey : kWhite);
    q.button->setCascadeColorEnabled(true);
  }

  auto& data = *getApp().getManagerAs<playerdata::PlayerDataMgr>(playerdata::PlayerDataMgr::kKey);
  if (auto p = data.GetPlayerDataOne("player")) {
    playerName_->setString(core::toDisplayText(p->member("name")));
    playerLevel_->setString("Lv." + core::formatNumber(p->member("level").numberOr(0)));
  }
  auto act = getApp().getManagerAs<actpoint::ActPointMgr>(actpoint::ActPointMgr::kKey);
  const int code = currency::CURRENCY_TYPE::ActionPt;
  const double n = act->GetCurrentActPoint(code).value_or(
      getApp().getManagerAs<currency::CurrencyManager>(currency::CurrencyManager::kKey)->GetCurrency(code));
  const auto* recover = act->GetRecoverTmpl(code);
  const double maxPoint = recover ? recover->maxPoint : 0;
  actPt_->setString(core::formatNumber(n) + "/" + core::formatNumber(maxPoint));
  actPercent_ = ActPointPercent(n, maxPoint);
  actBar_->setPercent(static_cast<float>(*actPercent_));
}

std::string UIMain::actPointText() const { return actPt_->getString(); }

void UIMain::tapQuick(int func) {
  auto city = getApp().getManagerAs<city::CityMgr>(city::CityMgr::kKey);
  auto bad = [](const std::string& t) {
    if (app::hasService<app::Toasts>()) app::toasts().show(t, false);
  };
  if (func == Func_Country) {
    if (!funcOpen(kFuncDefTransport)) {
      bad("需要开启世界地图");
      return;
    }
    if (typeUI_ == CAMPAIGN) {
      if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene(kCountryScene);
      return;
    }
    wargate::CheckHaveCountry(
        getApp(),
        [this] {
          auto enter = app::ViewUtil::SafeAckFunc(this, core::function([](core::Args) {
                                                    if (app::hasService<app::SceneEntry>())
                                                      app::sceneEntry().enterScene(kCountryScene);
                                                  }));
          app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_VisitCountryOnce, core::Args{}, true,
                                                     core::Value(enter));
        },
        this);
    return;
  }
  if (func == city::CityMgr::BuildingFunc_Tavern || func == city::CityMgr::BuildingFunc_Barrack) {
    if (!funcOpen(func == city::CityMgr::BuildingFunc_Tavern ? kFuncDefTavern : kFuncDefBarrack)) {
      bad("功能暂未开启");
      return;
    }
    city->OpenFuncView(func);
    return;
  }
  const core::Value tmpl = city->GetBuildingTmplOne("func", func);
  if (!tmpl.isTable()) return;
  const bool opensUnbuilt = func == city::CityMgr::BuildingFunc_Hero || func == city::CityMgr::BuildingFunc_Soldier ||
                            func == city::CityMgr::BuildingFunc_Team;
  if (opensUnbuilt || buildingBuilt(func)) {
    city->OpenFuncView(func);
    return;
  }
  std::string text = "{1}尚未建造";
  text.replace(text.find("{1}"), 3, core::toDisplayText(tmpl.asTable().get("name")));
  bad(text);
}

void UIMain::onWarButton() {
  wargate::CheckHaveCountry(
      getApp(), [this] { wargate::doEnterWorld(getApp(), this); }, this);
}

void UIMain::onOutCity() {
  getApp().getManagerAs<city::CityMgr>(city::CityMgr::kKey)->lastBgInfo = {};
  if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("worldmap.mapscene");
}

core::Value UIMain::call(std::string_view method, core::Args args) {
  if (method == "init") {
    init(static_cast<int>(core::arg(args, 0).numberOr(0)), core::arg(args, 1));
    return {};
  }
  return ViewBase::call(method, args);
}

void registerUIMain() { app::registerView<UIMain>(UIMain::kViewName); }

}  // namespace worldmap
