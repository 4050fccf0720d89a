// Unicode collation for English.
#pragma once

namespace fake {

void InstallCollation();

}  // namespace fake
