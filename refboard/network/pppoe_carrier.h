// Carries IP over the PPPoE session that setup publishes. It sits between each card's driver and the firmware's
// network stack, which goes on believing in a plain Ethernet: IP frames are wrapped and unwrapped, and every ARP
// request is answered with the concentrator's address. PPP's own frames pass as they are.
#pragma once

namespace refboard {

void InstallPppoeCarrier();

}  // namespace refboard
