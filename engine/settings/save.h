// Moves values between the current cache and the store: save, discard, and load from another cache.
#pragma once

#include <string>
#include <vector>

#include "engine/control_info.h"
#include "engine/settings/variable_cache.h"

struct MessageTemplate;

inline constexpr EFI_GUID ENGINE_EVENT_BEFORE_SAVE = Guid("F7AE935C-E0CF-42C6-A634-E92D73AEB107");
inline constexpr EFI_GUID ENGINE_EVENT_BOOT_ORDER_CHANGED = Guid("1B6BC809-C986-4937-934F-1EA58622FE50");
inline constexpr EFI_GUID ENGINE_EVENT_AFTER_SAVE = Guid("D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1");
inline constexpr EFI_GUID ENGINE_EVENT_AFTER_DISCARD = Guid("AD138458-C1BF-4D2A-A806-6DFDA004024F");
inline constexpr EFI_GUID ENGINE_EVENT_AFTER_LOAD_VALUES = Guid("855FBEB3-0535-4A69-9B6C-2A90E5739707");

inline bool gSettingsModified = false;  // leaving setup needs a reset
inline bool gSettingsSaved = false;     // since setup opened

// The names of the variables whose changes could not be written.
using UnsavedVariables = std::vector<std::u16string>;

// Writes every cached variable, with the events and the hook around it. Asks, checks and shows nothing.
UnsavedVariables WriteAllSettings();

// What a save did not keep: the variables that refused it or whose drivers gave back other values for what the user
// changed, and the prompts of the changed questions that have no store.
struct UnkeptSettings {
  UnsavedVariables variables;
  std::vector<std::u16string> unstored;
  bool empty() const { return variables.empty() && unstored.empty(); }
};
// WriteAllSettings, and what it did not keep. Every way of saving goes through here and names the result with
// ReportUnkeptSettings, adding the variables that it writes beside the settings.
UnkeptSettings SaveAllSettings();
void ReportUnkeptSettings(const UnkeptSettings& unkept);
// After a save: false when the question has no store, or its driver's store, read back, holds another value than the
// one sent, whoever made the change. A driver's store that was not routed is read back too.
bool WasKeptByLastSave(const CONTROL_INFO& control);
// Names them in the engine service's message box by the prompts of the questions whose values were lost, or by the
// variable's name when no shown question holds the change, and after them the prompts in `unstored`; nothing when both
// lists are empty.
void ReportUnsavedVariables(const UnsavedVariables& variables, const std::vector<std::u16string>& unstored = {});
// The shown questions whose values the stores of these variables lack, as ReportUnsavedVariables names them.
std::vector<const CONTROL_INFO*> FindUnsavedQuestions(const UnsavedVariables& variables);
// A question that its form set gave no store: only its driver's callbacks hear of its value, and no save keeps it.
bool HasNoStore(const CONTROL_INFO& control);
// The questions that the user changed since setup opened or the last discard, the defaults that a load gave a driver's
// questions among them. Only these are named when their driver did not keep them, or when they have no store.
void NoteUserChange(const CONTROL_INFO& control);
bool WasChangedByUser(const CONTROL_INFO& control);
// A button or link of a driver's page whose driver heard that it was pressed: what the user changed on that page
// without a store before it was the driver's to use.
void NoteDriverAction(const CONTROL_INFO& control);
void ForgetUserChanges();
void ForgetUserChangesOf(uint32_t variable_id);
// For a variable that a save writes beside the settings. Its name joins `unsaved` when the write failed and the store
// holds something else.
void StoreBesideSettings(const char16_t* name, const EFI_GUID& guid, ByteSpan value, UnsavedVariables& unsaved);

// A store that only another driver's forms declare, which setup reaches through that driver.
bool IsDriverStore(uint32_t id);

// What each driver's store last gave, one record for each: the save page lists a question of such a store when its
// value differs from that, a save routes the store only then or when a callback of the driver asked for a submit (some
// drivers act on every RouteConfig), and a change that the store did not keep is named and left out of the log by it.
// It is renewed wherever the driver answers: every such store once setup has opened, after the drivers' open and
// retrieve callbacks, and again after a discard; one store when its form set comes later; the store read back after
// every save that routed it, by any path; and what the driver wrote into the store from its callbacks since.
void KeepShownDriverStores();
void KeepShownDriverStore(uint32_t id);
// After one page of the store was saved or discarded: those bytes, as the store read back gave them.
void KeepShownDriverBytes(uint32_t id, ByteSpan given, size_t offset, size_t width);
// After `routed` went to a driver's store and the cache took what the store read back, by a save of the whole setup or
// of one page: a driver may take what is routed to it, answer with success and give back something else, as the iSCSI
// driver keeps an attempt's settings only when the button on the attempt's page saves them. Such a question that the
// user changed gets the routed value back in the cache, as a refused write leaves it there, so that the save names it,
// the change log leaves it out and the next save lists and routes it again; the rest of the cache holds what the driver
// gave back. False when the driver kept every such question.
bool ReturnUnkeptValues(uint32_t id, ByteSpan routed);
// After a driver's callback wrote into its store, which held `before`. Only the bytes that still held what the driver
// gave are its own: where the user's change lies, a driver that writes its whole store back only carries that change,
// and so it does in the question whose change it is told of. Nothing is kept while the values are loaded from another
// cache.
void KeepWhatTheDriverWrote(uint32_t id, ByteSpan before);
// Around a callback whose answer is the driver's own value, as at a retrieve: what the store holds afterwards where it
// held what the driver gave is what the driver gave.
class DriverAnswer {
 public:
  explicit DriverAnswer(uint32_t id);
  DriverAnswer(const DriverAnswer&) = delete;
  ~DriverAnswer();

 private:
  uint32_t id_;
  Buffer before_;
  Buffer given_;
};
// What a driver writes into its stores while it opens one of its pages, as the iSCSI driver loads an attempt when the
// attempt's page opens, is what it gave for those bytes: nobody changed them. Made before the driver is called, and
// adopted once the page is open.
class DriverPageOpening {
 public:
  explicit DriverPageOpening(EFI_HII_HANDLE driver);
  DriverPageOpening(const DriverPageOpening&) = delete;
  // The bytes of the driver's stores that changed since, and the questions of the page when the driver wrote into the
  // cache; of those that the user changed, only what the driver's store holds.
  void Adopt(uint32_t page_index) const;

 private:
  void AdoptDriverWrites() const;
  void AdoptPageQuestions(uint32_t page_index) const;

  uint32_t writes_;
  VARIABLE_CACHE before_;
};
// The kept record; empty when there is none.
ByteSpan GetShownDriverStore(uint32_t id);

// Asks first when `confirm` is given. False when the user or a form's check refuses, or a change was not written.
bool SaveChanges(const MessageTemplate* confirm);
bool SaveAndRequestReset();

// Both are false when the user declines, and when the store cannot be read again; the changes then stay.
bool DiscardChanges(bool confirm);
bool DiscardChangesWithPrompt();

// Loads every control's value from `source`, asking first when `confirm` is given. A driver's question without a
// default of its form, and one without a store, keeps its value.
void LoadValuesFromCache(const VARIABLE_CACHE& source, const MessageTemplate* confirm);

// Writes LegacyDevOrder and DisabledDevs from the cached entry, which it sorts as the stored BootOrder is sorted.
EFI_STATUS SaveBootOrders(Buffer& legacy_entry);

// Save or discard the values of one page and of the pages that its references lead to.
EFI_STATUS SavePageValues(uint32_t page_index);
EFI_STATUS DiscardPageValues(uint32_t page_index);
