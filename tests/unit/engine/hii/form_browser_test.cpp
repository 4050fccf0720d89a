#include "engine/hii/form_browser.h"

#include <gmock/gmock.h>

#include "engine/hii/callback_context.h"
#include "engine/hii/config_routing.h"
#include "engine/hii/config_strings.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "tests/support/forms_rig.h"

namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(ConfigStrings, HeadersAreLowerCaseAndValuesUpperCase) {
  EXPECT_EQ(BuildConfigHeader(kStoreGuid, u"az", Code{0x7F, 0xFF, 4, 0}),
            u"GUID=02001f5a577e0b4f8c1d0123456789ab&NAME=0061007a&PATH=7fff0400");
  EXPECT_EQ(BytesToHex(Code{1, 2, 0xAB}), u"AB0201");
  EXPECT_EQ(ValueToConfigText(ElementBytes(std::u16string(u"Jo\0xx", 5))), u"004A006F");
  EXPECT_THAT(HexToLittleEndian(u"1aBcd&ff"), ElementsAre(0xCD, 0xAB, 1));
  EXPECT_EQ(HexToUcs2Text(u"004a006F00"), u"Jo");
  EXPECT_THAT(ConfigHexToBytes(u"0aF"), ElementsAre(0x0A, 0x0F));
}

TEST(ConfigStrings, ElementsStayInsideTheStore) {
  const struct {
    std::u16string_view text;
    Code store;
  } kCases[] = {
      {u"OFFSET=1&WIDTH=1&VALUE=11&OFFSET=0003&WIDTH=1&VALUE=33", {9, 0x11, 9, 0x33}},
      {u"OFFSET=2&WIDTH=ffffffffffffffff&VALUE=030201", {9, 9, 1, 2}},
      {u"OFFSET=0&WIDTH=2&VALUE=1", {1, 0, 9, 9}},
      {u"VALUE=0201", {1, 2, 9, 9}},
      {u"OFFSET=4&WIDTH=1&VALUE=1&OFFSET=10000000000000000&WIDTH=1&VALUE=1&OFFSET=0&WIDTH=4&VALUE=", {9, 9, 9, 9}},
      {u"OFFSET=0&WIDTH=1&VALUE=1&GUID=00&NAME=00&PATH=00&ALTCFG=0000&OFFSET=0&WIDTH=1&VALUE=2", {1, 9, 9, 9}},
  };
  for (const auto& each : kCases) {
    Code store(4, 9);
    for (const ConfigElement& element : ParseConfigElements(each.text, store.size())) {
      std::ranges::copy(element.value, &store[element.offset]);
    }
    EXPECT_EQ(store, each.store) << Narrow(each.text);
  }
}

struct FormBrowser : testing::Test, FormsRig {
  static EFI_STATUS Set(std::u16string text, const EFI_GUID* guid, const char16_t* name) {
    size_t size = 2 * text.size();
    return gFormBrowser.BrowserCallback(&gFormBrowser, &size, text.data(), false, guid, name);
  }
};

TEST_F(FormBrowser, RetrieveGivesTheCachedStoreWithoutItsHeader) {
  driver.Publish(FormSet({VarStore(1, "Config", 2), Form(1, {Numeric({1, 1})})}));
  EnterSetup();
  SetValue(1, 0x12);
  const ScopedDriverCall call(driver.handle, Control(1).VariableId);
  size_t size = 0;
  ASSERT_EQ(gFormBrowser.BrowserCallback(&gFormBrowser, &size, nullptr, true, nullptr, nullptr), EFI_BUFFER_TOO_SMALL);
  std::u16string text(size / 2 - 1, u'?');
  EXPECT_EQ(gFormBrowser.BrowserCallback(&gFormBrowser, &size, text.data(), true, nullptr, nullptr), EFI_SUCCESS);
  EXPECT_EQ(text, u"OFFSET=0&WIDTH=2&VALUE=1200");
}

