// The batch's side that needs no page: the script it sends and how it
// takes the page's answer.
#include <gtest/gtest.h>

#include "RQCellBatch.h"

TEST(CellBatch, ScriptCarriesTextsAsJsonStrings) {
    RQCellBatch batch;
    batch.SetText("A", "кавычка \" обратная \\ строка\nконец </script>");
    std::string script = batch.Script();
    EXPECT_NE(script.find(R"(["setText","A","кавычка \" обратная \\ строка\nконец </script>"])"),
              std::string::npos);
    // Text that is not UTF-8 is repaired, not sent raw.
    RQCellBatch broken;
    broken.SetText("A", std::string("\xff\xfe", 2));
    EXPECT_EQ(broken.Script().find('\xff'), std::string::npos);
}

// The page learns the colours of the states from the batch and is told a
// state, not a colour; an error names the finding.
TEST(CellBatch, CellsAreGivenStatesWhoseColoursTheScriptIsHanded) {
    EXPECT_EQ(RQCellBatch::StateColoursScript(),
              R"({"calculated":"ffffff","error":"f6c1c1","user":"ffed93"})");
    RQCellBatch batch;
    batch.SetCellState("A", RQCellBatch::CellState::Error, "нет суммы");
    batch.SetCellState("B", RQCellBatch::CellState::Calculated);
    batch.SetCellColor("C", "abcdef");
    std::string script = batch.Script();
    EXPECT_NE(script.find(RQCellBatch::StateColoursScript()), std::string::npos);
    EXPECT_EQ(script.find("/*CELL_COLOURS*/"), std::string::npos);
    EXPECT_NE(script.find(R"(["setState","A","error","нет суммы"])"), std::string::npos);
    EXPECT_NE(script.find(R"(["setState","B","calculated",""])"), std::string::npos);
    EXPECT_NE(script.find(R"(["setColor","C","abcdef"])"), std::string::npos);
}

TEST(CellBatch, AnswersFillTheOutputs) {
    RQCellBatch batch;
    std::string text = "old";
    int number = 9, fromPage = 5, written = 5;
    double amount = 9;
    time_t date = 9;
    auto value = batch.GetValue("V", text);
    auto integer = batch.GetInt("I", number);
    auto decimal = batch.GetFloat("F", amount);
    auto dated = batch.GetDate("D", date);
    auto read = batch.ExchangeInt("X", fromPage, false, true);
    auto write = batch.ExchangeInt("Y", written, false, true);
    auto empty = batch.IsPayOrderEmpty("S", 2);
    ASSERT_EQ(batch.Size(), 7u);
    ASSERT_TRUE(batch.Apply(true, R"(["a&quot;b", "12z", "-1,5", "", "", "", {"read": "33"},)"
                                  R"( true, "", "", "", "", ""])"));
    EXPECT_EQ(text, "a\"b");
    EXPECT_TRUE(batch.Succeeded(value));
    EXPECT_EQ(number, 12);
    EXPECT_TRUE(batch.Succeeded(integer));
    EXPECT_DOUBLE_EQ(amount, -1.5);
    EXPECT_TRUE(batch.Succeeded(decimal));
    EXPECT_EQ(date, 0);
    EXPECT_TRUE(batch.Succeeded(dated));  // three empty cells: no date
    EXPECT_EQ(fromPage, 33);
    EXPECT_EQ(batch.Status(read), RQCellBatch::ExchangeFromPage);
    EXPECT_EQ(written, 5);
    EXPECT_EQ(batch.Status(write), 1);
    EXPECT_TRUE(batch.Succeeded(empty));
}

TEST(CellBatch, AValueAndItsColourComeInOneAnswerOrNotAtAll) {
    RQCellBatch batch;
    std::string text = "old", colour = "old", missingText = "kept", missingColour = "kept";
    auto both = batch.GetValueAndColor("A", text, colour);
    auto missing = batch.GetValueAndColor("B", missingText, missingColour);
    ASSERT_TRUE(batch.Apply(true, R"([["1&quot;5", "ffed93"], null])"));
    EXPECT_TRUE(batch.Succeeded(both));
    EXPECT_EQ(text, "1\"5");
    EXPECT_EQ(colour, "ffed93");
    EXPECT_FALSE(batch.Succeeded(missing));
    EXPECT_EQ(missingText, "kept");
    EXPECT_EQ(missingColour, "kept");
}

TEST(CellBatch, AFailedOrMisshapenAnswerFailsEveryOperation) {
    for (auto [ok, answer] : {std::pair{false, "[\"x\"]"},
                              {true, "not json"},
                              {true, "[]"},
                              {true, "[\"x\", \"y\", \"z\"]"},
                              {true, "{\"a\": 1}"}}) {
        RQCellBatch batch;
        std::string text = "kept";
        int number = 4;
        auto value = batch.GetValue("V", text);
        auto integer = batch.GetInt("I", number);
        EXPECT_FALSE(batch.Apply(ok, answer)) << answer;
        EXPECT_FALSE(batch.Succeeded(value));
        EXPECT_FALSE(batch.Succeeded(integer));
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(number, 0);
    }
}

