// Opening the game's files by hand: File > Open Game Folder (its dialog driven here), a
// folder or a file dropped onto the window, a failed open that changes nothing, and an
// open while a scan runs.
#include "MainFixture.h"

#include <GameFiles.h>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>
#include <widgets/ColorBox.h>
#include <widgets/IndexField.h>
#include <widgets/SwatchComboBox.h>

#ifdef __linux__
#include <unistd.h>
#endif
#ifndef Q_OS_WIN
#include <folders/FolderDialog.h>
#endif

using namespace fixture;
namespace fs = std::filesystem;

namespace {

QString Text(const fs::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// Another game: its entry 0 is a 4 x 4 plain square of colour 20 at the hot spot (130,
// 130), so its view tells it apart from the small set's; `count` entries in all.
spritewriter::SpriteFileWriter OtherSet(int count)
{
    spritewriter::SpriteFileWriter writer;
    spritewriter::Picture square(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            square.At(x, y) = 20;
    }
    writer.Add({ 0, 4, 4, 0, 0, gamedata::kFlagsPlain }, spritewriter::EncodePlain(square));
    AddBlankEntries(writer, count - 1);
    return writer;
}

// Writes `writer`'s two files into `folder` below `dir` (as Data/csg1i.dat and
// Data/csg1.dat) and returns the folder.
QString WriteGameFolder(const testsupport::TempDir& dir, const std::string& folder,
    const spritewriter::SpriteFileWriter& writer)
{
    dir.Write(folder + "/Data/csg1i.dat", writer.Index());
    dir.Write(folder + "/Data/csg1.dat", writer.Graphics());
    return Text(dir.Path() / folder);
}

bool ShowsOtherSet(TMainForm& form)
{
    const QImage view = GrabView(form);
    return Rgb(view, 130, 130) == kColor20 && Rgb(view, 133, 133) == kColor20
        && Rgb(view, 129, 129) != kColor20;
}

QStringList InfoTexts(TMainForm& form)
{
    return { form.LabeledEditStartAddress->text(), form.LabeledEditWidth->text(),
        form.LabeledEditHeight->text(), form.LabeledEditXoff->text(), form.LabeledEditYoff->text(),
        form.LabeledEditFlags->text() };
}

QList<QToolButton*> ArrowButtons(TMainForm& form)
{
    return { form.SpeedButtonScanDown, form.SpeedButtonStepDown, form.SpeedButtonStepUp,
        form.SpeedButtonScanUp };
}

// Everything the user sees of the window and its state, to hold before and after.
struct Snapshot {
    std::string IndexPath, GraphicsPath;
    bool FilesLoaded;
    int32_t IndexOffset;
    QString Field, IndexItem, GraphicsItem, Log;
    QStringList Info;
    QImage View;
    int Background, Color1, Color2;
    bool InfoPanel, LogShown;

    explicit Snapshot(TMainForm& form)
        : IndexPath(form.IndexPath())
        , GraphicsPath(form.GraphicsPath())
        , FilesLoaded(form.FilesLoaded())
        , IndexOffset(form.IndexOffset())
        , Field(form.MaskEdit1->text())
        , IndexItem(form.IndexFile1->text())
        , GraphicsItem(form.GraphicsFile1->text())
        , Log(form.Memo1->toPlainText())
        , Info(InfoTexts(form))
        , View(GrabView(form))
        , Background(form.ColorBox1->currentIndex())
        , Color1(form.ComboBoxColor11->currentIndex())
        , Color2(form.ComboBoxColor22->currentIndex())
        , InfoPanel(form.Panel2->isVisible())
        , LogShown(form.Memo1->isVisible())
    {
    }
    bool operator==(const Snapshot&) const = default;
};

// The files this process has open, by the paths they were opened under.
QStringList OpenFiles()
{
    QStringList files;
#ifdef __linux__
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(fd.path(), ec);
        if (!ec)
            files << Text(target);
    }
#endif
    return files;
}

// A drag of `urls` as a file manager offers it: copy, move or link, move proposed.
struct Drag {
    QMimeData Mime;
    explicit Drag(const QList<QUrl>& urls) { Mime.setUrls(urls); }

