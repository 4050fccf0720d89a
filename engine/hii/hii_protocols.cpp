#include "engine/hii/hii_protocols.h"

#include "platform/base/protocol.h"

EFI_STATUS LocateHiiProtocols() {
  gHiiFont = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  gHiiDatabase = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  gHiiString = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!gHiiConfigRouting) gHiiConfigRouting = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  return gHiiFont && gHiiDatabase && gHiiString && gHiiConfigRouting ? EFI_SUCCESS : EFI_NOT_FOUND;
}
