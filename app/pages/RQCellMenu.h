// RQCellMenu: the menu that a right-click or the menu key opens on a cell of
// a page, in place of the web view's own (English, with emoji and Unicode
// control entries): "Отменить", "Вырезать", "Копировать", "Вставить",
// "Очистить", then the commands the program has for that cell. Outside the
// cells no menu opens.
//
// The page script tells, as the menu is asked for, which cell it is for and
// what the cell holds (NoteCell); the menu is then made from that in
// WebKit's "context-menu" signal. The commands run from the event loop,
// after the menu has closed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _WebKitWebView;
struct _WebKitContextMenu;
struct _WebKitHitTestResult;
union _GdkEvent;
class wxEvtHandler;

class RQCellMenu {
public:
    // A command of the program on a cell, after the editing ones.
    struct Command {
        std::string label;
        std::function<void()> run;
    };
    // The program's commands for the cell with the id (none: empty).
    using Hook = std::function<std::vector<Command>(const std::string& id)>;
    // The cell that the menu is about to open on, as the page tells it.
    struct Cell {
        std::string id;
        bool readOnly = false;
        bool selected = false;  // part of its text is selected
        bool empty = true;
    };
    // An item of a menu shown.
    struct Entry {
        std::string label;
        bool enabled = false;
    };

    // The commands run through owner's event queue; the menu lives no
    // longer than owner and the web view.
    RQCellMenu(_WebKitWebView* webView, wxEvtHandler* owner);
    ~RQCellMenu();
    RQCellMenu(const RQCellMenu&) = delete;
    RQCellMenu& operator=(const RQCellMenu&) = delete;

    void SetHook(Hook hook) { hook_ = std::move(hook); }
    void NoteCell(Cell cell) { cell_ = std::move(cell), hasCell_ = true; }
    // The items of the menu the program last made, in order; for the
    // ones who drive the program (tests, help).
    const std::vector<Entry>& LastMenu() const { return lastMenu_; }
    // How many menus the program has made.
    unsigned MenusMade() const { return menusMade_; }

    // The labels of the editing items.
    static constexpr const char* Undo = "Отменить";
    static constexpr const char* Cut = "Вырезать";
    static constexpr const char* Copy = "Копировать";
    static constexpr const char* Paste = "Вставить";
    static constexpr const char* Clear = "Очистить";

private:
    static int OnContextMenu(_WebKitWebView* webView, _WebKitContextMenu* menu, _GdkEvent* event,
                             _WebKitHitTestResult* hit, void* self);
    // Fills the menu for the cell; false when there is no menu to show.
    bool Fill(_WebKitContextMenu* menu, bool editable);
    void Append(_WebKitContextMenu* menu, const std::string& label, bool enabled,
                std::function<void()> run);
    // Runs the web view's editing commands in order on the focused cell.
    void Edit(std::vector<const char*> commands);

    _WebKitWebView* webView_;
    wxEvtHandler* owner_;
    Hook hook_;
    Cell cell_;
    bool hasCell_ = false;
    std::vector<Entry> lastMenu_;
    unsigned menusMade_ = 0;
    // False once the menu is gone: a command chosen later does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
