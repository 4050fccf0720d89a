#include "driver/main.h"

#include "engine/startup.h"

EFI_STATUS DriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  KeepServiceTables(image, system_table);
  return EngineDriverEntry(image);
}
