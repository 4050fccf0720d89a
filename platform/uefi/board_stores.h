// The board's smaller settings stores. The form compiler reads this file too.
#pragma once

#include "platform/uefi/types.h"

inline constexpr char16_t kBoardItemControlName[] = u"SIBoardItemControl";
inline constexpr EFI_GUID kBoardItemControlGuid = Guid("0024FD50-3BC1-436C-BDDD-2C92515C1285");

inline constexpr char16_t kNetworkStackName[] = u"NetworkStackVar";
inline constexpr EFI_GUID kNetworkStackGuid = Guid("D1405D16-7AFC-4695-BB12-41459D3695A2");

inline constexpr char16_t kOverclockStoreName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
inline constexpr EFI_GUID kOverclockStoreGuid = Guid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803");

// Under the GUID of "Setup".
inline constexpr char16_t kVentixName[] = u"Ventix";
inline constexpr char16_t kVentixConfigName[] = u"VentixConfig";

// Under the GUID of the main form set.
inline constexpr char16_t kSecureBootSetupName[] = u"SecureBootSetup";
inline constexpr char16_t kSecureVarPresentName[] = u"SecureVarPresent";

#pragma pack(push, 1)

// Which of the program's features a system integrator lets the user see.
struct BOARD_ITEM_CONTROL {
  uint8_t Reserved0;
  uint8_t BootMenuInSetup;
  uint8_t Reserved2[5];
  uint8_t ShowSetupPrompt;
  uint8_t Reserved8;
  uint8_t HideLogo;
  uint8_t Reserved10[11];
  uint8_t DriveMasterPassword;
  uint8_t Reserved22[2];
  uint8_t InternetUpdate;
  uint8_t Reserved25[4];
};

struct NETWORK_STACK_SETUP {
  uint8_t Enable;
  uint8_t Ipv4Pxe;
  uint8_t Ipv6Pxe;
  uint8_t PxeWait;
  uint8_t Reserved4[4];
};

struct OVERCLOCK_STORE {
  uint8_t Reserved0[9];
  uint8_t AutoTuning;
  uint8_t Reserved10[4];
  uint8_t PowerSaving;
  uint8_t Reserved15;
};

// Where a field has two entries, they are for drive mode 0 (PWM) and drive mode 1 (DC). Duties are in percent.
struct VENTIX_FAN {
  uint8_t ControlMode;
  uint8_t Profile;
  uint8_t StepUpTime;
  uint8_t Reserved3[5];
  uint8_t SpeedLowLimit;
  uint8_t UpperTemperature;
  uint8_t UpperDuty;
  uint8_t MiddleTemperature[2];
  uint8_t MiddleDuty[2];
  uint8_t LowerTemperature[2];
  uint8_t LowerDuty[2];
  uint8_t FanOff;
  uint8_t Reserved20[2];
};

// The CPU fan, three chassis fans and the pump.
struct VENTIX_STORE {
  VENTIX_FAN Fans[5];
};

// Duties run from 0 to 255; the fifth point's is always 255.
struct VENTIX_CURVE {
  uint8_t Temperatures[5];
  uint8_t Duties[4];
};

struct VENTIX_FAN_CURVES {
  VENTIX_CURVE Standard[2];
};

struct VENTIX_SHIFT {
  uint8_t Degrees[5];
};

// The factory curves. Turbo and Silent are the Standard curve moved down and up.
struct VENTIX_CONFIG_STORE {
  VENTIX_FAN_CURVES Fans[5];
  VENTIX_SHIFT Turbo[2];
  VENTIX_SHIFT Silent[2];
};

struct SECURE_BOOT_SETUP {
  uint8_t Enable;
};

struct SECURE_VAR_PRESENT {
  uint8_t Dbx;
  uint8_t Dbt;
  uint8_t Dbr;
  uint8_t Db;
  uint8_t Kek;
  uint8_t Pk;
};

#pragma pack(pop)

static_assert(sizeof(BOARD_ITEM_CONTROL) == 29 && offsetof(BOARD_ITEM_CONTROL, InternetUpdate) == 24);
static_assert(sizeof(NETWORK_STACK_SETUP) == 8 && offsetof(OVERCLOCK_STORE, PowerSaving) == 14);
static_assert(sizeof(VENTIX_STORE) == 110 && sizeof(VENTIX_CONFIG_STORE) == 110);
