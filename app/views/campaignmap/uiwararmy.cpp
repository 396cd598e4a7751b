/*
 * Shows marching army groups on the war map, with the route of the selected army, and the standing
 * figure of an idle one. onUpdate hands a UIWarArmy its group and redraws it, while a frame
 * callback moves it along the current leg by server time. A tap or ShowArmy selects an army
 * through open, and doClose undoes it; two static fields hold the one selection that the markers
 * share, so the open marker is closed before another opens. Route lines sit on a separate layer,
 * which is why cleanup removes them by hand.
 */
#include "app/views/campaignmap/uiwararmy.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/uiwararmysidebar.hpp"
#include "core/whole.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/node_marks.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

// Not an owning pointer: cleanup of the open marker clears it, so it does not outlive the object
// it points to.
UIWarArmy* UIWarArmy::curOpenArmy = nullptr;
std::optional<double> UIWarArmy::curShowArmyId;

void UIWarArmy::ResetShared() {
  curOpenArmy = nullptr;
  curShowArmyId.reset();
}

namespace {

[[maybe_unused]] const bool kResetListed = app::addStaticReset("UIWarArmy", &UIWarArmy::ResetShared);

constexpr double kTouchW = 65, kTouchH = 75;

warmap::Point pointOf(const core::Value& tmpl) { return {app::numberField(tmpl, "x"), app::numberField(tmpl, "y")}; }

double idOf(const core::Ref<core::HostObject>& r) { return app::numberField(r, "dataId"); }

template <class T>
T* hostAs(const core::Value& v) {
  return v.isHost() ? dynamic_cast<T*>(&v.asHost()) : nullptr;
}

}  // namespace

// ---- route line ----

LinePrint::LinePrint(warmap::Point p, warmap::Point q) { Update(p, q); }

// Moves an existing line to new ends without building it anew. The node sits at the midpoint,
// turned along the line, and the dots lie on its own x axis: from (0,0) to (60,80) it stands at
// (30,40) with dots laid out for length 100.
void LinePrint::Update(warmap::Point p, warmap::Point q) {
  from = p;
  to = q;
  setPosition(static_cast<float>((p.x + q.x) / 2), static_cast<float>((p.y + q.y) / 2));
  setRotation(static_cast<float>(warmap::LineRotation(p, q)));
  float w = 16;
  // The dot's width goes into LineDots. It comes from a dot already there, else from a trial
  // sprite; 16 serves when the image is missing or its width is not above 0.
  if (dots_.empty()) {
    if (auto probe = engine::assets::makeSprite(kDot)) w = probe->getContentSize().width;
  } else {
    w = dots_.front()->getContentSize().width;
  }
  if (!(w > 0)) w = 16;
  const std::vector<double> xs = warmap::LineDots(std::hypot(q.x - p.x, q.y - p.y), w);
  while (dots_.size() > xs.size()) {
    dots_.back()->removeFromParent();
    dots_.pop_back();
  }
  while (dots_.size() < xs.size()) {
    core::Ref<engine::Node> dot = engine::assets::makeSprite(kDot);
    // A plain node stands in for a missing image, so dots_ still gets one entry per position and
    // the last loop can index it.
    if (!dot) dot = engine::Node::create();
    dot->setAnchorPoint({0.5f, 0.5f});
    addChild(dot);
    dots_.push_back(dot);
  }
  for (std::size_t i = 0; i < xs.size(); ++i) dots_[i]->setPosition(static_cast<float>(xs[i]), 0);
}

// ---- skeleton of a hero ----

std::string ArmySkeleton(app::MyApp& app, double heroTmplId) {
  // No manager or no template gives an empty path, which the callers turn into no skeleton at all.
  // A path with no skeleton behind it gives the default one instead.
  auto heroes = app.managerIfAny<hero::HeroManager>();
  const core::Value tmpl = heroes ? heroes->GetHeroTemplate(heroTmplId) : core::Value();
  if (!tmpl.isTable()) return "";
  const core::Value walk = app::recordField(tmpl, "walkid");
  const core::Value id =
      walk.isNil() || (walk.isText() && walk.asText().empty()) ? app::recordField(tmpl, "resid") : walk;
  const std::string path = "skeleton/war/" + core::toDisplayText(id);
  return app::PortraitUtil::IsSkeletonExist(path) ? path : UIWarArmy::kDefaultSkeleton;
}

// ---- marching marker ----

UIWarArmy::~UIWarArmy() { onCleanupMarker(); }

