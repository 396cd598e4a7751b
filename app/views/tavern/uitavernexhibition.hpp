#pragma once
// The featured heroes of the tavern: the list of one featured row
// ("tavern.uitavernexhibition", a popup closed by its button or a tap
// outside), its cell ("tavern.uitavernexhibitionnode": the head of a new
// level-1 hero of that kind, the recommended mark), the detail popup
// ("tavern.uitavernexhibitiondetail", closed only by its button) and its
// info panel ("tavern.uitavernexhibitiondetailinfo"), which pages through
// the list, wrapping at both ends, and shows what a new hero of the kind
// would be: attributes and growth, fixed talents and the talents a random
// slot may draw, each once. Nothing here reads the player's own heroes.

#include <memory>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {
class UIHeroHead;
class HeroTalent;
}  // namespace heroview

namespace tavern {

// One hero of a featured list: recommend, tmplId, idx (from 1).
core::Value showEntry(bool recommend, double tmplId, int idx);

class UITavernExhibitionNode;

// Opens the detail popup over the running scene at the entry (from 1).
void openExhibitionDetail(app::MyApp& app, const std::vector<core::Value>& entries, int idx);

class UITavernExhibition final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavernexhibition";
  static constexpr float kWidth = 800, kHeight = 400, kCellWidth = 160, kCellHeight = 190;
  static constexpr int kColumns = 5;
  static inline const app::ViewClass<UITavernExhibition> kViewClass{
      {.RESOURCE_FILENAME = "ui/tavern/tavern_exhibition"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITavernExhibition"; }
  const std::vector<core::Value>& entries() const { return entries_; }
  app::UtilTableView* table() { return table_.get(); }
  // The cell of the entry (from 1) while its row is in sight.
  UITavernExhibitionNode* cell(int idx);
  void close();

 protected:
  void onCreate(core::Args) override;

 private:
  void fillRow(engine::Node& row, int rowIdx);
  engine::Node* parent_ = nullptr;
  std::vector<core::Value> entries_;
  core::Ref<app::UtilTableView> table_;
};

class UITavernExhibitionNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavernexhibitionnode";
  static inline const app::ViewClass<UITavernExhibitionNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/tavern/tavern_exhibition_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITavernExhibitionNode"; }
  void onUpdate(double tmplId, bool recommend, const std::vector<core::Value>& entries, int idx);
  // Opens the detail at this cell's entry.
  void tap();
  heroview::UIHeroHead& head() { return *head_; }

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<heroview::UIHeroHead> head_;
  std::vector<core::Value> entries_;
  int idx_ = 0;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

class UITavernExhibitionDetail final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavernexhibitiondetail";
  static inline const app::ViewClass<UITavernExhibitionDetail> kViewClass{
      {.RESOURCE_FILENAME = "ui/tavern/tavern_exhibition_detail"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITavernExhibitionDetail"; }
  app::ViewBase* info() { return info_.get(); }
  void close();

 protected:
  void onCreate(core::Args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Ref<app::ViewBase> info_;
};

class UITavernExhibitionDetailInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavernexhibitiondetailinfo";
  static constexpr const char* kNodeView = "base.view.uiemptyview";
  static constexpr const char* kNodeLayout = "ui/tavern/tavern_exhibition_detailinfo_node";
  static constexpr const char* kAttrHint = "hint.hintheroattrdetail";
  static constexpr const char* kGroupFolder = "config/herorandskill/";
  static constexpr float kRandomStep = 90;
  static constexpr const char* kAttrTags[4] = {"攻击", "防御", "魔法", "带兵"};
  static inline const app::ViewClass<UITavernExhibitionDetailInfo> kViewClass{
      {.RESOURCE_FILENAME = "ui/tavern/tavern_exhibition_detailinfo",
       .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "spritesheets/common",
                                                           .type = "spritesheet",
                                                           .url = "spritesheets/common.plist",
                                                           .textures = "spritesheets/common.png"}}}}};
  UITavernExhibitionDetailInfo(app::MyApp& app, std::string name, core::Args args);
  ~UITavernExhibitionDetailInfo() override;
  std::string_view typeName() const override { return "UITavernExhibitionDetailInfo"; }
  // Draws the hero of the current entry.
  void onUpdate();
  void tapAttr(int row);
  double tmplId() const { return tmplId_; }
  // The random row: its skills in order, and its nodes (reused).
  const std::vector<double>& randomSkills() const { return random_; }
  const std::vector<core::Ref<app::ViewBase>>& randomNodes() const { return randomNodes_; }
  const std::vector<std::unique_ptr<heroview::HeroTalent>>& slots() const { return slots_; }

 protected:
  void onCreate(core::Args) override;

 private:
  void drawTalents(const core::Value& tmpl, double level);
  std::vector<core::Value> entries_;
  double tmplId_ = 0;
  std::vector<double> random_;
  std::vector<std::unique_ptr<heroview::HeroTalent>> slots_;
  std::vector<core::Ref<app::ViewBase>> randomNodes_;
  std::vector<std::unique_ptr<heroview::HeroTalent>> randomTalents_;
};

void registerExhibitionViews();

}  // namespace tavern
