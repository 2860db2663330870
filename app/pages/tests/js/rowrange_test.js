// The arithmetic of the window onto long tables (app/pages/resources/
// rowrange.js): node rowrange_test.js <rowrange.js>. The script runs in a
// context of its own with nothing but a window, as in the page.
'use strict';
const fs = require('fs');
const vm = require('vm');
const {check, done} = require('./check');

const [script] = process.argv.slice(2);
const context = {window: {}};
vm.runInNewContext(fs.readFileSync(script, 'utf8'), context, {filename: script});
const range = context.window.tarvikRowRange;
const MARGIN = range.MARGIN;
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Spacers stand for the rows above and below the ones in the page.
for (const c of [
    {first: 0, end: 0, count: 0, height: 20, want: {before: 0, after: 0}},
    {first: 0, end: 30, count: 100, height: 20, want: {before: 0, after: 1400}},
    {first: 5, end: 25, count: 100, height: 20, want: {before: 100, after: 1500}},
    {first: 70, end: 100, count: 100, height: 22.5, want: {before: 1575, after: 0}},
]) {
    const got = range.spacers(c.first, c.end, c.count, c.height);
    check(same(got, c.want), `spacers(${c.first}, ${c.end}, ${c.count}, ${c.height})`, got);
}

// Which rows come and go when the window moves.
for (const c of [
    {what: 'the first rows come in', shown: [0, 0], to: [0, 30], count: 100,
     want: {first: 0, end: 30, drop: [], above: [0, 30], below: [30, 30]}},
    {what: 'scrolling down', shown: [0, 30], to: [10, 40], count: 100,
     want: {first: 10, end: 40, drop: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], above: [10, 10],
            below: [30, 40]}},
    {what: 'scrolling up', shown: [10, 40], to: [5, 35], count: 100,
     want: {first: 5, end: 35, drop: [35, 36, 37, 38, 39], above: [5, 10], below: [35, 35]}},
    {what: 'a jump far away', shown: [0, 3], to: [500, 503], count: 1000,
     want: {first: 500, end: 503, drop: [0, 1, 2], above: [500, 503], below: [503, 503]}},
    {what: 'a window that grows both ways', shown: [10, 12], to: [8, 14], count: 100,
     want: {first: 8, end: 14, drop: [], above: [8, 10], below: [12, 14]}},
    {what: 'cut at the end of the table', shown: [80, 100], to: [90, 130], count: 100,
     want: {first: 90, end: 100, drop: [80, 81, 82, 83, 84, 85, 86, 87, 88, 89],
            above: [90, 90], below: [100, 100]}},
    {what: 'cut at the start', shown: [0, 0], to: [-5, 2], count: 100,
     want: {first: 0, end: 2, drop: [], above: [0, 2], below: [2, 2]}},
    {what: 'a table emptied', shown: [0, 3], to: [0, 30], count: 0,
     want: {first: 0, end: 0, drop: [0, 1, 2], above: [0, 0], below: [0, 0]}},
    {what: 'nothing changes', shown: [10, 40], to: [10, 40], count: 100, want: null},
    {what: 'nothing changes once cut', shown: [90, 100], to: [90, 120], count: 100, want: null},
]) {
    const got = range.change({first: c.shown[0], end: c.shown[1]}, c.to[0], c.to[1], c.count);
    check(same(got, c.want), c.what, got);
}

// Whatever the move, the page ends up with exactly the rows asked for, in
// order: the rows kept, those that come in before and after them.
for (let count = 0; count <= 7; count++)
    for (let f0 = 0; f0 <= count; f0++)
        for (let e0 = f0; e0 <= count; e0++)
            for (let f = -1; f <= count + 1; f++)
                for (let e = f; e <= count + 2; e++) {
                    const step = range.change({first: f0, end: e0}, f, e, count);
                    const first = Math.max(0, Math.min(f, count));
                    const end = Math.max(first, Math.min(e, count));
                    const what = `[${f0}, ${e0}) to [${f}, ${e}) of ${count}`;
                    if (!step) {
                        check(first === f0 && end === e0, `${what} changes nothing`, step);
                        continue;
                    }
                    const rows = [];
                    for (let r = step.above[0]; r < step.above[1]; r++) rows.push(r);
                    for (let r = f0; r < e0; r++) if (step.drop.indexOf(r) < 0) rows.push(r);
                    for (let r = step.below[0]; r < step.below[1]; r++) rows.push(r);
                    const want = [];
                    for (let r = first; r < end; r++) want.push(r);
                    check(same(rows, want) && step.first === first && step.end === end,
                          `${what} gives its rows in order`, {step, rows});
                }

