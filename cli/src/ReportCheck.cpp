/*
 * Runs the library's control on one report file and turns its result into a ReportCheck: load
 * code, reason, counts, numbered findings and the HTML protocol. CheckReport builds the protocol
 * first, then reads the error cells the document holds and runs the mandatory-field check a second
 * time. LoadReport instead reads and calculates a report for the comparisons. StatusText maps the
 * status codes that every output shares.
 */
#include "ReportCheck.h"

#include <TarvikDocument.h>

#include <cstring>

#include "FileAccess.h"

namespace tarvik::cli {

const char* const kTablesNotChecked =
    "таблицы не проверены: обязательные поля заполнены не все или с замечаниями, "
    "такой отчет программа не сохранит";

const char* StatusText(int status) {
    switch (status) {
        case 0:
            return "Успешно";
        case 1:
            return "Предупреждения";
        // Any status other than 0 and 1, such as 2, reads as "Плохо".
        default:
            return "Плохо";
    }
}

ReportCheck CheckReport(const std::string& path) {
    ReportCheck check;
    check.path = path;
    RQTarvikDocument doc;
    char* text = nullptr;
    int length = 0;
    check.loadCode = doc.CreateCheckProtocol(path.c_str(), text, length, check.status);
    // The validation message is taken even when loading returned 0; on a loaded file it marks the
    // file as broken.
    if (doc.GetValidateError()) check.reason = doc.GetValidateError();
    if (check.loadCode != 0) {
        if (check.reason.empty())
            check.reason = "не удалось прочитать файл: " + TarvikStatusText(check.loadCode);
        return check;
    }
    check.loaded = true;
    // The library's buffer is copied into the check, then freed through the library's own delete
    // function.
    check.protocol.assign(text, static_cast<std::size_t>(length));
    Form4Document_Delete(text);

    // The findings in the protocol's order and numbering: the reason a
    // file is broken, the file-name warning, then the list.
    if (!check.reason.empty()) {
        // A broken file counts as exactly one error, and its table findings are never read.
        check.errors = 1;
        Finding broken;
        broken.message = check.reason;
        check.findings.push_back(std::move(broken));
    }
    if (!IsValidReportFileName(tarvik::file::BaseName(path).c_str())) {
        ++check.warnings;
        Finding name;
        name.warning = true;
        name.message =
            "Имя файла не соответствует установленному формату: [Регистрационный номер "
            "страхователя]_[Календарный год]_[Отчетный период (код)].xml";
        check.findings.push_back(std::move(name));
    }
    RQForm4ErrorCells& cells = *doc.GetErrorCells();
    if (check.reason.empty()) {
        int errors = 0, warnings = 0;
        cells.GetCountInfo(errors, warnings);
        check.errors += errors;
        check.warnings += warnings;
        check.omitted = cells.GetOmittedCount();
        for (int i = 0; i < cells.Size(); ++i) {
            const RQErrorCellDescription& f = *cells.Get(i);
            // The number stays 0 until the loop at the end; any record type other than
            // RECORD_ERROR becomes a warning.
            check.findings.push_back({0, f.TableName, f.Row, f.Column,
                                      f.RecordType != RQErrorCellDescription::RECORD_ERROR,
                                      f.CellId, f.Message, f.Expected, f.Found, f.Fixable});
        }
        // The control stops after the mandatory fields when they are not
        // all there (warnings of the address included); the protocol then
        // lists no table finding and may say "Предупреждения" of a report
        // the program refuses to save.
        cells.Clear();
        // Cells are cleared before the mandatory-field check so its results start from empty, and
        // cleared again afterwards.
        check.tablesChecked = doc.CheckRequiredField();
        cells.Clear();
        // Tables that were not checked force status 2, whatever status the protocol gave.
        if (!check.tablesChecked) check.status = 2;
    }
    for (std::size_t i = 0; i < check.findings.size(); ++i)
        check.findings[i].number = static_cast<int>(i) + 1;
    return check;
}

LoadedReport LoadReport(const std::string& path) {
    LoadedReport report;
    report.path = path;
    RQTarvikDocument doc;
    report.code = doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
    if (doc.GetValidateError()) report.reason = doc.GetValidateError();
    // Unlike CheckReport, a validation reason rejects the file here even when loading returned 0.
    if (report.code != 0 || !report.reason.empty()) {
        if (report.reason.empty())
            report.reason = "не удалось прочитать файл: " + TarvikStatusText(report.code);
        return report;
    }
    doc.CalculateReport();
    report.form = std::move(*doc.GetForm4Struct());
    return report;
}

}  // namespace tarvik::cli
