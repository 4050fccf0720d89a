// The readings on the Monitor tab. Each is the text of its question's status option.
#pragma once

#include "refboard/forms/forms_driver.h"

namespace refboard {

// EFI_UNSUPPORTED for a question that is no sensor's.
EFI_STATUS ShowSensorReading(const FormsDriver& driver, const FormCallback& call);

}  // namespace refboard
