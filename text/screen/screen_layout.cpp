#include "text/screen/screen_layout.h"

#include "engine/text_ui.h"

void ApplyScreenLayout() {
  constexpr ScreenLayout kWideLayout{.label_column = 37, .wide = true};
  SetTextModeForScreen();
  gScreenLayout = gScreenColumns == kMaxScreenColumns ? kWideLayout : ScreenLayout();
}
