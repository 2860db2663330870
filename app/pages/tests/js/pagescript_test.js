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

done();
