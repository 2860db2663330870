// The Russian texts of the status results.
#include "FileAccess.h"
#include "TarvikDocument.h"

std::string TarvikStatusText(int status) {
    // A status that carries a system error number is described by the system's own message, before
    // any of the codes below is looked at.
    if (const int error = TarvikSystemError(status); error != 0)
        return tarvik::file::SystemMessage(error);
    switch (status) {
        case TARVIK_STATUS_OK:
            return "успешно";
        case TARVIK_STATUS_NOT_ENOUGH_MEMORY:
            return "недостаточно памяти";
        case TARVIK_STATUS_SIZE_NOT_AVAILABLE:
            return "размер файла узнать нельзя: это не обычный файл";
        case TARVIK_STATUS_MISSING_NODE:
            return "в отчете нет обязательного элемента";
        case TARVIK_STATUS_TOO_LARGE:
            return "отчет слишком велик: больше 256 МБ, или часть его текста больше, чем "
                   "разбирает XML-анализатор";
        case TARVIK_STATUS_BAD_STRUCTURE:
            return "в отчете должен быть один титульный лист (TITLE) и раздел 1 (F4INFO)";
        case TARVIK_STATUS_XML_FAILED:
            return "файл не является правильным XML-документом отчета, прочитан не полностью, "
                   "или не удалась операция с XML";
        // Any other code is named by its number, so an unknown status still yields a sentence.
        default:
            return "неизвестный код ошибки " + std::to_string(status);
    }
}