    // Sends the drag's enter, move and drop to `target`; whether the window took it, and
    // with which action.
    bool DropOn(QWidget* target, Qt::DropAction* action = nullptr)
    {
        const QPointF at(20, 20);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at.toPoint(), offered, &Mime, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, offered, &Mime, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &drop);
        if (action)
            *action = drop.dropAction();
        return drop.isAccepted();
    }
};

// A window on the small set (entry 0 drawn), shown, with another game beside it.
struct Viewer {
    testsupport::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    QString Other;
    QString ChooserStart; // where the dialog was asked to start
    int ChooserCalls = 0;

    explicit Viewer(int count = 8, std::unique_ptr<testsupport::FakeGameHost> host = nullptr)
    {
        Other = WriteGameFolder(Dir, "Other Game", OtherSet(5));
        Form = std::make_unique<TMainForm>(
            host ? std::move(host) : InstallGame(Dir, SmallSet(count)));
        Form->SetFolderChooser([this](const QString& start) {
            ChooserStart = start;
            ++ChooserCalls;
            return Chosen;
        });
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window is not shown");
    }

    QString Chosen; // what the dialog answers

    void OpenWithKeys(const QString& folder)
    {
        Chosen = folder;
        QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
    }
};

void CheckOtherSetOpen(TMainForm& form, const QString& folder)
{
    QVERIFY(form.FilesLoaded());
    const QString index = QDir::toNativeSeparators(folder + "/Data/csg1i.dat");
    const QString graphics = QDir::toNativeSeparators(folder + "/Data/csg1.dat");
    QCOMPARE(QDir::toNativeSeparators(QString::fromStdString(form.IndexPath())), index);
    QCOMPARE(QDir::toNativeSeparators(QString::fromStdString(form.GraphicsPath())), graphics);
    QCOMPARE(form.IndexStream().Size(), 5u * 16);
    QCOMPARE(form.IndexFile1->text(), "Index: " + index);
    QCOMPARE(form.GraphicsFile1->text(), "Graphics: " + graphics);
    // As at start-up: entry 0, the field and the arrow buttons enabled, the view drawn.
    QCOMPARE(form.IndexOffset(), 0);
    QCOMPARE(form.RefreshedIndexOffset(), 0);
    QCOMPARE(form.MaskEdit1->text(), QString("00000"));
    QVERIFY(form.MaskEdit1->isEnabled());
    for (QToolButton* button : ArrowButtons(form)) {
        QVERIFY(button->isEnabled());
        QVERIFY(!button->isChecked());
    }
    QVERIFY(!form.ScanningUp() && !form.ScanningDown());
    QCOMPARE(InfoTexts(form), QStringList({ "00000000", "4", "4", "0", "0", "0001" }));
    QVERIFY(ShowsOtherSet(form));
}

} // namespace

class MainOpenFolderTest : public QObject {
    Q_OBJECT

private slots:
    void TheFileMenu();
    void OpenGameFolderReplacesTheFiles();
    void TheViewIsRepaintedAtOnce();
    void ThePlatformsDialog();
    void ACancelledDialogChangesNothing();
    void NotFoundAtStartUpThenOpenedByHand();
    void TheUsersChoicesStay();
    void DroppingAFolderOrAFile();
    void DropsThatAreNotLocalFilesAreRefused();
    void AFailedOpenChangesNothing_data();
    void AFailedOpenChangesNothing();
    void ANameThatIsNotText_data();
    void ANameThatIsNotText();
    void OpenDuringAScan();
};

