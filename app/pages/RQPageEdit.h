// RQPageEdit: one change the user made on a page, with what was there
// before, so that it can be taken back and made again; free of any GUI.
//
// A change is either a list of cells whose text went from before to after
// (a cell typed into and left, a block put into cells, an expected value
// put in), or the rows of a long table (1.1, SKE) as they stood before and
// after (rows added by a block or an import, rows added or removed). The
// rows are kept by the page that took them, as a snapshot only that page
// reads back.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct RQCellEdit {
    std::string id;
    std::string before;
    std::string after;
};

// The rows of a long table as a page kept them.
class RQPageRows {
public:
    virtual ~RQPageRows() = default;
    // True when the other snapshot (of the same page) holds the same rows.
    virtual bool Same(const RQPageRows& other) const = 0;
    // About how much memory the snapshot takes.
    virtual std::size_t Bytes() const = 0;
};

// Which side of an edit a page is given back.
enum class RQEditSide { Before, After };

struct RQPageEdit {
    std::vector<RQCellEdit> cells;
    std::shared_ptr<const RQPageRows> rowsBefore;
    std::shared_ptr<const RQPageRows> rowsAfter;

    static RQPageEdit OfCell(RQCellEdit cell) {
        RQPageEdit edit;
        edit.cells.push_back(std::move(cell));
        return edit;
    }
    static RQPageEdit OfRows(std::shared_ptr<const RQPageRows> before,
                             std::shared_ptr<const RQPageRows> after) {
        RQPageEdit edit;
        edit.rowsBefore = std::move(before);
        edit.rowsAfter = std::move(after);
        return edit;
    }

    bool HasRows() const { return rowsBefore && rowsAfter; }
    // Drops the cells whose text stayed; true when nothing changed at all.
    bool DropUnchanged() {
        std::erase_if(cells, [](const RQCellEdit& cell) { return cell.before == cell.after; });
        if (HasRows() && rowsBefore->Same(*rowsAfter)) rowsBefore = rowsAfter = nullptr;
        return cells.empty() && !HasRows();
    }
    std::size_t Bytes() const {
        std::size_t bytes = sizeof(*this);
        for (const RQCellEdit& cell : cells)
            bytes += sizeof(cell) + cell.id.size() + cell.before.size() + cell.after.size();
        if (rowsBefore) bytes += rowsBefore->Bytes();
        if (rowsAfter) bytes += rowsAfter->Bytes();
        return bytes;
    }
};
