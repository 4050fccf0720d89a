// One form as a full text screen of six frames.
#pragma once

#include "engine/setup_data.h"
#include "text/pages/text_frame.h"

struct TextPage;
extern TextObjectTable<TextPage> TextPageMethods;

struct TextPage : TextObjectClass<TextPage, TextObject, TextPageMethods> {
  // Null when the page has no frame of that kind.
  TextFrame* Frame(TextFrameKind kind) const;
  TextFrame& ControlFrame() const { return *Frame(TextFrameKind::Controls); }

  // False once the engine has replaced the form that this page was made from.
  bool Shows(const PAGE_INFO& live) const;
  void FocusQuestion(EFI_QUESTION_ID question);

  PAGE_INFO record;
  std::vector<std::unique_ptr<TextFrame>> frames;
  std::vector<std::unique_ptr<TextObject>> hot_keys;  // offered what no frame takes
};

EFI_STATUS TextPageInitialize(TextPage& page, const PAGE_INFO& record);
bool PageHasPendingEdit(const TextPage& page);

// Leaves the current page for the one above it; on a top-level page, asks whether to leave setup.
void TextPageGoBack();
