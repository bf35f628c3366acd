/*
 * Reads and writes the header template number under one fixed section and key; the parameterless
 * read uses the file userIni returns, with default 0.
 */
#include "settings/HeaderChoice.h"

#include <QString>

#include "settings/IniFile.h"
#include "settings/UserSettings.h"

namespace brevann {

int HeaderChoice::read(const IniFile& ini)
{
    return ini.readInteger(QString::fromLatin1(kSection), QString::fromLatin1(kKey), 0);
}

int HeaderChoice::read()
{
    return read(userIni());
}

void HeaderChoice::write(IniFile& ini, int number)
{
    ini.writeInteger(QString::fromLatin1(kSection), QString::fromLatin1(kKey), number);
}

}  // namespace brevann
