// Every cell of every page of the form, in the real web view, holds the
// widest value it takes without cutting it off: one script over all cells
// of a page fills each with its widest text and measures it.
#include <gtest/gtest.h>

#include <functional>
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

// Fills every shown text cell of the page with the widest text its
// maxlength lets in, of its kind: an amount ("float") as the widest amount
// shown, "-99 999 999 999 999,99" with narrow no-break spaces (a shorter
// rate as a minus, nines and two decimals); a whole
// number as nines; any other text as wide Cyrillic
// letters. Returns the cells whose text is wider than the cell shows (by
// more than a pixel), as "id:scrollWidth>clientWidth" separated by spaces,
// or "none", with the number of cells measured in front.
const char* const kMeasureScript = R"js(
(function () {
  var cut = [], measured = 0;
  var cells = document.querySelectorAll('input[type="text"], textarea');
  for (var i = 0; i < cells.length; ++i) {
    var cell = cells[i];
    if (!cell.offsetParent) continue;
    var length = Math.min(cell.maxLength > 0 ? cell.maxLength : 64, 255);
    var kind = (cell.getAttribute('cppType') || '').toLowerCase();
    var text;
    if (kind === 'float') {
      // A rate cell takes fewer characters than an amount.
      text = length >= 22 ? '-99\u202F999\u202F999\u202F999\u202F999,99' :
          '-' + '9'.repeat(Math.max(length - 4, 1)) + ',99';
      length = text.length;
    } else if (kind === 'dword' || kind === 'int' || kind.charAt(0) === '{') {
      text = '9'.repeat(length);
    } else {
      text = 'Ш'.repeat(length);
    }
    cell.value = text.substring(0, length);
    ++measured;
    if (cell.scrollWidth > cell.clientWidth + 1)
      cut.push(cell.id + ':' + cell.scrollWidth + '>' + cell.clientWidth);
    else if (cell.scrollHeight > cell.clientHeight + 1)
      cut.push(cell.id + ':height ' + cell.scrollHeight + '>' + cell.clientHeight);
  }
  return measured + ' ' + (cut.length ? cut.join(' ') : 'none');
})()
)js";

RQTarvikDocument WidestReport() {
    RQTarvikDocument document;
    tarvik::testsupport::FillMaximumReport(*document.GetForm4Struct(), 3, 3);
    return document;
}

}  // namespace

class PageWidths : public PageViewTest {
protected:
    // The cells of the view's page that cut their widest text off.
    std::string CutCells(RQPageView* view, int minimumCells) {
        EXPECT_TRUE(LoadFresh(view, WidestReport()));
        return Measure(view, minimumCells);
    }
    std::string Measure(RQPageView* view, int minimumCells) {
        std::string result;
        EXPECT_TRUE(view->RunScript(kMeasureScript, &result));
        const std::size_t space = result.find(' ');
        EXPECT_NE(space, std::string::npos) << result;
        if (space == std::string::npos) return result;
        EXPECT_GE(std::stoi(result.substr(0, space)), minimumCells) << result;
        return result.substr(space + 1);
    }
};

TEST_F(PageWidths, TitlePage) {
    auto* view = NewView<RQForm4Title>();
    // The name of the organisation (255 characters, about 1800px at 9pt)
    // wraps over the lines of its cell.
    EXPECT_EQ(CutCells(view, 30), "none");
    Screenshot("widths-title");
}

TEST_F(PageWidths, Tables1And2) {
    auto* view = NewView<RQForm4Table6_7View>();
    EXPECT_EQ(CutCells(view, 80), "none");
    Screenshot("widths-tables1_2");
}

TEST_F(PageWidths, Table1_1) {
    auto* view = NewView<RQForm4Table6_1View>();
    EXPECT_EQ(CutCells(view, 3 * 14), "none");
    Screenshot("widths-table1_1");
}

TEST_F(PageWidths, Tables3And4) {
    auto* view = NewView<RQForm4Table8_9View>();
    EXPECT_EQ(CutCells(view, 20), "none");
    Screenshot("widths-tables3_4");
}

TEST_F(PageWidths, Table5) {
    auto* view = NewView<RQForm4Table10View>();
    EXPECT_EQ(CutCells(view, 6), "none");
    Screenshot("widths-table5");
}

TEST_F(PageWidths, SkeTable) {
    auto* view = NewView<RQTarvikSKEView>();
    // The SKE page is made from the report's rows.
    ASSERT_EQ(view->BuildSKEPage(3, WidestReport()), 1);
    ASSERT_TRUE(WaitReady(view));
    EXPECT_EQ(Measure(view, 3 * 15), "none");
    Screenshot("widths-ske");
}
