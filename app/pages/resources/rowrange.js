// The arithmetic of the window onto long tables (rowwindow.js), apart from
// the page so that it can be tested on its own. Rows are counted from 0;
// a range of rows [first, end) holds first but not end.
//
// window.tarvikRowRange:
//   MARGIN             rows kept in the page beyond the view, on each side.
//   wanted(view)       the rows the page should hold, {first, end}, or null
//                      when the rows it holds still serve. view: top (the
//                      top of the rows, relative to the top of the view:
//                      negative once scrolled past), height (of the view),
//                      rowHeight, focused (the row of the focused cell, or
//                      null) and shown ({first, end}: the rows in the page).
//   change(shown, first, end, count)
//                      what it takes to go from the rows shown to [first,
//                      end), cut to the count of rows: {first, end, drop,
//                      above, below}, drop the rows that leave the page,
//                      above and below the ranges [from, to) of rows that
//                      come in before and after the rows kept; null when
//                      nothing changes.
//   spacers(first, end, count, rowHeight)
//                      the heights of the spacer rows that stand for the
//                      rows out of the page, {before, after}, in pixels.
//   cellAt(id, columns, firstNumber, count)
//                      the place {row, column} of the cell "<prefix>_<n>"
//                      of a table whose columns map each prefix to its
//                      index and whose first row is numbered firstNumber;
//                      null for any other id.
(function () {
    'use strict';

    var MARGIN = 10;

    function wanted(view) {
        var firstInView = Math.floor(-view.top / view.rowHeight);
        var lastInView = Math.ceil((view.height - view.top) / view.rowHeight);
        var first = Math.max(0, firstInView - MARGIN);
        var end = Math.max(first, lastInView + MARGIN);
        // Tab goes on from a focused cell's row near the view to the next
        // and back; a row scrolled far away is left.
        var focused = view.focused;
        if (focused !== null && focused !== undefined && focused >= first - MARGIN &&
            focused < end + MARGIN) {
            first = Math.min(first, Math.max(0, focused - 1));
            end = Math.max(end, focused + 2);
        }
        var shown = view.shown;
        if (first >= shown.first && end <= shown.end && firstInView - shown.first >= MARGIN / 2 &&
            shown.end - lastInView >= MARGIN / 2)
            return null;
        return {first: first, end: end};
    }

    function change(shown, first, end, count) {
        first = Math.max(0, Math.min(first, count));
        end = Math.max(first, Math.min(end, count));
        if (first === shown.first && end === shown.end) return null;
        var overlap = first < shown.end && end > shown.first;
        var drop = [];
        for (var r = shown.first; r < shown.end; r++)
            if (!overlap || r < first || r >= end) drop.push(r);
        var keptFirst = overlap ? Math.max(first, shown.first) : end;
        var keptEnd = overlap ? Math.min(end, shown.end) : end;
        return {first: first, end: end, drop: drop, above: [first, keptFirst],
                below: [Math.max(keptEnd, first), end]};
    }

    function spacers(first, end, count, rowHeight) {
        return {before: first * rowHeight, after: (count - end) * rowHeight};
    }

    function cellAt(id, columns, firstNumber, count) {
        if (typeof id !== 'string') return null;
        var at = id.lastIndexOf('_');
        if (at < 0 || !Object.prototype.hasOwnProperty.call(columns, id.slice(0, at))) return null;
        var number = id.slice(at + 1);
        var row = parseInt(number, 10) - firstNumber;
        if (!(row >= 0 && row < count) || String(row + firstNumber) !== number) return null;
        return {row: row, column: columns[id.slice(0, at)]};
    }

    window.tarvikRowRange = {
        MARGIN: MARGIN,
        wanted: wanted,
        change: change,
        spacers: spacers,
        cellAt: cellAt
    };
})();
