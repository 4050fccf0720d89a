/*
 * Builds signature lists byte by byte to test how they are counted or rejected, and how the Secure
 * Boot keys are summed up in the six bytes of the kSecureVarPresentName variable. The
 * classification test plants the keys first and then triggers a load, a discard or an update,
 * since the bytes are worked out again at those points. A damaged key has to leave the last result
 * in place.
 */
#include <gmock/gmock.h>

#include "board/hooks/secure_boot_state.h"
#include "engine/hii/callback_context.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "platform/base/byte_reader.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/signature_list.h"
#include "refboard/services/services.h"
#include "tests/support/engine_test.h"

namespace {

using fake::Bytes;
using testing::ElementsAre;

// The sizes go into the header unchecked, so a test can make them disagree with each other or with
// the data. The filler 0x5A stands for signature contents.
Bytes List(const EFI_GUID& type, uint32_t size, uint32_t signature_size, uint32_t header_size = 0) {
  Bytes list(size, 0x5A);
  WriteAt(list, 0, EFI_SIGNATURE_LIST{type, size, header_size, signature_size});
  return list;
}

// The contents start at 44, after the 28 byte list header and the 16 byte owner GUID. The
// signature size covers owner and contents but not the header.
Bytes Certificate(std::string_view contents, const EFI_GUID& type = EFI_CERT_X509_GUID) {
  Bytes list = List(type, 44 + contents.size(), 16 + contents.size());
  std::ranges::copy(contents, list.begin() + 44);
  return list;
}

// A cut drops bytes from the end of the second part while its header still claims the full size.
Bytes Joined(Bytes first, const Bytes& second, size_t cut = 0) {
  first.insert(first.end(), second.begin(), second.end() - cut);
  return first;
}

// 124 is the 28 byte header plus two entries of 48, each an owner GUID and a 32 byte hash.
const Bytes kTwoHashes = List(EFI_CERT_SHA256_GUID, 124, 48);
const Bytes kKnown = Certificate("Koru test certificate 2: not for shipping");

struct SecureBootKeys : EngineTest {
  void SetKey(std::u16string name, const Bytes& key, const Bytes& factory = {}) {
    // The names that start with d live under the image security GUID, PK and KEK under the global
    // one, as do all the defaults.
    machine.variables.Set(name, name[0] == u'd' ? kImageSecurityDatabaseGuid : kGlobalVariableGuid, key);
    machine.variables.Set(name + u"Default", kGlobalVariableGuid, factory);
  }
  static Bytes Shown() {
    const Buffer& cached = gCurrentCache[*FindVariableId(kSecureVarPresentName, kMainFormSetGuid)];
    return {cached.begin(), cached.end()};
  }
};

TEST_F(SecureBootKeys, ListsAreCountedOrRejected) {
  constexpr size_t kRejected = 0;
  // An incomplete tail is ignored once a whole list has been counted, but the same cut in the
  // first list rejects the key. 27 bytes are too few for a header; 28 zero bytes are a complete
  // header with an impossible size, and reject everything.
  const std::pair<Bytes, size_t> cases[] = {
      {Joined(kTwoHashes, kKnown), 3},
      {Joined(kTwoHashes, kKnown, 1), 2},
      {Joined(kTwoHashes, Bytes(27)), 2},
      {{}, kRejected},
      {Joined({}, kKnown, 1), kRejected},
      {Joined(kTwoHashes, Bytes(28)), kRejected},
      {Joined(kTwoHashes, List(kGlobalVariableGuid, 76, 48)), kRejected},
      {List(EFI_CERT_X509_GUID, 44, 16), kRejected},
      {List(EFI_CERT_X509_GUID, 76, 0), kRejected},
      {List(EFI_CERT_X509_GUID, 76, 15), kRejected},
      {List(EFI_CERT_X509_GUID, 76, 49), kRejected},
      {List(EFI_CERT_X509_GUID, 76, 40, 8), kRejected},
      {List(EFI_CERT_X509_GUID, 0x20001, 48), kRejected},
  };
  for (const auto& [key, expected] : cases) {
    // The count starts at 0 and must still be 0 after a rejection, even when a good list came
    // first.
    size_t count = kRejected;
    EXPECT_EQ(ValidateSignatureLists(key, &count), expected ? EFI_SUCCESS : EFI_SECURITY_VIOLATION) << key.size();
    EXPECT_EQ(count, expected);
  }
}

TEST_F(SecureBootKeys, EachKeyIsClassifiedAndShownUntilOneIsDamaged) {
  StartBoard();
  BuildPages();
  const Bytes own = Certificate("a certificate that the owner has enrolled");
  SetKey(u"dbx", kTwoHashes, kTwoHashes);
  SetKey(u"dbr", Joined(own, kKnown, 1), Joined(kKnown, kKnown));
  SetKey(u"db", Joined(own, kTwoHashes), kTwoHashes);
  SetKey(u"KEK", Joined(own, kKnown));
  SetKey(u"PK", kKnown, kKnown);
  machine.variables.SetValue(u"VendorKeys", kGlobalVariableGuid, uint8_t{1});
  LoadValuesFromCache(gOptimalCache, nullptr);
  EXPECT_THAT(Shown(), ElementsAre(2, 0, 1, 3, 1, 2));
  EXPECT_EQ(Value(Control(u"Factory Keys Only")), 1u);
  EXPECT_EQ(Value(Control(u"Audit Mode")), 0u);
  EXPECT_FALSE(gInFormCallback);

  // With the hash service present the last two bytes change from 1 and 2 to 4 and 4, though no key
  // has changed.
  refboard::InstallHashService();
  DiscardChanges(false);
  EXPECT_THAT(Shown(), ElementsAre(2, 0, 1, 3, 4, 4));

  SetKey(u"dbx", {});
  SetKey(u"PK", List(kGlobalVariableGuid, 76, 48));
  // The damaged PK stops the whole update, so the emptied dbx does not show in the stored bytes
  // either.
  UpdateSecureVarPresent();
  EXPECT_THAT(machine.variables.Data(kSecureVarPresentName, kMainFormSetGuid), ElementsAre(2, 0, 1, 3, 4, 4));
}

}  // namespace
