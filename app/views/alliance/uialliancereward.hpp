#pragma once
// The devote chest popup ("alliance.uialliancereward", layout
// "ui/alln/alln_reward"): the tiers of one alliance level three to a page,
// from position 1 up, turned only by the arrows; the tier holding the
// position is green and, while a chest waits, offers the take button.
//
// Arguments: the parent, the tier list (as the alliance model prepares
// it), the position, the most members of that level.

#include <functional>
#include <vector>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace alliance {

// One page of up to three tiers ("alliance.uialliancerewardnode").
class UIAllianceRewardNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uialliancerewardnode";
  static constexpr engine::Color3B COLOR_GREEN{0x27, 0x89, 0x2E};
  static constexpr engine::Color3B COLOR_RED{0xC2, 0x42, 0x34};
  static constexpr const char* kOneRank = "第{1}名";
  static constexpr const char* kOpenRank = "第{1}名+";
  static constexpr const char* kRankRange = "第{1}-{2}名";
  static constexpr int kGroups = 3;
  static inline const app::ViewClass<UIAllianceRewardNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/alln_reward_node"}};

  // Whether a tier holds a position, and its range text.
  static bool holds(const core::Value& tier, double position);
  static std::string rangeText(const core::Value& tier, double mostMembers);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceRewardNode"; }
  void onUpdate(std::vector<core::Value> tiers, double position, double mostMembers, std::function<void()> close);
  engine::Node* group(int i);
  void tapTake();

 protected:
  void onCreate(core::Args args) override;

 private:
  void draw();

  std::vector<core::Value> tiers_;
  double position_ = 0, mostMembers_ = 0;
  std::function<void()> close_;
};

class UIAllianceReward final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uialliancereward";
  static constexpr float kWidth = 810;
  static constexpr float kHeight = 454;
  static constexpr int kPerPage = 3;
  static inline const app::ViewClass<UIAllianceReward> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_reward"}};

  // The pages from position 1 up, three tiers each.
  static std::vector<std::vector<core::Value>> pagesOf(const core::Value& tiers);
  // The page (from 1) of the last tier holding the position; 1 when none.
  static int initialPage(const std::vector<std::vector<core::Value>>& pages, double position);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceReward"; }
  void ScrollBy(int pages);
  void close();
  int shownPage() const;
  int pageCount() const { return static_cast<int>(pages_.size()); }
  UIAllianceRewardNode* pageView(int page);

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  std::vector<std::vector<core::Value>> pages_;
  double position_ = 0, mostMembers_ = 0;
  core::Ref<app::UtilTableView> list_;
};

void registerUIAllianceReward();

}  // namespace alliance
