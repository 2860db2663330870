// Amounts as people type and paste them, and as Russian accountants write
// them: the page's copy of ReadTypedAmount and RussianAmountText of the
// report library (document/numbers/NumberText.h), which describes the rule.
// Both follow the one table of cases document/tests/data/amount_cases.json.
//
// window.tarvikAmounts:
//   read(text)      {value, normal} for an amount ("1 000,50" gives
//                   {value: 1000.5, normal: '1000.50'}), {value: 0,
//                   normal: ''} for an empty text, null for anything that
//                   is no amount.
//   show(x, places) the Russian form "2 600 000,00" (narrow no-break spaces)
//                   of a number, with the digits of C's "%.Nf", or of a
//                   result of read(), whose typed decimals are kept; ''
//                   for null.
//   clean(text)     the text without blanks at its ends and without the
//                   currency mark that read() drops ("12 345,67 руб." gives
//                   "12 345,67").
//   acceptsKey(value, caret, ch)
//                   whether typing the character ch at the caret (with the
//                   selection already removed from value) leaves text that
//                   can still grow into an amount: digits, a minus first,
//                   one decimal separator, grouping by three.
// Every function is one pass over the text, without backtracking.
(function () {
    'use strict';

    var NBSP = '\u00A0';
    var NARROW_NBSP = '\u202F';
    var MINUS_SIGN = '\u2212';
    var RUBLE_SIGN = '\u20BD';
    // Currency marks pasted after a number; the ruble sign may also lead.
    var CURRENCY_AT_END = ['руб.', 'Руб.', 'РУБ.', 'руб', 'Руб', 'РУБ', 'р.', 'Р.', 'р', 'Р',
        RUBLE_SIGN, 'RUB', 'Rub', 'rub'];

    function isBlank(c) {
        return c === ' ' || c === '\t' || c === '\n' || c === '\v' || c === '\f' || c === '\r' ||
            c === NBSP || c === NARROW_NBSP;
    }

    function isDigit(c) {
        return c >= '0' && c <= '9';
    }

    function trim(text) {
        var from = 0, to = text.length;
        while (from < to && isBlank(text.charAt(from))) from++;
        while (to > from && isBlank(text.charAt(to - 1))) to--;
        return text.slice(from, to);
    }

    function endsWith(text, end) {
        return text.length >= end.length && text.slice(text.length - end.length) === end;
    }

    function dropCurrency(text) {
        if (text.charAt(0) === RUBLE_SIGN) return trim(text.slice(1));
        for (var i = 0; i < CURRENCY_AT_END.length; i++) {
            var mark = CURRENCY_AT_END[i];
            if (endsWith(text, mark)) return trim(text.slice(0, text.length - mark.length));
        }
        return text;
    }

    function dropSign(text) {
        var c = text.charAt(0);
        return c === '-' || c === MINUS_SIGN ? text.slice(1) : text;
    }

    // What stands between two runs of digits: ' ' for any of the three
    // spaces, or the character itself; null for anything else.
    function markOf(c) {
        if (c === ' ' || c === NBSP || c === NARROW_NBSP) return ' ';
        if (c === '\'' || c === '.' || c === ',') return c;
        return null;
    }

    function isSeparator(mark) {
        return mark === '.' || mark === ',';
    }

    // The runs of digits and the marks between them; null when the text
    // holds anything else.
    function split(text) {
        var runs = [], marks = [], start = 0;
        for (var i = 0; i < text.length; i++) {
            var c = text.charAt(i);
            if (isDigit(c)) continue;
            var mark = markOf(c);
            if (mark === null) return null;
            runs.push(text.slice(start, i));
            marks.push(mark);
            start = i + 1;
        }
        runs.push(text.slice(start));
        return {runs: runs, marks: marks};
    }

    function count(list, item) {
        var n = 0;
        for (var i = 0; i < list.length; i++) if (list[i] === item) n++;
        return n;
    }

    function hasNonZeroDigit(text) {
        for (var i = 0; i < text.length; i++) {
            var c = text.charAt(i);
            if (c >= '1' && c <= '9') return true;
        }
        return false;
    }

    function zeros(n) {
        var text = '';
        while (text.length < n) text += '0';
        return text;
    }

    // Whether marks[0 .. groupings) group the runs before the decimal
    // separator by thousands: one kind of mark, a first group of one to
    // three digits, then groups of three; the last group may still grow
    // when it is open.
    function grouped(runs, marks, groupings, open) {
        for (var k = 0; k <= groupings; k++) {
            if (k > 0 && marks[k - 1] !== marks[0]) return false;
            var n = runs[k].length;
            if (k === 0 ? n === 0 || n > 3 : (open && k === groupings ? n > 3 : n !== 3))
                return false;
        }
        return true;
    }

    function read(text) {
        text = trim(text === null || text === undefined ? '' : String(text));
        if (text === '') return {value: 0, normal: ''};
        text = dropCurrency(text);
        var unsigned = dropSign(text);
        var negative = unsigned.length !== text.length;
        var parts = split(unsigned);
        if (parts === null) return null;
        var runs = parts.runs, marks = parts.marks;

        // The decimal separator: the last dot or comma when both occur, the
        // only one when a single one does. It must be the last mark; the marks
        // before it group thousands, all of one kind, below.
        var dots = count(marks, '.'), commas = count(marks, ',');
        var decimal = false;
        if ((dots > 0 && commas > 0) || dots + commas === 1) {
            if (!isSeparator(marks[marks.length - 1])) return null;
            decimal = true;
        }
        var groupings = marks.length - (decimal ? 1 : 0);
        if (groupings > 0 && !grouped(runs, marks, groupings, false)) return null;
        var digits = runs.slice(0, groupings + 1).join('');
        var fraction = decimal ? runs[runs.length - 1] : '';
        if (digits === '' && !decimal) return null;
        if (decimal && fraction === '') return null;

        var first = 0;
        while (first < digits.length - 1 && digits.charAt(first) === '0') first++;
        var normal = (digits === '' ? '0' : digits.slice(first)) + (decimal ? '.' + fraction : '');
        if (negative && hasNonZeroDigit(normal)) normal = '-' + normal;
        var value = Number(normal);
        if (!isFinite(value)) return null;
        return {value: value, normal: normal};
    }

    // "-1234.50" in the Russian form.
    function russian(fixed) {
        var negative = fixed.charAt(0) === '-';
        if (negative) fixed = fixed.slice(1);
        if (fixed === '' || split(fixed) === null) return (negative ? '-' : '') + fixed;
        var dot = fixed.indexOf('.');
        if (dot < 0) dot = fixed.length;
        var text = negative && hasNonZeroDigit(fixed) ? '-' : '';
        for (var i = 0; i < dot; i++) {
            if (i > 0 && (dot - i) % 3 === 0) text += NARROW_NBSP;
            text += fixed.charAt(i);
        }
        if (dot < fixed.length) text += ',' + fixed.slice(dot + 1);
        return text;
    }

    // C's "%.Nf": the exact value rounded to `places` (0 to 10), an exact
    // tie to the even digit, where toFixed rounds it up.
    function fixedText(value, places) {
        if (!isFinite(value)) return String(value);
        var a = Math.abs(value);
        var sign = value < 0 || 1 / value < 0 ? '-' : '';
        if (a >= 1e21) return sign + BigInt(a).toString() + (places > 0 ? '.' + zeros(places) : '');
        var text = a.toFixed(places);
        var longer = a.toFixed(places + 1);
        if (longer.charAt(longer.length - 1) !== '5') return sign + text;  // no tie
        var exact = a.toFixed(100);
        var cut = exact.indexOf('.') + 1 + places;
        var rest = exact.slice(cut);
        if (rest.charAt(0) === '5' && !hasNonZeroDigit(rest.slice(1))) {
            var down = exact.slice(0, places > 0 ? cut : cut - 1);
            if ((down.charCodeAt(down.length - 1) - 48) % 2 === 0) text = down;
        }
        return sign + text;
    }

    function show(x, places) {
        places = Math.max(0, Math.min(10, Math.floor(Number(places)) || 0));
        if (x === null || x === undefined) return '';  // no amount
        if (typeof x === 'object') {
            var fixed = String(x.normal);
            if (fixed === '') return '';
            var dot = fixed.indexOf('.');
            var typed = dot < 0 ? 0 : fixed.length - dot - 1;
            if (typed < places) fixed += (dot < 0 ? '.' : '') + zeros(places - typed);
            return russian(fixed);
        }
        return russian(fixedText(Number(x), places));
    }

    // Whether some digits and marks typed after the text make it an amount
    // (currency marks come only with a paste).
    function isPrefix(text) {
        var parts = split(dropSign(text));
        if (parts === null) return false;
        var runs = parts.runs, marks = parts.marks, k = marks.length;
        if (k === 0) return true;
        // Every mark so far groups thousands ...
        if (grouped(runs, marks, k, true)) return true;
        // ... or the last is the one decimal separator.
        var last = marks[k - 1];
        if (!isSeparator(last) || count(marks, last) !== 1) return false;
        return k === 1 || grouped(runs, marks, k - 1, false);
    }

    function acceptsKey(value, caret, ch) {
        value = value === null || value === undefined ? '' : String(value);
        ch = String(ch);
        if (ch.length !== 1) return false;
        caret = Math.max(0, Math.min(value.length, Math.floor(Number(caret)) || 0));
        return isPrefix(value.slice(0, caret) + ch + value.slice(caret));
    }

    function clean(text) {
        return dropCurrency(trim(text === null || text === undefined ? '' : String(text)));
    }

    window.tarvikAmounts = {read: read, show: show, clean: clean, acceptsKey: acceptsKey};
})();
