/*
 * Builds the program's help page as one HTML document and shows it in a single reused document
 * window. Html joins fixed introductory text with one section per page slot, then the menu bar's
 * shortcuts. Each section reads the form page's own markup through GetHtmlText for its table
 * headings, numbered rows and column headings, and adds the control rules from CheckRuleList that
 * fall on each printed table. Show finds the window by name or creates it with print and PDF
 * buttons over that HTML, waits for it to load and scrolls to the slot's section. The markup is
 * read by plain string searches, so it relies on the exact attribute spelling the pages use.
 */
#include "RQHelpGuide.h"

#include <wx/menu.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "RQDocumentWindow.h"
#include "RQEventLoop.h"
#include "RQReportPrinter.h"
#include "RQSavePdf.h"
#include "RQSettings.h"
#include "RQShellText.h"
#include "TarvikPages.h"
#include "TarvikReference.h"

using RQText::U8;

namespace {

// The page of the form each slot shows, in slot order.
const HTML_DOC kPages[SlotCount] = {HTML_DOC_TITLE,    HTML_DOC_TABLE6_7, HTML_DOC_TABLE6_1,
                                    HTML_DOC_TABLE8_9, HTML_DOC_TABLE10,  HTML_DOC_SKE_HEAD};
// Section ids, one per slot in the same order as kPages. Both the contents links and the section
// headings use them, so a slot's link and its section agree.
const char* const kAnchors[SlotCount] = {"title",     "tables1_2", "table1_1",
                                         "tables3_4", "table5",    "ske"};

// Calls GetHtmlText twice: first without a buffer to learn the size, then into a string big
// enough. size carries the capacity in and, as the resize reads it, the length out. A failure of
// either call gives an empty page, in which Tables finds no tables.
std::string PageText(HTML_DOC page) {
    char* buffer = nullptr;
    std::uint64_t size = 0;
    if (!GetHtmlText(page, buffer, size)) return {};
    // The buffer's size counts the terminating zero.
    std::string text(size + 1, '\0');
    buffer = text.data();
    size = text.size();
    if (!GetHtmlText(page, buffer, size)) return {};
    text.resize(size);
    return text;
}

// The text of a piece of markup: tags dropped (a line break as a space),
// the few entities of the pages decoded, white space collapsed.
std::string PlainText(std::string_view markup) {
    // First pass: each tag becomes one space so the words on either side stay apart, the entities
    // are decoded and everything else is copied. A '<' with no '>' after it ends the text there.
    std::string raw;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '<') {
            const std::size_t end = markup.find('>', i);
            if (end == std::string_view::npos) break;
            raw += ' ';
            i = end;
        } else if (markup.substr(i, 5) == "&shy;") {
            // A soft hyphen is dropped; i skips the rest of the entity and the loop adds one more.
            i += 4;
        } else if (markup.substr(i, 6) == "&nbsp;") {
            raw += ' ';
            i += 5;
        } else if (markup.substr(i, 5) == "&amp;") {
            raw += '&';
            i += 4;
        } else {
            raw += markup[i];
        }
    }
    // Second pass: runs of spaces, newlines, carriage returns and tabs become one space, and
    // leading ones go. E.g. "f(<b>x</b>)" becomes "f( x )" here and "f( x)" after the loops below.
    std::string text;
    for (char c : raw) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space && (text.empty() || text.back() == ' ')) continue;
        text += space ? ' ' : c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // No space before closing punctuation left by a dropped tag.
    for (std::size_t at; (at = text.find(" )")) != std::string::npos;) text.erase(at, 1);
    for (std::size_t at; (at = text.find(" ,")) != std::string::npos;) text.erase(at, 1);
    return text;
}

// The inner markup of the element that starts at from (its start tag
// begins there), up to the first closing tag of that name.
std::string_view Inner(std::string_view page, std::size_t from, std::string_view tag) {
    // from must be at or before the element's '<'; the first '>' after it ends the start tag. A
    // missing '>' or closing tag gives an empty view.
    const std::size_t open = page.find('>', from);
    if (open == std::string_view::npos) return {};
    const std::size_t close = page.find("</" + std::string(tag) + ">", open);
    if (close == std::string_view::npos) return {};
    return page.substr(open + 1, close - open - 1);
}

