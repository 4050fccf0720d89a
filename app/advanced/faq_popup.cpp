#include "app/advanced/faq_popup.h"

#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "resources/strings.h"

namespace {

enum : StyleId { kPopup = 30774, kBackground, kContent, kPicture, kNote };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kPopup, LayoutItemKind::Dialog),
    Image(kBackground, kPopup),
    Panel(kContent, kPopup),
    Image(kPicture, kContent),
    Label(kNote, kContent, Str::FaqNote),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPopup, Box(700, 609, 300, 100)),
    Style(kBackground, Size(300, 96), Background(theme::kText)),
    Style(kContent, Size(300, 100)),
    Style(kPicture, At(10, 10), theme::Icon(picture::kQuestions, 81)),
    Style(kNote, Box(101, 10, 190, 76), theme::Line(theme::kSmall, theme::kBlack)));
// clang-format on

NodePtr gFaqPopup;

}  // namespace

void BuildFaqPopup() { RebuildLayoutTree(gFaqPopup, kTemplate, kStyles); }

void ShowFaqPopup(LayoutItem& button, ItemEvent event) { ShowHoverPanel(gFaqPopup, button, event); }
