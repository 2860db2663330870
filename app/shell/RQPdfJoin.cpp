#include "RQPdfJoin.h"

#include <exception>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "FileAccess.h"

namespace tarvik::print {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool JoinPdfFiles(const std::vector<std::string>& inputs, const std::string& output,
                  std::string* error, std::string* detail) {
    auto failed = [&](const std::string& reason) {
        SetError(error, "Не удалось записать файл «" + output + "»: " + reason + ".");
        return false;
    };
    // Refused before any work: a device or a folder is never written.
    if (auto target = tarvik::file::CheckRegularTarget(output.c_str()); target.code != 0)
        return failed(target.reason);
    std::string pdf;
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper pages(joined);
        // The pages refer to their source documents until the write.
        std::vector<std::unique_ptr<QPDF>> sources;
        for (const std::string& input : inputs) {
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            try {
                source->processFile(input.c_str());
            } catch (const std::exception&) {
                SetError(error, "Не удалось прочитать страницы печатной формы.");
                return false;
            }
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages())
                pages.addPage(page, false);
            sources.push_back(std::move(source));
        }
        QPDFWriter writer(joined);
        writer.setOutputMemory();
        writer.setStaticID(false);
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        pdf.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception& failure) {
        SetError(detail, failure.what());
        return failed("не удалось составить документ PDF");
    }
    // As the report is written: aside, then renamed over the file, which
    // stays as it was when anything fails.
    const tarvik::file::FileStatus written = tarvik::file::ReplaceRegularFile(output.c_str(), pdf);
    if (written.code != 0) return failed(written.reason);
    return true;
}

}  // namespace tarvik::print
