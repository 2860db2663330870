// Input handling of a form page, injected by the page view into every page
// it shows. It applies the key filter of the cell types, keeps the browser's
// own behaviour (text selection by dragging, the context menu, the refresh
// key) out of the form, and reports to the view: a refused key, a
// double-click, the input cell that lost the focus, a block pasted from a
// spreadsheet and a link to a fragment of the page. The view decides
// everything else.
//
// The view fills in the tables and names below before it injects the script.
(function () {
    'use strict';
    var CONTROL_KEYS = /*CONTROL_KEYS*/[];
    var STRONG_FORBIDDEN = /*STRONG_FORBIDDEN*/'';
    var HANDLER = /*HANDLER*/'tarvik';
    var COLOURS = /*CELL_COLOURS*/{};

    function post(message) {
        try {
            window.webkit.messageHandlers[HANDLER].postMessage(JSON.stringify(message));
        } catch (x) {
        }
    }

    // An input cell: a one-line INPUT, or the TEXTAREA of a text too long
    // for one line, which wraps but still holds a single line of text.
    function isInput(e) {
        if (!e || typeof e.tagName !== 'string') return false;
        var tag = e.tagName.toUpperCase();
        return tag === 'INPUT' || tag === 'TEXTAREA';
    }

    function isTextArea(e) {
        return isInput(e) && e.tagName.toUpperCase() === 'TEXTAREA';
    }

    function activeInput() {
        var e = document.activeElement;
        return isInput(e) ? e : null;
    }

    function caretOf(e) {
        try {
            if (typeof e.selectionEnd === 'number') return e.selectionEnd;
        } catch (x) {
        }
        return 0;
    }

    var controlKeys = {};
    CONTROL_KEYS.forEach(function (k) { controlKeys[k] = true; });

    // The character that a key gives: '' when it gives none or more than one.
    function characterOf(event) {
        var key = event.key;
        if (typeof key !== 'string') return '';
        var chars = Array.from(key);
        return chars.length === 1 ? chars[0] : '';
    }

    var amounts = window.tarvikAmounts;
    var ERROR_COLOUR = '#' + COLOURS.error;

    function isAmountCell(e) {
        return isInput(e) && e.getAttribute('cppType') === 'float' && !e.readOnly;
    }

    function accepts(type, ch, cell) {
        var digit = ch >= '0' && ch <= '9' && ch.length === 1;
        switch (type) {
        case '{1,2,3}': return ch === '1' || ch === '2' || ch === '3';
        case '{1,2}': return ch === '1' || ch === '2';
        case 'DWORD': return digit;
        case 'int':
            if (digit) return true;
            var value = typeof cell.value === 'string' ? cell.value : '';
            if (ch === '-') return caretOf(cell) === 0 && value.indexOf('-') < 0;
            return false;
        case 'float': {
            // The amount rule: the text with the typed character in place of
            // the selection must still be able to grow into an amount.
            var text = typeof cell.value === 'string' ? cell.value : '';
            var start = typeof cell.selectionStart === 'number' ? cell.selectionStart : text.length;
            var end = typeof cell.selectionEnd === 'number' ? cell.selectionEnd : start;
            return ch !== '' &&
                amounts.acceptsKey(text.slice(0, start) + text.slice(end), start, ch);
        }
        case 'StrongString': return ch === '' || STRONG_FORBIDDEN.indexOf(ch) < 0;
        }
        return true;
    }

    // A text that is no amount stays in its cell as typed or pasted, marked
    // at once with the error colour and told in words; the check of the
    // page makes it a finding.
    function markInvalid(cell) {
        if (cell.getAttribute('data-tarvik-invalid') === null)
            cell.setAttribute('data-tarvik-invalid', cell.style.backgroundColor);
        cell.style.backgroundColor = ERROR_COLOUR;
        cell.setAttribute('aria-invalid', 'true');
        cell.setAttribute('aria-description',
            'Ошибка заполнения ячейки. "' + cell.value + '" - недопустимое значение.');
    }

    function unmarkInvalid(cell) {
        var before = cell.getAttribute('data-tarvik-invalid');
        if (before === null) return;
        cell.removeAttribute('data-tarvik-invalid');
        cell.style.backgroundColor = before;
        cell.removeAttribute('aria-invalid');
        // A changed cell is described by its change again.
        var change = cell.getAttribute('data-tarvik-change');
        if (change === null) cell.removeAttribute('aria-description');
        else cell.setAttribute('aria-description', change);
    }

    // A cell that is left shows its amount the way accountants write it.
    function showLeft(cell) {
        var amount = amounts.read(cell.value);
        if (amount === null) {
            markInvalid(cell);
            return;
        }
        unmarkInvalid(cell);
        var shown = amounts.show(amount, 2);
        if (shown !== cell.value) cell.value = shown;
    }

    // A focused cell is shown whole, with a margin, above the bottom of the
    // view (the findings list is under it); a cell seen whole stays put,
    // so that a click does not move the page under the pointer.
    function reveal(cell) {
        try {
            var r = cell.getBoundingClientRect();
            if (r.top >= 0 && r.left >= 0 && r.bottom <= window.innerHeight &&
                r.right <= window.innerWidth)
                return;
            cell.style.scrollMarginBlock = '28px';
            cell.scrollIntoView({block: 'nearest', inline: 'nearest'});
        } catch (x) {
        }
    }

    // --- Names of the cells for a screen reader, derived from the page's
    // own captions: the table's number, the row's code and caption and the
    // column's number and heading; the lines of a form without a grid are
    // named by the caption before (or under) the cell. Cells added later
    // (rows of a table the user grows) are named when they appear.
    function squeeze(text) {
        return String(text || '').replace(/\u00AD/g, '').replace(/\s+/g, ' ').trim();
    }

    // The text as shown: a line break in a caption is a space.
    function textOf(e) {
        if (!e) return '';
        return squeeze(typeof e.innerText === 'string' ? e.innerText : e.textContent);
    }

    function hasInput(e) {
        return !!(e && e.querySelector && e.querySelector('input, textarea'));
    }

    // The cells of a table on a grid of rows and columns, with the spans.
    function gridOf(table, cache) {
        if (cache.has(table)) return cache.get(table);
        var rows = [], where = new Map();
        for (var r = 0; r < table.rows.length; r++) {
            rows[r] = rows[r] || [];
            var c = 0;
            var cells = table.rows[r].cells;
            for (var k = 0; k < cells.length; k++) {
                var cell = cells[k];
                while (rows[r][c]) c++;
                var rs = Math.max(1, cell.rowSpan || 1), cs = Math.max(1, cell.colSpan || 1);
                for (var i = 0; i < rs; i++) {
                    rows[r + i] = rows[r + i] || [];
                    for (var j = 0; j < cs; j++) rows[r + i][c + j] = cell;
                }
                where.set(cell, {row: r, col: c, span: cs});
                c += cs;
            }
        }
        var grid = {rows: rows, where: where};
        cache.set(table, grid);
        return grid;
    }

    function tableTitle(table) {
        var titles = document.querySelectorAll('.table-no');
        var title = '';
        for (var i = 0; i < titles.length; i++)
            if (titles[i].compareDocumentPosition(table) & Node.DOCUMENT_POSITION_FOLLOWING)
                title = textOf(titles[i]);
        return title || squeeze(document.title);
    }

    function quoted(text) {
        return text ? ' «' + text + '»' : '';
    }

    // The number of the row among the rows of the table that hold cells.
    function inputRowNumber(table, row) {
        var n = 0;
        for (var r = 0; r <= row && r < table.rows.length; r++)
            if (hasInput(table.rows[r])) n++;
        return n;
    }

    // The grid column of the printed column a cell names in its
    // data-column attribute (the amounts of a line broken down by month
    // stand where the caption is, and belong to the column "Сумма"); the
    // cell's own column otherwise.
    function declaredColumn(td, grid, col) {
        var declared = td.getAttribute('data-column');
        if (!declared) return col;
        for (var r = 0; r < grid.rows.length; r++) {
            var cells = grid.rows[r] || [];
            if (!cells[0] || !cells[0].parentNode.classList.contains('colnum')) continue;
            for (var c = 0; c < cells.length; c++)
                if (cells[c] && textOf(cells[c]) === declared) return c;
        }
        return col;
    }

    // "строка 3 «...», графа 4 «...»" of a cell of a form table.
    function gridName(td, cache) {
        var table = td.closest('table');
        var grid = gridOf(table, cache);
        var at = grid.where.get(td);
        if (!at) return '';
        var row = grid.rows[at.row] || [];
        // The row's code may stand on either side of the cell; its caption
        // is on the left.
        var code = '', captions = [];
        for (var c = 0; c < row.length; c++) {
            var cell = row[c];
            if (!cell || cell === row[c - 1] || hasInput(cell)) continue;
            if (cell.classList.contains('code')) code = textOf(cell);
            else if (c < at.col && cell.tagName === 'TD' && textOf(cell))
                captions.push(textOf(cell));
        }
        // Above the cell: the column's number, its heading (joined to the
        // heading over a pair of columns: "всего с начала ..., всего"), or
        // a heading of a block of rows under the numbers (payment orders),
        // whose rows are entries of the row.
        var number = '', heads = [], subRow = -1;
        var col = declaredColumn(td, grid, at.col);
        for (var r = at.row - 1; r >= 0; r--) {
            var above = (grid.rows[r] || [])[col];
            if (!above || heads.indexOf(above) >= 0) continue;
            if (above.parentNode.classList.contains('colnum')) {
                if (!number) number = textOf(above);
            } else if (above.tagName === 'TH') {
                if (!number && subRow < 0) subRow = r;
                heads.push(above);
            }
        }
        var heading = heads.length ? textOf(heads[0]) : '';
        if (heads.length > 1 && heads[1].colSpan === 2 && subRow < 0)
            heading = textOf(heads[1]) + ', ' + heading;
        // Rows numbered in their first cell (rows the user adds), or not
        // at all (counted among the rows of cells).
        if (!code && captions.length && /^\d+(\.\d+)?$/.test(captions[0])) code = captions.shift();
        if (!code) code = String(inputRowNumber(table, at.row));
        var parts = ['строка ' + code + quoted(captions.join(' '))];
        if (subRow >= 0) {
            var entry = 0;
            for (var k = subRow + 1; k <= at.row; k++)
                if (hasInput(table.rows[k])) entry++;
            parts.push('запись ' + entry);
            if (heading) parts.push(heading);
        } else if (number || heading) {
            parts.push('графа ' + (number || String(at.col + 1)) + quoted(heading));
        }
        // A table inside a cell of the form: the outer cell names the place.
        var outer = table.parentNode && table.parentNode.closest ?
            table.parentNode.closest('td') : null;
        if (outer && outer.closest('table.form')) {
            var place = gridName(outer, cache);
            return place ? place + ', ' + parts.join(', ') : parts.join(', ');
        }
        return parts.join(', ');
    }

    // The caption of a cell outside a form table: a caption line under it,
    // or the nearest text before it.
    function lineName(cell) {
        var box = cell.parentNode;
        while (box && box !== document.body && !box.nextElementSibling && box.parentNode)
            box = box.parentNode;
        var next = box && box.nextElementSibling;
        if (next && next.classList.contains('caption') && !cell.nextElementSibling)
            return textOf(next);
        var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        walker.currentNode = cell;
        for (var n = walker.previousNode(); n; n = walker.previousNode()) {
            var p = n.parentNode;
            if (p && p.closest && p.closest('.codes, .caption, script, style')) continue;
            var t = squeeze(n.textContent);
            if (t && t !== '.' && t !== '/') {
                var owner = p.closest ? p.closest('.label, td, label, div') : null;
                return owner && !hasInput(owner) ? textOf(owner) : t;
            }
        }
        return '';
    }

    var PARTS = [['_DAY', 'день'], ['_MONTH', 'месяц'], ['_YEAR', 'год']];

    function nameOf(cell, cache) {
        var td = cell.closest('td, th');
        var table = td ? td.closest('table') : null;
        var name = '';
        if (table && table.closest('table.form')) {
            var inner = gridName(td, cache);
            var outerForm = table.classList.contains('form') ?
                table : table.parentNode.closest('table.form');
            name = tableTitle(outerForm) + (inner ? ', ' + inner : '');
        } else if (table && td.previousElementSibling && !hasInput(td.previousElementSibling)) {
            name = textOf(td.previousElementSibling);
        } else if (cell.closest('label')) {
            name = textOf(cell.closest('label'));
        } else {
            name = lineName(cell);
        }
        // Several cells of one value (a date, a code in parts): which part.
        var id = cell.id || '';
        var box = cell.parentNode;
        var inputs = box ? box.querySelectorAll('input, textarea') : [];
        var grouped = box && (box.tagName === 'TD' || box.classList.contains('date'));
        if (grouped && inputs.length > 1 && inputs.length <= 3) {
            var part = '';
            for (var i = 0; i < PARTS.length; i++)
                if (id.indexOf(PARTS[i][0]) >= 0) part = PARTS[i][1];
            if (!part) {
                part = 'часть ' + (Array.prototype.indexOf.call(inputs, cell) + 1) + ' из ' +
                    inputs.length;
            }
            name += ', ' + part;
        }
        if (cell.readOnly) name += ', вычисляется';
        return name;
    }

    // A page of many rows (a big SKE table) is not named whole: naming one
    // cell reads its table, so that naming all of them would take minutes.
    // There each cell is named as it takes the focus, which is when a
    // screen reader says it.
    var NAMED_WHOLE_UP_TO = 3000;

    function isLargePage() {
        return document.getElementsByTagName('input').length > NAMED_WHOLE_UP_TO;
    }

    function nameOne(cell) {
        var name = nameOf(cell, new Map());
        if (name && cell.getAttribute('aria-label') !== name) cell.setAttribute('aria-label', name);
    }

    function nameCells() {
        if (isLargePage()) return;
        var cache = new Map();
        var cells = document.querySelectorAll('input, textarea');
        for (var i = 0; i < cells.length; i++) {
            var cell = cells[i];
            if (cell.type === 'hidden') continue;
            var name = nameOf(cell, cache);
            if (name && cell.getAttribute('aria-label') !== name)
                cell.setAttribute('aria-label', name);
        }
    }

    var naming = 0;
    function nameSoon() {
        if (!naming) naming = setTimeout(function () { naming = 0; nameCells(); }, 0);
    }

    // --- Tab and Shift+Tab stop only where something can be typed: a cell
    // that is calculated or filled from elsewhere (read-only) is left out
    // of the order, yet a click still puts the caret there and a screen
    // reader still reads it. A total taken over by hand is a stop again.
    function keepTabStop(cell) {
        if (!isInput(cell)) return;
        if (cell.readOnly) {
            if (cell.getAttribute('tabindex') !== '-1') cell.setAttribute('tabindex', '-1');
        } else if (cell.getAttribute('tabindex') === '-1') {
            cell.removeAttribute('tabindex');
        }
    }

    function keepTabStopsIn(node) {
        if (node.nodeType !== Node.ELEMENT_NODE) return;
        keepTabStop(node);
        var cells = node.querySelectorAll('input, textarea');
        for (var i = 0; i < cells.length; i++) keepTabStop(cells[i]);
    }

    function onMutations(records) {
        var added = false;
        for (var i = 0; i < records.length; i++) {
            var record = records[i];
            if (record.type === 'childList') {
                for (var k = 0; k < record.addedNodes.length; k++) {
                    keepTabStopsIn(record.addedNodes[k]);
                    added = true;
                }
            } else if (record.attributeName === 'readonly') {
                keepTabStop(record.target);
                added = true;
            }
        }
        if (added) nameSoon();
    }
    var observer =
        typeof MutationObserver === 'function' ? new MutationObserver(onMutations) : null;

    // The most cells a pasted block is offered in page order; the long
    // tables place their rows themselves.
    var PASTE_CELLS = 400;

    var leftButtonDown = false;

    // --- What was typed into a cell: the view hears, as the cell is left,
    // its text when it took the focus and now. A text the program puts into
    // the focused cell (cellops.js) becomes its text at focus, so that only
    // typing counts as a change of the user's.
    function noteFocus(cell) {
        cell.tarvikAtFocus = typeof cell.value === 'string' ? cell.value : '';
        cell.tarvikUndone = 0;
        cell.tarvikTyping = false;
    }

    // The view hears once that the focused cell is being typed into, so
    // that it asks for the typing (takeEdit) only where there is some.
    function noteTyping(cell) {
        if (cell.tarvikAtFocus === undefined || cell.tarvikTyping) return;
        cell.tarvikTyping = true;
        post({event: 'typing', id: cell.id});
    }

    // The cell's typing taken back or made again in the editor's history;
    // false when the cell has nothing there (its text is the one it had at
    // focus, or nothing was taken back to make again).
    function editInCell(cell, command) {
        var was = cell.value;
        if (command === 'undo' ? was === cell.tarvikAtFocus : !(cell.tarvikUndone > 0))
            return false;
        document.execCommand(command, false, null);
        if (cell.value === was) return false;
        cell.tarvikUndone = (cell.tarvikUndone || 0) + (command === 'undo' ? 1 : -1);
        return true;
    }

    // The change of the focused cell so far, as if it were left now (an
    // amount shown as accountants write it): {id, before, after}, or null
    // when its text is the one it had at focus. That text becomes the one
    // at focus. The program takes it before a step of its own.
    function takeEdit() {
        var cell = activeInput();
        if (!cell || cell.tarvikAtFocus === undefined || !cell.id) return null;
        if (isAmountCell(cell) && amounts.read(cell.value) !== null) showLeft(cell);
        var before = cell.tarvikAtFocus;
        noteFocus(cell);
        return before === cell.value ? null : {id: cell.id, before: before, after: cell.value};
    }

    var handlers = {
        keydown: function (event) {
            if (event.keyCode === 116) {  // F5: no refresh in a form
                event.preventDefault();
                event.stopImmediatePropagation();
                return;
            }
            if (event.keyCode === 13 && isTextArea(activeInput())) {  // no line breaks in a cell
                event.preventDefault();
                return;
            }
            // Undo and redo of typing in a cell go to the editor's own
            // history (which the web view leaves to its host) while the
            // cell has typing to take back or to make again; then the key
            // goes on to the program, whose undo reaches the cells left
            // before and the other pages.
            if (event.ctrlKey && !event.altKey && activeInput()) {
                var code = event.keyCode;
                var command = code === 90 ? (event.shiftKey ? 'redo' : 'undo') :
                    (code === 89 && !event.shiftKey ? 'redo' : '');
                if (command) {
                    if (editInCell(activeInput(), command)) event.preventDefault();
                    return;
                }
            }
            if (controlKeys[event.keyCode] || event.ctrlKey || event.altKey) return;
            var cell = activeInput();
            if (!cell) return;
            var type = cell.getAttribute('cppType');
            if (typeof type !== 'string') return;
            if (accepts(type, characterOf(event), cell)) return;
            event.preventDefault();
            event.stopImmediatePropagation();
            post({event: 'reject', id: cell.id, key: event.keyCode});
        },
        paste: function (event) {
            // A block copied from a spreadsheet (cells by tabs, rows by line
            // breaks) goes to the view whole, with the cells it may fill:
            // the cells after this one where something can be typed.
            var cell = event.target;
            if (!isInput(cell) || cell.readOnly || !event.clipboardData) return;
            var text = event.clipboardData.getData('text/plain');
            if (typeof text !== 'string' || !/[\t\r\n]/.test(text.replace(/[\r\n]+$/, '')))
                return;
            event.preventDefault();
            event.stopImmediatePropagation();
            var all = document.querySelectorAll('input, textarea'), cells = [], from = -1;
            for (var i = 0; i < all.length && cells.length < PASTE_CELLS; i++) {
                if (all[i] === cell) from = i;
                if (from < 0 || all[i].readOnly || all[i].type === 'hidden' || !all[i].id) continue;
                cells.push({id: all[i].id, type: all[i].getAttribute('cppType') || '',
                            max: all[i].maxLength > 0 ? all[i].maxLength : 0,
                            name: all[i].getAttribute('aria-label') || ''});
            }
            post({event: 'paste', id: cell.id, text: text, cells: cells});
        },
        beforeinput: function (event) {
            // A pasted or dropped amount goes in through the editor, so that
            // undo takes it back, without its currency mark.
            var cell = event.target;
            if (!isAmountCell(cell)) return;
            var type = event.inputType;
            if (type !== 'insertFromPaste' && type !== 'insertFromDrop') return;
            var data = event.dataTransfer ? event.dataTransfer.getData('text/plain') :
                (typeof event.data === 'string' ? event.data : null);
            if (typeof data !== 'string' || amounts.read(data) === null) return;
            var cleaned = amounts.clean(data);
            if (cleaned === data || type !== 'insertFromPaste') return;
            event.preventDefault();
            document.execCommand('insertText', false, cleaned);
        },
        input: function (event) {
            var cell = event.target;
            // Typing anew ends what the editor could make again.
            if (!/^history/.test(event.inputType || '')) cell.tarvikUndone = 0;
            if (isInput(cell)) noteTyping(cell);
            if (isAmountCell(cell)) {
                var pasted = /^insertFrom/.test(event.inputType || '');
                if (amounts.read(cell.value) !== null) unmarkInvalid(cell);
                else if (pasted) markInvalid(cell);
                return;
            }
            // A pasted or dropped text keeps its words, not its line breaks.
            if (!isTextArea(cell) || !/[\r\n]/.test(cell.value)) return;
            var caret = caretOf(cell);
            cell.value = cell.value.replace(/[ \t]*(\r\n|\r|\n)[ \t]*/g, ' ');
            caret = Math.min(caret, cell.value.length);
            cell.setSelectionRange(caret, caret);
        },
        mousedown: function (event) {
            if (event.button === 0) leftButtonDown = true;
        },
        mouseup: function (event) {
            if (event.button === 0) leftButtonDown = false;
        },
        mousemove: function (event) {
            if (leftButtonDown && document.activeElement && !activeInput()) event.preventDefault();
        },
        selectstart: function (event) {
            if (document.activeElement && !activeInput()) event.preventDefault();
        },
        dragstart: function (event) {
            if (!activeInput()) event.preventDefault();
        },
        contextmenu: function (event) {
            // The cell's own menu (the view makes it); none outside cells.
            var cell = event.target;
            if (!isTextArea(cell) && !(isInput(cell) && cell.type === 'text')) {
                event.preventDefault();
                return;
            }
            var value = typeof cell.value === 'string' ? cell.value : '';
            var start = typeof cell.selectionStart === 'number' ? cell.selectionStart : 0;
            var end = typeof cell.selectionEnd === 'number' ? cell.selectionEnd : start;
            post({event: 'menu', id: cell.id, readOnly: !!cell.readOnly, selected: end > start,
                  empty: value === ''});
        },
        dblclick: function (event) {
            var e = document.activeElement;
            post({event: 'dblclick', id: e && typeof e.id === 'string' ? e.id : '',
                  input: isInput(e)});
        },
        focusin: function (event) {
            if (!isInput(event.target)) return;
            noteFocus(event.target);
            if (isLargePage()) nameOne(event.target);
            reveal(event.target);
        },
        focusout: function (event) {
            var cell = event.target;
            if (!isInput(cell)) return;
            if (isAmountCell(cell)) showLeft(cell);
            var left = {event: 'left', id: cell.id};
            if (cell.tarvikAtFocus !== undefined) {
                left.before = cell.tarvikAtFocus;
                left.after = cell.value;
                delete cell.tarvikAtFocus;
            }
            post(left);
        },
        click: function (event) {
            // A link to a fragment of this page does not load anything; the
            // view learns of it as of a navigation.
            var a = event.target && event.target.closest ? event.target.closest('a[href]') : null;
            if (!a || event.button !== 0) return;
            var href = a.getAttribute('href');
            if (typeof href === 'string' && href.charAt(0) === '#')
                post({event: 'fragment', url: a.href});
        }
    };

    // Installing again (a page written anew keeps its window) replaces the
    // handlers instead of doubling them.
    if (window.__tarvikPageScript) window.__tarvikPageScript.remove();
    Object.keys(handlers).forEach(function (name) {
        document.addEventListener(name, handlers[name], true);
    });
    if (observer)
        observer.observe(document, {childList: true, subtree: true, attributes: true,
                                    attributeFilter: ['readonly']});
    if (document.documentElement) keepTabStopsIn(document.documentElement);
    window.__tarvikPageScript = {
        nameCells: nameCells,
        takeEdit: takeEdit,
        remove: function () {
            if (observer) observer.disconnect();
            Object.keys(handlers).forEach(function (name) {
                document.removeEventListener(name, handlers[name], true);
            });
        }
    };
})();
