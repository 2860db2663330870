#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "TarvikDocument.h"

TEST(Document, FreshDocumentIsEmptyAndKnowsItsVersion) {
    RQTarvikDocument doc;
    EXPECT_EQ(doc.GetValidateError(), nullptr);
    EXPECT_EQ(doc.GetFileName(), nullptr);
    EXPECT_EQ(doc.GetErrorCells()->Size(), 0);
    ASSERT_NE(doc.GetProductVersion(), nullptr);
    EXPECT_TRUE(std::regex_match(doc.GetProductVersion(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")));
    ASSERT_NE(doc.GetBuildDate(), nullptr);
    EXPECT_TRUE(std::regex_match(doc.GetBuildDate(), std::regex(R"(\d\d\.\d\d\.\d{4})")));
}

TEST(Document, ClearKeepsFindingsAndTheRecordPointer) {
    RQTarvikDocument doc;
    RQForm4* form = doc.GetForm4Struct();
    form->TitleList.REG_NUM = "7712345678";
    form->SKECount = 3;
    ASSERT_EQ(form->AllocTableSKE(), 1);
    RQErrorCellDescription finding;
    finding.Set(RQErrorCellDescription::ID_TITLE, RQErrorCellDescription::RECORD_ERROR, 0, 0,
                "REG_NUM", "Не заполнено");
    doc.AppendErrorCell(&finding);

    doc.Clear();
    EXPECT_EQ(doc.GetForm4Struct(), form);
    EXPECT_EQ(form->TitleList.REG_NUM, "");
    EXPECT_EQ(form->SKECount, 0);
    EXPECT_EQ(doc.GetErrorCells()->Size(), 1);
    EXPECT_NE(doc.GetProductVersion(), nullptr);
}

TEST(Document, CopiesAreDeep) {
    RQTarvikDocument doc;
    doc.GetForm4Struct()->Chapter2.Table6_1Count = 1;
    ASSERT_EQ(doc.GetForm4Struct()->Chapter2.AllocTable6_1(), 1);
    RQTarvikDocument copy(doc);
    copy.GetForm4Struct()->Chapter2.Table6_1Rows[0].INN_P = "x";
    EXPECT_EQ(doc.GetForm4Struct()->Chapter2.Table6_1Rows[0].INN_P, "");
}

TEST(Buffers, ReleaseFunctionsAcceptNullAndResetThePointer) {
    char* buffer = nullptr;
    Form4Document_Delete(buffer);
    EXPECT_EQ(buffer, nullptr);
    buffer = new char[8];
    Form4Document_Delete(buffer);
    EXPECT_EQ(buffer, nullptr);

    Form4Document_Free(buffer);
    buffer = static_cast<char*>(std::malloc(8));
    Form4Document_Free(buffer);
    EXPECT_EQ(buffer, nullptr);
}

TEST(Status, EveryNumberHasOneMeaningAndARussianText) {
    const struct {
        int status;
        int number;
        const char* text;
    } cases[] = {
        {TARVIK_STATUS_OK, 0, "успешно"},
        {TARVIK_STATUS_NOT_ENOUGH_MEMORY, 8, "недостаточно памяти"},
        {TARVIK_STATUS_SIZE_NOT_AVAILABLE, 30, "размер файла узнать нельзя: это не обычный файл"},
        {TARVIK_STATUS_MISSING_NODE, 87, "в отчете нет обязательного элемента"},
        {TARVIK_STATUS_TOO_LARGE, 223,
         "отчет слишком велик: больше 256 МБ, или часть его текста больше, чем разбирает "
         "XML-анализатор"},
        {TARVIK_STATUS_BAD_STRUCTURE, 232,
         "в отчете должен быть один титульный лист (TITLE) и раздел 1 (F4INFO)"},
        {TARVIK_STATUS_XML_FAILED, 1627,
         "файл не является правильным XML-документом отчета, прочитан не полностью, или не "
         "удалась операция с XML"},
        // The system's errors carry their errno above the library's codes,
        // those whose numbers equal a library code included.
        {TarvikSystemStatus(ENOENT), 100002, "нет такого файла или папки"},
        {TarvikSystemStatus(ENOEXEC), 100008, "системная ошибка 8"},
        {TarvikSystemStatus(EACCES), 100013, "нет доступа"},
        {TarvikSystemStatus(EROFS), 100030, "файловая система доступна только для чтения"},
        {TarvikSystemStatus(ENOSPC), 100028, "на диске нет места"},
        {TarvikSystemStatus(EUSERS), 100087, "системная ошибка 87"},
        {TarvikSystemStatus(EHWPOISON), 100133, "системная ошибка 133"},
        // A bare errno value is no status.
        {EROFS + 1, 31, "неизвестный код ошибки 31"},
        {-1, -1, "неизвестный код ошибки -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, c.number);
        EXPECT_EQ(TarvikStatusText(c.status), c.text) << c.number;
    }
    EXPECT_EQ(CheckResultCellErrors, 13);
    EXPECT_EQ(CheckResultFieldsMissing, 87);
}

TEST(Status, SystemErrorsAreMadeAndTakenApartWithoutLoss) {
    for (int error = 1; error <= TARVIK_MAX_SYSTEM_ERROR; ++error) {
        const int status = TarvikSystemStatus(error);
        EXPECT_EQ(TarvikSystemError(status), error);
        EXPECT_GT(status, TARVIK_STATUS_XML_FAILED);
    }
    // A library code carries no errno; a value that is no errno is still a
    // failure, never success.
    for (const int code : {0, 8, 30, 87, 223, 232, 1627, int{TARVIK_STATUS_SYSTEM}})
        EXPECT_EQ(TarvikSystemError(code), 0) << code;
    EXPECT_EQ(TarvikSystemStatus(0), TarvikSystemStatus(EIO));
    EXPECT_EQ(TarvikSystemStatus(-5), TarvikSystemStatus(EIO));
    EXPECT_EQ(TarvikSystemStatus(TARVIK_MAX_SYSTEM_ERROR + 1), TarvikSystemStatus(EIO));
    static_assert(TarvikSystemError(TarvikSystemStatus(EROFS)) == EROFS);
}
