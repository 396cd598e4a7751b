#pragma once
// The hall list ("city.uihall", layout "ui/city/city_hall_1"): every city
// building as a card on a fixed board whose placeholders the layout names
// by building id. Cards are made over the first frames, top rows first,
// within a budget of processor time per frame; a tap on an upgradable card
// opens its upgrade window with the list's slot, on any other card the
// building hint. The list closes when the number of running upgrades
// grows. Arguments: parent (the running scene), the build-queue slot
// (absent: any).

#include <functional>
#include <vector>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class UITinyHallBuild;

class UIHall final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uihall";
  static inline const app::ViewClass<UIHall> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_hall_1"}};
  static constexpr const char* kHintView = "city.hinthallbuilding";
  static constexpr double kFrameBudget = 0.02;  // seconds of processor time
  static constexpr float kMoveSlop = 10;

  // The processor-time clock of the budget, in seconds; empty: std::clock.
  using Clock = std::function<double()>;
  static void setClock(Clock clock);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHall"; }

  struct Pending {
    double id;
    engine::Node* holder;
    float x, y;
  };
  // Top row first, then left to right, then by building id.
  static void SortCards(std::vector<Pending>& cards);
  // The board's touch: a move of more than 10 either way from where the
  // inner board stood at the touch's start marks it as a drag.
  void onBoardTouch(bool began, engine::Vec2 inner);
  // Not yet made, in the order they will be.
  const std::vector<Pending>& pending() const { return queue_; }
  const std::vector<UITinyHallBuild*>& cards() const { return cards_; }
  double posId() const { return posId_; }
  bool moved() const { return moved_; }
  bool closing() const { return closed_; }

  // The card's tap: the upgrade window or the hint.
  void onCardTap(double id);
  // Whether the building's next step exists and its conditions hold.
  bool canUpgrade(double id);
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  void makeCards();

  engine::Node* parent_ = nullptr;
  double posId_ = 0;
  std::vector<Pending> queue_;
  std::size_t next_ = 0;
  std::vector<UITinyHallBuild*> cards_;
  engine::Vec2 touchStart_;
  bool moved_ = false;
  int running_ = 0;
  bool closed_ = false;
};

void registerUIHall();

}  // namespace city
