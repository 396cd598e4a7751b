#pragma once
// The whole widget kit.

#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/widget.hpp"
