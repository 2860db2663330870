// The key filter and the amount cells of the page script (app/pages/
// resources/pagescript.js, after amounts.js as in the page), driven through
// its own event handlers on a stand-in page: node pagescript_test.js
// <amounts.js> <pagescript.js>. The tables the view fills in are the
// test's own.
'use strict';
const fs = require('fs');
const vm = require('vm');
const {check, done} = require('./check');

const [amountsScript, pageScript] = process.argv.slice(2);
const CONTROL_KEYS = [8, 9, 13, 37, 39, 46];
const STRONG_FORBIDDEN = '0123456789!№;%:?*()+=~@#$%^&*()<>|\\;:/`{}[]';
const COLOURS = {user: 'aaaaa1', calculated: 'aaaaa2', error: 'aaaaa3'};

class Cell {
    constructor(type, value, caret) {
        this.tagName = 'INPUT';
        this.id = 'CELL';
        this.type = 'text';
        this.value = value;
        this.selectionStart = this.selectionEnd = caret === undefined ? value.length : caret;
        this.readOnly = false;
        this.style = {backgroundColor: '#' + COLOURS.user};
        this.attributes = new Map(type === null ? [] : [['cppType', type]]);
    }
    getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
    setAttribute(name, value) { this.attributes.set(name, String(value)); }
    removeAttribute(name) { this.attributes.delete(name); }
}

// The page: its handlers, the messages to the view and the focused cell.
const handlers = {};
const posted = [];
const document = {
    activeElement: null,
    addEventListener: (name, handler) => { handlers[name] = handler; },
    removeEventListener: () => {},
    querySelectorAll: () => [],
    getElementsByTagName: () => [],
};
const window = {
    webkit: {messageHandlers: {tarvik: {postMessage: (m) => posted.push(JSON.parse(m))}}},
};
const context = vm.createContext({window, document, setTimeout: () => 0});
vm.runInContext(fs.readFileSync(amountsScript, 'utf8'), context, {filename: amountsScript});
const text = fs.readFileSync(pageScript, 'utf8')
    .replace('/*CONTROL_KEYS*/[]', JSON.stringify(CONTROL_KEYS))
    .replace('/*STRONG_FORBIDDEN*/\'\'', JSON.stringify(STRONG_FORBIDDEN))
    .replace('/*CELL_COLOURS*/{}', JSON.stringify(COLOURS));
vm.runInContext(text, context, {filename: pageScript});

// Presses the key in the cell: whether the page let it through, and
// whether it told the view of a refusal.
function press(cell, key, keyCode, modifiers) {
    document.activeElement = cell;
    posted.length = 0;
    let prevented = false;
    handlers.keydown(Object.assign({
        key, keyCode, ctrlKey: false, altKey: false, shiftKey: false,
        preventDefault: () => { prevented = true; },
        stopImmediatePropagation: () => {},
    }, modifiers));
    return {passed: !prevented, told: posted.some((m) => m.event === 'reject')};
}

for (const c of [
    {type: 'DWORD', value: '12', key: '7', accepts: true},
    {type: 'DWORD', value: '12', key: 'a', accepts: false},
    {type: 'DWORD', value: '12', key: ' ', accepts: false},
    {type: '{1,2,3}', value: '', key: '3', accepts: true},
    {type: '{1,2,3}', value: '', key: '4', accepts: false},
    {type: '{1,2}', value: '', key: '3', accepts: false},
    {type: 'int', value: '12', caret: 0, key: '-', accepts: true},
    {type: 'int', value: '-12', caret: 0, key: '-', accepts: false},
    {type: 'int', value: '12', caret: 1, key: '-', accepts: false},
    // The amount rule (amounts.js): what can still grow into an amount.
    {type: 'float', value: '12', key: ',', accepts: true},
    {type: 'float', value: '1,5', key: ',', accepts: false},
    {type: 'float', value: '1.000,5', key: '.', accepts: false},
    {type: 'float', value: '12', key: 'x', accepts: false},
    {type: 'float', value: '', key: '-', accepts: true},
    {type: 'StrongString', value: '', key: '№', accepts: false},
    {type: 'StrongString', value: '', key: '@', accepts: false},
    {type: 'StrongString', value: '', key: '5', accepts: false},
    {type: 'StrongString', value: '', key: 'ж', accepts: true},
    {type: 'StrongString', value: '', key: ' ', accepts: true},
    {type: 'string', value: '', key: '5', accepts: true},
    {type: null, value: '', key: '№', accepts: true},
]) {
    // The key code of a character key is none of the control keys.
    const got = press(new Cell(c.type, c.value, c.caret), c.key, 0);
    check(got.passed === c.accepts && got.told === !c.accepts,
          `"${c.key}" in a ${c.type} cell holding "${c.value}" is ` +
          (c.accepts ? 'taken' : 'refused and told'), got);
}

// Keys the filter leaves alone, and the refresh key, refused silently.
{
    const cell = new Cell('DWORD', '1');
    check(press(cell, 'Tab', 9).passed, 'a control key passes', null);
    check(press(cell, 'v', 86, {ctrlKey: true}).passed, 'Ctrl+V passes', null);
    const f5 = press(cell, 'F5', 116);
    check(!f5.passed && !f5.told, 'F5 is refused without a word', f5);
    document.activeElement = null;
    check(press(null, 'a', 65).passed, 'a key outside any cell passes', null);
}

