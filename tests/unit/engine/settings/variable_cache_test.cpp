/*
 * Checks how settings travel between callers, the cached copy and the variable store. A typical
 * test puts bytes in the store, calls CacheBuild, then reads or writes through the cache and
 * compares the two sides. The order counts: bytes put in the store after a build do not replace an
 * existing entry until CacheBuild runs again. The tests also steer and inspect the engine through
 * globals such as gPostState, gValueChanged and gCurrentCache.
 */
#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "engine/settings/save.h"
#include "tests/support/forms_rig.h"

namespace {

using ifr::Code;
using testing::ElementsAre;
using testing::IsEmpty;

struct VariableCache : testing::Test, FormsRig {
  static EFI_STATUS Write(uint32_t id, uint32_t offset, const Code& bytes) {
    return CacheWriteValue(id, offset, bytes.size(), bytes.data());
  }
};

TEST_F(VariableCache, ReadsPadAndWritesGrow) {
  Code read(4, 9);
  EXPECT_EQ(CacheReadValue(2, 0, 4, read.data()), EFI_INVALID_PARAMETER) << "no cache yet";
  Store(2, Code{1, 2});
  CacheBuild();
  // From offset 1 the two-byte entry has just one byte left, the 2. The other three requested
  // bytes must come back as 0, not keep the 9s that read started with.
  EXPECT_EQ(CacheReadValue(2, 1, 4, read.data()), EFI_SUCCESS);
  EXPECT_THAT(read, ElementsAre(2, 0, 0, 0));
  EXPECT_EQ(CacheReadValue(40, 0, 4, read.data()), EFI_INVALID_PARAMETER) << "nothing stored";
  EXPECT_EQ(Write(kFixedVariables, 0, {1}), EFI_INVALID_PARAMETER);
  // One byte at offset 3 makes the entry 3 + 1 = 4 bytes long, and the gap at index 2 is filled
  // with 0.
  Write(2, 3, {4});
  EXPECT_THAT(Cached(2), ElementsAre(1, 2, 0, 4));

  Store(40, Code{5, 6, 7});
  Write(40, 0, {1});
  EXPECT_THAT(Cached(40), ElementsAre(1, 6, 7)) << "a variable stored since the build is read before it is changed";
}

TEST_F(VariableCache, OnlySettingsCountAsChanges) {
  static int hooks = 0;
  const HOOK_ENTRY table[] = {{HOOK_AFTER_VALUE_CHANGE, [](void*, uint64_t) -> uint64_t { return ++hooks; }}};
  HOOK_TABLE = table;
  CacheBuild();
  // The hook count of 1 at the end covers this write and the quiet one too: had either run the
  // hook, the count would be higher.
  Write(VARIABLE_ID_BOOT_NOW_COUNT, 0, {1});
  CacheWriteValueQuiet(VARIABLE_ID_BOOT_TIMEOUT, 0, 1, "x");
  EXPECT_FALSE(gValueChanged);
  Write(VARIABLE_ID_BOOT_TIMEOUT, 0, {1});
  EXPECT_TRUE(gValueChanged);
  EXPECT_EQ(hooks, 1);
  EXPECT_FALSE(gSettingsModified);
}

TEST_F(VariableCache, TheLanguageIsAnIndexThatGoesStraightToTheStore) {
  CacheBuild();
  const Code french = ifr::Pack(std::string_view("fr-FR"));
  EXPECT_EQ(Write(VARIABLE_ID_LANGUAGE, 0, {1}), EFI_SUCCESS);
  EXPECT_EQ(Stored(VARIABLE_ID_LANGUAGE), french);
  Code index(1);
  CacheReadValue(VARIABLE_ID_LANGUAGE, 0, index.size(), index.data());
  EXPECT_EQ(index[0], 1);

  // The zero index of the same width below gets as far as the store, so it is the value 2 that is
  // refused here, not the two-byte size.
  EXPECT_EQ(Write(VARIABLE_ID_LANGUAGE, 0, {2, 0}), EFI_INVALID_PARAMETER);
  machine.variables.FailWrites(u"PlatformLang");
  EXPECT_EQ(Write(VARIABLE_ID_LANGUAGE, 0, {0, 0}), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Cached(VARIABLE_ID_LANGUAGE), french);
}

TEST_F(VariableCache, AnEntryKeepsItsBlockWhileItsSizeStays) {
  Store(2, Code{1, 2});
  CacheBuild();
  const Buffer* entries = gCurrentCache.data();
  const uint8_t* block = gCurrentCache[2].data();
  NvramWriteVariable(2, Code{3, 4});
  Store(2, Code{5, 6});
  CacheBuild();
  EXPECT_EQ(gCurrentCache.data(), entries);
  // This has to stop the test on a mismatch, since block could then point to freed memory and is
  // read next.
  ASSERT_EQ(gCurrentCache[2].data(), block);
  EXPECT_EQ(block[0], 5);
}

TEST_F(VariableCache, OnceSetupRunsTheSnapshotIsReusedExceptForThePageCount) {
  const auto rebuild = [this](uint8_t value) {
    Store(2, Code{value});
    Store(VARIABLE_ID_DYNAMIC_PAGE_COUNT, Code{value});
    FreeCurrentCache();
    CacheBuild();
    return Code{Cached(2)[0], Cached(VARIABLE_ID_DYNAMIC_PAGE_COUNT)[0]};
  };
  gPostState = POST_STATE_SETUP;
  rebuild(1);
  EXPECT_THAT(rebuild(2), ElementsAre(2, 2));
  gPostState = POST_STATE_GUI_SETUP;
  // The cache was freed, yet variable 2 comes back as the 2 of the previous build while the page
  // count is read anew as 3. The CacheBuild below, with no free before it, does fetch the 3.
  EXPECT_THAT(rebuild(3), ElementsAre(2, 3));
  CacheBuild();
  EXPECT_THAT(Cached(2), ElementsAre(3));
}

// Taken for a missing variable, it would get its default, which the next save would write.
TEST_F(VariableCache, AVariableThatCannotBeReadForWantOfMemoryFailsTheBuildAndKeepsTheOldEntry) {
  Store(2, Code{1, 2, 3});
  CacheBuild();
  Store(2, Code{4, 5, 6});
  // Three bytes is the size of variable 2, so its read fails while requests of other sizes still
  // succeed.
  machine.memory.fail_if = [](size_t size) { return size == 3; };
  EXPECT_EQ(CacheBuild(), EFI_OUT_OF_RESOURCES);
  EXPECT_THAT(Cached(2), ElementsAre(1, 2, 3));
  machine.memory.fail_if = nullptr;
  EXPECT_EQ(CacheBuild(), EFI_SUCCESS);
  EXPECT_THAT(Cached(2), ElementsAre(4, 5, 6));
}

TEST_F(VariableCache, AWriteUsesTheAttributesThatTheVariableHas) {
  machine.variables.Set(u"Fixed2", kFixedGuid, Code{1}, kVariableBoot);
  gVariables[40]->Flags |= kVariableNeverSaved;
  CacheBuild();
  EXPECT_EQ(NvramWriteVariable(2, Code{2}), EFI_SUCCESS);
  EXPECT_EQ(NvramWriteVariable(40, Code{2}), EFI_SUCCESS);
  EXPECT_EQ(machine.variables.Find(u"Fixed2", kFixedGuid)->attributes, kVariableBoot);
  EXPECT_THAT(Stored(40), IsEmpty());
}

}  // namespace
