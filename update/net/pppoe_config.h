// What a PPPoE connection is made with.
#pragma once

#include <algorithm>
#include <array>

#include "platform/base/pool.h"
#include "platform/uefi/network.h"

// The most that PPP can carry in an Ethernet frame.
inline constexpr uint16_t kPppoeMru = 1492;

struct ConfigPtr {
  using LoginText = std::array<char, 41>;

  ~ConfigPtr() {
    WipeMemory(&Login_Name, sizeof(Login_Name));
    WipeMemory(&Login_Password, sizeof(Login_Password));
  }

  // Keeps the low byte of each character. A text that is too long is refused, never cut.
  bool SetLogin(std::u16string_view name, std::u16string_view password) {
    if (name.size() >= Login_Name.size() || password.size() >= Login_Password.size()) return false;
    Login_Name = Login_Password = {};
    std::ranges::copy(name, Login_Name.begin());
    std::ranges::copy(password, Login_Password.begin());
    return true;
  }

  ByteSpan Name() const { return ElementBytes(std::string_view(Login_Name.data())); }
  ByteSpan Password() const { return ElementBytes(std::string_view(Login_Password.data())); }

  LoginText Login_Name{};
  LoginText Login_Password{};
  std::string_view service_name = "BIOS";
  uint16_t mru = kPppoeMru;
  // What IPCP asks for first; zeros leave the choice to the peer.
  EFI_IPv4_ADDRESS remote_address{};
  EFI_IPv4_ADDRESS primary_dns{};
  EFI_IPv4_ADDRESS secondary_dns{};
};