// Arguments: the side bar, the layer for route lines and the map view. One of another type reads
// as null, and the steps that need it are skipped.
void UIWarArmy::onCreate(core::Args args) {
  sideBar_ = core::arg(args, 0);
  lineLayer_ = core::Ref<engine::Node>(hostAs<engine::Node>(core::arg(args, 1)));
  map_ = hostAs<CampaignMap>(core::arg(args, 2));
  app::ViewUtil::BindComponent(*this);
  // An army marches over the markers and their names.
  engine::setMeantToOverlap(*this, true);
  for (engine::Node* slot : boundList(*this, "ndArmy")) slotX_.push_back(slot->getPosition().x);
  onTapSwallowed(bound(*this, "lyBg"), [this] { onTap(); });
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("pos", [this](float dt) { onUpdatePos(dt); });
  app::ViewUtil::ListenPlayerDataChange(this, {CampaignMapMgr::CLOSEOPTVIEW},
                                        [this](const core::Value&, const core::Value&) { doClose(); });
  addHandler(engine::Node::Event::Cleanup, [this] { onCleanupMarker(); });
}

UIWarArmySideBar* UIWarArmy::sideBar() const { return hostAs<UIWarArmySideBar>(sideBar_); }

// The bar may be showing another marker's group, so it is hidden only while it belongs to this
// one.
void UIWarArmy::hideSideBarIfMine() {
  if (UIWarArmySideBar* bar = sideBar(); bar && bar->marker() == this) bar->Hide();
}

// A null group is stored and leaves the drawing as it was. Any other must hold at least one army,
// as redraw reads its first.
void UIWarArmy::onUpdate(ArmyGroupRef group) {
  armyInfo_ = std::move(group);
  if (!armyInfo_) return;
  if (curOpenArmy == this && armyInfo_->data.size() < 2) hideSideBarIfMine();
  // A selected army that left the group is no longer shown.
  if (showArmy_) {
    bool still = false;
    for (const auto& r : armyInfo_->data) still = still || idOf(r) == idOf(showArmy_);
    if (!still) showArmy_ = armyInfo_->data.front();
  }
  redraw();
}

void UIWarArmy::redraw() {
  const ArmyGroup& g = *armyInfo_;
  const std::vector<engine::Node*> slots = boundList(*this, "ndArmy");
  const warmap::Point a = pointOf(g.fromCityTmpl), b = pointOf(g.toCityTmpl);
  const std::string dir =
      app::ViewUtil::GetAnimationDirection({static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y)});
  looks_.assign(slots.size(), {});
  // Slot 0 shows the selected army if there is one, the others the group's armies by index; slots
  // beyond the group are hidden. With a selection, the slots after the first go to opacity 128,
  // about half, so the chosen army stands out.
  for (std::size_t k = 0; k < slots.size(); ++k) {
    core::Ref<core::HostObject> army = k < g.data.size() ? g.data[k] : nullptr;
    if (k == 0 && showArmy_) army = showArmy_;
    SlotLook& look = looks_[k];
    look.visible = army != nullptr;
    look.skeleton = army ? ArmySkeleton(getApp(), app::numberField(army, "heroTmplId")) : "";
    look.animation = "Move" + dir;
    look.opacity = showArmy_ && k > 0 ? 128 : 255;
    slots[k]->setVisible(look.visible);
    slots[k]->setCascadeOpacityEnabled(true);
    slots[k]->setOpacity(static_cast<std::uint8_t>(look.opacity));
    app::PortraitUtil::SetSkeletonAnima(
        slots[k], look.skeleton.empty() ? std::nullopt : std::optional<std::string>(look.skeleton), look.animation);
  }
  if (showArmy_) {
    show(*this, "lyHint", true);
    drawRoute();
  } else {
    show(*this, "lyHint", false);
    removeLines(1);
  }
  // The leg's end time and the number of cities in the first army's movePath go in, so the
  // count-down takes account of the stops after the current leg.
  const core::Ref<core::HostObject>& head = g.data.front();
  const double end =
      warmap::FinalArrival(g.moveEndTime, warmap::PathCities(app::textField(core::Value(head), "movePath")).size());
  if (engine::Node* time = bound(*this, "lbTime")) {
    time->setVisible(true);
    app::TimeUtil::SetTimeCountDown(*time, {}, end);
  }
  show(*this, "lbArmyAmt", false);

  // Widens the touch area to cover the extra armies. With slot offsets 0, 30 and -30 and slot 1 at
  // y 20, three armies give w = 65 + 30 + 30 = 125 and h = 75 + 20 = 95; the area then starts at x
  // -62.5 and slot 1 lands at -62.5 + 62.5 + 30 = 30.
  double w = kTouchW, h = kTouchH;
  if (g.data.size() > 2 && slotX_.size() > 2) w += std::abs(slotX_[2]);
  if (g.data.size() > 1 && slotX_.size() > 1) {
    w += std::abs(slotX_[1]);
    h += slots.size() > 1 ? slots[1]->getPosition().y : 0;
  }
  if (engine::Node* bg = bound(*this, "lyBg")) {
    bg->setContentSize({static_cast<float>(w), static_cast<float>(h)});
    bg->setPosition(static_cast<float>(-w / 2), bg->getPosition().y);
    // Slots stand at width / 2 + their layout x from the area's left edge.
    for (std::size_t k = 0; k < slots.size() && k < slotX_.size(); ++k)
      slots[k]->setPosition(bg->getPosition().x + static_cast<float>(w / 2) + slotX_[k], slots[k]->getPosition().y);
  }
}

