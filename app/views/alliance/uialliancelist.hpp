#pragma once
// The alliance list ("alliance.uialliancelist", layout "ui/alln/alln_list"):
// tabs browse, search and create over one page area. The page data (one
// table per page) is made with the scene, so the create page's inputs
// survive tab switches but not a new entry. A member gets no create tab.
// Arguments: the first page (1..3, none: 1) and the browse filter (0 own
// country, 1 the others).
//
// Browse ("alliance.uilistbrowse"): the alliances of one side of the
// country line. Search ("alliance.uilistsearch"): every change of the box
// searches names and tiny names of all countries. Row
// ("alliance.uilistnode"): flag, names, leader, level, population and the
// level limit; a tap keeps a way back to the page and enters the info.

#include <array>
#include <string>
#include <vector>

#include "core/table.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
class UtilTableView;
}  // namespace app
namespace engine::ui {
class EditBox;
}

namespace alliance {

class UIFlag;

class UIAllianceList final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uialliancelist";
  static constexpr int kPages = 3;
  static constexpr const char* PAGE_VIEW[kPages] = {"alliance.uilistbrowse", "alliance.uilistsearch",
                                                    "alliance.uilistcreate"};
  static inline const app::ViewClass<UIAllianceList> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/alln_list", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceList"; }

  int page() const { return page_; }
  engine::Node* pageView() const { return pageView_.get(); }
  const core::Value& pageData(int page) const { return pageData_[static_cast<std::size_t>(page - 1)]; }
  void selectPage(int page);

 protected:
  void onCreate(core::Args args) override;

 private:
  void SwitchTab();

  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> pageView_;
  std::array<core::Value, kPages> pageData_;
  int page_ = 0;
};

class UIListNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uilistnode";
  static constexpr float kWidth = 860;
  static constexpr float kHeight = 130;
  static constexpr float kFlagScale = 0.75f;
  static constexpr engine::Color3B kBelowLimit{255, 0, 0};
  static constexpr engine::Color3B kAtLimit{254, 197, 132};
  static inline const app::ViewClass<UIListNode> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_list_node"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIListNode"; }
  void onUpdate(const core::Value& guild);
  UIFlag* flag() const { return flag_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  UIFlag* flag_ = nullptr;
};

// The browse and search pages' shared list.
class UIListPage : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  const std::vector<core::Value>& rows() const { return rows_; }
  app::UtilTableView* list() const { return list_.get(); }
  // A row's tap: a way back to this page, then the info scene.
  void tapRow(const core::Value& guild);

 protected:
  void makeList(float height);
  void showRows(std::vector<core::Value> rows);
  virtual int backPage() const = 0;

  core::Ref<app::UtilTableView> list_;
  std::vector<core::Value> rows_;
};

class UIListBrowse final : public UIListPage {
 public:
  static constexpr const char* kViewName = "alliance.uilistbrowse";
  static constexpr float kHeight = 390;
  static inline const app::ViewClass<UIListBrowse> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_list_browse"}};
  using UIListPage::UIListPage;
  std::string_view typeName() const override { return "UIListBrowse"; }

 protected:
  void onCreate(core::Args args) override;
  int backPage() const override { return 1; }

 private:
  double filter_ = 0;
};

class UIListSearch final : public UIListPage {
 public:
  static constexpr const char* kViewName = "alliance.uilistsearch";
  static constexpr float kHeight = 286;
  static constexpr const char* kNoKeyword = "请输入关键字";
  static inline const app::ViewClass<UIListSearch> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_list_search"}};
  using UIListPage::UIListPage;
  std::string_view typeName() const override { return "UIListSearch"; }

  void Search(const std::string& keyword);
  void tapSearch();
  engine::ui::EditBox* box() const { return box_; }

 protected:
  void onCreate(core::Args args) override;
  int backPage() const override { return 2; }

 private:
  engine::ui::EditBox* box_ = nullptr;
};

void registerUIAllianceList();

}  // namespace alliance
