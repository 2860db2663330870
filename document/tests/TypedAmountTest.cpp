// Amounts as people type and paste them, and as they are shown, over the
// table of cases that the page script's test reads too, in the C locale and
// in a Russian one whose decimal comma must change nothing.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "NumberText.h"

namespace {

using namespace tarvik::numbers;

nlohmann::json Cases(const char* part) {
    std::ifstream in(std::string(TARVIK_TEST_DATA) + "/amount_cases.json");
    return nlohmann::json::parse(in).at(part);
}

class AmountAsTyped : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam(); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(AmountAsTyped, ReadsAnAmountOrNothingNeverAPrefix) {
    const nlohmann::json cases = Cases("read");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const std::string text = c.at("text");
        const auto amount = ReadTypedAmount(text);
        if (c.at("value").is_null()) {
            EXPECT_FALSE(amount) << "\"" << text << "\" read as " << amount->normal;
            continue;
        }
        ASSERT_TRUE(amount) << "\"" << text << "\" is no amount";
        EXPECT_EQ(amount->normal, c.at("normal").get<std::string>()) << "\"" << text << "\"";
        EXPECT_EQ(amount->value, c.at("value").get<double>()) << "\"" << text << "\"";
        EXPECT_EQ(amount->IsEmpty(), amount->normal.empty()) << "\"" << text << "\"";
    }
}

TEST_P(AmountAsTyped, ShowsAnAmountAsRussianAccountantsWriteIt) {
    for (const auto& c : Cases("show")) {
        const double value = c.at("value");
        const int places = c.at("places");
        EXPECT_EQ(RussianAmountText(value, places), c.at("text").get<std::string>())
            << value << " with " << places << " places";
    }
}

TEST_P(AmountAsTyped, ShowsATypedAmountWithTheDecimalsTyped) {
    for (const auto& c : Cases("showTyped")) {
        const std::string typed = c.at("typed");
        const auto amount = ReadTypedAmount(typed);
        ASSERT_TRUE(amount) << typed;
        EXPECT_EQ(RussianAmountText(*amount, c.at("places")), c.at("text").get<std::string>())
            << "\"" << typed << "\"";
    }
}

// What the program shows, copied and pasted back, is the amount it saves.
TEST_P(AmountAsTyped, ReadsBackWhatItShows) {
    for (const auto& c : Cases("show")) {
        const double value = c.at("value");
        const int places = c.at("places");
        const std::string shown = RussianAmountText(value, places);
        const auto amount = ReadTypedAmount(shown);
        ASSERT_TRUE(amount) << shown;
        EXPECT_EQ(amount->value, ReadAmount(AmountText(value, places))) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, AmountAsTyped, ::testing::Values("C", "ru_RU.UTF-8"));

// The exchange file keeps the lenient C reading and the "%.Nf" form.
TEST(ExchangeAmount, KeepsTheCReadingAndForm) {
    EXPECT_EQ(ReadAmount("1.000,50"), 1.0);
    EXPECT_EQ(ReadAmount("12 345,67"), 12.0);
    EXPECT_EQ(ReadAmount("abc"), 0.0);
    EXPECT_EQ(AmountText(2600000, 2), "2600000.00");
    EXPECT_EQ(AmountText(-0.5, 2), "-0.50");
}

}  // namespace
