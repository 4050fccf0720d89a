// An address for a wired connection, from the firmware's DHCP client.
#pragma once

#include "update/net/protocols.h"

// The result has one route, through the lease's router. The lease's DNS server is not used.
EFI_STATUS Cable_Init(KORU_CABLE_PROTOCOL* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* result);
