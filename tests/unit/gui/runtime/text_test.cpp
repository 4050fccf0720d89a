/*
 * Checks text from measuring up to finished pixels: line breaking, glyph placement, colour codes,
 * label sizes and the choice of fonts. The measuring functions and the layout are called directly,
 * while labels are placed on the page and read back as geometry or colour. The last test draws
 * many variants side by side and compares the back buffer with a stored picture, so a change in
 * any drawing step can show up there.
 */
#include "gui/compositor.h"
#include "gui/fonts.h"
#include "gui/line_widget.h"
#include "gui/text_layout.h"
#include "gui/tooltip.h"
#include "resources/built_in_font.h"
#include "tests/support/reference_picture.h"
#include "tests/unit/gui/runtime/recorder.h"

namespace {

class Text : public RuntimeTest {
 protected:
  CTextLabel* Label(const Rect& place, std::u16string_view text) {
    auto* label = new CTextLabel(Page());
    label->GetView()->SetGeometry(place.left, place.top, place.Width(), place.Height());
    label->GetView()->SetSecondColour(kOpaqueWhite);
    label->GetView()->SetBackgroundColour(0xFF2B2C2D);
    label->SetFontSize(14);
    label->SetText(text);
    return label;
  }

  const Font font_ = FindFont(16);
};

TEST_F(Text, LinesBreakAfterWordsAndNeverComeOutEmpty) {
  // A wrapped line takes its trailing spaces or newline along, so "one    two" gives 7, while
  // fitting alone stops at 3. With no room at all one character is still returned, or a caller
  // that consumes the text line by line would never advance. The emoji take two units each and
  // must not be split.
  const struct {
    std::u16string_view text, room;
    size_t wrapped, fitted;
  } kCases[] = {{u"one two three", u"one two th", 8, 10},
                {u"one    two", u"one", 7, 3},
                {u"unbreakable", u"unbr", 4, 4},
                {u"wide", u"", 1, 1},
                {u"a\nb", u"wide enough", 2, 3},
                {u"\U0001F600\U0001F600", u"", 2, 2},
                {u"exactly", u"exactly", 7, 7}};
  for (const auto& [text, room, wrapped, fitted] : kCases) {
    EXPECT_EQ(TextCountWrap(text, font_, TextWidth(room, font_)), wrapped);
    EXPECT_EQ(TextCountFit(text, font_, TextWidth(room, font_)), fitted);
  }
  // One pixel more than a single W already counts the second one, so a character cut off by the
  // edge is included.
  EXPECT_EQ(TextCountFit(u"WWW", font_, TextWidth(u"W", font_) + 1), 2u);
}

TEST_F(Text, ThePenMakesUpForHinting) {
  GlyphPen pen;
  pen.Place({.advance = 5 << 16, .right_delta = 40});
  // Advances are in 1/65536 pixel and the deltas in 1/64. The right delta of 40 less the next left
  // delta of 0 is above 32, so the pen steps back from 5 to 4. After that, 4 + 5 = 9 becomes 10,
  // because 0 - 32 is below -31.
  EXPECT_EQ(pen.Place({.advance = 5 << 16}), 4 << 16);
  EXPECT_EQ(pen.Place({.left_delta = 32}), 10 << 16);
}

TEST_F(Text, ColourCodesSelectFromTheTable) {
  // The escape may be the real character or its spelled-out form. A code that lacks the separators
  // leaves the label's white, a number outside the table gives 0, and of two codes in a row the
  // later one counts.
  const std::pair<std::u16string, uint32_t> kCases[] = {{u"\x1b[0;31;1m", 0xFF0037},
                                                        {u"\\x1b[;44;m", 0xFFFF10},
                                                        {u"\x1b[31m", 0xFFFFFF},
                                                        {u"\x1b[;99;m", 0},
                                                        {u"\x1b[;31;m\x1b[;32;m", 0x178918}};
  CTextLabel* label = Label({0, 0, 100, 100}, u"");
  // Large enough for the bar to cover the pixel that is read at the centre.
  label->SetFontSize(80);
  label->SetHorizontalAlignment(Alignment::Centre);
  for (const auto& [code, colour] : kCases) {
    // The unfinished code at the end must not affect the bar before it.
    label->SetText(code + u"|\x1b[;33");
    EXPECT_EQ(ColourAt({50, 50}), colour);
  }
}

TEST_F(Text, TheLineTableEndsAtFifty) {
  std::u16string text;
  for (int line = 0; line < 50; ++line) text += u"x\n";
  Bitmap none;
  Canvas canvas(none);
  TextLayout layout{.rect = {0, 0, 100, 5000}};
  // A final newline opens one more, empty line, so 4 characters make 3 lines. The full 100
  // characters would make 51, but the table stops at 50.
  for (auto [length, lines] : {std::pair{100, 50u}, {4, 3u}, {3, 2u}}) {
    TextLayoutSetText(layout, std::u16string_view(text).substr(0, length), font_);
    TextLayoutDraw(layout, canvas, {});
    EXPECT_EQ(layout.lines.size(), lines);
  }
}

TEST_F(Text, ALabelFitsItsViewToItsOwnCopyOfTheText) {
  CTextLabel* label = Label({0, 0, 60, 5}, u"");
  CView* view = label->GetView();
  view->SetFitHeight(true);
  // Passes a temporary string, so the label has to keep a copy of its own.
  label->SetText(std::u16string(u"three short lines"));
  EXPECT_EQ(view->GetHeight(), 3 * 18 + 4);

  view->SetFitSize(true);
  view->SetShadow(true);
  label->SetHorizontalInset(5);
  // Hands the label its own text, which must survive being replaced by itself.
  label->SetText(label->GetText());
  // The shadow adds 8 in both directions and the inset 5 on each side: 8 + 2 * 5 = 18 for the
  // width, and 18 + 4 + 8 for the height.
  EXPECT_EQ(view->GetBounds(), (Rect{0, 0, TextWidth(u"three short lines", FindFont(14)) + 18, 18 + 4 + 8}));
}

TEST_F(Text, ASingleLineLabelStaysOneLineHighWhateverItsTextWouldWrapTo) {
  for (bool word_wrap : {true, false}) {
    for (std::u16string_view text : {u"three short lines", u"one\ntwo", u"x"}) {
      CTextLabel* label = Label({0, 0, 60, 5}, u"");
      label->SetMultiLine(false);
      label->SetWordWrap(word_wrap);
      label->GetView()->SetFitHeight(true);
      label->SetText(text);
      // One line of 18 plus 4, although wrapping or the newline would give several lines.
      EXPECT_EQ(label->GetView()->GetHeight(), 18 + 4) << word_wrap << " " << testing::PrintToString(text);
    }
  }
}

TEST_F(Text, FontFilesAreChosenByKeyAndBadOnesRefused) {
  const EFI_GUID first{1}, second{2};
  // A file cut to 100 bytes is refused and leaves no entry, so its key still leads to the built-in
  // typeface.
  EXPECT_FALSE(AddFontFile(first, Buffer::CopyOf(BuiltInFont().first(100))));
  EXPECT_EQ(FindFont(0, first).typeface, font_.typeface);
  ASSERT_TRUE(AddFontFile(first, Buffer::CopyOf(BuiltInFont())) && AddFontFile(second, Buffer::CopyOf(BuiltInFont())));
  EXPECT_NE(FindFont(0, second).typeface, FindFont(0).typeface);
  // An unknown key falls back to the first file that was added, and only to the built-in font once
  // the files are released.
  EXPECT_EQ(FindFont(0, EFI_GUID{3}).typeface, FindFont(0, first).typeface);
  ReleaseFonts();
  EXPECT_EQ(FindFont(0, second).typeface, font_.typeface);
}

TEST_F(Text, LabelsTooltipAndLines) {
  for (int mode = 0; mode < 4; ++mode) {
    CTextLabel* label =
        Label(Rect::FromSize(4 + 84 * mode, 4, 80, 58), u"Four \x1b[;33;mwrapping modes\x1b[;45;m shown");
    // Bit 0 switches multiple lines and the lower two modes wrap words, so the four labels cover
    // every combination.
    label->SetMultiLine(mode & 1);
    label->SetWordWrap(mode < 2);
    label->SetVerticalAlignment(Alignment::Start);
  }
  for (uint32_t i = 0; i < 3; ++i) {
    CTextLabel* label = Label(Rect::FromSize(4 + 84 * i, 66, 80, 58), u"Aligned\ntext");
    label->SetHorizontalAlignment(Alignment{i});
    label->SetVerticalAlignment(Alignment{i});
    // The newline is at index 7, so carets 0 and 8 stand at the start of the two lines and 10
    // inside the second.
    label->SetCaret(std::array{0, 8, 10}[i]);
  }
  CTextLabel* shadowed = Label({256, 66, 336, 93}, u"Shadow");
  shadowed->GetView()->SetShadow(true);
  shadowed->SetShadowColour(0xFFFF0037);
  CTextLabel* glowing = Label({256, 97, 336, 124}, u"Glow");
  glowing->SetGlow(4);
  glowing->GetView()->SetTextBlurStyle(BlurStyle::Solid);

  int32_t top = 128;
  for (int style : {0, 1, 4, 5, 6}) {
    CView* line = (new CLineWidget(Page(), LineStyle{style}))->GetView();
    // exchange returns the old top and stores the next one, 9 pixels lower.
    line->SetGeometry(4, std::exchange(top, top + 9), 190, 5);
    line->SetSecondColour(0xFFF2B700);
  }
  CTooltip* tooltip = CRootWidget::Instance().GetTooltip();
  tooltip->GetView()->SetGeometry(200, 128, 136, 25);
  tooltip->GetView()->SetVisible(true);
  tooltip->SetText(u"Temperature: 45°C\nFan Power Duty: 60%");
  // The drawing has to be finished before the back buffer is compared.
  Settle();
  EXPECT_TRUE(MatchesReference(*CCompositor::Instance().GetBackBuffer(), {0, 0, 340, 176}, "labels"));
}

}  // namespace