// The rows the page should hold for where the view stands.
for (const c of [
    {what: 'at the top', top: 0, height: 200, row: 20, focused: null, shown: [0, 0],
     want: {first: 0, end: 20}},
    {what: 'scrolled 50 rows down', top: -1000, height: 200, row: 20, focused: null,
     shown: [0, 20], want: {first: 40, end: 70}},
    {what: 'a margin still left on both sides', top: -1000, height: 200, row: 20,
     focused: null, shown: [40, 75], want: null},
    {what: 'too little margin left above', top: -1000, height: 200, row: 20, focused: null,
     shown: [46, 80], want: {first: 40, end: 70}},
    {what: 'too little margin left below', top: -1000, height: 200, row: 20, focused: null,
     shown: [40, 64], want: {first: 40, end: 70}},
    {what: 'a focused row near the view stays with its neighbour', top: -1000, height: 200,
     row: 20, focused: 38, shown: [0, 20], want: {first: 37, end: 70}},
    {what: 'a focused row just below', top: -1000, height: 200, row: 20, focused: 75,
     shown: [0, 20], want: {first: 40, end: 77}},
    {what: 'a focused row far away is left', top: -1000, height: 200, row: 20, focused: 5,
     shown: [0, 20], want: {first: 40, end: 70}},
    {what: 'the first row focused', top: 0, height: 200, row: 20, focused: 0, shown: [0, 0],
     want: {first: 0, end: 20}},
    {what: 'rows of a fractional height', top: -105, height: 100, row: 10.5,
     focused: null, shown: [0, 0], want: {first: 0, end: 30}},
]) {
    const got = range.wanted({top: c.top, height: c.height, rowHeight: c.row, focused: c.focused,
                              shown: {first: c.shown[0], end: c.shown[1]}});
    check(same(got, c.want), c.what, got);
}
check(MARGIN === 10, 'ten rows of margin', MARGIN);

// The place of a cell from its id.
const columns = {OKVED: 0, ID_RISC: 1, C1: 2};
for (const c of [
    {id: 'OKVED_1', first: 1, count: 5, want: {row: 0, column: 0}},
    {id: 'ID_RISC_700', first: 1, count: 1000, want: {row: 699, column: 1}},
    {id: 'C1_5', first: 1, count: 5, want: {row: 4, column: 2}},
    {id: 'C1_3', first: 2, count: 5, want: {row: 1, column: 2}},
    {id: 'C1_6', first: 1, count: 5, want: null},
    {id: 'C1_0', first: 1, count: 5, want: null},
    {id: 'C1_1', first: 2, count: 5, want: null},
    {id: 'C1_-1', first: 1, count: 5, want: null},
    {id: 'C1_03', first: 1, count: 5, want: null},
    {id: 'C1_3x', first: 1, count: 5, want: null},
    {id: 'C1_', first: 1, count: 5, want: null},
    {id: 'C1', first: 1, count: 5, want: null},
    {id: 'C2_1', first: 1, count: 5, want: null},
    {id: 'ID_1', first: 1, count: 5, want: null},
    {id: 'toString_1', first: 1, count: 5, want: null},
    {id: '__proto___1', first: 1, count: 5, want: null},
    {id: '', first: 1, count: 5, want: null},
    {id: null, first: 1, count: 5, want: null},
]) {
    const got = range.cellAt(c.id, columns, c.first, c.count);
    check(same(got, c.want), `cellAt(${JSON.stringify(c.id)}) from row ${c.first}`, got);
}

done();
