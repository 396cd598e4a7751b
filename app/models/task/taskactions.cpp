// The client's action lists, operation scripts and condition scripts.

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace task {
namespace {

const core::LogDomain kLog("task");

// Scenes a door transition enters: entries after theirs only reach them
// when the list runs again from the scene.
constexpr const char* kRootScenes[] = {"campaignmap.mapscene", "city.uicity", "worldmap.mapscene"};

std::string viewNameOf(engine::Node& node) {
  const auto* view = dynamic_cast<const app::ViewBase*>(&node);
  return view ? view->getName() : node.getName();
}

// Open: a direct child of the running scene of that name, newest first.
bool isOpen(std::string_view name) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return false;
  const auto& children = scene->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (viewNameOf(**it) == name) return true;
  return false;
}

// The positions of param up to the largest one present, holes as nothing.
std::vector<core::Value> positions(const core::Value& param) {
  std::vector<core::Value> out;
  if (!param.isTable()) return out;
  std::size_t largest = 0;
  param.asTable().forEach([&](const core::Value& k, const core::Value&) {
    if (auto n = core::wholeIn<std::size_t>(k, {1, 1u << 20})) largest = std::max(largest, *n);
  });
  for (std::size_t i = 1; i <= largest; ++i) out.push_back(param.asTable().get(static_cast<double>(i)));
  return out;
}

std::string textOf(const core::Value& v) { return v.isText() ? std::string(v.asText()) : core::toDisplayText(v); }

bool isMissingMethod(const std::exception& e, std::string_view method, const core::HostObject& on) {
  const std::string expected =
      core::strprintf("attempt to call method '%.*s' of %.*s (a nil value)", static_cast<int>(method.size()),
                      method.data(), static_cast<int>(on.typeName().size()), on.typeName().data());
  return expected == e.what();
}

core::Value field(const core::Value& t, const char* name) {
  return t.isTable() ? t.asTable().get(name) : core::Value();
}

bool passesFilter(core::HostObject& row, const core::Value& filter) {
  if (!filter.isTable()) return true;
  bool ok = true;
  filter.asTable().forEach([&](const core::Value& k, const core::Value& want) {
    if (!ok || !k.isText()) return;
    const core::Value have = row.member(k.asText());
    if (want.isTable()) {
      const core::Value op = field(want, "opt");
      ok = op.isText() && have.isNumber() && field(want, "value").isNumber() &&
           compareBy(op.asText(), have.asNumber(), field(want, "value").asNumber());
    } else {
      ok = have == want;
    }
  });
  return ok;
}

}  // namespace

void TaskMgr::DoTaskTmplGoTo(const core::Value& list) {
  if (!list.isTable()) return;
  const core::Table& entries = list.asTable();
  std::map<std::string, core::Ref<engine::Node>, std::less<>> runViews;
  auto keep = [&](const core::Value& v) {
    if (!v.isHost()) return;
    if (auto* node = dynamic_cast<engine::Node*>(&v.asHost()))
      runViews[viewNameOf(*node)] = core::Ref<engine::Node>(node);
  };
  for (double i = 1;; ++i) {
    const core::Value entry = entries.get(i);
    if (entry.isNil()) break;
    if (entry.isCallable()) {
      const core::Value r = entry.asCallable().call({});
      if (r.isBool() && !r.asBool()) return;
      continue;
    }
    if (!entry.isTable()) continue;
    const int type = core::wholeOr(field(entry, "type"), 0);
    const core::Value param = field(entry, "param");
    std::vector<core::Value> args = positions(param);
    switch (type) {
      case 1:
      case 2: {
        if (args.empty()) break;
        const std::string name = textOf(args[0]);
        if (isOpen(name)) break;
        const core::Args rest(args.data() + 1, args.size() - 1);
        if (type == 2) {
          core::Ref<app::ViewBase> v = getApp().createView(name, rest);
          if (v) keep(core::Value(core::Ref<engine::Node>(v.get())));
          break;
        }
        const bool last = entries.get(i + 1).isNil();
        if (!last && std::find(std::begin(kRootScenes), std::end(kRootScenes), name) != std::end(kRootScenes))
          taskGotoForResume = list;
        keep(app::sceneEntry().enterScene(name, rest));
        break;
      }
      case 3: {
        const std::string viewName = textOf(field(entry, "viewName"));
        const std::string funcName = textOf(field(entry, "funcName"));
        engine::Node* view = nullptr;
        if (engine::Node* scene = engine::Director::instance().getRunningScene())
          for (const auto& child : scene->getChildren())
            if (viewNameOf(*child) == viewName) {
              view = child.get();
              break;
            }
        if (!view)
          if (auto it = runViews.find(viewName); it != runViews.end()) view = it->second.get();
        if (!view) view = app::ViewUtil::SearchUINode(viewName);
        if (!view) break;
        try {
          view->call(funcName, core::Args(args.data(), args.size()));
        } catch (const core::ScriptError& e) {
          if (!isMissingMethod(e, funcName, *view)) throw;
        }
        break;
      }
      case 4:
        if (!args.empty()) app::toasts().show(textOf(args[0]), args.size() > 1 && args[1].truthy());
        break;
      case 5: {
        const std::string key = textOf(field(entry, "mgrName"));
        const std::string funcName = textOf(field(entry, "funcName"));
        core::Ref<core::HostObject> mgr;
        try {
          mgr = getApp().getManager(key);
        } catch (const std::exception&) {
          mgr = nullptr;
        }
        if (!mgr) {
          kLog.error("can't find mgr %s at task goto", key.c_str());
          break;
        }
        try {
          mgr->call(funcName, core::Args(args.data(), args.size()));
        } catch (const core::ScriptError& e) {
          if (!isMissingMethod(e, funcName, *mgr)) throw;
          kLog.error("can't find mgr %s function %s at task goto", key.c_str(), funcName.c_str());
        }
        break;
      }
      case 6: {
        const std::string viewName = textOf(field(entry, "viewName"));
        if (isOpen(viewName) || param.isNil() || args.empty()) break;
        const core::Value text =
            app::Localization::GetDesc(textOf(args[0]), core::Args(args.data() + 1, args.size() - 1));
        app::toasts().show(core::toDisplayText(text), false);
        break;
      }
      default: break;
    }
  }
}

