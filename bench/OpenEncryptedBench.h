#pragma once

#include <QString>

namespace brevann {

// Prints open_encrypted and open_encrypted_fast: the open and list of a
// password-protected copy of the card file (default and fast mode) against
// the same of a plain copy, in the format of `brevann-bench run`. The copies
// live in a temporary folder; the file itself is only read. Returns the exit
// code: 1 when the file is missing or does not open.
int benchOpenEncrypted(const QString& file);

}  // namespace brevann
