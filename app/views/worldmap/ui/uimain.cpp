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
#include "engine/ui/radial_progress.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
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

engine::Node* UIMain::bound(std::string_view name) const {
  return app::ViewUtil::BoundNode(const_cast<UIMain&>(*this), name);
}

void UIMain::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  auto city = getApp().getManagerAs<city::CityMgr>(city::CityMgr::kKey);
  engine::Node* quickBar = bound("ndQuickBar");
  for (std::size_t i = 0; i < std::size(kQuickBarFunc); ++i) {
    const int func = kQuickBarFunc[i];
    const core::Value layout("ui/worldmap/map_main_funcbutton");
    core::Ref<app::ViewBase> cell = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
    if (!cell || !quickBar) continue;
    Quick q;
    q.func = func;
    cell->setPosition({static_cast<float>(i) * kQuickStep, 0});
    const std::string id = std::to_string(func);
    app::ViewUtil::SetSpriteFrame(app::ViewUtil::BoundNode(*cell, "iconSpr"), "mainmenu/func_" + id + ".png");
    app::ViewUtil::SetSpriteFrame(app::ViewUtil::BoundNode(*cell, "nameSpr"), "mainmenu/text_" + id + ".png");
    std::string name = func == Func_Country ? "国家" : "";
    if (func != Func_Country) {
      const core::Value tmpl = city->GetBuildingTmplOne("func", func);
      if (tmpl.isTable()) name = core::toDisplayText(tmpl.asTable().get("name"));
    }
    if (auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*cell, "lbName"))) t->setString(name);
    if (auto* touch = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*cell, "btComp")))
      onTap(*touch, [this, func] { tapQuick(func); });
    q.dot = app::ViewUtil::BoundNode(*cell, "sprDot");
    q.button = core::Ref<engine::Node>(cell.get());
    quickBar->addChild(cell);
    quick_.push_back(std::move(q));
  }

  playerName_ = dynamic_cast<engine::ui::Text*>(bound("playerName"));
  playerLevel_ = bound("ndPlayerLevel");
  actPt_ = bound("ndActPt");
  actBar_ = dynamic_cast<engine::ui::LoadingBar*>(bound("loadingBarActPt"));
  expRing_ = dynamic_cast<engine::ui::RadialProgress*>(bound("sprPlayerExpBar"));
  toWar_ = bound("btnTransfer");
  toCity_ = bound("btnEnterCity");
  outCity_ = bound("btOutCity");
  auto wire = [this](const char* name, std::function<void()> fn) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(name))) onTap(*w, std::move(fn));
  };
  wire("btnTransfer", [this] { onWarButton(); });
  wire("btnEnterCity", [] {
    if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("city.uicity");
  });
  wire("btOutCity", [this] { onOutCity(); });
  if (engine::Node* war = bound("imgWarActivity")) war->setVisible(false);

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
    if (q.func == func) return q.dot && q.dot->isVisible();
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
  if (toWar_) toWar_->setVisible(sw.toWar && funcOpen(kFuncDefTransport));
  if (toCity_) toCity_->setVisible(sw.toCity && funcOpen(kFuncDefCity));
  if (outCity_) outCity_->setVisible(sw.outCity && funcOpen(kFuncDefTransport));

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
    if (q.dot) q.dot->setVisible(dot);
    q.button->setColor(grey ? kGrey : kWhite);
    q.button->setCascadeColorEnabled(true);
  }

  auto& data = *getApp().getManagerAs<playerdata::PlayerDataMgr>(playerdata::PlayerDataMgr::kKey);
  if (auto p = data.GetPlayerDataOne("player")) {
    if (playerName_) playerName_->setString(core::toDisplayText(p->member("name")));
    if (playerLevel_)
      app::ViewUtil::SetSpriteFrameStr(*playerLevel_, core::formatNumber(p->member("level").numberOr(0)), -2);
    if (expRing_) {
      auto profile = getApp().optionalManager("player.playermgr");
      const double limit =
          profile ? profile->invoke("GetLevelMaxExp", p->member("level")).numberOr(0) : 0;
      expRing_->setPercentage(static_cast<float>(ExpRingPercent(p->member("exp").numberOr(0), limit)));
    }
  }
  auto act = getApp().getManagerAs<actpoint::ActPointMgr>(actpoint::ActPointMgr::kKey);
  const int code = currency::CURRENCY_TYPE::ActionPt;
  const double n = act->GetCurrentActPoint(code).value_or(
      getApp().getManagerAs<currency::CurrencyManager>(currency::CurrencyManager::kKey)->GetCurrency(code));
  const auto* recover = act->GetRecoverTmpl(code);
  const double maxPoint = recover ? recover->maxPoint : 0;
  actText_ = core::formatNumber(n) + "/" + core::formatNumber(maxPoint);
  if (actPt_) app::ViewUtil::SetSpriteFrameStr(*actPt_, actText_, -2);
  actPercent_ = ActPointPercent(n, maxPoint);
  if (actBar_) actBar_->setPercent(static_cast<float>(*actPercent_));
}

std::string UIMain::actPointText() const { return actText_; }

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
