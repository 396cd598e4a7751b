#include "app/views/chat/uichatworld.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/debugoverlay.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/warmapscreens.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/base/chatinput.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/chat/uichatnode.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/edit_box.hpp"
#include "native/gparam.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace chat {
namespace {

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::show;

playerdata::PlayerDataMgr& mirror(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// A label's layout text as the format, filled with one value.
void fill(engine::Node* n, const core::Value& value) { app::nodebits::setFormat(n, core::Args(&value, 1)); }

double playerId(app::MyApp& app) { return mirror(app).m_nPlayerID.numberOr(0); }

// The currencies of the sound command, 1 to 6, by their record names.
constexpr const char* kCurrencyNames[] = {"gold", "coin", "wood", "stone", "iron", "crystal"};

}  // namespace

std::vector<std::string> UIChatWorld::soundFiles() {
  std::vector<std::string> files;
  for (const char* name : kCurrencyNames) {
    files.push_back(std::string("audio/sound/base/currency_") + name + "_collect.mp3");
    files.push_back(std::string("audio/sound/base/currency_") + name + "_ding.mp3");
  }
  files.push_back("audio/sound/base/currency_xp_collect.mp3");
  files.push_back("audio/sound/base/currency_xp_ding.mp3");
  return files;
}

engine::Size UIChatWorld::cellSize(const std::string& content, bool showTime) const {
  return UIChatLineNode::CalculateCellSize(content, showTime);
}

void UIChatWorld::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  talkType_ = core::arg(args, 0).numberOr(0);
  cellView_ = core::arg(args, 1).textOr(UIChatGuildNode::kViewName);
  if (core::arg(args, 2).isNumber()) limitLevel_ = core::arg(args, 2).asNumber();
  limitLevelDesc_ = core::arg(args, 3).textOr("");
  if (core::arg(args, 4).isCallable()) closeBackfunc_ = core::arg(args, 4).callableRef();
  talkParam_.clear();

  // Emoticons and input.
  box_ = app::chatinput::bind(*this, ChatMgr::FACE_TOTAL, [this] { send(); });
  app::nodebits::onTap(bound(*this, "btSend"), [this] { send(); });

  decideBanner();

  // The list, newest at the bottom.
  const engine::Size size = banner_ ? TABLE_VIEW_HASTOPSIZE : TABLE_VIEW_SIZE;
  const std::string cellName = cellView_;
  auto makeCell = [this, cellName]() -> core::Ref<engine::Node> { return getApp().createView(cellName); };
  auto height = [](const core::Value& row, std::optional<float>) -> std::optional<float> {
    return static_cast<float>(numberField(row, "height"));
  };
  auto key = [](const core::Value& row) { return recordField(recordField(row, "data"), "dataId"); };
  auto update = [this](engine::Node& cell, const core::Value& row, int) {
    if (auto* line = dynamic_cast<UIChatLineNode*>(&cell))
      line->onUpdate(recordField(row, "data"), recordField(row, "showTime").truthy(),
                     recordField(row, "isFlip").truthy(), talkType_);
  };
  list_ = app::HugeListUtil::Create(
      size.width, size.height, app::CellViewSource(makeCell), height, {}, false, key, update, nullptr,
      [this] {
        if (loadComplete_) return;
        loadComplete_ = true;
        refresh();
      },
      true);
  app::chatinput::placeNewestLast(*this, bound(*this, "nodeTableView"), *list_, [this] { onScroll(); });

  refresh();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"talk", "warcountry"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
}

void UIChatWorld::decideBanner() {
  banner_ = false;
  auto& data = mirror(getApp());
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  auto offices = getApp().managerIfAny<campaignmap::OfficeMgr>();
  core::Value city, office;
  const double sign = mine.record ? numberField(mine.record, "signCityId") : 0;
  if (talkType_ == 3 && mine.info && mine.record && sign > 0 && player && numberField(player, "warGuide") > 0 && war &&
      offices) {
    city = war->GetWarMapTmpl(sign);
    office = offices->getOfficeTmpl(recordField(mine.record, "signPlayerServantTmplId"));
    banner_ = city.isTable() && office.isTable();
  }
  engine::Node* top = bound(*this, "ndTop");
  show(top, banner_);
  if (!banner_) return;
  signCityId_ = sign;
  const core::Value cityName(textField(city, "name"));
  fill(bound(*this, "filterName"), recordField(mine.record, "signPlayerName"));
  app::PortraitUtil::SetIcon(bound(*this, "icon"),
                             core::Value("nation/servant" + core::toDisplayText(recordField(office, "icon"))));
  const bool defence = numberField(mine.record, "signCityCountryId") == numberField(mine.record, "countryId");
  show(bound(*this, "defDesc"), defence);
  show(bound(*this, "atkDesc"), !defence);
  fill(bound(*this, defence ? "defName" : "atkName"), cityName);
  app::nodebits::onTap(bound(*this, "btnMove"), [this] { moveToMarkedCity(); });
}

