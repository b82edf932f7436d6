#pragma once
// A row of the file list as plain logic sees it: the totals and the Convert command take the rows
// in this form from the list view's owner.

struct TFileParam;

struct ListRow {
    TFileParam* entry = nullptr; // owned by the row; null for a row without an entry
    bool selected = false;
};
