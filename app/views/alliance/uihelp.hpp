#pragma once
// The building help list ("alliance.uihelp", layout "ui/alln/alln_help"):
// the country's help requests the player can still help, one row each
// ("alliance.uihelpnode"), and a button that helps them all. Rebuilt on
// every change of the requests and of the helps given.
//
// The red packets: the send popup ("alliance.uired", layout
// "ui/alln/alln_red") with the player's takings and packets left, and the
// record of one packet ("alliance.uiredrecord") listing who took how much,
// built once at opening.

#include <optional>
#include <string>
#include <vector>

#include "app/models/alliance/alliancemanager.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace alliance {

// The helps given to a request: countryBuildingHelpmember rows whose
// countryBuildingHelpId is its dataId.
Records helpsOf(app::MyApp& app, double requestId);
inline constexpr const char* kContribution = "国家贡献：+{1}";

class UIHelpNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uihelpnode";
  static constexpr const char* kHammer = "other/hammer";
  static inline const app::ViewClass<UIHelpNode> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_help_node"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHelpNode"; }
  void onUpdate(const core::Value& helpData);
  void help();

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value help_;
};

class UIHelp final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uihelp";
  static constexpr float kListWidth = 660;
  static constexpr float kListHeight = 272;
  static constexpr float kRowHeight = 92;
  static inline const app::ViewClass<UIHelp> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_help"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHelp"; }
  void Rebuild();
  void helpAll();
  void close();
  const Records& rows() const { return rows_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  Records rows_;
  core::Ref<app::UtilTableView> list_;
};

// The duration texts of a packet taken up d seconds after it was handed
// out: hours and minutes only when reached, seconds always.
std::string robDuration(double seconds);

class UIRed final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uired";
  static constexpr const char* kBox = "other/red";
  static constexpr const char* kNoPacket = "红包不足";
  static inline const app::ViewClass<UIRed> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_red"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIRed"; }
  double packets() const { return packets_; }
  void send();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  void centreGroup();

  engine::Node* parent_ = nullptr;
  double packets_ = 0;
};

class UIRedRecordNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiredrecordnode";
  static inline const app::ViewClass<UIRedRecordNode> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_red_node"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIRedRecordNode"; }
  void onUpdate(const core::Value& takenData, bool bestTaken);

 protected:
  void onCreate(core::Args args) override;

 private:
  std::string layoutTime_;
};

class UIRedRecord final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiredrecord";
  static constexpr float kListWidth = 700;
  static constexpr float kListHeight = 247;
  static constexpr float kRowHeight = 66;
  static inline const app::ViewClass<UIRedRecord> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_red_record"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIRedRecord"; }
  // The takes, newest first, and the row carrying the star (none until
  // every take is used).
  const Records& takes() const { return takes_; }
  std::optional<double> starred() const { return starred_; }
  app::UtilTableView* list() const { return list_.get(); }
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  Records takes_;
  std::optional<double> starred_;
  core::Ref<app::UtilTableView> list_;
};

void registerUIHelp();

}  // namespace alliance
