// Texts of the program: every Russian literal reaches wx through U8, and
// the captions of the message boxes are named once here.
#pragma once

#include <wx/string.h>

namespace RQText {

inline wxString U8(const char* text) {
    return wxString::FromUTF8(text);
}
inline wxString U8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// The program's name, the main window's title.
inline const char* const ProgramName = "Tarvik";

// Captions of the message boxes.
inline const char* const CaptionLoad = "Ошибка загрузки";
inline const char* const CaptionSave = "Ошибка сохранения";
inline const char* const CaptionPrintWarning = "Предупреждение печати";
inline const char* const CaptionCheck = "Результат проверки";
inline const char* const CaptionPrint = "Ошибка печати";
inline const char* const CaptionRequisites = "Содержание формы";

}  // namespace RQText
