// Every input cell of every page, added rows of table 1.1 and of the SKE
// table included, carries a name that says which cell it is, taken from
// the page's own captions; calculated cells say so, and an error is told in
// words. Read from the page the web view shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "FilledReport.h"
#include "PageViewFixture.h"
#include "RQForm4Table10View.h"
#include "RQForm4Table6_1View.h"
#include "RQForm4Table6_7View.h"
#include "RQForm4Table8_9View.h"
#include "RQForm4Title.h"
#include "RQTarvikSKEView.h"

namespace {

// The cells shown on the page and their names: {count, named, names: {id:
// name}, unnamed: [id], twice: [name]} (a name given to two cells).
const char* const kNamesScript = R"js(
(function () {
  var cells = document.querySelectorAll('input, textarea');
  var names = {}, seen = {}, unnamed = [], twice = [], named = 0, count = 0;
  for (var i = 0; i < cells.length; ++i) {
    var cell = cells[i];
    if (cell.type === 'hidden' || !cell.getClientRects().length) continue;
    ++count;
    var name = cell.getAttribute('aria-label') || '';
    names[cell.id] = name;
    if (!name) { unnamed.push(cell.id); continue; }
    ++named;
    if (seen[name]) twice.push(name);
    seen[name] = true;
  }
  return JSON.stringify({count: count, named: named, names: names, unnamed: unnamed,
                         twice: twice});
})()
)js";

RQTarvikDocument FullReport() {
    RQTarvikDocument document;
    // Two rows in table 1.1 and in the SKE table, as a report with every
    // table has them.
    tarvik::testsupport::FillMaximumReport(*document.GetForm4Struct(), 2, 2);
    return document;
}

class CellNames : public PageViewTest {
protected:
    nlohmann::json Names(RQPageView* view) {
        std::string text;
        // The names are given once the page has settled after loading.
        for (int attempt = 0; attempt < 50; ++attempt) {
            EXPECT_TRUE(view->RunScript(kNamesScript, &text));
            auto names = nlohmann::json::parse(text, nullptr, false);
            if (names.is_object() && names["count"] == names["named"]) return names;
            WaitIdle(view);
        }
        return nlohmann::json::parse(text, nullptr, false);
    }

    // Checks that every cell is named, each with a name of its own, and
    // counts them for the report.
    nlohmann::json Check(RQPageView* view, const char* page, int cells) {
        nlohmann::json names = Names(view);
        EXPECT_TRUE(names.is_object()) << page;
        if (!names.is_object()) return names;
        EXPECT_EQ(names["count"].get<int>(), cells) << page;
        EXPECT_EQ(names["named"], names["count"]) << page << " unnamed: " << names["unnamed"];
        EXPECT_TRUE(names["twice"].empty()) << page << " the same name twice: " << names["twice"];
        std::printf("%s: %d of %d cells named\n", page, names["named"].get<int>(),
                    names["count"].get<int>());
        return names;
    }

    static std::string Name(const nlohmann::json& names, const char* id) {
        auto it = names["names"].find(id);
        return it != names["names"].end() ? it->get<std::string>() : std::string("(no cell)");
    }
};

}  // namespace

TEST_F(CellNames, TitlePage) {
    auto* view = NewView<RQForm4Title>();
    ASSERT_TRUE(LoadFresh(view, FullReport()));
    auto names = Check(view, "title page", 37);
    EXPECT_EQ(Name(names, "INN"), "ИНН");
    EXPECT_EQ(Name(names, "ADDRESS_3"), "Город");
    EXPECT_EQ(Name(names, "CRE_DATE_MONTH"), "Дата, месяц");
    EXPECT_EQ(Name(names, "YEAR_NUM"), "Календарный год, вычисляется");
}

