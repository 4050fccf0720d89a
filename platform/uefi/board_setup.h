// "Setup", the board's main settings store. The form compiler reads this file too: a question names one of its fields.
//
// Other drivers read it with a fixed size and at fixed offsets, so a new field takes its bytes out of a reserved run.
#pragma once

#include "platform/uefi/types.h"

inline constexpr char16_t kSetupVariableName[] = u"Setup";
inline constexpr EFI_GUID kSetupVariableGuid = Guid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");
inline constexpr EFI_GUID kMainFormSetGuid = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");

// Values of CsmChoice and CsmState.
inline constexpr uint8_t kCsmAuto = 0;
inline constexpr uint8_t kCsmOn = 1;
inline constexpr uint8_t kCsmOff = 2;

#pragma pack(push, 1)

struct BOARD_SETUP {
  uint8_t FastBoot;
  uint8_t NumLock;
  uint8_t FastBootUsb;
  uint8_t FastBootNetwork;
  uint8_t CheckErrorsOnBootOnce;
  uint8_t Reserved5[4];

  uint8_t TpmOperation;
  uint8_t TpmEnabledState;
  uint8_t TpmActiveState;
  uint8_t TpmOwnedState;
  uint8_t TpmSupport;
  uint8_t TpmError;
  uint8_t TpmSuppressed;
  uint8_t TpmHardware;
  uint8_t TpmEnable;
  uint8_t TpmAbsent;
  uint8_t SecurityDeviceSupport;
  uint8_t Tpm20Device;
  uint8_t Reserved21[4];
  uint8_t TpmInterface;
  uint8_t Reserved26[2];
  // SHA-1, SHA-256, SHA-384, SHA-512 and SM3. A bank that is on holds its bit of the bank mask.
  uint8_t PcrBankSupported[5];
  uint8_t PcrBankActive[5];
  uint8_t Reserved38[2];
  uint8_t DiscreteTpm;
  uint8_t Reserved41[23];

  uint8_t OverclockTuner;
  uint16_t BaseClock;
  uint8_t CoreRatio;
  uint8_t MemoryFrequency;
  uint8_t CoreBoost;
  uint8_t CoreVoltageMode;
  int16_t CoreVoltageOffset;
  uint16_t CoreVoltage;
  uint16_t SocVoltage;
  uint16_t DramVoltage;
  uint16_t ChipsetVoltage;
  uint16_t PllVoltage;
  uint8_t LoadLine;
  uint8_t CurrentLimit;
  uint16_t SwitchingFrequency;
  uint8_t PhaseControl;
  uint8_t SpreadSpectrum;
  uint8_t CasLatency;
  uint8_t RasToCasRead;
  uint8_t RasToCasWrite;
  uint8_t RasPrecharge;
  uint8_t RasActive;
  uint8_t RowCycle;
  uint8_t RowToRowShort;
  uint8_t RowToRowLong;
  uint8_t FourActivateWindow;
  uint8_t WriteRecovery;
  uint8_t CasWriteLatency;
  uint16_t RefreshCycle;
  uint8_t CommandRate;
  uint8_t GearDown;
  uint8_t MemoryPowerDown;
  uint8_t TertiaryTimings[12];
  uint8_t Reserved117[11];

  uint8_t Virtualization;
  uint8_t Smt;
  uint8_t NoExecute;
  uint8_t PowerStates;
  uint8_t IdleStates;
  uint8_t ActiveCores;
  uint8_t Iommu;
  uint8_t Above4G;
  uint8_t ResizableBar;
  uint8_t SrIov;
  uint8_t SlotSpeed[3];
  uint64_t MmioHighBase;
  uint8_t LegacyUsb;
  uint8_t XhciHandOff;
  uint8_t UsbMassStorage;
  uint8_t UsbResetTimeout;
  uint8_t UsbPort[6];
  uint8_t Audio;
  uint8_t Lan;
  uint8_t Lighting;
  uint8_t SerialPort;
  uint16_t SerialPortAddress;
  uint8_t ErpReady;
  uint8_t PowerLossState;
  uint8_t WakeByPcie;
  uint8_t WakeByKeyboard;
  uint8_t WakeByClock;
  uint8_t WakeDay;
  uint8_t WakeHour;
  uint8_t WakeMinute;
  uint8_t Reserved173[75];

  uint8_t SataController;
  uint8_t SataRaidMode;
  uint8_t NvmeRaidMode;
  uint8_t SmartSelfTest;
  uint8_t SataHotPlug[4];
  uint8_t MonitorSensor[12];
  uint8_t Reserved268[20];

  char16_t AssetTag[20];
  uint8_t ServiceMode;
  uint8_t PowerOnOrder[4];
  uint8_t ServiceDate[4];
  uint8_t ServiceTime[3];
  uint32_t ServiceInterval;
  uint8_t Reserved344[26];

  uint8_t PostDelay;  // in seconds; 11 waits for a key
  uint8_t PostReport;
  uint8_t WaitOnError;
  uint8_t Reserved373[71];

  uint8_t CsmChoice;
  uint8_t CsmState;  // what CsmChoice came to at the last save
  uint8_t Reserved446[4];
  uint8_t CsmBootFilter;
  uint8_t CsmNetworkRom;
  uint8_t CsmStorageRom;
  uint8_t CsmVideoRom;
  uint8_t CsmOtherRom;
  uint8_t Reserved455[3];

  uint8_t StartInEasyMode;
  uint8_t TuningMode;
  uint8_t PageSlideOff;
  uint8_t Reserved461;
  uint8_t TuningScenario;
  uint8_t TuningCooler;
  uint8_t Reserved464[9];
};

#pragma pack(pop)

static_assert(sizeof(BOARD_SETUP) == 473);
static_assert(offsetof(BOARD_SETUP, CheckErrorsOnBootOnce) == 4 && offsetof(BOARD_SETUP, TpmOperation) == 9);
static_assert(offsetof(BOARD_SETUP, TpmSupport) == 13 && offsetof(BOARD_SETUP, TpmAbsent) == 18);
static_assert(offsetof(BOARD_SETUP, TpmInterface) == 25 && offsetof(BOARD_SETUP, PcrBankSupported) == 28);
static_assert(offsetof(BOARD_SETUP, DiscreteTpm) == 40 && offsetof(BOARD_SETUP, SataRaidMode) == 249);
static_assert(offsetof(BOARD_SETUP, PostDelay) == 370 && offsetof(BOARD_SETUP, CsmChoice) == 444);
static_assert(offsetof(BOARD_SETUP, CsmBootFilter) == 450 && offsetof(BOARD_SETUP, StartInEasyMode) == 458);
static_assert(offsetof(BOARD_SETUP, TuningScenario) == 462);
