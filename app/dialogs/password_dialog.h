// The dialog that sets, changes or clears a form's password question.
#pragma once

#include "app/layout/layout_node.h"

inline NodePtr gPasswordDialogPage;

void BuildPasswordDialogPage();
void SetupPasswordDialog(LayoutNode* dialog, const LayoutItem& question);
// A printable character, or with KEY_ACTION_BACKSPACE any, was typed into `field`.
void OnPasswordDialogKey(LayoutNode* dialog, LayoutItem& field, char16_t character, uint32_t key_action);
