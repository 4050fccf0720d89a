#include "engine/hii/hii_strings.h"

#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/hii/hii_font.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/languages.h"
#include "tests/firmware/firmware.h"

namespace {

using testing::ElementsAre;

struct HiiStrings : testing::Test {
  HiiStrings() {
    gEngineHiiHandle = Package({{"en-US", {{1, u"English"}, {2, u"Yes"}, {3, u"Only here"}}},
                                {"fr-FR", {{1, u"Français"}, {2, u"Oui"}}},
                                {"de-DE", {{1, u"Deutsch"}, {2, u"Ja"}}}});
  }

  EFI_HII_HANDLE Package(const std::vector<std::pair<std::string, fake::Strings>>& languages) {
    std::vector<fake::Bytes> packages;
    for (const auto& [language, strings] : languages) packages.push_back(fake::StringPackage(language, strings));
    return machine.hii.Add(fake::PackageList({++packages_added, 0, 0, {}}, packages));
  }

  std::vector<std::string> Languages(const std::string& list) {
    machine.variables.SetText(u"PlatformLangCodes", list);
    InitPlatformLanguages();
    std::vector<std::string> codes;
    for (const LANGUAGE_ENTRY& language : gLanguages) codes.push_back(language.Code);
    return codes;
  }

  void RemovePlatformLang() { machine.variables.Set(u"PlatformLang", kGlobalVariableGuid, {}); }

