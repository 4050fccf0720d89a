#include "platform/uefi/password_policy.h"

#include "platform/base/protocol.h"
#include "refboard/security/security.h"

namespace refboard {

void InstallPasswordPolicy() {
  static PASSWORD_POLICY_PROTOCOL policy{.SkipPostPassword = 1};
  InstallOnNewHandle(&policy);
}

}  // namespace refboard
