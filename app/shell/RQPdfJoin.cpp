#include "RQPdfJoin.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace tarvik::print {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool JoinPdfFiles(const std::vector<std::string>& inputs, const std::string& output,
                  std::string* error, std::string* detail) {
    const std::string partial = output + ".part";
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
        QPDFWriter writer(joined, partial.c_str());
        writer.setStaticID(false);
        writer.write();
    } catch (const std::exception& failure) {
        const int code = errno;
        std::remove(partial.c_str());
        SetError(error, "Не удалось записать файл «" + output + "».");
        SetError(detail, code ? std::strerror(code) : failure.what());
        return false;
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        const int code = errno;
        std::remove(partial.c_str());
        SetError(error, "Не удалось записать файл «" + output + "».");
        SetError(detail, std::strerror(code));
        return false;
    }
    return true;
}

}  // namespace tarvik::print
