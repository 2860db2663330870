#include "RQPageView.h"

// The page views' common vtable lives here, once.
RQPageView::~RQPageView() = default;
