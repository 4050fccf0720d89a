// Which platforms leave out the power-saving preset: the platform kinds 3 to 5, and one processor model besides.
#include "app/features.h"
#include "board/platform/processor.h"

bool IsTuningRestricted() {
  constexpr uint8_t kFirstRestrictedKind = 3;
  constexpr uint8_t kLastRestrictedKind = 5;
  const uint8_t kind = ReadPlatformKind().value_or(PlatformKind{}).kind;
  return (kind >= kFirstRestrictedKind && kind <= kLastRestrictedKind) || IsCpuFamily17hModel08h();
}
