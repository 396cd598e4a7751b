#pragma once
// The guild's war declaration on a city "war.uiwardeclare" (layout
// "ui/campaign_battle/campaign_declarewar"), a secondary popup on its
// parent: the city's icon, holder, garrison and output, the three
// conditions of a declaration (enough held cities of the template's level,
// a declaration left today, enough force once the marked cities are given
// up), the way to the choice of cities to give up ("war.uiwarretreatcity")
// and the declare button, grey and inert until every shown condition
// passes, which sends War_DeclareWar. It redraws on every change of
// "guild", "warmap", "wardeclare" and "holycity". A player in no guild
// meets no condition. Arguments: the parent, the city id.

#include <array>
#include <optional>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarDeclare final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwardeclare";
  static constexpr const char* kCityIconView = "campaignmap.nodecity";
  static constexpr const char* kRetreatView = "war.uiwarretreatcity";
  static constexpr const char* kDoneText = "宣战成功";
  static constexpr int kBottomPlate = 0x2;
  static inline const app::ViewClass<UIWarDeclare> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_declarewar"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarDeclare"; }

  void refresh();
  void onDeclare();
  void onSelRetreat();

  double cityId = 0;
  bool allPass = false;
  // The force line of the last refresh.
  double totalForce = 0, freeForce = 0, givenUpForce = 0, targetForce = 0;
  double declarationsLeft = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  // A condition row: its label, mark holder and marks, by key.
  struct Row {
    const char* key;
    engine::Node* label = nullptr;
    engine::Node* holder = nullptr;
  };
  void placeRow(Row& row, int rowIndex, bool pass);
  void drawHolder();
  void drawOutput();
  void drawGiveUp(const std::vector<double>& marked, const std::vector<std::string>& names);
  void close();

  std::array<Row, 3> rows_{{{"Occupy"}, {"Declare"}, {"Force"}}};
  std::optional<std::array<float, 3>> rowY_;
  std::array<float, 3> gaps_{};
  std::optional<std::vector<double>> lastMarked_;
};

void registerUIWarDeclare();

}  // namespace war