// An amount cell that is left shows its amount as accountants write it;
// a text that is no amount stays, marked with the error colour and told.
{
    const cell = new Cell('float', '1000,5');
    handlers.focusout({target: cell});
    check(cell.value === '1\u202f000,50', 'an amount is shown grouped', cell.value);
    check(posted.some((m) => m.event === 'left' && m.id === 'CELL'), 'the view hears of it',
          posted);
    cell.value = 'abc';
    handlers.focusout({target: cell});
    check(cell.value === 'abc' && cell.style.backgroundColor === '#' + COLOURS.error &&
          cell.getAttribute('aria-invalid') === 'true', 'no amount is marked in error',
          [cell.value, cell.style.backgroundColor, [...cell.attributes]]);
    cell.value = '7';
    handlers.focusout({target: cell});
    check(cell.value === '7,00' && cell.style.backgroundColor === '#' + COLOURS.user &&
          cell.getAttribute('aria-invalid') === null, 'corrected, it is as before',
          [cell.value, cell.style.backgroundColor, [...cell.attributes]]);
}

// A cell left tells the view its text when it took the focus and now, so
// that the program can take typing back after the cell was left.
{
    const cell = new Cell('float', '5,00');
    handlers.focusin({target: cell});
    cell.value = '1000';
    posted.length = 0;
    handlers.focusout({target: cell});
    const left = posted.find((m) => m.event === 'left');
    check(left && left.before === '5,00' && left.after === '1\u202f000,00',
          'the text at focus and the text left', left);
    // A cell the page never saw take the focus tells no texts.
    posted.length = 0;
    handlers.focusout({target: cell});
    const again = posted.find((m) => m.event === 'left');
    check(again && !('before' in again) && !('after' in again), 'no texts without a focus', again);
}

// Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y) take typing back and make it again in
// the editor's history while the cell has typing to take; then they go on
// to the program (not prevented), whose undo reaches further.
{
    // The editor's history of the one cell: each typing a text.
    const cell = new Cell('float', '');
    const history = [], ahead = [];
    document.execCommand = (command) => {
        if (command === 'undo' && history.length) {
            ahead.push(cell.value);
            cell.value = history.pop();
        } else if (command === 'redo' && ahead.length) {
            history.push(cell.value);
            cell.value = ahead.pop();
        }
        return true;
    };
    const type = (text) => {
        history.push(cell.value);
        ahead.length = 0;
        cell.value = text;
        handlers.input({target: cell, inputType: 'insertText'});
    };
    const undo = {ctrlKey: true}, redo = {ctrlKey: true, shiftKey: true};
    document.activeElement = cell;
    handlers.focusin({target: cell});
    check(press(cell, 'z', 90, undo).passed && cell.value === '',
          'Ctrl+Z in a cell not typed into goes to the program', cell.value);
    check(press(cell, 'y', 89, {ctrlKey: true}).passed, 'so does Ctrl+Y', null);
    type('12');
    type('123');
    check(!press(cell, 'z', 90, undo).passed && cell.value === '12', 'typing taken back',
          cell.value);
    check(!press(cell, 'z', 90, undo).passed && cell.value === '', 'back to the text at focus',
          cell.value);
    check(press(cell, 'z', 90, undo).passed && cell.value === '', 'then the program takes over',
          cell.value);
    check(!press(cell, 'y', 89, {ctrlKey: true}).passed && cell.value === '12',
          'Ctrl+Y makes the typing again', cell.value);
    check(!press(cell, 'z', 90, redo).passed && cell.value === '123', 'so does Ctrl+Shift+Z',
          cell.value);
    check(press(cell, 'z', 90, redo).passed && cell.value === '123',
          'nothing more to make again: the program', cell.value);
    // Typing anew ends what the editor could make again.
    press(cell, 'z', 90, undo);
    type('7');
    check(press(cell, 'z', 90, redo).passed && cell.value === '7', 'typing anew: the program',
          cell.value);
    // The history that gives nothing back leaves the key to the program.
    history.length = 0;
    check(press(cell, 'z', 90, undo).passed && cell.value === '7',
          'a history without the typing: the program', cell.value);
}

// The view hears once of a cell being typed into, again after it took the
// focus anew.
{
    const cell = new Cell('float', '');
    document.activeElement = cell;
    posted.length = 0;
    handlers.input({target: cell, inputType: 'insertText'});
    check(!posted.some((m) => m.event === 'typing'), 'not without the focus', posted);
    for (let round = 1; round <= 2; round++) {
        handlers.focusin({target: cell});
        handlers.input({target: cell, inputType: 'insertText'});
        handlers.input({target: cell, inputType: 'insertText'});
        check(posted.filter((m) => m.event === 'typing').length === round,
              'once a focus', posted);
        handlers.focusout({target: cell});
    }
}

// The program takes the typing of the focused cell as a step of its own
// before its undo: as if the cell were left, the text at focus moves on.
{
    const takeEdit = context.window.__tarvikPageScript.takeEdit;
    const cell = new Cell('float', '2,00');
    cell.id = 'C1';
    document.activeElement = cell;
    handlers.focusin({target: cell});
    check(takeEdit() === null, 'nothing typed: nothing to take', null);
    cell.value = '3';
    const edit = takeEdit();
    check(edit && edit.id === 'C1' && edit.before === '2,00' && edit.after === '3,00',
          'the typing as the cell would be left', edit);
    check(takeEdit() === null, 'taken once', null);
    posted.length = 0;
    handlers.focusout({target: cell});
    const left = posted.find((m) => m.event === 'left');
    check(left && left.before === '3,00' && left.after === '3,00',
          'leaving it then tells no change', left);
    document.activeElement = null;
    check(takeEdit() === null, 'no focused cell: nothing', null);
}

done();
