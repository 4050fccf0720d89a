/*
 * Opens protocols on one controller in the name of three drivers and checks whose name
 * GetControllerName hands back. Each driver answers with a letter of its own, so the letter tells
 * which one was asked. The opens add up as the test runs, so an expectation holds just at the
 * point where it stands.
 */
#include "engine/controller_name.h"

#include <gtest/gtest.h>

#include "platform/base/handle_users.h"
#include "platform/uefi/component_name.h"
#include "tests/firmware/firmware.h"

namespace {

// Knows one language, and gives every controller the same one-letter name.
template <char16_t Name>
EFI_COMPONENT_NAME2_PROTOCOL Names(const char* language) {
  // Static, because the function below hands out a pointer to it that is read after the call has
  // returned.
  static constexpr char16_t kName[] = {Name, 0};
  return {nullptr,
          [](auto* self, EFI_HANDLE, EFI_HANDLE, const char* asked, const char16_t** name) {
            *name = kName;
            return std::string_view(asked) == self->SupportedLanguages ? EFI_SUCCESS : EFI_UNSUPPORTED;
          },
          language};
}

TEST(ControllerName, ComesFromTheDriverThatManagesTheControllerOrTheChild) {
  fake::Machine& machine = fake::PowerOn();
  auto partitions = Names<'p'>("en-US"), bus = Names<'b'>("en"), old = Names<'o'>("eng");
  const EFI_HANDLE controller = machine.protocols.Install(kDiskIoProtocolGuid, nullptr);
  const EFI_HANDLE child = machine.protocols.AddDevice(fake::DevicePath().Usb(1));
  machine.protocols.Install(kReadyToBootEventGroup, nullptr, controller);
  const auto open = [&](const EFI_GUID& protocol, EFI_HANDLE driver, EFI_HANDLE user, uint32_t how) {
    void* interface = nullptr;
    ASSERT_EQ(gBS->OpenProtocol(controller, &protocol, &interface, driver, user, how), EFI_SUCCESS);
  };

  open(kDiskIoProtocolGuid, machine.protocols.Install(&partitions), controller, EFI_OPEN_PROTOCOL_BY_DRIVER);
  open(kReadyToBootEventGroup, machine.protocols.Install(&bus), child, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  // The disk I/O open of 'p' is BY_DRIVER on this controller and still yields no name. 'b' opened
  // for the child, so it does not count for the controller itself.
  EXPECT_FALSE(GetControllerName(controller, nullptr));
  EXPECT_FALSE(GetControllerName(controller, gImageHandle));
  EXPECT_EQ(GetControllerName(controller, child)->Name, u"b");

  open(kReadyToBootEventGroup, machine.protocols.Install(kComponentName1Guid, &old), controller,
       EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_EQ(GetControllerName(controller, nullptr)->Name, u"o");
}

}  // namespace