TEST_F(CellNames, Tables1And2) {
    auto* view = NewView<RQForm4Table6_7View>();
    ASSERT_TRUE(LoadFresh(view, FullReport()));
    auto names = Check(view, "tables 1 and 2", 107);
    EXPECT_EQ(Name(names, "C1"),
              "Таблица 1, строка 3 «База для начисления страховых взносов», графа 4 «1 месяц»");
    EXPECT_EQ(Name(names, "SUM_R1C3"),
              "Таблица 1, строка 1 «Сумма выплат и иных вознаграждений, начисленных в пользу "
              "застрахованных», графа 3 «Всего с начала расчетного периода», вычисляется");
    EXPECT_EQ(Name(names, "INC_DATE_YEAR").rfind("Таблица 1, строка 8 ", 0), 0u)
        << Name(names, "INC_DATE_YEAR");
    EXPECT_NE(Name(names, "INC_DATE_YEAR").find(", год"), std::string::npos);
    EXPECT_EQ(Name(names, "T7R41C1").rfind("Таблица 2, строка 1.1 ", 0), 0u)
        << Name(names, "T7R41C1");
    EXPECT_EQ(Name(names, "PO_SUM3"),
              "Таблица 2, строка 16 «Уплачено страховых взносов 1 месяц», запись 3, сумма");
    // Table 2 has one column of amounts, 3 «Сумма»: the amounts of a line
    // broken down by month stand where the caption is, and belong to it.
    for (const char* id : {"T7R3C1", "T7R5C1", "T7R7C1", "SUMR2C1", "T7R21C1", "T7R24C1",
                           "SUMR11C1", "T7R27C1", "SUMR12C1", "SUM_T7R30C1", "T7R1C1", "T7R38C1"}) {
        EXPECT_NE(Name(names, id).find(", графа 3 «Сумма»"), std::string::npos) << Name(names, id);
        EXPECT_EQ(Name(names, id).find("графа 1"), std::string::npos) << Name(names, id);
    }
    EXPECT_EQ(Name(names, "T7R6C1").rfind("Таблица 2, строка 2 ", 0), 0u) << Name(names, "T7R6C1");
    EXPECT_EQ(Name(names, "DT_MONTH_4"),
              "Таблица 2, строка 16 «Уплачено страховых взносов 2 месяц», запись 1, дата "
              "платежного поручения, месяц");
}

TEST_F(CellNames, Table1_1WithItsAddedRows) {
    auto* view = NewView<RQForm4Table6_1View>();
    ASSERT_TRUE(LoadFresh(view, FullReport()));
    auto names = Check(view, "table 1.1", 28);
    EXPECT_EQ(Name(names, "FOT_P_2"),
              "Таблица 1.1, строка 2, графа 6 «всего с начала расчетного периода, всего»");
    EXPECT_EQ(Name(names, "I2_1"),
              "Таблица 1.1, строка 1, графа 11 «2 месяц, в том числе в пользу работающих "
              "инвалидов»");
}

TEST_F(CellNames, Tables3And4) {
    auto* view = NewView<RQForm4Table8_9View>();
    ASSERT_TRUE(LoadFresh(view, FullReport()));
    auto names = Check(view, "tables 3 and 4", 24);
    EXPECT_EQ(Name(names, "T6R3C2").rfind("Таблица 3, строка 1 ", 0), 0u) << Name(names, "T6R3C2");
    EXPECT_NE(Name(names, "T6R3C2").find("графа 4 «Всего, сумма»"), std::string::npos)
        << Name(names, "T6R3C2");
}

TEST_F(CellNames, Table5) {
    auto* view = NewView<RQForm4Table10View>();
    ASSERT_TRUE(LoadFresh(view, FullReport()));
    auto names = Check(view, "table 5", 6);
    for (const auto& [id, name] : names["names"].items())
        EXPECT_EQ(name.get<std::string>().rfind("Таблица 5, ", 0), 0u) << id << ": " << name;
}

TEST_F(CellNames, SkeTableWithItsRows) {
    auto* view = NewView<RQTarvikSKEView>();
    ASSERT_EQ(view->BuildSKEPage(2, FullReport()), 1);
    ASSERT_TRUE(WaitReady(view));
    auto names = Check(view, "SKE table", 30);
    EXPECT_EQ(Name(names, "C2_2").rfind("Таблица СКЕ, строка 2, графа 8 «2 месяц»", 0), 0u)
        << Name(names, "C2_2");
}

TEST_F(CellNames, AnErrorIsToldInWords) {
    auto* view = NewView<RQForm4Table6_7View>();
    ASSERT_TRUE(LoadFresh(view, FullReport()));
    view->SetText("C1", "1,5,5");
    RQTarvikDocument document = FullReport();
    EXPECT_FALSE(view->ValidateCells(document));
    std::string invalid, description;
    view->RunScript("document.getElementById('C1').getAttribute('aria-invalid')", &invalid);
    view->RunScript("document.getElementById('C1').getAttribute('aria-description')", &description);
    EXPECT_EQ(invalid, "true");
    EXPECT_NE(description.find("1,5,5"), std::string::npos) << description;
    // Corrected, the cell is no longer in error.
    view->SetText("C1", "1 000,50");
    EXPECT_TRUE(view->ValidateCells(document)) << Describe(document);
    view->RunScript("String(document.getElementById('C1').getAttribute('aria-invalid'))", &invalid);
    EXPECT_EQ(invalid, "null");
}