void UIWarArmy::drawRoute() {
  const ArmyGroup& g = *armyInfo_;
  auto war = getApp().managerIfAny<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (war) {
    auto f = core::Table::make();
    f->set("cityId", showArmy_->member("cityId"));
    if (core::Ref<core::HostObject> city = data.GetPlayerDataOne("warcity", f.get()))
      if (engine::Node* name = bound(*this, "lbName")) {
        const core::Value a[] = {war->GetHomePlaceName(city->member("countryId")), showArmy_->member("name")};
        app::ViewUtil::SetLocalString(name, core::Args(a, 2));
      }
  }
  auto line = [this](int n, warmap::Point p, warmap::Point q) {
    // Lines are kept by number, so a redraw moves line n instead of creating it. A new one goes on
    // lineLayer_ and not under the marker, whose movement would drag it along.
    if (auto it = lineList.find(n); it != lineList.end()) {
      it->second->Update(p, q);
      return;
    }
    auto l = core::make<LinePrint>(p, q);
    if (lineLayer_) lineLayer_->addChild(l);
    lineList[n] = l;
  };
  warmap::Point end = pointOf(g.toCityTmpl);
  core::Value last = g.toCityTmpl;
  line(1, pointOf(g.fromCityTmpl), end);
  const std::vector<double> cities = warmap::PathCities(app::textField(core::Value(showArmy_), "movePath"));
  int n = 1;
  for (double city : cities) {
    const core::Value tmpl = war ? war->GetWarMapTmpl(city) : core::Value();
    if (!tmpl.isTable()) continue;
    line(++n, end, pointOf(tmpl));
    end = pointOf(tmpl);
    last = tmpl;
  }
  removeLines(n + 1);
  if (engine::Node* to = bound(*this, "lbToCityName")) {
    const core::Value a[] = {app::recordField(last, "name")};
    app::ViewUtil::SetLocalString(to, core::Args(a, 1));
  }
}

void UIWarArmy::removeLines(int from) {
  // lineList is ordered by number, so what follows lower_bound is at or above from; erase hands
  // back the next valid iterator.
  for (auto it = lineList.lower_bound(from); it != lineList.end();) {
    it->second->removeFromParent();
    it = lineList.erase(it);
  }
}

// Moves only once more than UPDATE_INTERVAL has built up, then counts from 0 again. The place
// comes from server time and not from dt, so skipped frames cause no drift. posPct and pos are
// written into the group itself.
void UIWarArmy::onUpdatePos(double dt) {
  acc_ += dt;
  if (!(acc_ > UPDATE_INTERVAL)) return;
  acc_ = 0;
  if (!armyInfo_) return;
  ArmyGroup& g = *armyInfo_;
  const auto [s, f] = app::SyncTimer::GetServerTime();
  g.posPct = warmap::PosPct(g.moveEndTime, static_cast<double>(s) + f, g.moveTime, true);
  g.pos = warmap::AlongFloored(pointOf(g.fromCityTmpl), pointOf(g.toCityTmpl), g.posPct);
  setPosition(static_cast<float>(g.pos.x), static_cast<float>(g.pos.y));
}

std::optional<warmap::Point> UIWarArmy::positionNow() const {
  if (!armyInfo_) return std::nullopt;
  const ArmyGroup& g = *armyInfo_;
  const auto [s, f] = app::SyncTimer::GetServerTime();
  const double pct = warmap::PosPct(g.moveEndTime, static_cast<double>(s) + f, g.moveTime, true);
  return warmap::AlongFloored(pointOf(g.fromCityTmpl), pointOf(g.toCityTmpl), pct);
}

void UIWarArmy::catchUp() {
  // Sets acc_ to the interval and adds it again, so the strict greater-than test passes and the
  // marker moves at once.
  acc_ = UPDATE_INTERVAL;
  onUpdatePos(UPDATE_INTERVAL);
}

void UIWarArmy::UpdateScale(double mapScale) { setScale(static_cast<float>(warmap::MarkerScale(mapScale))); }

// The static fields are set before the dispatch, so a listener that asks for the shown army gets
// the new one. The side bar opens only for groups of two or more. Callers must have a group set.
void UIWarArmy::open(const core::Ref<core::HostObject>& army) {
  curOpenArmy = this;
  showArmy_ = army;
  curShowArmyId = idOf(army);
  app::ViewUtil::DispatchPlayerDataChange(kChangeTag);
  redraw();
  if (map_) map_->MoveCamera(getPosition().x, getPosition().y, true);
  if (UIWarArmySideBar* bar = sideBar(); bar && armyInfo_->data.size() > 1) bar->Show(this, armyInfo_);
}

