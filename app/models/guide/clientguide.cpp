// Links 5 and 6 of the trigger pass: client guides that scripts install and
// follow step by step with a counter, and the delayed triggers that the
// server's temporary hints name.

#include <limits>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide {
namespace {

const core::LogDomain kLog("guide");

core::Value field(const core::Value& t, const char* name) {
  return t.isTable() ? t.asTable().get(name) : core::Value();
}

}  // namespace

void GuideMgr::AddClientGuide(const core::Value& clientGuideKey) {
  if (clientGuideKey.isTable())
    _clientGuide = clientGuideKey;
  else if (clientGuideKey.isNumber())
    _clientGuide = GetGuideTmpl(clientGuideKey.asNumber());
  if (_clientGuide.isNil()) return;
  _clientGuideSortId = 0;
  Trigger();
}

core::Value GuideMgr::TriggerClientGuide() {
  if (_clientGuide.isNil()) return {};
  const std::optional<Match> match = _triggerGuideInfoByTmpl(_clientGuide);
  if (match) {
    const double sortId = field(match->info, "sortId").numberOr(0);
    if (sortId == _clientGuideSortId || sortId == _clientGuideSortId + 1) {
      _clientGuideSortId = sortId;
      kLog.info("current sort Id %s", core::formatNumber(sortId).c_str());
      return _openGuide(match);
    }
  }
  kLog.info("client guide not match close");
  _clientGuide = core::Value();
  return {};
}

core::Value GuideMgr::GetLsTempGuideTriggerTmpl(double tmplId) {
  if (auto it = lsTempGuideTriggerTmpls.find(tmplId); it != lsTempGuideTriggerTmpls.end()) return it->second;
  const std::optional<long long> whole = core::wholeIn<long long>(tmplId, {1, std::numeric_limits<int>::max()});
  if (!whole) return {};
  core::Value tmpl = app::readRecord(reader_, kLsTempFolder + std::to_string(*whole));
  if (tmpl.isTable()) lsTempGuideTriggerTmpls.emplace(tmplId, tmpl);
  return tmpl;
}

core::Value GuideMgr::TriggerLsTempData() {
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  core::Ref<core::Table> all = data ? data->GetPlayerDataAll("lsTempData") : nullptr;
  if (!all) return {};
  std::vector<core::Ref<core::HostObject>> hints;
  all->forEach([&](const core::Value&, const core::Value& r) {
    if (r.isHost() && r.asHost().member("type").numberOr(0) == kLsTempTrigger) hints.emplace_back(&r.asHost());
  });
  for (const core::Ref<core::HostObject>& hint : hints) {
    const core::Value file = GetLsTempGuideTriggerTmpl(hint->member("param").numberOr(0));
    const core::Value test = field(file, "triggerFunc");
    if (!test.isCallable()) continue;
    bool yes = false;
    // A test that fails is reported and counts as no: the record stays.
    core::guarded([&] { yes = test.asCallable().call({}).truthy(); });
    if (!yes) continue;
    const core::Value dataId = hint->member("dataId");
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Base_LsTempData, core::Args(&dataId, 1));
    // Deleted before the action runs: a pass the action asks for cannot
    // fire the same record again.
    data->DeletePlayerData("lsTempData", dataId.numberOr(0));
    if (const core::Value open = field(file, "openFunc"); open.isCallable()) open.asCallable().call({});
    return core::Value(true);
  }
  return {};
}

}  // namespace guide
