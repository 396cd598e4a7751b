#pragma once
// The experience popup of the hero detail panel ("hero.uiherocommonnode",
// layout "ui/hero/hero_common_node"): three experience books with the
// player's stock and the experience each gives. A tap uses one; holding
// counts one more every 0.1 s up to the stock, the items the top level
// needs, or the lord's level, while the panel previews the result. The
// release sends Hero_UseExpItem with the count.
//
// A book that gives no experience counts as out of stock.

#include <optional>

#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroCommonNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherocommonnode";
  static constexpr const char* kMaxLevel = "该英雄已满级";
  static constexpr const char* kUsed = "使用成功";
  static constexpr float kTick = 0.1f;
  static constexpr float kShift = 60;
  static inline const app::ViewClass<UIHeroCommonNode> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_common_node"}};

  using ViewBase::ViewBase;
  ~UIHeroCommonNode() override;
  std::string_view typeName() const override { return "UIHeroCommonNode"; }

  // E written short: 1k from 1,000, 1M from 1,000,000.
  static std::string shortExp(double e);

  void OnUpdae(const core::Value& hero);
  void drawSlots();
  void press(int slot);
  void tick();
  void release();
  int count() const { return curUseStack; }
  double previewLevel() const { return curLevel; }
  double previewExp() const { return curExp; }
  CORE_BOUND_MEMBERS(UIHeroCommonNode, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  struct Row {
    double itemId = 0, stock = 0, exp = 0;
  };
  Row row(int slot);
  double lordLevel();
  void addOne();
  void stopTimer();

  core::Value heroInfo;
  core::Ref<core::Callable> preview_, level_, close_;
  int comPanel = 0;
  double maxStack = 0, addExp = 0, curLevel = 0, curExp = 0, needAmt = 0;
  int curUseStack = 0;
  bool changedPos = false;
  bool timing_ = false;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerHeroCommonNode();

}  // namespace heroview