void MainOpenFolderTest::TheFileMenu()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    const QList<QAction*> menus = form.menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), QString("&File"));
    QCOMPARE(menus[1]->text(), QString("&View"));
    QCOMPARE(menus[2]->text(), QString("&Help"));
    const QList<QAction*> items = menus[0]->menu()->actions();
    QCOMPARE(items.size(), 9);
    QCOMPARE(items[0], form.OpenGameFolder1);
    QCOMPARE(form.OpenGameFolder1->text(), QString("&Open Game Folder..."));
    QCOMPARE(form.OpenGameFolder1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QVERIFY(form.OpenGameFolder1->isEnabled());
    // Comparing with a second installation (CompareInstallationsTest).
    QCOMPARE(items[1], form.CompareWithFolder1);
    QCOMPARE(items[2], form.CloseComparison1);
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4], form.IndexFile1);
    QCOMPARE(items[5], form.GraphicsFile1);
    QCOMPARE(items[6], form.ComparedFolder1);
    QVERIFY(!form.ComparedFolder1->isVisible());
    QVERIFY(items[7]->isSeparator());
    QCOMPARE(items[8], form.Quit1);
    // The open files, found through the registry here: the files on disk, in full.
    QVERIFY(!form.IndexFile1->isEnabled() && !form.GraphicsFile1->isEnabled());
    QCOMPARE(form.IndexFile1->text(),
        "Index: " + QDir::toNativeSeparators(Text(viewer.Dir.Path() / "Data" / "csg1i.dat")));
    QCOMPARE(form.GraphicsFile1->text(),
        "Graphics: " + QDir::toNativeSeparators(Text(viewer.Dir.Path() / "Data" / "csg1.dat")));
    // The client area is as before: the menu bar lies above it.
    QCOMPARE(form.centralWidget()->size(), QSize(380, 270));

    // Nothing found: both say so.
    auto host = std::make_unique<testsupport::FakeGameHost>();
    host->KeyExists = false;
    MessageBoxWatch messages;
    TMainForm empty(std::move(host));
    QCOMPARE(empty.IndexFile1->text(), QString("Index: not loaded"));
    QCOMPARE(empty.GraphicsFile1->text(), QString("Graphics: not loaded"));
}

void MainOpenFolderTest::OpenGameFolderReplacesTheFiles()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    MessageBoxWatch messages;
    form.MaskEdit1->setFocus();
    QTest::keyClick(&form, Qt::Key_PageDown);
    QTest::keyClick(&form, Qt::Key_PageDown);
    QCOMPARE(form.MaskEdit1->text(), QString("00002"));
    const QStringList before = OpenFiles();

    // Ctrl+O with the index field focused, as the user would press it.
    viewer.OpenWithKeys(viewer.Other);
    QCOMPARE(viewer.ChooserCalls, 1);
    QCOMPARE(viewer.ChooserStart, Text(viewer.Dir.Path() / "Data"));
    QVERIFY(messages.Boxes.empty());
    CheckOtherSetOpen(form, viewer.Other);
#ifdef __linux__
    // The old files are closed, the new one open.
    const QString oldGraphics = Text(viewer.Dir.Path() / "Data" / "csg1.dat");
    QVERIFY(before.contains(oldGraphics));
    QVERIFY(!OpenFiles().contains(oldGraphics));
    QVERIFY(OpenFiles().contains(viewer.Other + "/Data/csg1.dat"));
#else
    Q_UNUSED(before);
#endif
    // The dialog starts where the open files are.
    viewer.OpenWithKeys(QString());
    QCOMPARE(viewer.ChooserStart, QDir::toNativeSeparators(viewer.Other + "/Data"));

    // Navigation works on the new files.
    QTest::keyClick(&form, Qt::Key_PageDown);
    QCOMPARE(form.MaskEdit1->text(), QString("00001"));
    QCOMPARE(form.LabeledEditWidth->text(), QString("1"));
}

// The field read "00000" already, so setting it again runs no change handler: the view is
// repainted all the same, once, before the open returns.
void MainOpenFolderTest::TheViewIsRepaintedAtOnce()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    PaintWatch watch(form);
    QTest::qWait(10);
    watch.Clear();
    viewer.Chosen = viewer.Other;
    form.OpenGameFolder1->trigger();
    QCOMPARE(watch.Paints(), 1);
    QVERIFY(ShowsOtherSet(form));
}

