// Keys typed through the X server's test extension, each sent at once.
//
// wxUIActionSimulator leaves its key events in the output buffer of its own
// X connection, where they wait (some 20 ms here) until something flushes
// it: right for tests, which wait for the effect, but not for timing a key.
#pragma once

struct _XDisplay;

class XKeyboard {
public:
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // Presses and releases the key of a character typed without Shift on
    // the US layout (digits, space, comma, dot, minus, small letters) and
    // sends both to the X server. False when there is no such key.
    bool Type(char ch);

private:
    _XDisplay* display_;
};