void UIWarArmy::onTap() {
  if (!armyInfo_ || armyInfo_->data.empty()) return;
  if (map_ && map_->mapView) {
    if (map_->mapView->m_bTouchMoved) return;
    map_->mapView->m_bTouch = false;
  }
  if (curOpenArmy == this) {
    doClose();
    return;
  }
  // doClose acts only while curOpenArmy still names that marker, so it has to come before open
  // overwrites the field.
  if (curOpenArmy) curOpenArmy->doClose();
  open(armyInfo_->data.front());
}

void UIWarArmy::ShowArmy(const core::Ref<core::HostObject>& army) {
  if (!armyInfo_ || !army) return;
  // By record id: the tutorial's cover hands out a new record on each read.
  core::Ref<core::HostObject> mine;
  for (const auto& r : armyInfo_->data)
    if (idOf(r) == idOf(army)) mine = r;
  if (!mine) return;
  if (curOpenArmy && curOpenArmy != this) curOpenArmy->doClose();
  open(mine);
}

void UIWarArmy::doClose() {
  // Markers that are not open return here, so the close message can go to all of them and only the
  // open one reacts.
  if (curOpenArmy != this) return;
  curOpenArmy = nullptr;
  curShowArmyId.reset();
  app::ViewUtil::DispatchPlayerDataChange(kChangeTag);
  hideSideBarIfMine();
  showArmy_ = nullptr;
  if (armyInfo_) redraw();
}

// Runs from the Cleanup event and again from the destructor; cleaned_ makes the second call do
// nothing. The dispatch is skipped once AppStatic is null.
void UIWarArmy::onCleanupMarker() {
  if (cleaned_) return;
  cleaned_ = true;
  if (curOpenArmy == this) {
    curOpenArmy = nullptr;
    curShowArmyId.reset();
    if (app::AppStatic) app::ViewUtil::DispatchPlayerDataChange(kChangeTag);
    hideSideBarIfMine();
  }
  removeLines(1);
}

std::vector<UIWarArmy::SlotLook> UIWarArmy::slotLooks() const { return looks_; }

namespace {

const core::MemberTable<UIWarArmy>& armyMembers() {
  static const auto table = [] {
    core::MemberTable<UIWarArmy> t;
    t.method("doClose",
             [](UIWarArmy& m, core::Args) {
               m.doClose();
               return core::Value();
             })
        .method("UpdateScale",
                [](UIWarArmy& m, core::Args a) {
                  m.UpdateScale(core::arg(a, 0).numberOr(1));
                  return core::Value();
                })
        .method("GetCurrentShowArmyId", [](UIWarArmy&, core::Args) {
          // Nil when no army is selected.
          const std::optional<double> id = UIWarArmy::GetCurrentShowArmyId();
          return id ? core::Value(*id) : core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIWarArmy::call(std::string_view method, core::Args args) {
  return armyMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

// ---- idle figure ----

void UIMyWarArmy::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The idle figure has no selection and no route, so its background takes no touches and the
  // hint, time and amount stay hidden.
  if (auto* bg = dynamic_cast<engine::ui::Widget*>(bound(*this, "lyBg"))) bg->setTouchEnabled(false);
  for (const char* name : {"lyHint", "timeBg", "lbArmyAmt", "lbTime"}) show(*this, name, false);
}

void UIMyWarArmy::onUpdate(const core::Value& entry) {
  const core::Value army = app::recordField(entry, "army");
  const std::vector<engine::Node*> slots = boundList(*this, "ndArmy");
  skeleton = ArmySkeleton(getApp(), app::numberField(army, "heroTmplId"));
  // A single army is drawn, so slot 0 alone is visible; an empty skeleton path clears it.
  for (std::size_t k = 0; k < slots.size(); ++k) {
    slots[k]->setVisible(k == 0);
    if (k == 0)
      app::PortraitUtil::SetSkeletonAnima(
          slots[k], skeleton.empty() ? std::nullopt : std::optional<std::string>(skeleton), "StandLeft");
  }
  const core::Value pos = app::recordField(entry, "pos");
  setPosition(static_cast<float>(app::numberField(pos, "x")), static_cast<float>(app::numberField(pos, "y")));
}

void UIMyWarArmy::UpdateScale(double mapScale) { setScale(static_cast<float>(warmap::MarkerScale(mapScale))); }

void registerArmyViews() {
  app::registerView<UIWarArmy>(UIWarArmy::kViewName);
  app::registerView<UIMyWarArmy>(UIMyWarArmy::kViewName);
}

}  // namespace campaignmap