// The platform's folder dialog itself: it starts in the open files' folder and gives the
// folder chosen in it.
void MainOpenFolderTest::ThePlatformsDialog()
{
#ifdef Q_OS_WIN
    QSKIP("Windows shows the shell's own folder picker, which needs a display: "
          "SessionWritesNothingTest drives it under Xvfb");
#else
    testsupport::TempDir dir;
    const QString other = WriteGameFolder(dir, "Other Game", OtherSet(5));
    TMainForm form(InstallGame(dir, SmallSet(8)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString startedIn;
    bool answered = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* dialog = qobject_cast<FolderDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        startedIn = dialog->SelectedFolder();
        dialog->ShowFolder(other);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start(20);
    form.OpenGameFolder1->trigger();
    QVERIFY(answered);
    QCOMPARE(QDir(startedIn), QDir(Text(dir.Path() / "Data")));
    CheckOtherSetOpen(form, other);
#endif
}

void MainOpenFolderTest::ACancelledDialogChangesNothing()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    QTest::keyClick(&form, Qt::Key_PageDown);
    const Snapshot before(form);
    MessageBoxWatch messages;
    viewer.OpenWithKeys(QString());
    QCOMPARE(viewer.ChooserCalls, 1);
    QVERIFY(messages.Boxes.empty());
    QVERIFY(Snapshot(form) == before);
}

// No key, no folder: the window can still reach the game, by hand.
void MainOpenFolderTest::NotFoundAtStartUpThenOpenedByHand()
{
    auto host = std::make_unique<testsupport::FakeGameHost>();
    host->KeyExists = false;
    MessageBoxWatch messages;
    Viewer viewer(8, std::move(host));
    TMainForm& form = *viewer.Form;
    QCOMPARE(messages.Boxes.size(), size_t(1));
    QCOMPARE(messages.Boxes[0].Text,
        QString("Could not find RollerCoaster Tycoon \"Setup\" in registry - cannot load graphics "
                "files."));
    QVERIFY(!form.FilesLoaded());
    QVERIFY(!form.MaskEdit1->isEnabled());
    QCOMPARE(viewer.ChooserStart, QString());

    viewer.OpenWithKeys(viewer.Other);
    QCOMPARE(viewer.ChooserStart, QDir::homePath());
    QCOMPARE(messages.Boxes.size(), size_t(1));
    CheckOtherSetOpen(form, viewer.Other);
    QTest::mouseClick(form.SpeedButtonStepUp, Qt::LeftButton);
    QCOMPARE(form.MaskEdit1->text(), QString("00001"));
}

// Background, both schemes, the panels and the palette log's lines stay as the user left
// them.
void MainOpenFolderTest::TheUsersChoicesStay()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    form.IndexInfo1->trigger();
    form.PaletteEncounter1->trigger();
    form.ColorBox1->setCurrentIndex(form.ColorBox1->findText("clWhite"));
    form.ComboBoxColor11->setCurrentIndex(3);
    form.ComboBoxColor22->setCurrentIndex(4);
    form.MaskEdit1->selectAll();
    QTest::keyClicks(form.MaskEdit1, "00002"); // the palette: one line in the log
    const QString log = form.Memo1->toPlainText();
    QVERIFY(!log.isEmpty());

    viewer.OpenWithKeys(viewer.Other);
    QVERIFY(form.FilesLoaded());
    QCOMPARE(form.MaskEdit1->text(), QString("00000"));
    QCOMPARE(form.ColorBox1->currentText(), QString("clWhite"));
    QCOMPARE(form.Panel1->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.ComboBoxColor11->currentIndex(), 3);
    QCOMPARE(form.ComboBoxColor22->currentIndex(), 4);
    QVERIFY(form.IndexInfo1->isChecked() && form.Panel2->isVisible());
    QVERIFY(form.PaletteEncounter1->isChecked() && form.Memo1->isVisible());
    QCOMPARE(form.Memo1->toPlainText(), log);
    QCOMPARE(form.centralWidget()->size(), QSize(380, 330));
    const QImage view = GrabView(form);
    QCOMPARE(Rgb(view, 131, 131), kColor20);
    QCOMPARE(Rgb(view, 20, 20), QColor(Qt::white).rgb() & 0xFFFFFF);
}

void MainOpenFolderTest::DroppingAFolderOrAFile()
{
    for (const char* what : { "the game's folder", "its Data folder", "the index file",
             "the graphics file", "both files" }) {
        qInfo("%s", what);
        Viewer viewer;
        TMainForm& form = *viewer.Form;
        MessageBoxWatch messages;
        const QString data = viewer.Other + "/Data";
        QList<QUrl> urls;
        const QString name(what);
        if (name == "the game's folder")
            urls << QUrl::fromLocalFile(viewer.Other);
        else if (name == "its Data folder")
            urls << QUrl::fromLocalFile(data);
        else if (name == "the index file")
            urls << QUrl::fromLocalFile(data + "/csg1i.dat");
        else if (name == "the graphics file")
            urls << QUrl::fromLocalFile(data + "/csg1.dat");
        else
            urls << QUrl::fromLocalFile(data + "/csg1i.dat")
                 << QUrl::fromLocalFile(data + "/csg1.dat");
        Drag drag(urls);
        // Dropped onto the view: the drop goes up to the window.
        Qt::DropAction action = Qt::IgnoreAction;
        QVERIFY(drag.DropOn(form.PaintBox1, &action));
        QCOMPARE(action, Qt::CopyAction); // never a move: the viewer only reads
        // Opened once the drop has ended.
        QTRY_VERIFY(form.MaskEdit1->isEnabled() && ShowsOtherSet(form));
        CheckOtherSetOpen(form, viewer.Other);
        QVERIFY(messages.Boxes.empty());
    }
    // Dropped onto the index field, which takes no drops of its own.
    Viewer viewer;
    Drag drag({ QUrl::fromLocalFile(viewer.Other) });
    QVERIFY(drag.DropOn(viewer.Form->MaskEdit1));
    QTRY_VERIFY(ShowsOtherSet(*viewer.Form));
    QCOMPARE(viewer.Form->MaskEdit1->text(), QString("00000"));
}