// Every element of the tag and class in the markup, as its inner markup.
std::vector<std::string_view> Elements(std::string_view page, std::string_view tag,
                                       std::string_view cls) {
    std::vector<std::string_view> found;
    // start is '<' plus the tag; "<thead" also begins with "<th", which the name check below rules
    // out.
    std::string start(1, '<');
    start += tag;
    for (std::size_t at = page.find(start); at != std::string_view::npos;
         at = page.find(start, at + 1)) {
        const std::size_t end = page.find('>', at);
        if (end == std::string_view::npos) break;
        const std::string_view head = page.substr(at, end - at);
        // The class is matched as the exact attribute text class="cls" inside the start tag; an
        // empty cls takes every element of the tag.
        if (!cls.empty() && head.find("class=\"" + std::string(cls) + "\"") == std::string::npos)
            continue;
        // The tag name must be followed by a space or the end of the head, which stops short of
        // '>'. E.g. "<tr>" and "<tr class=…>" pass for tr, "<track" does not.
        if (head.size() > start.size() && head[start.size()] != ' ' && head[start.size()] != '>')
            continue;  // a longer tag name
        // The views point into page, which must outlive them.
        found.push_back(Inner(page, at, tag));
    }
    return found;
}

// One table of a page: its number and title as the page gives them, and
// what its markup shows of it (from where to where).
struct PageTable {
    std::string number;
    std::string title;
    // A view into the page string, valid only while that string lives.
    std::string_view markup;
};

// The tables of a page: each "table-no" or "table-title" heading starts
// one; a page without headings is one table.
std::vector<PageTable> Tables(std::string_view page) {
    std::vector<PageTable> tables;
    std::size_t at = 0;
    while (true) {
        const std::size_t no = page.find("class=\"table-no\"", at);
        const std::size_t title = page.find("class=\"table-title\"", at);
        // npos is the largest size_t, so min picks whichever heading comes first and is npos only
        // when neither is left.
        const std::size_t start = std::min(no, title);
        if (start == std::string_view::npos) break;
        PageTable table;
        std::size_t next = start;
        if (start == no) {
            // rfind steps back from the class attribute to the '<' of the element holding it, so
            // Inner reads that div's text.
            table.number = PlainText(Inner(page, page.rfind('<', no), "div"));
            // A number heading takes its title from the next title heading after it.
            next = page.find("class=\"table-title\"", no);
        }
        if (next != std::string_view::npos) {
            table.title = PlainText(Inner(page, page.rfind('<', next), "div"));
            // The table's markup begins at the title's closing div, so the headings are not read
            // again as rows.
            next = page.find("</div>", next);
        }
        if (next == std::string_view::npos) break;
        // The markup runs up to the next heading of either kind, or to the end of the page for the
        // last table.
        const std::size_t following = std::min(page.find("class=\"table-no\"", next),
                                               page.find("class=\"table-title\"", next));
        table.markup = page.substr(
            next, following == std::string_view::npos ? std::string_view::npos : following - next);
        tables.push_back(std::move(table));
        // The next search starts past this table's headings, so each heading starts a table only
        // once.
        at = next;
    }
    return tables;
}

// The numbered rows of a table's markup: "код — caption" of every row with
// a code cell, the caption being the row's cells before the code.
std::vector<std::pair<std::string, std::string>> Rows(std::string_view markup) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::string_view row : Elements(markup, "tr", "")) {
        // Only rows with a code cell count, and the caption is the text of all cells before it.
        // E.g. "<td>Итого</td><td class="code">1</td>…" gives ("1", "Итого").
        const std::size_t code = row.find("<td class=\"code\"");
        if (code == std::string_view::npos) continue;
        const std::string caption = PlainText(row.substr(0, code));
        const std::string number = PlainText(Inner(row, code, "td"));
        // A code cell without text leaves the row out.
        if (!number.empty()) rows.emplace_back(number, caption);
    }
    return rows;
}

// The column headings of a table's markup, each once.
std::vector<std::string> Headings(std::string_view markup) {
    std::vector<std::string> headings;
    for (std::string_view th : Elements(markup, "th", "")) {
        std::string text = PlainText(th);
        if (text.empty()) continue;
        bool seen = false;
        // A linear search keeps the first-seen order, so a heading repeated across header rows
        // appears once.
        for (const std::string& h : headings) seen = seen || h == text;
        if (!seen) headings.push_back(std::move(text));
    }
    return headings;
}

