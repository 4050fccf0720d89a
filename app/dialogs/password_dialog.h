// The dialog that sets, changes or clears a form's password question.
#pragma once

#include "app/layout/layout_node.h"

inline NodePtr gPasswordDialogPage;

void BuildPasswordDialogPage();

// Each shows the dialog with empty fields; the second for the same question as before.
void OpenPasswordDialog(LayoutItem& question);
void ReopenPasswordDialog();
void OnPasswordDialogCancel();

// For when the user has given the current password and has confirmed that there is to be none.
void ClearDialogPassword();