void MainOpenFolderTest::DropsThatAreNotLocalFilesAreRefused()
{
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    const Snapshot before(form);
    Drag web({ QUrl("https://example.com/Data/csg1.dat") });
    QVERIFY(!web.DropOn(&form));
    Drag mixed({ QUrl::fromLocalFile(viewer.Other), QUrl("https://example.com/") });
    QVERIFY(!mixed.DropOn(&form));
    QMimeData text;
    text.setText(viewer.Other);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QVERIFY(!enter.isAccepted());
    QTest::qWait(20);
    QVERIFY(Snapshot(form) == before);
}

void MainOpenFolderTest::AFailedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("message");
    const auto message = [](gamedata::LocateProblem problem, const std::string& detail = {}) {
        return QString::fromStdString(gamedata::ProblemMessage(problem, detail));
    };
    const QString noIndex = message(gamedata::LocateProblem::IndexFileMissing);
    const QString noGraphics = message(gamedata::LocateProblem::GraphicsFileMissing);
    const QString unreadable
        = message(gamedata::LocateProblem::IndexFileUnreadable, "it is a folder, not a file");
    for (const bool drop : { false, true }) {
        const char* how = drop ? "dropped" : "chosen";
        QTest::addRow("%s: an empty folder", how) << "empty" << drop << noIndex;
        QTest::addRow("%s: no graphics file", how) << "index only" << drop << noGraphics;
        QTest::addRow("%s: an index that is a folder", how) << "index folder" << drop << unreadable;
    }
    QTest::addRow("chosen: a folder that is not there") << "absent" << false << noIndex;
}

void MainOpenFolderTest::AFailedOpenChangesNothing()
{
    QFETCH(QString, layout);
    QFETCH(bool, drop);
    QFETCH(QString, message);

    Viewer viewer;
    TMainForm& form = *viewer.Form;
    fs::create_directories(viewer.Dir.Path() / "Broken");
    if (layout == "index only") {
        viewer.Dir.Write("Broken/Data/csg1i.dat", SmallSet(3).Index());
    } else if (layout == "index folder") {
        fs::create_directories(viewer.Dir.Path() / "Broken/Data/csg1i.dat");
        viewer.Dir.Write("Broken/Data/csg1.dat", SmallSet(3).Graphics());
    }
    const QString folder = Text(viewer.Dir.Path() / (layout == "absent" ? "Absent" : "Broken"));
    form.IndexInfo1->trigger();
    form.MaskEdit1->selectAll();
    QTest::keyClicks(form.MaskEdit1, "00003");
    const Snapshot before(form);
    const QStringList openBefore = OpenFiles();

    MessageBoxWatch messages;
    if (drop) {
        Drag drag({ QUrl::fromLocalFile(folder) });
        QVERIFY(drag.DropOn(&form));
        QTRY_COMPARE(messages.Boxes.size(), size_t(1));
    } else {
        viewer.OpenWithKeys(folder);
        QCOMPARE(messages.Boxes.size(), size_t(1));
    }
    const MessageBoxWatch::Seen& box = messages.Boxes.front();
    QCOMPARE(box.Title, QString("Information"));
    QCOMPARE(box.Icon, QMessageBox::Information);
    QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.Text, message);

    QTest::qWait(20);
    QVERIFY(Snapshot(form) == before);
    QCOMPARE(form.IndexStream().Size(), 8u * 16);