void TaskMgr::ResumeGoTo() {
  if (taskGotoForResume.isNil()) return;
  const core::Value list = taskGotoForResume;
  DoTaskTmplGoTo(list);
  // The run may store the same list again: it is done all the same.
  if (taskGotoForResume == list) taskGotoForResume = core::Value();
}

void TaskMgr::TriggerOpt(const core::Value& opt) {
  core::Value record;
  if (opt.isNumber()) {
    if (opt.asNumber() == 0) return;
    record = readScript(kOptFolder, opt.asNumber());
  } else if (opt.isTable()) {
    record = opt;
  }
  if (!record.isTable()) core::raise("can't find client opt tmpl " + core::toDisplayText(opt));
  DoTaskTmplGoTo(record.asTable().get("opt"));
}

core::Value TaskMgr::TriggerCondition(const core::Value& condition) {
  core::Value record;
  if (condition.isNumber()) {
    if (condition.asNumber() == 0) return {};
    record = readScript(kConditionFolder, condition.asNumber());
  } else if (condition.isTable()) {
    record = condition;
  }
  if (!record.isTable()) core::raise("can't find client condition tmpl " + core::toDisplayText(condition));
  std::vector<core::Value> entries;
  for (double i = 1;; ++i) {
    const core::Value e = record.asTable().get(i);
    if (e.isNil()) break;
    entries.push_back(e);
  }
  if (entries.empty()) entries.push_back(record);
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  auto countCheck = [&](const core::Value& check) {
    if (core::wholeOr(field(check, "type"), 0) != 2) return false;
    const core::Value param = field(check, "param");
    const core::Value name = field(param, "name");
    const core::Value sumField = field(param, "value");
    double total = 0;
    if (data && name.isText())
      if (core::Ref<core::Table> all = data->GetPlayerDataAll(name.asText()))
        all->forEach([&](const core::Value&, const core::Value& row) {
          if (!row.isHost() || !passesFilter(row.asHost(), field(param, "filter"))) return;
          total += sumField.isText() ? row.asHost().member(sumField.asText()).numberOr(0) : 1;
        });
    const double want = field(check, "value").numberOr(0);
    kLog.info("count check %s: %s against %s", textOf(name).c_str(), core::formatNumber(total).c_str(),
              core::formatNumber(want).c_str());
    const core::Value op = field(check, "opt");
    if (op.isNil()) return total >= want;
    return op.isText() && compareBy(op.asText(), total, want);
  };
  auto passes = [&](const core::Value& check) {
    if (check.isCallable()) return check.asCallable().call({}).truthy();
    if (check.isTable()) return countCheck(check);
    return false;
  };
  for (const core::Value& entry : entries) {
    const core::Value checks = field(entry, "check");
    bool ok = true;
    if (checks.isCallable() || (checks.isTable() && !field(checks, "type").isNil())) {
      ok = passes(checks);
    } else if (checks.isTable()) {
      for (double i = 1; ok; ++i) {
        const core::Value c = checks.asTable().get(i);
        if (c.isNil()) break;
        ok = passes(c);
      }
    }
    if (!ok) continue;
    const core::Value opt = field(entry, "opt");
    if (opt.isNil()) continue;
    TriggerOpt(opt);
    return core::Value(true);
  }
  return core::Value(false);
}

}  // namespace task
