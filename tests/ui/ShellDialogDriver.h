/*
 * Works a folder dialog through window messages, and turns the user's registry into a map of text
 * so that two moments can be compared. AnswerShellFolderDialog makes one attempt on the first
 * dialog that ProcessDialogs finds and does not wait, so a caller repeats it until it returns
 * true. For the registry, ListUserRegistry starts the recursion of AddRegistryListing; one listing
 * taken before the work and one after go to RegistryDifferences. Nothing is kept between calls.
 */
#pragma once

// Windows only: the shell's folder picker answered from outside, as a user would answer
// it, and the user's registry listed, for SessionWritesNothingTest.

#include <QDir>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string_view>
#include <vector>
#include <windows.h>

namespace shelldialog {

// The visible dialog windows (class "#32770") of this process.
inline std::vector<HWND> ProcessDialogs()
{
    std::vector<HWND> found;
    // The callback must be a plain function pointer, so the lambda captures nothing and gets the
    // vector's address through LPARAM.
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (process == GetCurrentProcessId() && IsWindowVisible(window)
                && std::wstring_view(name) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Text beyond 511 characters is cut off; the zeroed buffer gives an empty string for a window
// without text.
inline QString WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return QString::fromWCharArray(text);
}

// The first edit control below `window` that can be typed into: the picker's name field.
inline HWND NameField(HWND window)
{
    HWND field = nullptr;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM out) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::wstring_view(name) == L"Edit" && IsWindowVisible(child)
                && IsWindowEnabled(child)) {
                *reinterpret_cast<HWND*>(out) = child;
                // Ends the enumeration, so a later edit control cannot replace the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&field));
    return field;
}

} // namespace shelldialog

// Answers the shell's folder dialog once it is up: cancels it, or types `folder` into its
// name field and presses its OK button. Whether the dialog was there; its title in `title`.
inline bool AnswerShellFolderDialog(const std::optional<QString>& folder, QString& title)
{
    const std::vector<HWND> dialogs = shelldialog::ProcessDialogs();
    if (dialogs.empty())
        return false;
    const HWND dialog = dialogs.front();
    title = shelldialog::WindowText(dialog);
    if (!folder) {
        // Posted, so this returns before the dialog has acted: true means it was found, not that
        // it has closed.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    }
    const HWND field = shelldialog::NameField(dialog);
    // Cancelling here keeps the dialog from staying open with nobody to answer it.
    if (!field) {
        qWarning("the shell's folder dialog has no name field");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    const std::wstring path = QDir::toNativeSeparators(*folder).toStdWString();
    // Sent rather than posted: the text is in place before OK is queued, and `path` is still alive
    // while it is read.
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
        reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return true;
}

// Whether the key exists below HKEY_CURRENT_USER; opened for reading only.
inline bool UserKeyExists(const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Every key and value below HKEY_CURRENT_USER: a key's path, or a value's key path and
// name, with its type and data in hexadecimal.
using RegistryListing = std::map<QString, QString>;

// The caller owns `parent` and closes it. Failures below it are recorded or skipped, so the walk
// goes on.
inline void AddRegistryListing(HKEY parent, const QString& path, RegistryListing& listing)
{
    listing[path] = QStringLiteral("key");
    DWORD keys = 0, longestKey = 0, values = 0, longestValueName = 0, longestData = 0;
    if (RegQueryInfoKeyW(parent, nullptr, nullptr, nullptr, &keys, &longestKey, nullptr, &values,
            &longestValueName, &longestData, nullptr, nullptr)
        != ERROR_SUCCESS) {
        listing[path] = QStringLiteral("key that cannot be read");
        return;
    }
    // The reported lengths leave out the terminating null. One buffer serves both loops: longest
    // key 8 and longest value name 20 give 21 characters.
    std::vector<wchar_t> name(std::max(longestKey, longestValueName) + 1);
    std::vector<BYTE> data(longestData + 1);
    for (DWORD i = 0; i < values; ++i) {
        // Both lengths go in as capacity and come back as the size used, so they are reset for
        // each value.
        DWORD nameLength = DWORD(name.size());
        DWORD dataLength = DWORD(data.size());
        DWORD type = 0;
        if (RegEnumValueW(
                parent, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength)
            != ERROR_SUCCESS)
            continue;
        const QByteArray bytes(reinterpret_cast<const char*>(data.data()), int(dataLength));
        const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
        // Brackets keep a value apart from a subkey of the same name. Text "AB" stored with its
        // null is 6 bytes, 3 units, and reads "AB|"; a REG_DWORD of 1 reads "type 4: 01000000".
        listing[path + "\\[" + QString::fromWCharArray(name.data(), int(nameLength)) + "]"] = text
            ? QString("text \"%1\"")
                  .arg(QString::fromUtf16(
                      reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2)
                           .replace(QChar(0), u'|'))
            : QString("type %1: %2").arg(type).arg(QString::fromLatin1(bytes.toHex()));
    }
    for (DWORD i = 0; i < keys; ++i) {
        DWORD nameLength = DWORD(name.size());
        if (RegEnumKeyExW(parent, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            continue;
        const QString childPath
            = path + "\\" + QString::fromWCharArray(name.data(), int(nameLength));
        HKEY child = nullptr;
        if (RegOpenKeyExW(parent, name.data(), 0, KEY_READ, &child) != ERROR_SUCCESS) {
            listing[childPath] = QStringLiteral("key that cannot be opened");
            continue;
        }
        AddRegistryListing(child, childPath, listing);
        // Closed only after its whole subtree is listed, so one handle stays open per level of
        // depth.
        RegCloseKey(child);
    }
}

inline RegistryListing ListUserRegistry()
{
    RegistryListing listing;
    // A predefined handle, which needs no opening or closing here.
    AddRegistryListing(HKEY_CURRENT_USER, QStringLiteral("HKCU"), listing);
    return listing;
}

inline QStringList RegistryDifferences(const RegistryListing& before, const RegistryListing& after)
{
    QStringList lines;
    // Written and changed entries come first in path order, then removed ones; equal listings give
    // an empty list.
    for (const auto& [path, what] : after) {
        const auto old = before.find(path);
        if (old == before.end())
            lines << "written: " + path + " (" + what + ")";
        else if (old->second != what)
            lines << "changed: " + path + " (" + old->second + ", now " + what + ")";
    }
    for (const auto& [path, what] : before) {
        if (!after.count(path))
            lines << "removed: " + path;
    }
    return lines;
}