// The number of the printed table whose cells a rule's table id names, as
// the pages head it ("Таблица 3"); empty for the title page and the SKE
// rows, which have none.
std::string PrintedTable(int tableId) {
    switch (tableId) {
        case RQErrorCellDescription::ID_TABLE6:
            return "Таблица 1";
        case RQErrorCellDescription::ID_TABLE6_1:
            return "Таблица 1.1";
        case RQErrorCellDescription::ID_TABLE7:
            return "Таблица 2";
        case RQErrorCellDescription::ID_TABLE8:
            return "Таблица 3";
        case RQErrorCellDescription::ID_TABLE9:
            return "Таблица 4";
        case RQErrorCellDescription::ID_TABLE10:
            return "Таблица 5";
        // Other table ids give an empty number; since no heading puts an empty string into the
        // shown list, AppendPageSection's closing list takes their rules.
        default:
            return {};
    }
}

// The rules of the control on the page's slot whose printed table the
// filter takes, as a list under heading.
std::string RulesList(RQPageSlot slot, const std::function<bool(const std::string&)>& take,
                      const std::string& heading) {
    std::string items;
    // Walks all rules on each call. A rule is listed when its table's slot is this page and take
    // accepts its printed table number.
    for (const RQCheckRule& rule : CheckRuleList()) {
        if (RQPageFactory::SlotOfTable(rule.Table) != slot || !take(PrintedTable(rule.Table)))
            continue;
        // A warning gets an extra class, which the stylesheet colours, and an italic note after
        // its text.
        const bool warning = rule.Type == RQErrorCellDescription::RECORD_WARNING;
        items += std::string("<li class=\"rule") + (warning ? " warning" : "") + "\">" +
                 HtmlText(rule.Text) + (warning ? " <i>(предупреждение)</i>" : "") + "</li>\n";
    }
    // With no rule taken there is no heading either, so a table without rules gets no empty list.
    if (items.empty()) return {};
    return "<h4>" + HtmlText(heading) + "</h4>\n<ul class=\"rules\">\n" + items + "</ul>\n";
}

// The section of one page: its tables with their rows (or columns), each
// with the rules of the control on it.
void AppendPageSection(std::string& html, RQPageSlot slot) {
    // The heading's id is the slot's anchor, which the contents links and Show's scroll script
    // both look up.
    html += "<h2 id=\"" + std::string(kAnchors[slot]) + "\">Вкладка «" +
            HtmlText(RQPageFactory::TabLabel(slot).utf8_string()) + "»</h2>\n";
    // The page markup is read afresh for each section.
    const std::string page = PageText(kPages[slot]);
    // The title page gets a fixed description ahead of its tables.
    if (slot == SlotTitle) {
        html +=
            "<p>Титульный лист содержит реквизиты страхователя (регистрационный номер, код "
            "подчиненности, ИНН, КПП, ОГРН, наименование, адрес), отчетный период и год, "
            "среднесписочную численность работников и сведения о том, кто подтверждает "
            "достоверность сведений. Основные реквизиты удобнее менять командой «Сервис → "
            "Изменить реквизиты формы».</p>\n";
    }
    // Each table's rules under it, the rest (of the title page, of the SKE
    // rows) at the end.
    std::vector<std::string> shown;
    for (const PageTable& table : Tables(page)) {
        // A table without a number shows only its title.
        html += "<h3>" + HtmlText(table.number) + (table.number.empty() ? "" : ". ") +
                HtmlText(table.title) + "</h3>\n";
        const auto rows = Rows(table.markup);
        // Numbered rows when the table has codes; otherwise, for a table filled by columns, its
        // distinct column headings.
        if (!rows.empty()) {
            html +=
                "<table class=\"rows\"><tr><th>Строка</th><th>Что в ней указывается</th></tr>\n";
            for (const auto& [code, caption] : rows)
                html += "<tr><td class=\"code\">" + HtmlText(code) + "</td><td>" +
                        HtmlText(caption) + "</td></tr>\n";
            html += "</table>\n";
        } else if (const auto headings = Headings(table.markup); !headings.empty()) {
            html += "<p>Каждая строка таблицы заполняется по графам:</p><ul class=\"columns\">\n";
            for (const std::string& heading : headings)
                html += "<li>" + HtmlText(heading) + "</li>\n";
            html += "</ul>\n";
        }
        // Only numbered tables get rules of their own, matched by exact equality of the printed
        // number.
        if (!table.number.empty()) {
            const std::string& number = table.number;
            html += RulesList(
                slot, [&number](const std::string& of) { return of == number; },
                "Что проверяет программа в таблице " + number.substr(number.rfind(' ') + 1));
            shown.push_back(number);
        }
    }
    // The remaining rules are those whose printed table is not among the numbers shown. This
    // covers every rule whose table has no printed number, and numbered tables the page's markup
    // did not head. The heading says "еще" only when a numbered table came before.
    html += RulesList(
        slot,
        [&shown](const std::string& of) {
            return std::find(shown.begin(), shown.end(), of) == shown.end();
        },
        shown.empty() ? "Что проверяет программа" : "Что еще проверяет программа");
}

