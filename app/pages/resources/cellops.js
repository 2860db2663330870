// Cell operations of the page views, run in the page as one batch. The text
// is a function expression; the view applies it to the list of operations
// and receives the JSON text of the list of their results, in order. Each
// operation is an array whose first item names it; a result of null means
// that the page has no element with the given id.
//
// The view fills in the colours of the cell states before it runs the text.
(function (ops) {
    'use strict';
    var COLOURS = /*CELL_COLOURS*/{};

    // The cell, or, in a table shown through a window, the cell as it is
    // kept while its row is out of the page.
    function byId(id) {
        if (typeof id !== 'string' || id === '') return null;
        var e = document.getElementById(id);
        if (!e && window.tarvikRowWindow) e = window.tarvikRowWindow.cell(id);
        return e;
    }

    function hasTextValue(e) {
        return 'value' in e && typeof e.value === 'string';
    }

    function valueOf(e) {
        var v = hasTextValue(e) ? e.value : e.getAttribute('value');
        return v === null || v === undefined ? '' : String(v);
    }

    function isReadOnly(e) {
        if (typeof e.readOnly === 'boolean') return e.readOnly;
        return e.hasAttribute('readonly');
    }

    // A text put into the cell that has the focus is its text at focus
    // from now on (pagescript.js): what the program puts in is not typing.
    function setText(e, text) {
        if (hasTextValue(e)) e.value = text;
        else e.textContent = text;
        if (e.tarvikAtFocus !== undefined) e.tarvikAtFocus = valueOf(e);
    }

    // An error told in words: aria-invalid, and the finding's text (or the
    // one the cell has) as the description.
    function markError(e, inError, description) {
        if (inError) {
            e.setAttribute('aria-invalid', 'true');
            if (description) e.setAttribute('aria-description', String(description));
            else if (!e.hasAttribute('aria-description'))
                e.setAttribute('aria-description', 'Ошибка заполнения ячейки.');
        } else {
            e.removeAttribute('aria-invalid');
            e.removeAttribute('aria-description');
            e.removeAttribute('data-tarvik-invalid');
            describeChange(e);
        }
    }

    // A cell whose value differs from the report it is compared with: a
    // dashed frame and an underline (seen without colour), and for a screen
    // reader what it was ("было 2 500,00") unless an error describes the
    // cell.
    function ensureChangeStyle() {
        if (document.getElementById('tarvik-change-style')) return;
        var style = document.createElement('style');
        style.id = 'tarvik-change-style';
        style.textContent = '[data-tarvik-change]{outline:2px dashed #1f3f8f !important;' +
            'outline-offset:-2px;text-decoration:underline;font-weight:bold;}';
        (document.head || document.documentElement).appendChild(style);
    }

    function describeChange(e) {
        if (e.getAttribute('aria-invalid') === 'true') return;
        var change = e.getAttribute('data-tarvik-change');
        if (change === null) e.removeAttribute('aria-description');
        else e.setAttribute('aria-description', change);
    }

    // description: what the change was (marks the cell), or null (clears
    // the mark).
    function markChanged(e, description) {
        if (description === null || description === undefined) {
            if (!e.hasAttribute('data-tarvik-change')) return true;
            e.removeAttribute('data-tarvik-change');
        } else {
            ensureChangeStyle();
            e.setAttribute('data-tarvik-change', String(description));
        }
        describeChange(e);
        return true;
    }

    // True only when the style took the colour; a refused one leaves the
    // previous colour in place.
    function setColor(e, colour) {
        var style = e.style;
        var before = style.backgroundColor;
        var c = String(colour);
        if (c.charAt(0) !== '#') c = '#' + c;
        style.backgroundColor = '';
        style.backgroundColor = c;
        if (style.backgroundColor === '') {
            style.backgroundColor = before;
            return false;
        }
        return true;
    }

    // The colour of the state (user, calculated, error), and the error
    // told in words or cleared.
    function setState(e, state, description) {
        if (!Object.prototype.hasOwnProperty.call(COLOURS, state) || !setColor(e, COLOURS[state]))
            return false;
        markError(e, state === 'error', description);
        return true;
    }

    // The computed background as six hexadecimal digits, '' when it is
    // transparent.
    function colorOf(e) {
        var m = /^rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*([\d.]+))?\)$/.exec(
            e.outOfPage ? e.shownColour() : window.getComputedStyle(e).backgroundColor);
        if (!m || (m[4] !== undefined && Number(m[4]) === 0)) return '';
        var hex = '';
        for (var i = 1; i <= 3; i++) hex += ('0' + Number(m[i]).toString(16)).slice(-2);
        return hex;
    }

    function setCalculated(e, calculated) {
        if (calculated) {
            e.setAttribute('readonly', 'readonly');
            e.className = 'calculateCells';
            setState(e, 'calculated');
        } else {
            e.removeAttribute('readonly');
            e.className = 'userInputCells';
            setState(e, 'user');
        }
    }

    function caret() {
        var e = document.activeElement;
        try {
            if (e && typeof e.selectionEnd === 'number') return e.selectionEnd;
        } catch (x) {
        }
        return null;
    }

    // A read that fails gives null, not the failure of the whole cell.
    function attempt(read, e) {
        try {
            var v = read(e);
            return v === undefined ? null : v;
        } catch (x) {
            return null;
        }
    }

    function checkedOf(e) {
        return e.checked ? 1 : 0;
    }

    function run(op) {
        var code = op[0];
        if (code === 'caret') return caret();
        var e = byId(op[1]);
        if (code === 'texts') {
            // Writes texts into cells in order; stops at the first missing one.
            for (var i = 0; i < op[1].length; i++) {
                var cell = byId(op[1][i]);
                if (!cell) return false;
                setText(cell, op[2][i]);
            }
            return true;
        }
        if (!e) return code === 'exchange' && op[2] ? {read: null} : null;
        switch (code) {
        case 'value': return valueOf(e);
        case 'checked': return checkedOf(e);
        case 'readonly': return isReadOnly(e);
        case 'color': return colorOf(e);
        case 'valueColor': return [valueOf(e), colorOf(e)];
        // Everything the view reads of a cell, for a read it keeps.
        case 'cell':
            return [attempt(valueOf, e), attempt(colorOf, e), attempt(isReadOnly, e),
                attempt(checkedOf, e)];
        case 'setText': setText(e, op[2]); return true;
        case 'setChecked': e.checked = op[2]; return true;
        case 'setColor':
            // A colour of no state: the cell is not told in error.
            if (!setColor(e, op[2])) return false;
            markError(e, false);
            return true;
        case 'setState': return setState(e, op[2], op[3]);
        case 'setCalculated': setCalculated(e, op[2]); return true;
        case 'setChanged': return markChanged(e, op[2]);
        case 'focus': e.focus(); return document.activeElement === byId(op[1]);
        case 'exchange':
            // A cell the user fills in is read when the exchange goes from
            // the page; otherwise the text is written.
            if (op[2] && !isReadOnly(e)) return {read: valueOf(e)};
            setText(e, op[3]);
            return true;
        }
        return null;
    }

    var results = [];
    for (var i = 0; i < ops.length; i++) {
        var r = null;
        try {
            r = run(ops[i]);
        } catch (x) {
            r = null;
        }
        results.push(r === undefined ? null : r);
    }
    return JSON.stringify(results);
})
