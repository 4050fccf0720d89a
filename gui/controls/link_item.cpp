#include "gui/controls/link_item.h"

#include "gui/controls/popup_choice.h"

CLinkItem::CLinkItem(CView* parent) : CListOption(parent, parent ? parent->GetWidth() : 0) { SetCommand(this, 0); }

bool CLinkItem::OnKeyAction(KEY_ACTION action) { return action != KEY_ACTION_TAB && ActivateOnEnter(action); }

// Unlike a row of a list, a link holds the real focus.
void CLinkItem::OnPress() { CTextItem::OnPress(); }

void CLinkItem::Run(uint32_t tag) { ReportRowChosen(*this, tag); }
