// The page's amount rule (app/pages/resources/amounts.js) over the table of
// cases that the library's own test reads: node amounts_script_test.js
// <amounts.js> <amount_cases.json>. The script runs in a context of its own
// with nothing but a window, as in the page.
'use strict';
const fs = require('fs');
const vm = require('vm');

const [script, table] = process.argv.slice(2);
const context = {window: {}};
vm.runInNewContext(fs.readFileSync(script, 'utf8'), context, {filename: script});
const amounts = context.window.tarvikAmounts;
const cases = JSON.parse(fs.readFileSync(table, 'utf8'));

let failures = 0;
function check(ok, what, got) {
    if (ok) return;
    failures++;
    console.log(`FAILED: ${what}, got ${JSON.stringify(got)}`);
}

for (const c of cases.read) {
    const got = amounts.read(c.text);
    const what = `read(${JSON.stringify(c.text)})`;
    if (c.value === null) {
        check(got === null, `${what} is no amount`, got);
    } else {
        check(got !== null && got.normal === c.normal && got.value === c.value,
              `${what} is ${c.normal} (${c.value})`, got);
    }
}

for (const c of cases.show) {
    const got = amounts.show(c.value, c.places);
    check(got === c.text, `show(${c.value}, ${c.places}) is ${JSON.stringify(c.text)}`, got);
}

for (const c of cases.showTyped) {
    const got = amounts.show(amounts.read(c.typed), c.places);
    check(got === c.text, `show(read(${JSON.stringify(c.typed)}), ${c.places}) is ` +
          JSON.stringify(c.text), got);
}

// What the page shows, copied and pasted back, is the amount it holds.
for (const c of cases.show) {
    const shown = amounts.show(c.value, c.places);
    const got = amounts.read(shown);
    const fixed = shown.replace(/\u202f/g, '').replace(',', '.');
    check(got !== null && got.normal === fixed, `${JSON.stringify(shown)} reads back as ${fixed}`,
          got);
}

for (const c of cases.keys) {
    const got = amounts.acceptsKey(c.value, c.caret, c.key);
    check(got === c.accepts, `acceptsKey(${JSON.stringify(c.value)}, ${c.caret}, ` +
          `${JSON.stringify(c.key)}) is ${c.accepts}`, got);
}

// Every amount of the table that a person could type (no currency, no
// blanks around it) goes in key by key without one key refused.
for (const c of cases.read) {
    if (c.value === null || c.normal === '' || c.text.trim() !== c.text) continue;
    if (/[^-\u22120-9 \u00a0\u202f'.,]/.test(c.text)) continue;
    let typed = '';
    for (const ch of c.text) {
        check(amounts.acceptsKey(typed, typed.length, ch),
              `typing ${JSON.stringify(c.text)} accepts ${JSON.stringify(ch)} after ` +
              JSON.stringify(typed), false);
        typed += ch;
    }
}

// The key filter never lets through text that cannot become an amount:
// what it accepts, completed by the digits a person would type next,
// reads as an amount.
for (const c of cases.keys) {
    if (!c.accepts) continue;
    const text = c.value.slice(0, c.caret) + c.key + c.value.slice(c.caret);
    const ends = ['', '0', '00', '000', '000,0', '00,0', '0,0', '000.0', ',0', '.0'];
    check(ends.some((end) => amounts.read(text + end) !== null),
          `${JSON.stringify(text)} grows into an amount`, text);
}

console.log(`${failures === 0 ? 'passed' : `${failures} failed`}: ${cases.read.length} readings, ` +
            `${cases.show.length + cases.showTyped.length} shown, ${cases.keys.length} keys`);
process.exit(failures === 0 ? 0 : 1);
