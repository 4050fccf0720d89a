// The views that are there whatever page is shown. The root widget's own view is the page layer, under which the
// application attaches its pages; the tooltip and the cursor lie in front of it.
#pragma once

#include "gui/widget.h"

class CTooltip;

constexpr uint16_t kCursorImage = 2560;
constexpr uint16_t kActiveCursorImage = 2561;  // over a control that can be operated

class CRootWidget final : public CWidget {
 public:
  static CRootWidget& Instance();

  // Starts the toolkit afresh: builds the top view, the page layer, the tooltip and the cursor, and hands them to the
  // compositor and the input dispatcher. The views of an earlier run are destroyed. False without memory.
  [[nodiscard]] bool CreateViews(uint32_t screen_width, uint32_t screen_height);
  // Destroys and frees every view under the top view, and the back buffer. No handler may be running.
  void DestroyViews();

  CView* GetTopView() const { return top_view_; }
  CWidget* GetCursorWidget() const { return cursor_; }
  CTooltip* GetTooltip() const { return tooltip_; }
  uint32_t GetScreenWidth() const { return screen_width_; }
  uint32_t GetScreenHeight() const { return screen_height_; }

 private:
  CRootWidget() = default;

  CView* top_view_ = nullptr;
  CWidget* cursor_ = nullptr;
  CTooltip* tooltip_ = nullptr;
  uint32_t screen_width_ = 0;
  uint32_t screen_height_ = 0;
};

CWidget* InitCursorWidget(CView* parent);
