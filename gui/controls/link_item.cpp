#include "gui/controls/link_item.h"

#include "gui/controls/popup_choice.h"

CLinkItem::CLinkItem(CView* parent) : CListOption(parent, parent ? parent->GetWidth() : 0) { SetCommand(this, 0); }

bool CLinkItem::OnKeyAction(KEY_ACTION action) { return action != KEY_ACTION_TAB && ActivateOnEnter(action); }

// Unlike a row of a list, a link holds the real focus, so it skips CListOption's OnPress.
void CLinkItem::OnPress() { CTextItem::OnPress(); }  // NOLINT(bugprone-parent-virtual-call)

void CLinkItem::Run(uint32_t tag) { ReportRowChosen(*this, tag); }
