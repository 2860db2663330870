// RQPasteBlock: the user's side of a block pasted from a spreadsheet into a
// page (RQBlockPaste plans where its values go). A block with a value that
// cannot be taken is refused whole, with each such value named; a block of
// more than one row asks first ("Вставить 120 строк в таблицу СКЕ?"); then
// the page takes it under the busy cursor.
#pragma once

struct RQBlockPlan;
class RQPageView;
class wxWindow;

// True when the page took the block.
bool RQPasteBlock(wxWindow* parent, RQPageView& page, const RQBlockPlan& plan);
