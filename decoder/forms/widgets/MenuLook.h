#pragma once
// The look of Brisko's menus: each separator gets room of its own above and below its line. The
// toolkit's line two pixels high sits flush with a menu's frame when it is the first item shown (the
// list's context menu without a selection), where it can't be told from the frame.

class QMenu;

void GiveSeparatorsRoom(QMenu* menu);
