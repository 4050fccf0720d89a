// The texts with which the main page describes the machine.
#pragma once

#include <string>

namespace refboard {

std::u16string UefiRevisionText();
std::u16string ProcessorText();
std::u16string TotalMemoryText();

}  // namespace refboard
