// How other drivers steer the power-on flow: the BootFlow variable, the events that they can watch, and the optional
// protocols that the flow consults.
#pragma once

#include "platform/uefi/types.h"

// Values of the BootFlow and TPMBootFlow variables (u32). An unknown value acts like no request.
enum BOOT_FLOW : uint32_t {
  BOOT_FLOW_NORMAL = 0,
  BOOT_FLOW_SETUP_ONLY = 1,
  BOOT_FLOW_OPEN_PAGE_40 = 2,
  BOOT_FLOW_ENTER_SETUP = 4,
  BOOT_FLOW_NO_WAIT = 5,
  BOOT_FLOW_BOOT_MENU = 6,
  BOOT_FLOW_BOOT_ONCE = 7,
  BOOT_FLOW_OPEN_PAGE_79 = 9,
  BOOT_FLOW_HOT_KEY_BOOT = 0xA,
  BOOT_FLOW_SHOW_IMAGE = 0xB,
  BOOT_FLOW_OEM_KEY = 0x1005,
  BOOT_FLOW_SETUP_REQUEST = 0xA001,
  BOOT_FLOW_SETUP_REQUEST_2 = 0xA002,
};

inline constexpr EFI_GUID kBootFlowGuid = Guid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64");
inline constexpr EFI_GUID kTpmBootFlowGuid = Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D");

// Each event is signalled by installing and removing a null interface under its GUID.
inline constexpr EFI_GUID kEventBeforeBootDecision = Guid("FEF8E123-4A35-404C-9495-DCCE763711EF");
inline constexpr EFI_GUID kEventPostWaitStart = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");
inline constexpr EFI_GUID kEventPostWaitEnd = Guid("CAD40D6E-C871-4398-910D-2D74EE94711A");
inline constexpr EFI_GUID kEventSetupReturned = Guid("03CCB061-CDA8-4C45-9609-ECDBCFD9E239");
inline constexpr EFI_GUID kEventAfterFirstBootAttempt = Guid("C48D651C-9D0E-4CE7-AD39-EDD1AB836B30");
inline constexpr EFI_GUID kEventBeforeFallbackBoot = Guid("06449BC5-4494-4F8C-8773-1D2464C0E7EC");
inline constexpr EFI_GUID kEventBeforeEfiBoot = Guid("3677770F-EFB2-43B2-B8AE-B302E9604882");
inline constexpr EFI_GUID kEventAfterBoot = Guid("8C12A959-70BC-4362-B437-B80514A1916E");

// A null interface that is present while an entry of the boot menu is being launched.
inline constexpr EFI_GUID kBootMenuLaunchMarker = Guid("C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E");

// The board's list of power-on errors, with a screen on which the user may ask for setup.
struct POST_REPORT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3EBBF3E6-455B-4526-8645-AE5DF327FBCD");
  // A result of Show that asks for setup whatever the answer is.
  static constexpr EFI_STATUS kEnterSetup = 0x88000001;

  uint8_t Reserved1;
  uint8_t HasErrors;
  uint8_t MustShow;
  uint8_t Reserved2[5];
  EFI_STATUS (*Show)(uint8_t* enter_setup);
  void* Reserved3[2];
  EFI_STATUS (*Collect)();
};
static_assert(offsetof(POST_REPORT_PROTOCOL, Show) == 8 && offsetof(POST_REPORT_PROTOCOL, Collect) == 32);

// Decides whether the report may be shown at all.
struct POST_REPORT_POLICY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("E9B69347-0A01-43BE-99C1-85C0E146D4E0");

  EFI_STATUS (*Review)(POST_REPORT_PROTOCOL* report);
};

// Supplies the picture of BOOT_FLOW_SHOW_IMAGE.
struct BOOT_FLOW_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8FE545E5-DCA9-4D52-BFCD-8F13E717015F");

  EFI_STATUS (*ImageShown)();
  EFI_STATUS (*GetImage)(size_t* x, size_t* y, const uint8_t** bmp);
};

// Boots in the engine's place during BOOT_FLOW_BOOT_ONCE.
struct BOOT_HAND_OFF_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("30CB7768-ECDE-445A-BAAC-665445095522");

  EFI_STATUS (*Launch)();
};
