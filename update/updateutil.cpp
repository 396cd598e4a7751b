#include "update/updateutil.hpp"

#include <map>

#include "core/error.hpp"
#include "core/json.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"

namespace update {
namespace {

struct Texts {
  bool ready = false;
  std::map<std::string, std::string, std::less<>> entries;
  std::vector<std::string> tips;
};

Texts& texts() {
  static Texts t;
  return t;
}

}  // namespace

std::string fillArgs(std::string text, std::initializer_list<std::string> args) {
  int n = 1;
  for (const std::string& a : args) {
    const std::string mark = "{" + std::to_string(n++) + "}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + a.size()))
      text.replace(at, mark.size(), a);
  }
  return text;
}

void UpdateUtil::Init() {
  Texts fresh;
  const auto text = engine::FileUtils::instance().getStringFromFile(kTextsFile);
  if (!text) core::raise(std::string("UpdateUtil: no texts file ") + kTextsFile);
  auto doc = core::readJson(*text, kTextsFile);
  if (!doc) core::raise("UpdateUtil: " + doc.errorText());
  if (!doc->root.isTable()) core::raise(std::string("UpdateUtil: ") + kTextsFile + " is not an object");
  doc->root.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    if (!k.isText()) return;
    if (k.asText() == kTipsKey && v.isTable()) {
      for (const core::Value& tip : v.asTable().arrayPart())
        if (tip.isText()) fresh.tips.emplace_back(tip.asText());
    } else if (v.isText()) {
      fresh.entries.emplace(std::string(k.asText()), std::string(v.asText()));
    }
  });
  if (fresh.tips.empty()) core::raise(std::string("UpdateUtil: ") + kTextsFile + " has no \"updateTips\" list");
  fresh.ready = true;
  texts() = std::move(fresh);
}

bool UpdateUtil::IsInit() { return texts().ready; }

core::Value UpdateUtil::GetDesc(std::string_view key, std::initializer_list<std::string> args) {
  if (key == kTipsKey) {
    auto list = core::Table::make();
    for (const std::string& t : texts().tips) list->push(core::Value(t));
    return core::Value(list);
  }
  return core::Value(GetDescText(key, args));
}

std::string UpdateUtil::GetDescText(std::string_view key, std::initializer_list<std::string> args) {
  auto it = texts().entries.find(key);
  return fillArgs(it == texts().entries.end() ? std::string(key) : it->second, args);
}

const std::vector<std::string>& UpdateUtil::Tips() { return texts().tips; }

engine::Size UpdateUtil::VisibleSize() { return engine::Director::instance().getVisibleSize(); }

void UpdateUtil::Reset() { texts() = Texts{}; }

}  // namespace update
