#include "engine/engine_colors.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data.h"
#include "platform/base/guards.h"
#include "resources/strings.h"
#include "text/objects/text_colors.h"
#include "text/pages/frame_focus.h"
#include "text/pages/text_frame.h"

namespace {

constexpr SubtitleStatement kExitItems[] = {
    {.Prompt = Str::LoadFailsafeDefaults, .Help = Str::LoadFailsafeDefaults},
    {.Prompt = Str::LoadOptimizedDefaults, .Help = Str::LoadOptimizedDefaults},
    {.Prompt = Str::SaveAndExitSetup, .Help = Str::SaveDataToNvram},
    {.Prompt = Str::ExitWithoutSaving, .Help = Str::AbandonAllData},
    {.Prompt = Str::SaveAndReset, .Help = Str::SaveDataToNvram},
    {.Prompt = Str::ResetWithoutSaving, .Help = Str::AbandonAllData},
};

constexpr EFI_IFR_OP_HEADER kPageMenuStatement{EFI_IFR_FORM_SET_OP, sizeof(EFI_IFR_OP_HEADER)};

EFI_STATUS TextFrameAddLabel(TextFrame& frame, const SubtitleStatement& statement) {
  CONTROL_INFO record = MakeControlRecord(kOwnHiiHandle, &statement, ControlType::Label);
  record.Help = statement.Help;
  return TextFrameAddControl(frame, record);
}

// The root page has no form; it lists the ways out instead.
EFI_STATUS TextFrameAddPageControls(TextFrame& frame, const PAGE_INFO& page) {
  if (frame.page_index == 0) {
    for (const SubtitleStatement& item : kExitItems) TextFrameAddLabel(frame, item);
  } else {
    for (const CONTROL_INFO* record : page.Controls) TextFrameAddControl(frame, *record);
  }
  FocusFirstInWindow(frame);
  return EFI_SUCCESS;
}

EFI_STATUS TextFrameAddKindText(TextFrame& frame, Justification justification) {
  const FrameLayout& layout = frame.layout;
  auto area = std::make_unique<TextArea>();
  area->frame_kind = layout.kind;
  const EFI_STATUS status = area->Initialize(MakeControlRecord(kOwnHiiHandle, &frame.statement, ControlType::Subtitle));
  if (EFI_ERROR(status)) return status;
  const size_t scroll_marks = layout.kind == TextFrameKind::Help ? 1 : 0;
  area->SetPosition(layout.left + layout.border, layout.top + layout.border);
  area->SetDimensions(layout.width - scroll_marks - 2 * layout.border, layout.height - 2 * layout.border);
  area->SetAttributes(layout.foreground, layout.background);
  area->justification = justification;
  frame.controls.push_back(std::move(area));
  return EFI_SUCCESS;
}

EFI_STATUS AddPageMenu(TextFrame& frame) {
  CONTROL_INFO record = MakeControlRecord(gEngineHiiHandle, &kPageMenuStatement, ControlType::PageMenu);
  record.PageIndex = frame.page_index;
  return TextFrameAddControl(frame, record);
}

// Controls take their colours from the engine as they are made; these let them blend into their frame.
EngineColors ColorsInside(const FrameLayout& layout) {
  auto colors = std::bit_cast<TextColors>(gEngineColors);
  colors.Background = colors.TabBackground = colors.FocusedBackground = layout.background;
  colors.ItemBackground = colors.EditBackground = colors.PopupBackground = layout.background;
  if (layout.kind == TextFrameKind::PageMenu) {
    colors.TabBackground = EFI_BACKGROUND_LIGHTGRAY;
    colors.TabForeground = EFI_BLUE;
    colors.PopupForeground = EFI_LIGHTGRAY;
    colors.PopupBackground = EFI_BACKGROUND_BLUE;
  }
  return std::bit_cast<EngineColors>(colors);
}

}  // namespace

EFI_STATUS TextFrameFillByKind(TextFrame& frame, const PAGE_INFO& page) {
  const ScopedValue colors(gEngineColors, ColorsInside(frame.layout));
  switch (frame.layout.kind) {
    case TextFrameKind::Controls:
      return TextFrameAddPageControls(frame, page);
    case TextFrameKind::BottomLine:
      frame.statement.Prompt = Str::VersionLine;
      [[fallthrough]];
    case TextFrameKind::Title:
      return TextFrameAddKindText(frame, Justification::Centre);
    case TextFrameKind::Help:
    case TextFrameKind::KeyLegend:
      return TextFrameAddKindText(frame, Justification::Left);
    case TextFrameKind::PageMenu:
      return AddPageMenu(frame);
    case TextFrameKind::Empty:
      return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}