#ifdef __linux__
    QCOMPARE(OpenFiles(), openBefore);
#else
    Q_UNUSED(openBefore);
#endif
    QTest::mouseClick(form.SpeedButtonStepUp, Qt::LeftButton);
    QCOMPARE(form.MaskEdit1->text(), QString("00004"));
}

void MainOpenFolderTest::ANameThatIsNotText_data()
{
    QTest::addColumn<QString>("how");
    for (const char* how : { "chosen", "dropped", "its file dropped" })
        QTest::newRow(how) << how;
}

// A game in a folder whose name Qt and the file system do not read alike: on Windows a name
// with an unpaired UTF-16 surrogate (which QUrl, and so a drop, carries as U+FFFD), elsewhere
// bytes that are not UTF-8 (which Qt reads as U+FFFD). Chosen or dropped, it gives the
// message box with the reason, and nothing changes.
void MainOpenFolderTest::ANameThatIsNotText()
{
    QFETCH(QString, how);
    Viewer viewer;
    TMainForm& form = *viewer.Form;
    const QString below = Text(viewer.Dir.Path());
#ifdef Q_OS_WIN
    const QString folder = below + "/Park" + QChar(0xD800); // as the shell's picker gives it
    const QUrl url = QUrl::fromLocalFile(folder);
    const QString shown = below + "/Park\uFFFD";
    const QString reason = "its name holds unpaired UTF-16 surrogates, which are not text";
#else
    const std::string name = "Park\xFF";
    const spritewriter::SpriteFileWriter game = OtherSet(5);
    viewer.Dir.Write(name + "/Data/csg1i.dat", game.Index());
    viewer.Dir.Write(name + "/Data/csg1.dat", game.Graphics());
    const QByteArray bytes = QByteArray::fromStdString((viewer.Dir.Path() / name).native());
    const QString folder = QFile::decodeName(bytes); // as the dialog lists it
    QVERIFY(folder.endsWith("Park\uFFFD"));
    const QUrl url = QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(bytes, "/"));
    const QString shown = folder;
    const QString reason = "its name is not valid UTF-8";
#endif
    const QString file = how == "its file dropped" ? "/Data/csg1i.dat" : "";
    const QString message = "Could not open \"" + QDir::toNativeSeparators(shown + file) + "\" ("
        + reason + ") - cannot load graphics files.";
    const Snapshot before(form);
    MessageBoxWatch messages;
    if (how == "chosen") {
        viewer.OpenWithKeys(folder);
    } else {
        Drag drag({ file.isEmpty() ? url : QUrl(url.toString() + file) });
        QVERIFY(drag.DropOn(&form));
        QTRY_COMPARE(messages.Boxes.size(), size_t(1));
    }
    QCOMPARE(messages.Boxes.size(), size_t(1));
    QCOMPARE(messages.Boxes[0].Title, QString("Information"));
    QCOMPARE(messages.Boxes[0].Text, message);
    QTest::qWait(20);
    QVERIFY(Snapshot(form) == before);
}

// An open while Scan Up runs (from the event processing between two of its entries):
// the scan stops, and the window starts over on the new files.
void MainOpenFolderTest::OpenDuringAScan()
{
    Viewer viewer(3000);
    TMainForm& form = *viewer.Form;
    PaintWatch watch(form);
    QTest::qWait(10);
    watch.Clear();
    viewer.Chosen = viewer.Other;
    int shownAfterOpen = -1;
    watch.AtEntry(40, [&] {
        form.OpenGameFolder1->trigger();
        shownAfterOpen = watch.Paints();
    });
    QTest::mouseClick(form.SpeedButtonScanUp, Qt::LeftButton);
    // The click returns once the scan has ended.
    QVERIFY(shownAfterOpen > 0);
    QCOMPARE(watch.Paints(), shownAfterOpen); // not one step more
    QCOMPARE(watch.Entries.back(), 0);
    CheckOtherSetOpen(form, viewer.Other);
    QVERIFY(!form.SpeedButtonScanUp->isChecked());

    // A new scan runs on the new files, to their end.
    watch.Clear();
    QTest::mouseClick(form.SpeedButtonScanUp, Qt::LeftButton);
    QCOMPARE(form.MaskEdit1->text(), QString("00004"));
}

QTEST_MAIN(MainOpenFolderTest)
#include "MainOpenFolderTest.moc"
