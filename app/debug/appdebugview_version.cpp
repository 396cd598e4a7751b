// The version tab: the server's list of files and checksums against the
// files this client would load, ten a tick.

#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/debug/appdebugview.hpp"
#include "app/debug/debuglists.hpp"
#include "app/debug/debugtabs.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"

namespace appdebug {
namespace {

constexpr float kLeft = 50, kBottom = 90, kSideRoom = 100, kTopRoom = 180;
constexpr float kStatusLeft = 50, kStatusBottom = 30;
constexpr const char* kFolders[] = {"res/config", "res/worldmap", "src"};
const core::LogDomain kLog("debug");

}  // namespace

// Sends the request and starts the timer. The comparison itself runs in tick, which waits until
// onAnswer has stored the server's list.
VersionTab::VersionTab(AppDebugView& view, playerdata::PlayerDataMirror& mirror) {
  const engine::Size screen = view.screen();
  width_ = screen.width - kSideRoom;
  status_ = engine::text::Label::createWithTTF("", kDebugFont, kLineFontSize);
  status_->setAnchorPoint({0, 0.5f});
  status_->setPosition(kStatusLeft, kStatusBottom);
  view.addChild(status_);

  auto makeCell = [this] { return lineCell(width_); };
  auto draw = [this](engine::Node& cell, const core::Value& row, int) {
    engine::text::Label* label = lineLabel(cell);
    const std::size_t i = core::wholeOr<std::size_t>(row, 0);
    // lines_ has no value until an answer is accepted, so there may be nothing to draw yet.
    if (!label || !lines_ || i >= lines_->size()) return;
    label->setString((*lines_)[i]);
    // Sizes are kept by text, not by row, so they stay right when rows are added.
    sizes_[(*lines_)[i]] = label->getContentSize();
  };
  auto height = [this](const core::Value& row, int) {
    const std::size_t i = core::wholeOr<std::size_t>(row, 0);
    if (!lines_ || i >= lines_->size()) return static_cast<float>(kNoLineHeight);
    const std::string& text = (*lines_)[i];
    auto it = sizes_.find(text);
    // Measured before the first drawing too, so a wrapped line never overlaps the next.
    if (it == sizes_.end()) it = sizes_.emplace(text, engine::text::measureText(text, lineStyle(), width_)).first;
    return it->second.height;
  };
  list_ = app::TableViewUtil::CreateTableView(width_, screen.height - kTopRoom, app::CellViewSource(makeCell),
                                              app::TableViewUtil::CellSize(width_),
                                              app::TableViewUtil::CellSize(height), {}, draw);
  list_->setPosition(kLeft, kBottom);
  view.addChild(list_);

  // Without a player id no request is sent and no timer starts; the tab only shows its status
  // text.
  if (mirror.m_nPlayerID.isNil()) {
    status_->setString("未登陆");
    return;
  }
  core::Ref<native::QelNetMsg> msg = native::QelNetMsg::create();
  msg->WriteType(native::MSG_TAG::Base_VersionCheck);
  // The number of folders goes ahead of their names and is taken from the array, so a folder added
  // to kFolders is counted without a change here.
  msg->WriteNumber(static_cast<double>(std::size(kFolders)));
  for (const char* folder : kFolders) msg->WriteString(folder);
  // The answer can arrive after the tab is closed. The callback holds only a weak pointer and must
  // test it before it touches this.
  std::weak_ptr<bool> alive = alive_;
  app::MessageDelegate::SendMsg(
      msg, true, core::Value(core::function([this, alive](core::Args a) {
        if (alive.expired()) return;
        const core::Value m = core::arg(a, 0);
        if (auto* answer = m.isHost() ? dynamic_cast<native::QelNetMsg*>(&m.asHost()) : nullptr) onAnswer(*answer);
      })));
  app::ViewUtil::SetFrequenceCall(list_.get(), kTick, [this] { tick(); });
}

VersionTab::~VersionTab() {
  status_->removeFromParent();
  list_->removeFromParent();
}

// A malformed answer is only logged, and a server error only shown; neither starts a comparison.
// An accepted list resets the counter, so comparing begins at its first entry.
void VersionTab::onAnswer(const native::QelNetMsg& msg) {
  const VersionAnswer answer = decodeVersionAnswer(msg);
  if (!answer.malformed.empty()) {
    kLog.info("version check: the answer is refused: %s", answer.malformed.c_str());
    return;
  }
  if (!answer.error.empty()) {
    status_->setString("服务器返回错误：" + answer.error);
    return;
  }
  server_ = answer.entries;
  // An empty list, as opposed to no list, means no difference found so far. tick dereferences
  // lines_ as soon as server_ is set, so the two are set together.
  lines_.emplace();
  compared_ = 0;
  status_->setString("版本比较中...0/" + std::to_string(server_->size()));
}

// Adds a line for a file that is missing here or has another checksum, and none for a match. A
// file that is found but cannot be read goes to the log instead.
void VersionTab::compare(const VersionEntry& entry) {
  const std::string head = entry.path + " crc " + std::to_string(entry.checksum);
  // Paths come from the server: only relative ones inside the search paths.
  const std::string full =
      isSafeRelativePath(entry.path) ? engine::FileUtils::instance().fullPathForFilename(entry.path) : std::string();
  // A path refused by isSafeRelativePath also ends up here, so it is listed as not existing and
  // never opened.
  if (full.empty()) {
    lines_->push_back(head + " / local not exist");
    return;
  }
  const std::optional<std::string> bytes = engine::FileUtils::instance().getStringFromFile(full);
  if (!bytes) {
    core::printError("find file %s str %s len nil", full.c_str(), "nil");
    return;
  }
  const std::uint32_t local = fileChecksum(*bytes);
  // Compared as 64-bit values, so a server number too large for 32 bits cannot match by being cut
  // down.
  if (static_cast<std::int64_t>(local) == entry.checksum) return;
  lines_->push_back(head + " / local " + std::to_string(local) + " len " + std::to_string(bytes->size()));
}

// Compares a batch per call so that a long list does not hold up a frame. At ten a tick, 25
// entries stand at 10, 20 and 25, and the third tick shows the result. An empty list gives its
// result on the first tick.
void VersionTab::tick() {
  if (!server_) return;
  const std::size_t before = lines_->size();
  // The index moves on before compare runs, so each entry is taken once, however compare returns.
  for (std::size_t n = 0; n < kPerTick && compared_ < server_->size(); ++n) compare((*server_)[compared_++]);
  const std::size_t total = server_->size();
  if (compared_ < total)
    status_->setString("版本比较中..." + std::to_string(compared_) + "/" + std::to_string(total));
  else
    status_->setString("比较结果：文件数量" + std::to_string(total) + " 不同数量 " + std::to_string(lines_->size()));
  // Matching files add no row, so the list is reloaded only when its length has changed.
  if (lines_->size() != before) reloadRows(*list_, rowNumbers(lines_->size(), 0));
}

}  // namespace appdebug
