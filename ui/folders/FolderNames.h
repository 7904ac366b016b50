#pragma once

#include <QString>

// Folder names as the user hands them over, through the folder dialog or a drop, before
// the game's files are looked for in them.

// Why the folder `folder` cannot be opened by its name, as the message box says it; empty
// when it can. A name is refused when it is not text that Qt and the file system read
// alike: unpaired UTF-16 surrogates (which Windows allows in names), or bytes that are not
// UTF-8, which Qt has read as U+FFFD, so that the name it gives no longer exists.
QString FolderNameProblem(const QString& folder);

// The folder a drop of `path` opens: the path itself when it is a folder, else the folder
// the file is in. A name that cannot be looked at is kept as it is, so that
// FolderNameProblem can say why.
QString DroppedFolder(const QString& path);