void UIChatWorld::moveToMarkedCity() {
  // The running war map's camera moves; else the next war map built moves
  // it, and the gate lets the player in.
  const double city = signCityId_;
  app::WarMapScene* scene = app::warMapScene();
  if (!scene || !scene->moveCameraToCity(city)) {
    if (scene)
      scene->setInitFunc([city] {
        if (app::WarMapScene* built = app::warMapScene()) built->moveCameraToCity(city);
      });
    if (app::WarGate* gate = app::warGate()) gate->enterWarMap();
  }
  if (closeBackfunc_) closeBackfunc_->call({});
}

void UIChatWorld::refresh() {
  auto& data = mirror(getApp());
  const double me = playerId(getApp());
  auto filter = core::Table::map({{core::Value("type"), core::Value(talkType_)}});
  std::vector<Entry> lines;
  data.GetPlayerDataAll("talk", filter.get())->forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    lines.push_back({row, numberField(row, "talkPlayerId") == me, false, {}});
  });
  std::stable_sort(lines.begin(), lines.end(), [](const Entry& a, const Entry& b) {
    return numberField(a.talk, "time") > numberField(b.talk, "time");
  });
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Entry& e = lines[i];
    const bool oldest = i + 1 == lines.size();
    e.showTime = oldest || numberField(e.talk, "time") - numberField(lines[i + 1].talk, "time") > kTimeGap;
    e.size = cellSize(textField(e.talk, "content"), e.showTime);
    auto row = core::Table::make();
    row->set("data", e.talk);
    row->set("isFlip", core::Value(e.isFlip));
    row->set("showTime", core::Value(e.showTime));
    row->set("height", core::Value(static_cast<double>(e.size.height)));
    rows.push_back(core::Value(row));
  }
  entries_ = std::move(lines);
  if (!list_) return;
  // The offset the list had, kept through the reload; the newest-end
  // button follows where the list ends up.
  engine::Vec2 at = list_->getContentOffset();
  refreshing_ = true;
  app::HugeListUtil::Update(*list_, std::move(rows), loadComplete_);
  const engine::Vec2 lo = list_->minContainerOffset(), hi = list_->maxContainerOffset();
  if (!built_) at.y = hi.y;
  at.y = std::clamp(at.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
  built_ = true;
  list_->setContentOffset(at, false);
  refreshing_ = false;
  onScroll();
}

void UIChatWorld::send() {
  if (!box_) return;
  const std::string text = box_->getText();
  if (isCommand(text)) {
    // Never sent; a command only in a developer build.
    if (native::isDeveloperRun()) runCommand(parseCommand(text));
    return;
  }
  auto& data = mirror(getApp());
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  if (!mine.info || textField(mine.info, "name").empty()) {
    app::toasts().show(app::Localization::GetDescText(kNoCity), false);
    box_->setText("");
    return;
  }
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  if (limitLevel_ && numberField(player, "level") < *limitLevel_) {
    app::toasts().show(app::Localization::GetDescText(limitLevelDesc_), false);
    box_->setText("");
    return;
  }
  if (std::string badge = nation::chatBadge(getApp()); !badge.empty()) talkParam_ = badge;
  if (text.empty()) return;
  app::sendWaiting(*this, native::MSG_TAG::Talk_Send,
                   {core::Value(talkType_), core::Value(talkParam_), core::Value(text)},
                   [this](const std::string& error) {
                     if (!error.empty()) {
                       app::toasts().show(error, false);
                       return;
                     }
                     if (box_) box_->setText("");
                   });
}

void UIChatWorld::runCommand(const Command& c) {
  switch (c.kind) {
    case Command::Kind::None: return;
    case Command::Kind::Teleport: {
      core::Ref<core::HostObject> at = mirror(getApp()).GetPlayerDataOne("map");
      auto maps = getApp().managerIfAny<worldmap::MapManager>();
      if (!at || !maps) return;
      maps->PushBlinkPosition(numberField(at, "posX") + c.dx, numberField(at, "posY") + c.dy);
      return;
    }
    case Command::Kind::Overlay:
      if (app::DebugOverlay* overlay = app::debugOverlay()) overlay->open();
      return;
    case Command::Kind::DebugMask: {
      getApp()._debugKey = core::Value(static_cast<double>(c.mask));
      const auto found = app::ViewUtil::FindSceneView(campaignmap::CampaignMapMgr::kMapScene);
      if (found && found->view) show(bound(*found->view, "nodeUi"), (c.mask & 0x1) != 0);
      return;
    }
    case Command::Kind::Sounds:
      app::ViewUtil::SetFrequenceCall(this, kSoundPeriod, [] {
        if (!app::hasService<app::Music>()) return;
        for (const std::string& f : soundFiles()) app::music().playEffect(f);
      });
      return;
  }
}

void UIChatWorld::tapFace(int n) {
  if (box_) box_->setText(box_->getText() + "[" + std::to_string(n) + "]");
}

void UIChatWorld::showFaces(bool on) { app::chatinput::showFaces(*this, on); }

void UIChatWorld::onScroll() {
  if (list_ && !refreshing_) newest_.follow(*this, *list_);
}

void registerUIChatWorld() {
  app::registerView<UIChatWorld>(UIChatWorld::kViewName);
  app::registerView<UIChatGuildNode>(UIChatGuildNode::kViewName);
  app::registerView<UIChatCountryNode>(UIChatCountryNode::kViewName);
}

}  // namespace chat
