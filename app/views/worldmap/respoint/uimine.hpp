#pragma once
// The mine information panel ("worldmap.uimine", arguments: the building
// template, a parent or none): the mine's name, a line naming it, and a
// line of how much of which currency it recovers per hour, the amount and
// the currency name picked out in green. It opens itself as a popup only
// over a parent given; without one its creator places it. A mine without
// an ore record is a data error.

#include <string>
#include <string_view>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace worldmap {

// One run of the description: plain text, or a highlighted value.
struct TextPiece {
  std::string text;
  bool highlighted = false;
  bool operator==(const TextPiece&) const = default;
};

// Every mark in the plain pieces, left to right, becomes a highlighted
// piece of value: the text before it stays a plain piece, what is left
// after the last one too when it is not empty. Highlighted pieces pass.
std::vector<TextPiece> replaceMark(const std::vector<TextPiece>& pieces, std::string_view mark,
                                   const std::string& value);

// 3600 x amount / period, unrounded; 0 for a period not above 0.
double hourlyRecovery(double amount, double period);

class UIMine final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uimine";
  static inline const app::ViewClass<UIMine> kViewClass{
      {.RESOURCE_FILENAME = "ui/uiresource",
       .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "spritesheets/common",
                                                           .type = "spritesheet",
                                                           .url = "spritesheets/common.plist",
                                                           .textures = "spritesheets/common.png"}}},
       .RESOURCE_BINDING = std::map<std::string, app::ViewBinding>{{"cancel", {.varname = "m_btnClose"}},
                                                                   {"Txt_Name", {.varname = "txt_Name"}},
                                                                   {"Txt_DescOne", {.varname = "txt_DescOne"}},
                                                                   {"Txt_DescTwo", {.varname = "txt_DescTwo"}}}}};
  static constexpr unsigned char kHighlight[3] = {0x02, 0xE6, 0x16};

  UIMine(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIMine"; }

  // The pieces of the second line as built.
  const std::vector<TextPiece>& pieces() const { return pieces_; }
  engine::Node* richText() const { return rich_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value tmpl_;
  std::vector<TextPiece> pieces_;
  core::Ref<engine::Node> rich_;
};

void registerUIMine();

}  // namespace worldmap
