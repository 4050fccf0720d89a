/*
 * Checks how the handlers registered in a hook table are found, ordered and combined into one
 * answer. Tests point the shared HOOK_TABLE at a small table of their own, make a call, and
 * compare the result and the letters that the handlers left in gCalls.
 */
#include "engine/hooks.h"

#include <gtest/gtest.h>

#include "engine/hook_invokers.h"
#include "engine/key_actions.h"

namespace {

std::string gCalls;

template <char Name, uint64_t Result = 0>
uint64_t Handler(void*, uint64_t) {
  gCalls += Name;
  return Result;
}

uint64_t ChangesTheKey(void* key, uint64_t) {
  static_cast<KEY_RECORD*>(key)->UnicodeChar = 'x';
  return KEY_ACTION_HOME;
}

TEST(Hooks, HandlersRunInOrderAndTheDefaultOnlyForAMissingId) {
  constexpr HOOK_ENTRY kTable[] = {
      {HOOK_BEFORE_BOOT, Handler<'a', 1>}, {HOOK_BEFORE_BOOT, Handler<'b', 2>}, {HOOK_POST_IDLE, NoOpHook}};
  HOOK_TABLE = kTable;
  EXPECT_EQ(CallHookWithResult(HOOK_BEFORE_BOOT, Handler<'!'>, nullptr), 2u);
  // NoOpHook counts as a handler, so its presence alone keeps the default from running: the result
  // is 0 and not the default's 3.
  EXPECT_EQ(CallHookWithResult(HOOK_POST_IDLE, Handler<'!', 3>, nullptr), 0u);
  CallHook(HOOK_POST_IDLE, [] { gCalls += '!'; });
  EXPECT_EQ(CallHookWithResult(HOOK_AFTER_SAVE, Handler<'c', 4>, nullptr), 4u);
  CallHook(HOOK_AFTER_SAVE, [] { gCalls += 'd'; });
  EXPECT_EQ(gCalls, "abcd");
}

TEST(Hooks, AnyPasswordHandlerCanSayYesAndAllAreAsked) {
  constexpr HOOK_ENTRY kTable[] = {{HOOK_CHECK_POST_PASSWORD, Handler<'a', 1>},
                                   {HOOK_CHECK_POST_PASSWORD, Handler<'b', 0>}};
  HOOK_TABLE = kTable;
  // The second handler says 0. Taking the last result, as CallHookWithResult does, would give
  // false here.
  EXPECT_TRUE(HookCheckPostPassword());
  EXPECT_EQ(gCalls, "ab");
}

TEST(Hooks, EachKeyHandlerSeesTheKeyAsItCameAndTheLastDecides) {
  constexpr HOOK_ENTRY kTable[] = {{HOOK_MAP_KEY_TO_ACTION, ChangesTheKey}, {HOOK_MAP_KEY_TO_ACTION, MapKeyHandler}};
  HOOK_TABLE = kTable;
  const KEY_RECORD key{0, '+', 0, 0, 0, 0};
  EXPECT_EQ(HookMapKeyToAction(&key), KEY_ACTION_PLUS);
}

TEST(Hooks, TheDriversTableHasEveryId) {
  for (uint32_t id = HOOK_SHOW_POST_LOGO; id <= HOOK_RESERVED_27; ++id) {
    EXPECT_FALSE(FindHookHandlers(static_cast<HOOK_ID>(id)).empty()) << std::hex << id;
  }
}

}  // namespace