// The shortcuts of the menu bar: every item with a key, as the menu shows
// it.
std::string ShortcutsSection(const wxMenuBar& bar) {
    std::string rows;
    // Goes through every top-level menu and each of its items whose label has a tab; the text
    // after the tab is the accelerator as the menu shows it.
    for (std::size_t m = 0; m < bar.GetMenuCount(); ++m) {
        // GetLabelText strips the mnemonic markers, so names read as they appear in the menu.
        const std::string menu = wxMenuItem::GetLabelText(bar.GetMenuLabel(m)).utf8_string();
        for (const wxMenuItem* item : bar.GetMenu(m)->GetMenuItems()) {
            const wxString label = item->GetItemLabel();
            const int tab = label.Find('\t');
            if (tab == wxNOT_FOUND) continue;
            const std::string key = label.Mid(tab + 1).utf8_string();
            const std::string name = wxMenuItem::GetLabelText(label.Left(tab)).utf8_string();
            rows += "<tr class=\"shortcut\"><td><kbd>" + HtmlText(key) + "</kbd></td><td>" +
                    HtmlText(menu) + " → " + HtmlText(name) + "</td></tr>\n";
        }
    }
    // Fixed lines for the viewer's own keys follow the table.
    return "<h2 id=\"keys\">Клавиши</h2>\n<table class=\"keys\">\n" + rows +
           "</table>\n"
           "<p>В окне просмотра и в этом окне: <kbd>Ctrl</kbd>+<kbd>плюс</kbd> и "
           "<kbd>Ctrl</kbd>+<kbd>минус</kbd> меняют масштаб, <kbd>Ctrl</kbd>+<kbd>0</kbd> "
           "возвращает 100 %, <kbd>Page Up</kbd> и <kbd>Page Down</kbd> листают страницы, "
           "<kbd>Esc</kbd> закрывает окно.</p>\n";
}

// The classes code, warning, rules and kbd match the markup the sections write; the print rule
// drops the screen margins and the width limit.
const char* const kStyle =
    "<style>\n"
    "body { font-family: sans-serif; font-size: 15px; line-height: 1.45; margin: 16px 28px;"
    " color: #202020; max-width: 60em; }\n"
    "h1 { font-size: 22px; } h4 { font-size: 15px; margin: 14px 0 4px 0; }\n"
    "h2 { font-size: 19px; border-bottom: 1px solid #b0b0b0;"
    " margin-top: 28px; } h3 { font-size: 16px; }\n"
    "table { border-collapse: collapse; } td, th { border: 1px solid #c8c8c8;"
    " padding: 3px 8px; vertical-align: top; text-align: left; }\n"
    "td.code { text-align: center; white-space: nowrap; }\n"
    "li.warning { color: #6a4a00; } kbd { font-family: monospace; background: #eeeeee;"
    " border: 1px solid #c0c0c0; border-radius: 3px; padding: 0 4px; }\n"
    "@media print { body { margin: 0; max-width: none; } }\n"
    "</style>\n";