TEST_F(FormBrowser, ADriverReachesItsOwnStoreAndNoOther) {
  Store(0, Code{1, 2});
  driver.strings[5] = u"Speed";
  driver.named_values[u"Speed"] = u"01";
  ScriptedFormDriver twin(2), storeless(3);
  driver.Publish(ScriptedFormDriver::WithStore(
      {EfiVarStore(2, "Plain", 1), NameValueStore(3), Form(1, {Numeric({1, 1}), Numeric({2, 5, 0, 3})})}));
  twin.Publish(ScriptedFormDriver::WithStore({Form(1, {Numeric({3, 1})})}));
  storeless.Publish(FormSet({Form(1, {})}));
  EnterSetup();
  const std::u16string five = u"OFFSET=1&WIDTH=1&VALUE=05";
  EXPECT_EQ(Set(five, nullptr, nullptr), EFI_UNSUPPORTED) << "outside a call";

  const ScopedDriverCall call(driver.handle, 0);
  EXPECT_EQ(Set(five, nullptr, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 5u);
  EXPECT_EQ(Set(u"OFFSET=1&WIDTH=1&VALUE=06", &kStoreGuid, u"Config"), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 6u);
  EXPECT_EQ(Value(3), 0u);
  EXPECT_EQ(Set(five, &kStoreGuid, u"Plain"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(five, &kStoreGuid, u"Speed"), EFI_UNSUPPORTED);
  EXPECT_EQ(Set(five, &kStoreGuid, nullptr), EFI_NOT_FOUND);

  const ScopedDriverCall nested(storeless.handle, 0);
  EXPECT_EQ(Set(five, nullptr, nullptr), EFI_NOT_FOUND);
  EXPECT_THAT(Cached(0), ElementsAre(1, 2));
}

TEST_F(FormBrowser, TheNetworkDriversStoreIsNeverRouted) {
  Load({VarStore(2, "UndiNVData", 4, Guid("A31ABB16-C627-475B-988E-7EE0776740F3")), Numeric({1, 0, 0, 2})});
  EXPECT_EQ(NvramWriteVariable(Control(1).VariableId, Code{1, 2, 3, 4}), EFI_SUCCESS);
  EXPECT_THAT(machine.config_routing.routed, IsEmpty());
}

TEST_F(FormBrowser, PlainVariablesServeAsAStore) {
  const auto* access = &gVariableConfigAccess;
  const std::u16string header = BuildConfigHeader(kStoreGuid, u"Plain", fake::DevicePath().PciRoot().Pci(1, 0).bytes());
  const char16_t* progress = nullptr;
  EXPECT_EQ(access->RouteConfig(access, (header + u"&OFFSET=1&WIDTH=2&VALUE=0302").c_str(), &progress), EFI_SUCCESS);
  EXPECT_THAT(machine.variables.Data(u"Plain", kStoreGuid), ElementsAre(0, 2, 3));

  PoolPtr<char16_t> answer;
  ASSERT_EQ(access->ExtractConfig(access, header.c_str(), &progress, Out(answer)), EFI_SUCCESS);
  EXPECT_EQ(answer.get(), header + u"&OFFSET=0&WIDTH=3&VALUE=030200");
  EXPECT_EQ(access->ExtractConfig(access, (header + u"&Speed").c_str(), &progress, Out(answer)), EFI_INVALID_PARAMETER);
  const std::u16string cut = BuildConfigHeader(kStoreGuid, u"Plain", Code{1, 1, 99, 0}) + u"&OFFSET=0&WIDTH=1&VALUE=1";
  EXPECT_EQ(access->RouteConfig(access, cut.c_str(), &progress), EFI_NOT_FOUND);
}

TEST_F(FormBrowser, APlainVariableThatCannotBeReadForWantOfMemoryIsNotCutDownByARoute) {
  const auto* access = &gVariableConfigAccess;
  const std::u16string header = BuildConfigHeader(kStoreGuid, u"Plain", fake::DevicePath().PciRoot().Pci(1, 0).bytes());
  machine.variables.Set(u"Plain", kStoreGuid, Code{7, 8, 9, 10}, kVariableStoredBoot);
  machine.memory.fail_if = [failed = false](size_t size) mutable { return size == 4 && !std::exchange(failed, true); };
  const char16_t* progress = nullptr;
  EXPECT_EQ(access->RouteConfig(access, (header + u"&OFFSET=1&WIDTH=2&VALUE=0302").c_str(), &progress),
            EFI_OUT_OF_RESOURCES);
  machine.memory.fail_if = nullptr;
  EXPECT_THAT(machine.variables.Data(u"Plain", kStoreGuid), ElementsAre(7, 8, 9, 10));
}

TEST_F(FormBrowser, AnotherBrowserIsRemoved) {
  RemoveForeignFormBrowser();
  EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), nullptr);
}

}  // namespace
