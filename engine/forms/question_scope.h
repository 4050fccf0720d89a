// What a statement's opcode and scope say about its control record.
#pragma once

#include "engine/control_info.h"
#include "engine/forms/ifr_op.h"

// Fills in the question id, the flags, the refresh period and the defaults. The control's opcode and condition are set.
void ParseQuestionScope(CONTROL_INFO& control);

// Whether the scope has READ, WRITE or MAP expressions.
bool HasMappedExpressions(IfrOp statement);
