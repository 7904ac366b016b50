#include "folders/FolderNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool HasUnpairedSurrogate(const QString& text)
{
    return !QStringView(text).isValidUtf16();
}

// U+FFFD in a name that is not there: Qt read the name from bytes that are not UTF-8 (a
// folder the dialog listed, a dropped URL's escapes), and the file system knows the folder
// by those bytes only.
bool LostBytes(const QString& path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return false;
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

// The name as the message box can show it: an unpaired surrogate as U+FFFD.
QString Shown(const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        if (c.isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace

QString FolderNameProblem(const QString& folder)
{
    if (!HasUnpairedSurrogate(folder) && !LostBytes(folder))
        return {};
#ifdef Q_OS_WIN
    const QString reason
        = QStringLiteral("its name holds unpaired UTF-16 surrogates, which are not text");
#else
    const QString reason = QStringLiteral("its name is not valid UTF-8");
#endif
    return QStringLiteral("Could not open \"%1\" (%2) - cannot load graphics files.")
        .arg(Shown(folder), reason);
}

QString DroppedFolder(const QString& path)
{
    const QFileInfo dropped(path);
    if (!FolderNameProblem(path).isEmpty() || dropped.isDir())
        return dropped.absoluteFilePath();
    return dropped.absolutePath();
}
