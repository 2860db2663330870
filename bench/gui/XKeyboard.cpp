/*
 * Types each character on its own X connection as a fake press and release through XTest, flushing
 * after every character so the events leave at once.
 */
#include "XKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XKeyboard::XKeyboard() : display_(XOpenDisplay(nullptr)) {}

XKeyboard::~XKeyboard() {
    if (display_) XCloseDisplay(display_);
}

bool XKeyboard::Type(char ch) {
    if (!display_) return false;
    // The keysyms of Latin-1 characters are their codes.
    const KeyCode key = XKeysymToKeycode(display_, static_cast<unsigned char>(ch));
    // Zero means no key of the current keyboard map yields this keysym.
    if (key == 0) return false;
    XTestFakeKeyEvent(display_, key, True, 0);
    XTestFakeKeyEvent(display_, key, False, 0);
    XFlush(display_);
    return true;
}
