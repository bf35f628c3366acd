#pragma once

#include <QString>

namespace brevann {

// advanced_search over every card body of FILE against a raw scan of the
// same rows, in the format of brevann-bench run; 1 when FILE cannot be opened.
int benchAdvancedSearchFile(const QString& path);

}  // namespace brevann
