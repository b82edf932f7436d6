#pragma once
// The look of a memo that shows texts (the information panel's, the error report's): drawn on the
// window's colour rather than an edit field's.

class QPlainTextEdit;

void PaintMemoAsWindow(QPlainTextEdit* memo);
