// The shell's own folder picker (the Common Item Dialog), called directly: Qt's
// QFileDialog would show the same picker but save its own state in the user's QtProject
// settings (the registry) when it goes.
#include "folders/FolderChooser.h"
#include "folders/FolderNames.h"

#include <FolderVerdict.h>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <filesystem>
#include <shobjidl.h>
#include <windows.h>

namespace {

// Releases a COM interface when it goes.
template<typename Interface> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (m_pointer)
            m_pointer->Release();
    }
    Interface* operator->() const { return m_pointer; }
    Interface* Get() const { return m_pointer; }
    Interface** Out() { return &m_pointer; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_pointer); }

private:
    Interface* m_pointer = nullptr;
};

// COM for this thread for as long as the dialog runs; the windows platform has it on
// already (for drag and drop), the tests' offscreen one does not.
class ComApartment {
public:
    ComApartment()
        : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }

private:
    HRESULT m_result;
};

QString SystemText(HRESULT result)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = length > 0 && buffer
        ? QString::fromWCharArray(buffer, length).trimmed()
        : QStringLiteral("error 0x%1")
              .arg(static_cast<qulonglong>(static_cast<unsigned long>(result)), 8, 16, QChar(u'0'));
    if (buffer)
        ::LocalFree(buffer);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// The window the dialog belongs to; none when the platform's windows are not the system's
// (the tests' offscreen platform).
HWND OwnerWindow(QWidget* parent)
{
    if (!parent || QGuiApplication::platformName() != u"windows")
        return nullptr;
    return reinterpret_cast<HWND>(parent->window()->winId());
}

struct Answer {
    QString Folder;
    HRESULT Result = S_OK; // a failure other than the user cancelling
};

Answer ShowPicker(HWND owner, const QString& title, const QString& startFolder)
{
    Answer answer;
    ComPtr<IFileOpenDialog> dialog;
    answer.Result = ::CoCreateInstance(
        CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog, dialog.OutVoid());
    if (FAILED(answer.Result))
        return answer;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Folders of the file system only, and nothing added to the user's recent items.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST
        | FOS_NOCHANGEDIR | FOS_DONTADDTORECENT);
    dialog->SetTitle(reinterpret_cast<const wchar_t*>(title.utf16()));
    if (!startFolder.isEmpty()) {
        ComPtr<IShellItem> start;
        if (SUCCEEDED(
                ::SHCreateItemFromParsingName(reinterpret_cast<const wchar_t*>(startFolder.utf16()),
                    nullptr, IID_IShellItem, start.OutVoid())))
            dialog->SetFolder(start.Get());
    }
    const HRESULT shown = dialog->Show(owner);
    // The shell keeps the last folder and the dialog's size for each program; this one's
    // is cleared again, so that nothing of the visit stays.
    dialog->ClearClientData();
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return answer;
    answer.Result = shown;
    if (FAILED(shown))
        return answer;
    ComPtr<IShellItem> chosen;
    answer.Result = dialog->GetResult(chosen.Out());
    if (FAILED(answer.Result))
        return answer;
    wchar_t* path = nullptr;
    answer.Result = chosen->GetDisplayName(SIGDN_FILESYSPATH, &path);
    if (SUCCEEDED(answer.Result) && path) {
        // As the shell gives it, unpaired surrogates included: the window refuses those
        // with a message of its own.
        answer.Folder = QString::fromWCharArray(path);
        ::CoTaskMemFree(path);
    }
    return answer;
}

} // namespace

QString ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    const ComApartment apartment;
    const Answer answer = ShowPicker(OwnerWindow(parent), title, startFolder);
    const auto inform = [parent](const QString& text) {
        QMessageBox box(
            QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, parent);
        box.exec();
    };
    if (FAILED(answer.Result)) {
        inform(QStringLiteral("Could not show the folder dialog (%1).")
                   .arg(SystemText(answer.Result)));
        return {};
    }
    // A name that is not text is the window's to refuse, in its own words.
    if (answer.Folder.isEmpty() || !FolderNameProblem(answer.Folder).isEmpty())
        return answer.Folder;
    // The shell's picker takes any folder: one without the game's files is reported here,
    // naming it and what it lacks, and nothing is opened.
    const gamedata::FolderVerdict verdict
        = gamedata::JudgeFolder(std::filesystem::path(answer.Folder.toStdWString()));
    if (verdict.HoldsGame())
        return answer.Folder;
    inform(QStringLiteral("Could not open \"%1\": %2 - cannot load graphics files.")
               .arg(answer.Folder, QString::fromStdString(gamedata::VerdictText(verdict))));
    return {};
}
