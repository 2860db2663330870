// A table of many rows shown through a window: the page holds the cells of
// the rows in view and a margin of rows around them, two spacer rows stand
// for the others, and the texts and states of every row's cells are kept
// here. A row comes into the page with the markup of the view's rows (its
// template, with the row's number for "{ROW}") and with what was kept of it;
// a row that leaves the page leaves what it shows here. The cell operations
// reach a cell out of the page through window.tarvikRowWindow.cell(id),
// which answers as the cell itself would. Which rows are in the page and
// how high the spacers are is reckoned by window.tarvikRowRange
// (rowrange.js).
(function () {
    'use strict';

    var range = window.tarvikRowRange;
    var MARGIN = range.MARGIN;

    // Normalises a colour the way a style does, '' when it refuses it.
    var scratch = document.createElement('span');
    function styleColour(colour) {
        scratch.style.backgroundColor = '';
        scratch.style.backgroundColor = String(colour);
        return scratch.style.backgroundColor;
    }

    // The background a cell of the class with that inline colour shows.
    var shownColours = new Map();
    function computedColour(className, inline) {
        var key = className + '|' + inline;
        if (!shownColours.has(key)) {
            var probe = document.createElement('input');
            probe.className = className;
            probe.style.backgroundColor = inline;
            probe.style.position = 'absolute';
            probe.style.visibility = 'hidden';
            var table = document.querySelector('table') || document.body;
            table.appendChild(probe);
            shownColours.set(key, window.getComputedStyle(probe).backgroundColor);
            probe.remove();
        }
        return shownColours.get(key);
    }

    // What a cell shows beside its text, kept when its row leaves the page.
    function stateOf(input) {
        var state = {
            colour: input.style.backgroundColor,
            readOnly: input.readOnly,
            className: input.className,
            attributes: {}
        };
        var kept = ['aria-invalid', 'aria-description', 'data-tarvik-invalid',
            'data-tarvik-change'];
        kept.forEach(function (name) {
            if (input.hasAttribute(name)) state.attributes[name] = input.getAttribute(name);
        });
        return state;
    }

    function applyState(input, state) {
        input.style.backgroundColor = state.colour;
        input.readOnly = state.readOnly;
        input.className = state.className;
        Object.keys(state.attributes).forEach(function (name) {
            input.setAttribute(name, state.attributes[name]);
        });
    }

    function RowWindow(options) {
        this.before = document.getElementById(options.before);
        this.after = document.getElementById(options.after);
        this.template = options.template;
        this.prefixes = options.prefixes;
        this.texts = options.texts;  // per row, the texts of its cells
        this.firstNumber = options.firstNumber || 1;  // the number of the first row
        this.states = new Map();     // row * columns + column: a state
        this.first = 0;              // the rows in the page: [first, end)
        this.end = options.shown;
        this.rowHeight = 0;
        this.columnOf = {};
        for (var i = 0; i < this.prefixes.length; i++) this.columnOf[this.prefixes[i]] = i;
    }

    RowWindow.prototype.rowElement = function (r) {
        var input = document.getElementById(this.prefixes[0] + '_' + (r + this.firstNumber));
        return input ? input.closest('tr') : null;
    };

    RowWindow.prototype.measure = function () {
        var row = this.rowElement(this.first);
        if (row && row.getBoundingClientRect().height > 0)
            this.rowHeight = row.getBoundingClientRect().height;
        return this.rowHeight > 0;
    };

    // The height of a row, from the first row in the page; without one,
    // the table's first row comes in to give it.
    RowWindow.prototype.takeHeight = function () {
        if (this.rowHeight || this.measure() || this.end !== 0 || this.texts.length === 0) return;
        this.after.before(this.makeRow(0));
        this.end = 1;
        this.measure();
    };

    RowWindow.prototype.setSpacers = function () {
        var heights = range.spacers(this.first, this.end, this.texts.length, this.rowHeight);
        this.before.style.height = heights.before + 'px';
        this.after.style.height = heights.after + 'px';
    };

    // Makes row r's element from the template and what is kept of it.
    RowWindow.prototype.makeRow = function (r) {
        var holder = document.createElement('tbody');
        holder.innerHTML = this.template.split('{ROW}').join(String(r + this.firstNumber));
        var row = holder.firstElementChild;
        for (var i = 0; i < this.prefixes.length; i++) {
            var input = row.querySelector('#' + this.prefixes[i] + '_' + (r + this.firstNumber));
            if (!input) continue;
            input.value = this.texts[r][i];
            var state = this.states.get(r * this.prefixes.length + i);
            if (state) applyState(input, state);
        }
        return row;
    };

    // Keeps what row r shows and takes it out of the page. A focused cell
    // is left first, so that the view hears of it as of any cell left.
    RowWindow.prototype.dropRow = function (r) {
        var row = this.rowElement(r);
        if (!row) return;
        if (row.contains(document.activeElement)) document.activeElement.blur();
        for (var i = 0; i < this.prefixes.length; i++) {
            var input = document.getElementById(this.prefixes[i] + '_' + (r + this.firstNumber));
            if (!input) continue;
            this.texts[r][i] = input.value;
            this.states.set(r * this.prefixes.length + i, stateOf(input));
        }
        row.remove();
    };

    // Shows the rows [first, end) with as little change as it takes.
    RowWindow.prototype.show = function (first, end) {
        var step = range.change(this, first, end, this.texts.length);
        if (!step) return;
        var r;
        for (var i = 0; i < step.drop.length; i++) this.dropRow(step.drop[i]);
        var above = document.createDocumentFragment();
        for (r = step.above[0]; r < step.above[1]; r++) above.appendChild(this.makeRow(r));
        this.before.after(above);
        var below = document.createDocumentFragment();
        for (r = step.below[0]; r < step.below[1]; r++) below.appendChild(this.makeRow(r));
        this.after.before(below);
        this.first = step.first;
        this.end = step.end;
        this.setSpacers();
    };

    // Takes the rows in the page out of it, keeping nothing.
    RowWindow.prototype.clear = function () {
        for (var r = this.first; r < this.end; r++) {
            var row = this.rowElement(r);
            if (row) row.remove();
        }
        this.first = this.end = 0;
    };

    // The table grows or shrinks at its end to count rows; a new row's
    // cells are empty.
    RowWindow.prototype.resize = function (count) {
        var end = Math.min(this.end, count);
        for (var r = this.end - 1; r >= end; r--) this.dropRow(r);
        this.end = end;
        this.first = Math.min(this.first, end);
        if (count < this.texts.length) {
            var columns = this.prefixes.length;
            for (var key of Array.from(this.states.keys()))
                if (key >= count * columns) this.states.delete(key);
            this.texts.length = count;
        }
        var empty = function () { return ''; };
        while (this.texts.length < count) this.texts.push(this.prefixes.map(empty));
        this.takeHeight();
        this.setSpacers();
        this.follow();
        return this.texts.length;
    };

    // The rows in view, with the margin, come into the page.
    RowWindow.prototype.follow = function () {
        if (!this.rowHeight && !this.measure()) return;
        var rows = range.wanted({top: this.before.getBoundingClientRect().top,
                                 height: window.innerHeight, rowHeight: this.rowHeight,
                                 focused: this.rowOf(document.activeElement), shown: this});
        if (rows) this.show(rows.first, rows.end);
    };

    // The index of the row of a cell of this table, or null.
    RowWindow.prototype.rowOf = function (e) {
        var place = e ? this.cellAt(e.id) : null;
        return place ? place.row : null;
    };

    RowWindow.prototype.cellAt = function (id) {
        return range.cellAt(id, this.columnOf, this.firstNumber, this.texts.length);
    };

    // A cell out of the page, as the cell operations use a cell.
    RowWindow.prototype.cell = function (id) {
        var place = this.cellAt(id);
        // A row in the page answers for itself: a cell missing there is
        // missing.
        if (!place || (place.row >= this.first && place.row < this.end)) return null;
        return new OutOfPageCell(this, id, place.row, place.column);
    };

    function OutOfPageCell(rows, id, r, column) {
        this.rows = rows;
        this.id = id;
        this.r = r;
        this.column = column;
        this.key = r * rows.prefixes.length + column;
    }

    // The inline style of a cell out of the page: its background only.
    function OutOfPageStyle(cell) {
        this.cell = cell;
    }
    OutOfPageStyle.prototype = {
        get backgroundColor() { return this.cell.state.colour; },
        set backgroundColor(c) {
            var normal = c === '' ? '' : styleColour(c);
            if (c === '' || normal !== '') this.cell.own().colour = normal;
        }
    };

    // How the template makes a cell of the column (not to be changed).
    RowWindow.prototype.templateState = function (column) {
        if (!this.templateStates) {
            var row = this.makeTemplateRow();
            this.templateStates = this.prefixes.map(function (prefix) {
                var input = row.querySelector('[id^="' + prefix + '_"]');
                return {colour: '', readOnly: !!(input && input.readOnly),
                        className: input ? input.className : '', attributes: {}};
            });
        }
        return this.templateStates[column];
    };

    RowWindow.prototype.makeTemplateRow = function () {
        var holder = document.createElement('tbody');
        holder.innerHTML = this.template.split('{ROW}').join('0');
        return holder.firstElementChild;
    };

    OutOfPageCell.prototype = {
        outOfPage: true,
        // What the cell shows beside its text: kept once it differs from
        // what the template makes.
        get state() {
            return this.rows.states.get(this.key) || this.rows.templateState(this.column);
        },
        own: function () {
            var state = this.rows.states.get(this.key);
            if (!state) {
                var made = this.rows.templateState(this.column);
                state = {colour: made.colour, readOnly: made.readOnly,
                         className: made.className, attributes: {}};
                this.rows.states.set(this.key, state);
            }
            return state;
        },
        get style() { return new OutOfPageStyle(this); },
        get value() { return this.rows.texts[this.r][this.column]; },
        set value(text) { this.rows.texts[this.r][this.column] = String(text); },
        get readOnly() { return this.state.readOnly; },
        set readOnly(on) { this.own().readOnly = !!on; },
        get className() { return this.state.className; },
        set className(name) { this.own().className = String(name); },
        hasAttribute: function (name) {
            return name === 'readonly' ? this.state.readOnly : name in this.state.attributes;
        },
        getAttribute: function (name) {
            if (name === 'readonly') return this.state.readOnly ? 'readonly' : null;
            return name in this.state.attributes ? this.state.attributes[name] : null;
        },
        setAttribute: function (name, value) {
            if (name === 'readonly') this.own().readOnly = true;
            else this.own().attributes[name] = String(value);
        },
        removeAttribute: function (name) {
            if (name === 'readonly') this.own().readOnly = false;
            else if (name in this.state.attributes) delete this.own().attributes[name];
        },
        // The background it would show in the page.
        shownColour: function () {
            return computedColour(this.state.className, this.state.colour);
        },
        // Brings the row into view and the focus into the cell.
        focus: function () {
            var rows = this.rows;
            rows.show(Math.max(0, this.r - MARGIN), this.r + MARGIN + 1);
            var input = document.getElementById(this.id);
            if (input) input.focus();
        }
    };

    var scheduled = false;
    function followSoon() {
        if (scheduled || !window.tarvikRowWindow) return;
        scheduled = true;
        requestAnimationFrame(function () {
            scheduled = false;
            if (window.tarvikRowWindow) window.tarvikRowWindow.follow();
        });
    }

    // A page written anew has no window until its view opens one; the
    // listeners go with the document's.
    window.tarvikRowWindow = null;
    window.addEventListener('scroll', followSoon, {passive: true});
    window.addEventListener('resize', followSoon);
    document.addEventListener('focusin', followSoon, true);

    // Opens the window on a page whose spacer rows are written, with the
    // first options.shown rows after them; a window open before on the page
    // goes with its rows. Returns the number of rows.
    window.tarvikOpenRowWindow = function (options) {
        if (window.tarvikRowWindow) {
            window.tarvikRowWindow.clear();
            window.scrollTo(0, 0);
        }
        var rows = new RowWindow(options);
        window.tarvikRowWindow = rows;
        rows.takeHeight();
        rows.setSpacers();
        rows.follow();
        return rows.texts.length;
    };
})();