// Html fills in %EDITION%, %FORMAT% and %CONTENTS%. %CONTENTS% sits between the fixed first and
// last links, so the tab links land in the middle of the list.
const char* const kStart =
    "<h1>Tarvik: краткое руководство</h1>\n"
    "<p>Tarvik заполняет, проверяет, печатает и сохраняет расчет по форме 4 Фонда "
    "социального страхования (Форма-4 ФСС): %EDITION%. Файл обмена — формат версии "
    "%FORMAT%.</p>\n"
    "<p>Содержание: <a href=\"#work\">работа с отчетом</a>, "
    "%CONTENTS%<a href=\"#keys\">клавиши</a>.</p>\n"
    "<h2 id=\"work\">Работа с отчетом</h2>\n"
    "<ol>\n"
    "<li><b>Создать отчет</b>: «ФСС Отчет → Создать» или «Создать» в окне, которое "
    "открывается при запуске. В окне «Содержание формы» укажите реквизиты страхователя, "
    "отчетный период и год, какие таблицы нужны, и нажмите «Продолжить».</li>\n"
    "<li><b>Открыть отчет</b>: «ФСС Отчет → Открыть» и файл отчета (XML). Недавние "
    "отчеты есть в меню «ФСС Отчет» и в списке «Последние отчеты» окна «Начало работы»: "
    "двойной щелчок или Enter открывает отчет, для каждого видны период и "
    "организация.</li>\n"
    "<li><b>Отчет за следующий период</b>: «ФСС Отчет → Создать на основе предыдущего "
    "отчета…» создает отчет за следующий квартал из открытого отчета или из выбранного "
    "файла. Переносятся реквизиты, тарифы, строки таблиц 1.1 и СКЕ, задолженность на начало "
    "периода и все суммы с начала года: таблиц 1, 1.1 и СКЕ, строк 1.1, 3–7, 14.1 и 17 "
    "таблицы 2, таблиц 3 и 4. Суммы квартала вводятся заново и прибавляются к перенесенным; "
    "в новом году суммы с начала года начинаются с нуля. Что перенесено, программа "
    "перечисляет в строке над вкладками.</li>\n"
    "<li><b>Уточненный расчет</b>: «ФСС Отчет → Создать уточненный расчет…» или ссылка "
    "«Создать уточненный расчет» в окне «Начало работы» создает уточненный расчет к открытому "
    "отчету, а если отчет не открыт — к отчету из выбранного файла. Номер корректировки "
    "программа предлагает на единицу больше, чем в поданном отчете (его можно изменить, не "
    "больше 999); дата — сегодняшняя, номер после «/» отчетного периода очищается, остальное "
    "— как в поданном отчете. Файл поданного отчета не изменяется: «Сохранить» предлагает "
    "новое имя рядом с ним — к имени добавляется «_уточн» и номер корректировки из трех "
    "цифр, например <code>7701234567_2017_03_уточн001.xml</code>, а если такой файл уже "
    "есть — «_2», «_3» и так далее перед «.xml». Такие имена проверка принимает: они "
    "отличаются от имени по формату обмена только этими добавками. Сохранение поверх "
    "поданного отчета "
    "программа выполняет только после вопроса. После сохранения программа ищет более "
    "поздние отчеты этой организации за тот же год (рядом с уточненным расчетом, рядом с "
    "поданным отчетом и среди последних отчетов): их суммы с начала года следуют из "
    "исправленного квартала, поэтому программа предлагает создать и их уточненные расчеты, "
    "показав изменения каждого, и сохраняет их рядом с ними только с вашего согласия.</li>\n"
    "<li><b>Изменения</b>: уточненный расчет сравнивается с поданным отчетом, любой "
    "открытый отчет — с выбранным в «Сервис → Сравнить с отчетом…». Каждая измененная "
    "ячейка обведена пунктирной рамкой, ее значение подчеркнуто, а программа чтения экрана "
    "называет прежнее значение («было 2 500,00»). Вкладка «Изменения» под таблицами "
    "перечисляет таблицу, строку, графу, прежнее и новое значение каждого изменения, "
    "добавленные и удаленные строки таблиц 1.1, СКЕ и платежные поручения; Enter или "
    "двойной щелчок по строке ведет к ячейке. Список обновляется, когда вы покидаете "
    "ячейку, и после проверки и сохранения. «Сервис → Протокол проверки…» добавляет к "
    "протоколу страницу «Перечень изменений»; та же страница идет последней в "
    "предварительном просмотре, а «Сохранить в PDF…» спрашивает, добавить ли ее в PDF "
    "(по умолчанию — как ответили в прошлый раз); в число листов формы она не входит. "
    "«Сервис → Сверить с предыдущим отчетом…» "
    "сверяет открытый отчет с файлом отчета за предыдущий квартал: каждая сумма с начала "
    "года должна равняться сумме предыдущего отчета плюс месяцы квартала; расхождения "
    "появляются в списке «Замечания» как предупреждения с ожидаемой суммой и именем "
    "файла.</li>\n"
    "<li><b>Заполнить</b>: каждая таблица формы — отдельная вкладка. Вводите значения в "
    "желтые ячейки; белые ячейки (итоги) программа считает сама. Итог можно ввести вручную: "
    "двойной щелчок по белой ячейке итога делает ее желтой, следующий двойной щелчок "
    "возвращает расчет. В отчете за I квартал и в отчете, созданном на основе предыдущего, "
    "суммы «всего с начала расчетного периода» таблиц 1 и 1.1 программа считает сама: "
    "перенесенная часть плюс три месяца квартала; двойной щелчок по такой ячейке позволяет "
    "ввести сумму вручную. Клавиша Tab переходит к следующей ячейке, в которую можно "
    "вводить; вычисляемые ячейки она пропускает.</li>\n"
    "<li><b>Вставить из электронной таблицы</b>: скопируйте ячейки в электронной таблице "
    "и нажмите <kbd>Ctrl</kbd>+<kbd>V</kbd> в ячейке формы. Блок заполняет ячейки вправо "
    "и вниз: в таблице 1 строка блока — три месяца строки формы; в таблицах 1.1 и СКЕ "
    "строка блока — строка таблицы (недостающие строки добавляются); в платежных "
    "поручениях строка блока — дата, номер и сумма поручения. Каждое значение проверяется "
    "так же, как при вводе. Если хотя бы одно значение принять нельзя, не вставляется "
    "ничего, а программа перечисляет такие значения; перед вставкой нескольких строк она "
    "спрашивает подтверждение.</li>\n"
    "<li><b>Импорт из CSV</b>: «Сервис → Импорт из CSV…» добавляет строки файла CSV "
    "(из электронной таблицы или программы расчета зарплаты) в таблицу 1.1 или СКЕ после "
    "заполненных строк. Кодировку (UTF-8 или windows-1251), разделитель и заголовок "
    "программа определяет сама и показывает; графы файла сопоставляются с графами таблицы "
    "по заголовку, их можно выбрать вручную. До импорта видно, какие строки будут "
    "добавлены и какие значения отклонены и почему. Выбранное сопоставление граф "
    "запоминается для организации.</li>\n"
    "<li><b>Отменить и повторить</b>: «Правка → Отменить» "
    "(<kbd>Ctrl</kbd>+<kbd>Z</kbd>) отменяет изменения по одному, на любой вкладке: "
    "набранное в ячейке, вставленный блок, импорт из CSV, подставленное расчетное значение, "
    "добавленную или удаленную строку таблицы 1.1; «Правка → Повторить» "
    "(<kbd>Ctrl</kbd>+<kbd>Shift</kbd>+<kbd>Z</kbd> или <kbd>Ctrl</kbd>+<kbd>Y</kbd>) "
    "возвращает отмененное.</li>\n"
    "<li><b>Проверить</b>: «Сервис → ФЛК отчета». Ошибки и предупреждения появляются в "
    "списке «Замечания» под таблицами; двойной щелчок по строке списка ведет к ячейке. "
    "Ошибки нужно исправить, предупреждения — просмотреть. Где правило знает верное значение "
    "ячейки (например, начисленные взносы или задолженность на конец периода), выберите строку "
    "списка и нажмите <kbd>Ctrl</kbd>+<kbd>Enter</kbd> или «Подставить расчетное "
    "значение» в контекстном меню: значение встанет в ячейку, и отчет будет проверен снова. "
    "Начисленные взносы программа считает так, как показывает в замечании: выплаты × "
    "тариф, а выплаты в пользу работающих инвалидов — по 60 % тарифа, например "
    "«(561 875,00 − 25 000,00) × 0,2 % + 25 000,00 × 0,2 % × 60 %».</li>\n"
    "<li><b>Напечатать</b>: «Сервис → Предварительный просмотр» показывает печатную форму; "
    "«Сервис → Печать» печатает ее, «Сервис → Сохранить в PDF…» сохраняет ее в файл "
    "PDF.</li>\n"
    "<li><b>Сохранить</b>: «ФСС Отчет → Сохранить». Перед сохранением программа проверяет "
    "отчет и предлагает имя файла по правилу "
    "«регистрационный номер_год_код периода.xml».</li>\n"
    "</ol>\n"
    "<p>Пока отчет не сохранен, программа время от времени сохраняет его копию для "
    "восстановления. Если программа закрылась, не сохранив отчет (например, при сбое "
    "питания), при следующем запуске она предложит восстановить его: «Восстановить», "
    "«Удалить» или «Позже».</p>\n"
    "<p>На любой вкладке клавиша <kbd>F1</kbd> открывает это руководство на описании ее "
    "таблиц.</p>\n";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again. E.g. replacing "a" by "aa" in "aa" gives "aaaa".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

