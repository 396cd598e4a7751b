/*
 * Three views that find each other through their kViewName strings: the window creates the page by
 * name, and the page's table creates rows the same way. The window and page hold references to
 * what they create, while the row keeps no data between fills. Renaming a view therefore affects
 * both its registration and whoever creates it.
 */
#pragma once
// The level ranking ("ranking.uirankingmain"; parent): a popup holding its
// one page ("ranking.uirankingmainpersonal"), the list of ranked players
// in rank order with the player's own place and level, following
// "rankLevel" while it exists; each row ("ranking.uirankingmainpersonalnode")
// shows one ranked player.

#include "app/controls/component/tableviewutil.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace ranking {

// Stateless cell: onUpdate writes its labels and dot from the record passed in, so one instance
// can serve different players in turn.
class UIRankingMainPersonalNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "ranking.uirankingmainpersonalnode";
  static constexpr const char* kCountryFormat = "国家：{1}";
  static constexpr const char* kDot = "nation/nationtips";
  static inline const app::ViewClass<UIRankingMainPersonalNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/ranking/ranking_main_personal_node"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIRankingMainPersonalNode"; }

  void onUpdate(const core::Value& row);
  CORE_BOUND_MEMBERS(UIRankingMainPersonalNode, ViewBase)

 protected:
  void onCreate(core::Args args) override;
};

class UIRankingMainPersonal final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "ranking.uirankingmainpersonal";
  // Row size handed to the table, and also the list's own size when the layout has no lyList node.
  static constexpr float kRowWidth = 789;
  static constexpr float kRowHeight = 68;
  static constexpr const char* kOwnPlace = "我的排名：{1}";
  static constexpr const char* kUnranked = "我的排名:未上榜";
  static inline const app::ViewClass<UIRankingMainPersonal> kViewClass{
      {.RESOURCE_FILENAME = "ui/ranking/ranking_main_personal"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIRankingMainPersonal"; }

  void onUpdate();
  // Borrowed pointer, null until onCreate has built the table.
  app::UtilTableView* list() const { return list_.get(); }
  CORE_BOUND_MEMBERS(UIRankingMainPersonal, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> list_;
};

class UIRankingMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "ranking.uirankingmain";
  static inline const app::ViewClass<UIRankingMain> kViewClass{{.RESOURCE_FILENAME = "ui/ranking/ranking_main"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIRankingMain"; }

  void close();
  UIRankingMainPersonal* page() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  // Not owned; set once in onCreate and used again by close().
  engine::Node* parent_ = nullptr;
  // Keeps the page referenced apart from its place in the node tree, which lets page() work even
  // when nodeMain is absent.
  core::Ref<app::ViewBase> page_;
};

}  // namespace ranking
