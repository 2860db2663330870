// The cell operations of the page views (app/pages/resources/cellops.js)
// on cells of a small stand-in page: node cellops_test.js <cellops.js>.
// The view fills in the colours of the cell states; here they are colours
// of the test's own, so that a colour spelled in the script shows.
'use strict';
const fs = require('fs');
const vm = require('vm');
const {check, done} = require('./check');

const [script] = process.argv.slice(2);
const COLOURS = {user: 'aaaaa1', calculated: 'aaaaa2', error: 'aaaaa3'};
const text = fs.readFileSync(script, 'utf8');
check(text.indexOf('/*CELL_COLOURS*/{}') >= 0, 'the script has the place of the colours', null);

// A style takes a colour of six digits after '#' and refuses anything else.
class Style {
    constructor() { this.colour = ''; }
    get backgroundColor() { return this.colour; }
    set backgroundColor(c) {
        if (c === '') this.colour = '';
        else if (/^#[0-9a-f]{6}$/i.test(c)) this.colour = c.toLowerCase();
    }
}

class Cell {
    constructor(id, value, readOnly) {
        this.id = id;
        this.value = value;
        this.readOnly = readOnly;
        this.className = readOnly ? 'calculateCells' : 'userInputCells';
        this.style = new Style();
        this.attributes = new Map();
    }
    hasAttribute(name) { return name === 'readonly' ? this.readOnly : this.attributes.has(name); }
    getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
    setAttribute(name, value) {
        if (name === 'readonly') this.readOnly = true;
        else this.attributes.set(name, String(value));
    }
    removeAttribute(name) {
        if (name === 'readonly') this.readOnly = false;
        else this.attributes.delete(name);
    }
}

function page() {
    const cells = new Map([['A', new Cell('A', '1,5', false)], ['B', new Cell('B', '7', true)]]);
    // The style element of the change marks joins the page's head.
    const head = {children: [], appendChild(e) { this.children.push(e); }};
    const document = {
        getElementById: (id) => cells.get(id) || head.children.find((e) => e.id === id) || null,
        createElement: (tag) => ({tag, id: '', textContent: ''}),
        head,
        activeElement: null
    };
    const window = {
        getComputedStyle(e) {
            const m = /^#(..)(..)(..)$/.exec(e.style.backgroundColor);
            return {backgroundColor: m ? `rgb(${m.slice(1).map((h) => parseInt(h, 16)).join(', ')})`
                                       : 'rgba(0, 0, 0, 0)'};
        }
    };
    const run = vm.runInNewContext(text.replace('/*CELL_COLOURS*/{}', JSON.stringify(COLOURS)),
                                   {document, window}, {filename: script});
    return {cells, head, run: (ops) => JSON.parse(run(ops))};
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// A state gives its colour; an error is told in words, any other state
// clears that.
{
    const {cells, run} = page();
    const a = cells.get('A');
    check(same(run([['setState', 'A', 'error', 'Ошибка заполнения ячейки. "1,5"']]), [true]),
          'an error state is set', null);
    check(a.style.backgroundColor === '#' + COLOURS.error, 'the error colour', a.style.colour);
    check(a.getAttribute('aria-invalid') === 'true', 'the error is told', [...a.attributes]);
    check(a.getAttribute('aria-description') === 'Ошибка заполнения ячейки. "1,5"',
          'with the finding', a.getAttribute('aria-description'));
    check(same(run([['color', 'A']]), [COLOURS.error]), 'the colour read back', null);
    check(same(run([['setState', 'A', 'user']]), [true]), 'a user state is set', null);
    check(a.style.backgroundColor === '#' + COLOURS.user, 'the user colour', a.style.colour);
    check(a.getAttribute('aria-invalid') === null && a.getAttribute('aria-description') === null,
          'the error is no longer told', [...a.attributes]);
    run([['setState', 'A', 'error', '']]);
    check(a.getAttribute('aria-description') === 'Ошибка заполнения ячейки.',
          'an error without a finding has a description of its own', [...a.attributes]);
    // A colour of no state, even the error's, is no error.
    check(same(run([['setColor', 'A', COLOURS.error]]), [true]), 'a colour is set', null);
    check(a.getAttribute('aria-invalid') === null, 'a colour is not an error', [...a.attributes]);
    // Unknown states and colours a style refuses change nothing.
    check(same(run([['setState', 'A', 'ffed93'], ['setState', 'A', 'toString'],
                    ['setColor', 'A', 'zzzzzz'], ['setColor', 'A', '']]),
               [false, false, false, false]), 'unknown states and bad colours are refused', null);
    check(a.style.backgroundColor === '#' + COLOURS.error, 'and leave the colour', a.style.colour);
}

// A total the page calculates and one taken over by hand.
{
    const {cells, run} = page();
    const b = cells.get('B');
    check(same(run([['setCalculated', 'B', false], ['readonly', 'B']]), [true, false]),
          'a total taken over by hand', null);
    check(b.className === 'userInputCells' && b.style.backgroundColor === '#' + COLOURS.user,
          'shows as a user cell', [b.className, b.style.colour]);
    check(same(run([['setCalculated', 'B', true], ['readonly', 'B']]), [true, true]),
          'a total calculated again', null);
    check(b.className === 'calculateCells' && b.style.backgroundColor === '#' + COLOURS.calculated,
          'shows as calculated', [b.className, b.style.colour]);
}

// A changed cell: its mark and what a screen reader is told, kept through
// the states; an error's description wins while it lasts; cleared.
{
    const {cells, head, run} = page();
    const a = cells.get('A');
    check(same(run([['setChanged', 'A', 'было 2 500,00'], ['setChanged', 'NONE', 'было 1']]),
               [true, null]), 'a cell marked, a missing one not', null);
    check(a.getAttribute('data-tarvik-change') === 'было 2 500,00' &&
          a.getAttribute('aria-description') === 'было 2 500,00', 'the mark and its words',
          [...a.attributes]);
    check(head.children.length === 1 && /data-tarvik-change/.test(head.children[0].textContent) &&
          /dashed/.test(head.children[0].textContent), 'a frame that needs no colour',
          head.children);
    run([['setChanged', 'B', 'было 7']]);
    check(head.children.length === 1, 'one style for every mark', head.children.length);
    run([['setState', 'A', 'error', 'Ошибка']]);
    check(a.getAttribute('aria-description') === 'Ошибка', 'an error is told first',
          a.getAttribute('aria-description'));
    run([['setState', 'A', 'user'], ['setColor', 'B', 'aaaaa2']]);
    check(a.getAttribute('aria-description') === 'было 2 500,00' &&
          cells.get('B').getAttribute('aria-description') === 'было 7',
          'the change is told again once the error is gone', [...a.attributes]);
    check(same(run([['setChanged', 'A', null]]), [true]), 'the mark cleared', null);
    check(a.getAttribute('data-tarvik-change') === null &&
          a.getAttribute('aria-description') === null, 'nothing told of it', [...a.attributes]);
}

// Reading and writing in order; a missing cell answers null.
{
    const {run} = page();
    check(same(run([['value', 'A'], ['setText', 'A', '2'], ['value', 'A'], ['value', 'NONE']]),
               ['1,5', true, '2', null]), 'a read sees the writes before it', null);
    check(same(run([['exchange', 'A', true, '9'], ['exchange', 'B', true, '9'], ['value', 'B'],
                    ['exchange', 'NONE', true, ''], ['exchange', 'NONE', false, '']]),
               [{read: '2'}, true, '9', {read: null}, null]),
          'an exchange reads a user cell and writes a calculated one', null);
    check(same(run([['texts', ['A', 'NONE', 'B'], ['x', 'y', 'z']], ['value', 'A'],
                    ['value', 'B']]), [false, 'x', '9']),
          'texts stop at the first missing cell', null);
    check(same(run([['valueColor', 'A'], ['color', 'B'], ['caret'], ['nonsense', 'A']]),
               [['x', ''], '', null, null]),
          'a cell without a colour and unknown operations', null);
}

// Everything of a cell in one read; a part that cannot be read is null
// and leaves the others (a cell kept out of the page has no style).
{
    const {cells, run} = page();
    run([['setState', 'A', 'error']]);
    check(same(run([['cell', 'A'], ['cell', 'B'], ['cell', 'NONE']]),
               [['1,5', COLOURS.error, false, 0], ['7', '', true, 0], null]),
          'value, colour, read-only and checked of a cell', null);
    const a = cells.get('A');
    a.checked = true;
    Object.defineProperty(a, 'style', {get() { throw new Error('no style'); }});
    check(same(run([['cell', 'A']]), [['1,5', null, false, 1]]),
          'a part that fails is null, the rest is read', null);
}

// A text the program puts into the cell being typed in is its text at
// focus from then on (pagescript.js tells only typing as a change); a cell
// without the focus keeps no such text.
{
    const {cells, run} = page();
    const a = cells.get('A'), b = cells.get('B');
    a.tarvikAtFocus = '1,5';
    run([['setText', 'A', '7,00'], ['exchange', 'B', false, '8,00']]);
    check(a.tarvikAtFocus === '7,00', 'the focused cell takes the text as its own',
          a.tarvikAtFocus);
    check(b.tarvikAtFocus === undefined, 'another cell keeps none', b.tarvikAtFocus);
}

done();