namespace RQHelpGuide {

std::string Anchor(RQPageSlot slot) {
    // A slot out of range gives an empty anchor, which Show takes as the top of the page.
    return slot < SlotCount ? kAnchors[slot] : "";
}

std::string FormEdition() {
    // The edition is the text of the first div with class "approval" on the title page. An empty
    // result makes Html use a fixed wording.
    const std::string page = PageText(HTML_DOC_TITLE);
    const auto found = Elements(page, "div", "approval");
    return found.empty() ? std::string() : PlainText(found.front());
}

std::string Html(const wxMenuBar& menu) {
    std::string contents;
    std::string sections;
    // Each slot adds a contents link ending in ", " and its section, in slot order.
    for (int s = 0; s < SlotCount; ++s) {
        const auto slot = static_cast<RQPageSlot>(s);
        contents += "<a href=\"#" + Anchor(slot) + "\">" +
                    HtmlText(RQPageFactory::TabLabel(slot).utf8_string()) + "</a>, ";
        AppendPageSection(sections, slot);
    }
    std::string start = kStart;
    const std::string edition = FormEdition();
    // Replacements are escaped with HtmlText, except the contents, which are markup already.
    ReplaceAll(start, "%EDITION%", HtmlText(edition.empty() ? "форма 4 – ФСС" : edition));
    ReplaceAll(start, "%FORMAT%", HtmlText(ExchangeFormatVersion()));
    ReplaceAll(start, "%CONTENTS%", contents);
    return "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
           "<title>Справка</title>\n" +
           std::string(kStyle) + "</head><body>\n" + start + sections + ShortcutsSection(menu) +
           "</body></html>\n";
}

RQDocumentWindow* Find(wxWindow* parent) {
    // Looks for the help window's name only among the windows of parent. A null parent gives null,
    // so Show then makes a new window on each call.
    return parent ? dynamic_cast<RQDocumentWindow*>(wxWindow::FindWindowByName(kWindowName, parent))
                  : nullptr;
}

RQDocumentWindow* Show(wxWindow* parent, const wxMenuBar& menu, RQPageSlot slot,
                       RQReportPrinter& printer, RQSettings& settings) {
    RQDocumentWindow* window = Find(parent);
    // The window and its HTML are made only when Find has none, so later calls reuse the text
    // built from the first call's menu bar.
    if (!window) {
        window = new RQDocumentWindow(parent, U8("Справка — Tarvik"));
        window->SetName(kWindowName);
        window->SetHideOnClose(true);
        std::string html = Html(menu);
        // The button handlers copy the HTML but hold printer and settings by reference, so both
        // must outlive the window.
        window->AddButton(U8("Печать…"),
                          [&printer, html] { printer.PrintPages(RQPrintSettings{}, html, {}); });
        window->AddButton(U8("Сохранить в PDF…"), [window, &printer, &settings, html] {
            RQSavePdf(window, settings, printer, U8("Справка Tarvik.pdf"), wxString(),
                      [&](const std::string& path, std::string* error) {
                          return printer.SavePageAsPdf(html, path, error);
                      });
        });
        window->ShowHtml(html);
    }
    window->Show();
    window->Raise();
    // Runs the event loop until the window reports the page loaded, so the script below finds the
    // section's element.
    tarvik::RunLoopUntil([window] { return window->IsLoaded(); }, 10000);
    const std::string anchor = Anchor(slot);
    // The section's heading at the top, the address naming it.
    const std::string script =
        anchor.empty() ? std::string(
                             "window.scrollTo(0, 0); history.replaceState(null, '', "
                             "location.pathname); true")
                       : "document.getElementById('" + anchor +
                             "').scrollIntoView(true); history.replaceState(null, '', '#" + anchor +
                             "'); true";
    window->RunScript(script, nullptr);
    return window;
}

}  // namespace RQHelpGuide
