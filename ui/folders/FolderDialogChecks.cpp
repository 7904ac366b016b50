// What the folder dialog says of the folder in its field, found away from the GUI thread,
// and Open, which takes only a folder that holds the game's files.
#include "folders/FolderDialog.h"
#include "folders/FolderNames.h"
#include "folders/FolderPathText.h"
#include "folders/GameFolderMarks.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

bool IsFolderVerdict(gamedata::VerdictKind kind)
{
    using gamedata::VerdictKind;
    return kind != VerdictKind::FolderMissing && kind != VerdictKind::NotAFolder
        && kind != VerdictKind::NameNotText;
}

} // namespace

// A path typed is looked into as it is typed; once it is known to be a folder, the tree
// selects it. The field keeps what was typed.
void FolderDialog::PathEdited(const QString& text)
{
    const QString path = ResolvedPath(text);
    m_wanted.clear();
    m_openWhenJudged = false;
    if (path.isEmpty()) {
        m_judging.clear();
        Verdict->clear();
        return;
    }
    if (GoesThroughHidden(path))
        ShowHidden->setChecked(true);
    Judge(path);
}

// Judge, Judged and TryOpen call one another only once a verdict is in: TryOpen judges a
// folder not yet judged and asks to be called again, Judged calls it once and clears the ask.
void FolderDialog::Judge(const QString& folder) // NOLINT(misc-no-recursion)
{
    if (folder == m_judging)
        return;
    m_judging = folder;
    // A name Qt cannot hand back to the file system is judged by its text alone.
    if (!FolderNameProblem(QDir::toNativeSeparators(folder)).isEmpty()) {
        gamedata::FolderVerdict notText;
        notText.Kind = gamedata::VerdictKind::NameNotText;
        Judged(folder, notText);
        return;
    }
    if (m_judgedFolder != folder)
        Verdict->setText(QStringLiteral("Looking into the folder\u2026"));
    m_checks.DropWaiting(); // only the latest folder counts
    const std::filesystem::path host = QFile::encodeName(folder).toStdString();
    m_checks.Run<gamedata::FolderVerdict>([host] { return gamedata::JudgeFolder(host); },
        [this, folder](const gamedata::FolderVerdict& verdict) { Judged(folder, verdict); });
}

void FolderDialog::Judged( // NOLINT(misc-no-recursion)
    const QString& folder, const gamedata::FolderVerdict& verdict)
{
    if (folder != m_judging)
        return; // the field has moved on
    m_judgedFolder = folder;
    m_judged = verdict;
    Verdict->setText(QString::fromStdString(gamedata::VerdictText(verdict)));
    if (IsFolderVerdict(verdict.Kind)) {
        m_marks->Learn(folder, verdict.HoldsGame());
        if (ResolvedPath(PathEdit->text()) == folder) {
            if (!IsBelow(folder, m_placeRoot))
                OpenPlace(PlaceOf(folder));
            SelectInTree(folder);
        }
    }
    emit VerdictShown(folder);
    if (m_openWhenJudged) {
        m_openWhenJudged = false;
        TryOpen();
    }
}

void FolderDialog::TryOpen() // NOLINT(misc-no-recursion)
{
    const QString folder = ResolvedPath(PathEdit->text());
    if (folder.isEmpty())
        return;
    if (folder != m_judgedFolder) {
        m_openWhenJudged = true;
        Judge(folder);
        return;
    }
    if (m_judged.HoldsGame()) {
        accept();
        return;
    }
    Verdict->setText(QStringLiteral("%1: %2").arg(
        QDir::toNativeSeparators(folder), QString::fromStdString(gamedata::VerdictText(m_judged))));
}
