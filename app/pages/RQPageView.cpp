#include "RQPageView.h"

#include <new>
#include <vector>

// The page views' common vtable lives here, once.
RQPageView::~RQPageView() = default;

bool RQPageView::NavigateToLibraryPage(HTML_DOC page) {
    SetPageReady(false);
    std::vector<char> address(260, '\0');
    char* buffer = address.data();
    if (GetLocalURL(page, buffer, static_cast<std::uint32_t>(address.size())) == 0) return false;
    return Navigate(std::string(address.data()));
}

std::unique_ptr<RQForm4Chapter2> RQPageView::CopyChapter2(const RQTarvikDocument& document) {
    std::unique_ptr<RQForm4Chapter2> copy(new (std::nothrow) RQForm4Chapter2);
    if (copy) copy->SetChapter(&document.GetForm4Struct()->Chapter2);
    return copy;
}
