/*
 * Binds the nodes of a title plate and keeps an emblem and a name plate in step. SetIcon and
 * SetName can be called in either order: both end in placeIcon, which picks the emblem's place
 * from whether the plate is visible. onCreate must have run first, since the setters use the bound
 * nodes unchecked.
 */
#include "app/views/worldmap/scene/buildingtitle.hpp"

#include <stdexcept>

#include "app/controls/component/portraitutil.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace worldmap {

void BuildingTitle::onCreate(core::Args) {
  engine::Node* root = getResourceNode();
  auto find = [root](std::string_view name) { return root ? root->findChild(name) : nullptr; };
  m_imageIcon = dynamic_cast<engine::ui::Widget*>(find("image_icon"));
  m_imageLabel = dynamic_cast<engine::ui::Widget*>(find("image_label"));
  m_labelName = dynamic_cast<engine::ui::Text*>(find("label_name"));
  m_panelIcon = dynamic_cast<engine::ui::Widget*>(find("panel_icon"));
  if (!m_imageIcon || !m_imageLabel || !m_labelName || !m_panelIcon)
    throw std::runtime_error("map_buildingtitle: image_icon, image_label, label_name or panel_icon missing");
  // Taken before placeIcon first moves the emblem; read later, it could be the {0, 0} of a
  // nameless title.
  iconPos = m_imageIcon->getPosition();
}

void BuildingTitle::placeIcon() { m_imageIcon->setPosition(m_imageLabel->isVisible() ? iconPos : engine::Vec2{0, 0}); }

void BuildingTitle::SetIcon(bool show, const std::string& icon) {
  if (show) {
    m_imageIcon->setVisible(true);
    // The same emblem is not loaded twice in a row. Hiding clears icon_, so the next show loads it
    // again.
    if (icon != icon_) {
      app::PortraitUtil::IconOptions o;
      o.stencil = kIconMask;
      o.sync = true;
      app::PortraitUtil::SetIcon(m_panelIcon, core::Value(icon), o);
    }
    icon_ = icon;
  } else {
    m_imageIcon->setVisible(false);
    if (!icon_.empty()) app::PortraitUtil::SetIcon(m_panelIcon, core::Value());
    icon_.clear();
  }
  placeIcon();
}

void BuildingTitle::SetName(bool show, const std::string& name) {
  if (show) {
    m_labelName->setString(name);
    m_imageLabel->setVisible(true);
  } else {
    m_imageLabel->setVisible(false);
  }
  // A hidden emblem is left where it is, because SetIcon places it when it is shown.
  if (m_imageIcon->isVisible()) placeIcon();
}

void BuildingTitle::SetGray(bool gray) {
  gray_ = gray;
  m_imageIcon->setGrey(gray);
  m_imageLabel->setGrey(gray);
}

void registerBuildingTitle() { app::registerView<BuildingTitle>(BuildingTitle::kViewName); }

}  // namespace worldmap
