#pragma once

#include <QString>
#include <string>

// The wording of render/ and gamedata/ is UTF-8 in std::string: as a QString for a control.
inline QString FromUtf8(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}
