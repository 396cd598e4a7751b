#pragma once
// An image on its own (see ImageWidget); sheet frame names may hold folders,
// "#uipreparecombat/iconbg1.png".

#include <string>

#include "engine/ui/image_widget.hpp"

namespace engine::ui {

class ImageView : public ImageWidget {
 public:
  static core::Ref<ImageView> create(const std::string& image = "");
  std::string_view typeName() const override { return "ImageView"; }

 protected:
  ImageView() = default;
};

}  // namespace engine::ui
