// Texts of the program: every Russian literal reaches wx through U8, and
// the captions of the message boxes are named once here (RQMessage shows
// them).
#pragma once

#include <wx/string.h>

#include <string>

namespace RQText {

inline wxString U8(const char* text) {
    return wxString::FromUTF8(text);
}
inline wxString U8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// The program's name, the main window's title.
inline const char* const ProgramName = "Tarvik";

}  // namespace RQText

// The captions of the message boxes.
enum class RQCaption {
    Program,       // the program's name: questions and notices
    Load,          // a report that does not load
    Save,          // the save command
    Check,         // the check command's result
    Print,         // printing and the PDF copy
    PrintWarning,  // wrong cells before printing
    Requisites,    // the requisites command
    Fill,          // the requisites dialog's own rules
};

namespace RQText {

inline const char* CaptionText(RQCaption caption) {
    switch (caption) {
        case RQCaption::Load:
            return "Ошибка загрузки";
        case RQCaption::Save:
            return "Ошибка сохранения";
        case RQCaption::Check:
            return "Результат проверки";
        case RQCaption::Print:
            return "Ошибка печати";
        case RQCaption::PrintWarning:
            return "Предупреждение печати";
        case RQCaption::Requisites:
            return "Содержание формы";
        case RQCaption::Fill:
            return "Ошибка заполнения";
        case RQCaption::Program:
            break;
    }
    return ProgramName;
}

}  // namespace RQText
