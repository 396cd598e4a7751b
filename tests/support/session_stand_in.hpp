#pragma once
// The session as tests stand it in: keeps every bug report text and every
// game-event report as "type,value,...". Installed with
// .service<app::Session>(session).

#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/services/session.hpp"
#include "core/value.hpp"

namespace testsupport {

struct ReportsStandIn final : app::Session {
  static inline std::vector<std::string> reports;
  static inline std::vector<std::string> gameData;
  void reportBug(const std::string& text) override { reports.push_back(text); }
  void returnToLoginScene() override {}
  void gatherGameData(int type, core::Args values) override {
    std::string line = core::toDisplayText(core::Value(type));
    for (const core::Value& v : values) line += "," + core::toDisplayText(v);
    gameData.push_back(line);
  }
  std::optional<bool> testServer() override { return std::nullopt; }
};

}  // namespace testsupport