// A reading kept: the check of a page reads its cells whole, and the save's
// reads of the same cells are answered without the page.
TEST(CellBatch, AReadingKeptAnswersTheCellsItReadWithoutThePage) {
    RQPageReading reading;
    RQCellBatch check;
    std::string text, colour;
    check.GetValueAndColor("A", text, colour);
    auto calculated = check.IsCellReadOnly("T");
    check.GetValue("GONE", text);
    const std::string script = check.Script(&reading);
    EXPECT_NE(script.find(R"(["cell","A"])"), std::string::npos);
    EXPECT_NE(script.find(R"(["cell","T"])"), std::string::npos);
    EXPECT_EQ(script.find(R"(["valueColor")"), std::string::npos);
    ASSERT_TRUE(check.Apply(
        true, R"([["1&quot;5", "ffed93", false, 0], ["7", "ffffff", true, 0], null])", &reading));
    EXPECT_EQ(text, "1\"5");
    EXPECT_EQ(colour, "ffed93");
    EXPECT_TRUE(check.Succeeded(calculated));

    // The save's reads: every cell was read, missing ones too.
    RQCellBatch save;
    double amount = 0;
    int total = 0, flag = 9;
    std::string gone = "kept";
    auto a = save.GetFloat("A", amount);
    auto t = save.GetInt("T", total);
    auto checked = save.GetChecked("A", flag);
    auto missing = save.GetValue("GONE", gone);
    ASSERT_TRUE(save.AnswerFrom(reading));
    EXPECT_DOUBLE_EQ(amount, 0.0);  // "1"5" is no amount
    EXPECT_TRUE(save.Succeeded(a));
    EXPECT_EQ(total, 7);
    EXPECT_TRUE(save.Succeeded(t));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(save.Succeeded(checked));
    EXPECT_FALSE(save.Succeeded(missing));
    EXPECT_EQ(gone, "kept");

    // A cell never read, or any operation but a read, goes to the page.
    for (auto add :
         std::initializer_list<void (*)(RQCellBatch&)>{[](RQCellBatch& b) {
                                                           static std::string s;
                                                           b.GetValue("B", s);
                                                       },
                                                       [](RQCellBatch& b) { b.SetText("A", "2"); },
                                                       [](RQCellBatch& b) {
                                                           static int position;
                                                           b.GetCaretPosition(position);
                                                       },
                                                       [](RQCellBatch& b) {
                                                           static int value;
                                                           b.ExchangeInt("A", value, false, true);
                                                       }}) {
        RQCellBatch other;
        add(other);
        EXPECT_FALSE(other.AnswerFrom(reading)) << other.Script();
    }
    EXPECT_FALSE(RQCellBatch().AnswerFrom(reading));
}

// What a batch writes is read again from the page, the rest of the cell
// not: a text written forgets the value, a state the colour; an answer
// that does not fit forgets everything.
TEST(CellBatch, AReadingForgetsWhatIsWritten) {
    RQPageReading reading;
    RQCellBatch first;
    std::string text, colour;
    first.GetValue("A", text);
    first.GetValue("B", text);
    first.GetValue("C", text);
    ASSERT_TRUE(first.Apply(
        true,
        R"([["1", "ffed93", false, 0], ["2", "ffed93", false, 0], ["3", "ffed93", false, 0]])",
        &reading));

    RQCellBatch writes;
    writes.SetText("A", "9");
    writes.SetCellState("B", RQCellBatch::CellState::Error, "ошибка");
    writes.SetDate("D", 0);
    // Not sent as a whole-cell read: a write comes first.
    ASSERT_TRUE(writes.Apply(true, "[true, true, true]", &reading));

    auto answered = [&](auto add) {
        RQCellBatch batch;
        add(batch);
        return batch.AnswerFrom(reading);
    };
    EXPECT_FALSE(answered([&](RQCellBatch& b) { b.GetValue("A", text); }));
    // A text written leaves the cell's other parts as they were read.
    EXPECT_TRUE(answered([&](RQCellBatch& b) { b.IsCellReadOnly("A"); }));
    EXPECT_TRUE(answered([&](RQCellBatch& b) { b.GetCellColor("A", colour); }));
    EXPECT_TRUE(answered([&](RQCellBatch& b) { b.GetValue("B", text); }));
    EXPECT_EQ(text, "2");
    EXPECT_FALSE(answered([&](RQCellBatch& b) { b.GetCellColor("B", colour); }));
    EXPECT_FALSE(answered([&](RQCellBatch& b) { b.GetValueAndColor("B", text, colour); }));
    EXPECT_TRUE(answered([&](RQCellBatch& b) { b.GetValueAndColor("C", text, colour); }));
    EXPECT_EQ(colour, "ffed93");

    // A total made calculated is no longer known read-only or coloured.
    RQCellBatch calculate;
    calculate.SetCellCalculated("C", true);
    ASSERT_TRUE(calculate.Apply(true, "[true]", &reading));
    EXPECT_FALSE(answered([&](RQCellBatch& b) { b.IsCellReadOnly("C"); }));
    EXPECT_FALSE(answered([&](RQCellBatch& b) { b.GetCellColor("C", colour); }));
    EXPECT_TRUE(answered([&](RQCellBatch& b) { b.GetValue("C", text); }));

    // A read after a write in one batch keeps what the page had then.
    RQCellBatch mixed;
    mixed.SetText("C", "5");
    mixed.GetValue("C", text);
    ASSERT_TRUE(mixed.Apply(true, R"([true, ["5", "ffed93", false, 0]])", &reading));
    EXPECT_TRUE(answered([&](RQCellBatch& b) { b.GetValue("C", text); }));
    EXPECT_EQ(text, "5");

    RQCellBatch failed;
    failed.GetValue("C", text);
    EXPECT_FALSE(failed.Apply(false, "", &reading));
    EXPECT_TRUE(reading.Empty());
}
