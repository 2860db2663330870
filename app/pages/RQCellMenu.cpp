/*
 * Replaces WebKit's context menu with the cell menu. The page must call NoteCell before the
 * "context-menu" signal fires. Fill then consumes that cell, clears the menu, and appends the
 * editing items followed by the hook's commands, each backed by a GSimpleAction that carries its
 * command. A chosen command is posted through owner's CallAfter and guarded by the shared alive_
 * flag, so none runs once the menu object is destroyed.
 */
#include "RQCellMenu.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/event.h>

#include <utility>

namespace {

// The command an item runs, kept with its action.
using Run = std::function<void()>;

void OnActivate(GSimpleAction* action, GVariant*, gpointer) {
    // The command is the data Append attached to the action under "tarvik-run".
    if (auto* run = static_cast<Run*>(g_object_get_data(G_OBJECT(action), "tarvik-run"))) (*run)();
}

}  // namespace

RQCellMenu::RQCellMenu(WebKitWebView* webView, wxEvtHandler* owner)
    : webView_(webView), owner_(owner) {
    if (webView_)
        g_signal_connect(webView_, "context-menu", G_CALLBACK(&RQCellMenu::OnContextMenu), this);
}

RQCellMenu::~RQCellMenu() {
    *alive_ = false;
    // Removes the handler that was connected with this as its data.
    if (webView_) g_signal_handlers_disconnect_by_data(webView_, this);
}

int RQCellMenu::OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                              WebKitHitTestResult* hit, void* self) {
    auto* cellMenu = static_cast<RQCellMenu*>(self);
    const bool editable = hit && webkit_hit_test_result_context_is_editable(hit);
    // True: no menu at all.
    return cellMenu->Fill(menu, editable) ? FALSE : TRUE;
}

bool RQCellMenu::Fill(WebKitContextMenu* menu, bool editable) {
    // The page told of the cell just before; without it (the page script
    // missing) an editable field still gets the editing items.
    Cell cell;
    // std::exchange clears hasCell_, so a noted cell serves one menu only; the next menu falls
    // back to the editable test unless the page notes a cell again.
    if (std::exchange(hasCell_, false))
        cell = std::move(cell_);
    else if (editable)
        cell.selected = true, cell.empty = false;
    else
        return false;
    webkit_context_menu_remove_all(menu);
    // Cleared here, so the action names restart at "tarvik-cell-0" for each menu.
    lastMenu_.clear();
    const bool typed = !cell.readOnly;
    Append(menu, Undo, typed, [this] { Edit({"Undo"}); });
    Append(menu, Cut, typed && cell.selected, [this] { Edit({"Cut"}); });
    // Nothing selected: the whole text is copied.
    Append(menu, Copy, cell.selected || !cell.empty, [this, selected = cell.selected] {
        selected ? Edit({"Copy"}) : Edit({"SelectAll", "Copy"});
    });
    Append(menu, Paste, typed, [this] { Edit({"Paste"}); });
    Append(menu, Clear, typed && !cell.empty, [this] { Edit({"SelectAll", "Delete"}); });
    // The separator appears only when the hook returns commands.
    if (hook_ && !cell.id.empty()) {
        std::vector<Command> commands = hook_(cell.id);
        if (!commands.empty())
            webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
        for (Command& command : commands) Append(menu, command.label, true, std::move(command.run));
    }
    ++menusMade_;
    return true;
}

void RQCellMenu::Append(WebKitContextMenu* menu, const std::string& label, bool enabled, Run run) {
    // The names are the actions' keys in the menu's action group.
    const std::string name = "tarvik-cell-" + std::to_string(lastMenu_.size());
    GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
    g_simple_action_set_enabled(action, enabled);
    // Chosen, the command runs once the menu has closed.
    auto* later = new Run([alive = alive_, owner = owner_, run = std::move(run)] {
        // alive is checked both when the item is chosen and when the queued call runs, since the
        // menu may be destroyed in between.
        if (*alive)
            owner->CallAfter([alive, run] {
                if (*alive) run();
            });
    });
    // The Run belongs to the action and is deleted with it.
    g_object_set_data_full(G_OBJECT(action), "tarvik-run", later,
                           [](gpointer data) { delete static_cast<Run*>(data); });
    g_signal_connect(action, "activate", G_CALLBACK(OnActivate), nullptr);
    webkit_context_menu_append(
        menu, webkit_context_menu_item_new_from_gaction(G_ACTION(action), label.c_str(), nullptr));
    g_object_unref(action);
    lastMenu_.push_back({label, enabled});
}

void RQCellMenu::Edit(std::vector<const char*> commands) {
    // For example, Clear runs SelectAll and then Delete on the focused cell.
    for (const char* command : commands) webkit_web_view_execute_editing_command(webView_, command);
}
