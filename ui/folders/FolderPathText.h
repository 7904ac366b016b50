#pragma once

#include <QDir>
#include <QString>

// What the folder dialog reads from a path's text alone, without the file system.

// Whether any folder on the way to `path` (itself included) is hidden: its name starts
// with a dot.
inline bool GoesThroughHidden(const QString& path)
{
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part.startsWith(u'.') && part != u"." && part != u"..")
            return true;
    }
    return false;
}

// Whether `path` is `root` or below it ('/' separated, cleaned).
inline bool IsBelow(const QString& path, const QString& root)
{
    if (root == QDir::rootPath())
        return path.startsWith(root);
    return path == root || path.startsWith(root + u'/');
}