  fake::Machine& machine = fake::PowerOn();
  uint32_t packages_added = 0;
};

TEST(BestLanguage, PrefersEarlierCandidatesThenWholeMatches) {
  EXPECT_EQ(GetBestLanguageRfc("zh-Hans;zh-Hant;zh", {"zh-Hant"}), "zh-Hant");
  EXPECT_EQ(GetBestLanguageRfc("fr-FR;en-GB;en", {"en-US", "fr-FR"}), "en");
  EXPECT_EQ(GetBestLanguageRfc("en-GB;en-US", {"en"}), "en-GB");
  EXPECT_EQ(GetBestLanguageRfc("de-DE;fr-FR", {"", "-", "es-ES", "fr-CA"}), "fr-FR");
  EXPECT_EQ(GetBestLanguageRfc("de-DE", {"en-US"}), std::nullopt);
}

TEST_F(HiiStrings, FallBackToThePlatformLanguageThenEnglishThenTheFirst) {
  machine.variables.SetText(u"PlatformLang", "fr-FR");
  EXPECT_EQ(HiiGetStringByLang(kOwnHiiHandle, 2, u"de-DE"), u"Ja");
  EXPECT_EQ(HiiGetStringByLang(kOwnHiiHandle, 2, u"ja-JP"), u"Oui");
  EXPECT_EQ(HiiGetStringByLang(kOwnHiiHandle, 3), u"Only here");
  EXPECT_EQ(HiiGetStringByLang(Package({{"de-DE", {{1, u"de"}}}, {"en-US", {{1, u"en"}}}}), 1), u"en");
  EXPECT_EQ(HiiGetStringByLang(Package({{"ru-RU", {{1, u"ru"}}}, {"es-ES", {{1, u"es"}}}}), 1), u"ru");
  EXPECT_EQ(HiiGetStringByLang(kOwnHiiHandle, 0), u"");
  EXPECT_EQ(HiiGetStringByLang(kOwnHiiHandle, 99), std::nullopt);
}

TEST_F(HiiStrings, TextsOfEveryLengthArriveWhole) {
  Languages("en-US");
  for (size_t length : {0, 158, 159, 160, 5000}) {
    const std::u16string text(length, u'x');
    const EFI_STRING_ID id = HiiNewStringAllLanguages(kOwnHiiHandle, text);
    std::u16string read = u"old";
    EXPECT_EQ(HiiGetStringRealloc(kOwnHiiHandle, id, read), EFI_SUCCESS);
    EXPECT_EQ(read, text);
    EXPECT_EQ(HiiText(id), text);
  }

  // A driver may write a longer text between the size asked for and the read.
  const std::u16string longer(400, u'y');
  const EFI_STRING_ID id = HiiNewStringAllLanguages(kOwnHiiHandle, std::u16string(200, u'x'));
  machine.hii.after_too_small = [&] {
    machine.hii.after_too_small = nullptr;
    HiiSetStringAllLanguages(kOwnHiiHandle, id, longer);
  };
  std::u16string read;
  EXPECT_EQ(HiiGetStringRealloc(kOwnHiiHandle, id, read), EFI_SUCCESS);
  EXPECT_EQ(read, longer);
}

TEST_F(HiiStrings, TheDisplayLanguageIsReadOnceItExistsAndThenOnlySet) {
  RemovePlatformLang();
  EXPECT_EQ(HiiText(2), u"Yes");
  const std::string unterminated = "fr-FR-" + std::string(34, 'x');
  machine.variables.Set(u"PlatformLang", kGlobalVariableGuid, ElementBytes(unterminated));
  EXPECT_EQ(HiiText(2), u"Oui");
  machine.variables.SetText(u"PlatformLang", "en-US");
  EXPECT_EQ(HiiText(2), u"Oui");
  SetDisplayLanguage("de-DE");
  EXPECT_EQ(HiiText(2), u"Ja");
}

TEST_F(HiiStrings, TheLanguageListSkipsEmptyItemsAndNamesEachLanguageInAll) {
  EXPECT_THAT(Languages("en-US;;fr-FR;"), ElementsAre("en-US", "fr-FR"));
  EXPECT_EQ(machine.hii.String(gEngineHiiHandle, gLanguages[0].NameStringId, "fr-FR"), u"English");
  EXPECT_EQ(machine.hii.String(gEngineHiiHandle, gLanguages[1].NameStringId, "en-US"), u"Français");

  const EFI_STRING_ID last_id = machine.hii.LastStringId(gEngineHiiHandle);
  machine.variables.SetText(u"PlatformLang", "de-DE");
  EXPECT_THAT(Languages(";"), ElementsAre("de-DE"));
  RemovePlatformLang();
  EXPECT_THAT(Languages(""), ElementsAre("en-US"));
  EXPECT_EQ(machine.hii.LastStringId(gEngineHiiHandle), last_id);
}

TEST_F(HiiStrings, WritingSkipsALanguageThatThePackageLacks) {
  Languages("en-US;ja-JP;de-DE");
  const EFI_STRING_ID id = HiiNewStringAllLanguages(kOwnHiiHandle, u"secret");
  EXPECT_EQ(machine.hii.String(gEngineHiiHandle, id, "de-DE"), u"secret");
  ClearStringAllLanguages(kOwnHiiHandle, id);
  EXPECT_FALSE(machine.hii.AnyStringContains(u"secret"));
  EXPECT_EQ(HiiNewStringAllLanguages(Package({{"de-DE", {{1, u"de"}}}}), u"text"), kInvalidStringId);
}

TEST_F(HiiStrings, LanguagesThatRefuseEachOthersIdsOfferOneEach) {
  Languages("en-US;fr-FR;de-DE");
  const EFI_STRING_ID last_id = machine.hii.LastStringId(gEngineHiiHandle);
  gHiiString->SetString = [](auto...) { return EFI_NOT_FOUND; };
  EXPECT_EQ(HiiNewStringAllLanguages(kOwnHiiHandle, u"text"), last_id + 3);
}

TEST_F(HiiStrings, WidthsCountColumnsAndEachGlyphIsAskedForOnce) {
  machine.font.missing = {u'?'};
  EXPECT_EQ(MeasureStringWidth(u"abababab"), 152u);
  EXPECT_EQ(machine.font.glyph_requests, 2u);
  EXPECT_EQ(MeasureStringWidth(u"a日?"), 4 * kWidthPerColumn);
  FreeGlyphWidths();
  EXPECT_EQ(machine.memory.LiveBlocks(), 0u);
  machine.memory.FailAfter(0);
  EXPECT_EQ(MeasureStringWidth(u"a"), 0u);
}

TEST_F(HiiStrings, ALineIsRenderedAtItsOwnSize) {
  TextBitmap line;
  ASSERT_EQ(RenderStringToBitmap(u"a b", 0x989898, 0x000010, line), EFI_SUCCESS);
  EXPECT_EQ(std::pair(line.Width, line.Height), std::pair(24ul, 19ul));
  const auto pixels = line.Pixels.AsArray<uint32_t>();
  EXPECT_THAT((std::array{pixels[0], pixels[8], pixels.back()}), ElementsAre(0x989898, 0x000010, 0x989898));
  EXPECT_EQ(machine.memory.LiveBlocks(), 1u);
}

}  // namespace
