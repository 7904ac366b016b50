// The magnifier playing a run of entries: which entries it shows and in which order, every
// frame on the run's hot spot (MagnifierPlaybackCheck.h), stepping while paused, the frame's
// words and readout, the first Play's fit, the main window left alone and any change there
// ending the run, and a run of hostile entries that stays bounded and answers at once.
#include "MagnifierPlaybackCheck.h"

#include <ImageWording.h>
#include <QCheckBox>
#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
#include <set>
#include <widgets/SwatchComboBox.h>

using namespace magnifierfixture;

namespace {

// The entries each frame change shows, as they come.
struct FrameLog {
    std::vector<int64_t> Entries;
    QMetaObject::Connection Connection;

    explicit FrameLog(const TMagnifier& mag)
    {
        Connection = QObject::connect(mag.Playback, &MagnifierPlayback::FrameChanged,
            [this, &mag] { Entries.push_back(mag.Playback->FrameEntry()); });
    }
    ~FrameLog() { QObject::disconnect(Connection); }
};

// Plays at `speed` until `frames` frames have come, or gives up after a while.
bool PlayFrames(Magnified& m, int speed, int frames)
{
    m.Mag->SpeedBox->setValue(speed);
    if (!m.Mag->PlayButton->isChecked())
        QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    const int until = m.Mag->Playback->FramesShown() + frames;
    for (int i = 0; i < 3000 && m.Mag->Playback->FramesShown() < until; ++i)
        QTest::qWait(5);
    return m.Mag->Playback->FramesShown() >= until;
}

void MoveMouse(QWidget* widget, QPointF at)
{
    QMouseEvent move(
        QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The main window as it stands: entry, field, record.
struct MainWindowSeen {
    int32_t Offset;
    QString Field;
    gamedata::TIndexEntry Entry;

    explicit MainWindowSeen(const TMainForm& form)
        : Offset(form.IndexOffset())
        , Field(form.MaskEdit1->text())
        , Entry(form.CurrentEntry())
    {
    }
    friend bool operator==(const MainWindowSeen&, const MainWindowSeen&) = default;
};

// 256 run-length entries of 4096 rows that each paint 127 pixels from column 255, all over
// the same 8 KiB of data, with offsets that spread them across the whole range: every frame
// fills a 382 x 4096 canvas (3 MiB), 800 MiB for the run if all were kept.
spritewriter::SpriteFileWriter HostileRunSet()
{
    std::vector<uint8_t> data;
    for (int r = 0; r < 4096; ++r) {
        data.push_back(0x00); // every row's runs at offset 8192, just after the table
        data.push_back(0x20);
    }
    data.push_back(0xFF); // the last run, 127 pixels
    data.push_back(255);
    data.insert(data.end(), 127, 9);
    spritewriter::SpriteFileWriter writer;
    writer.Add({ 0, 65535, 65535, -32768, -32768, gamedata::kFlagsRunLength }, data);
    for (int i = 1; i < 256; ++i)
        writer.AddRecord({ 0, 65535, 65535, static_cast<int16_t>((i * 7919) % 65536 - 32768),
            static_cast<int16_t>((i * 104729) % 65536 - 32768), gamedata::kFlagsRunLength });
    AddBlankEntries(writer, 2);
    return writer;
}

} // namespace

class MagnifierPlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void Controls();
    void PlaysTheRunsEntriesInOrder();
    void ARunEndsWhereTheIndexEnds();
    void EveryFrameOnTheCommonHotSpot() { CheckRunOnItsHotSpot(1); }
    void StepsWhilePausedAndNamesTheFrame();
    void ReadoutNamesTheFramesEntry();
    void FramesThatDrawNothingSaySo();
    void TheFirstPlayFitsTheRun_data();
    void TheFirstPlayFitsTheRun();
    void ALoopOfDecodedFramesReadsNoFile();
    void MainWindowChangesEndTheRun_data();
    void MainWindowChangesEndTheRun();
    void ClosingEndsTheRun();
    void HostileRunStaysBoundedAndAnswersAtOnce();
};

void MagnifierPlaybackTest::Controls()
{
    Magnified m(PlaybackSet());
    QCOMPARE(m.Mag->PlayButton->text(), QString("&Play"));
    QVERIFY(m.Mag->PlayButton->isCheckable());
    QVERIFY(!m.Mag->PlayButton->isChecked());
    QCOMPARE(m.Mag->FramesBox->minimum(), 2);
    QCOMPARE(m.Mag->FramesBox->maximum(), 256);
    QCOMPARE(m.Mag->FramesBox->value(), 8);
    QCOMPARE(m.Mag->SpeedBox->minimum(), 1);
    QCOMPARE(m.Mag->SpeedBox->maximum(), 60);
    QCOMPARE(m.Mag->SpeedBox->value(), 10);
    QCOMPARE(m.Mag->GhostCheck->text(), QString("&Ghost"));
    QVERIFY(!m.Mag->GhostCheck->isChecked());
    QVERIFY(m.Mag->FrameLabel->isHidden());
    // Each mnemonic of the window belongs to one control.
    QStringList mnemonics;
    for (QWidget* w : m.Mag->findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            text = l->text();
        const qsizetype at = text.indexOf(u'&');
        if (at >= 0 && at + 1 < text.size()) {
            const QString key = text.mid(at + 1, 1).toLower();
            QVERIFY2(!mnemonics.contains(key), qPrintable(key + " twice: " + text));
            mnemonics << key;
        }
    }
    QVERIFY(mnemonics.contains("p"));
    QVERIFY(mnemonics.contains("g"));

    // P plays and stops; no files, no play.
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QVERIFY(m.Mag->PlayButton->isChecked());
    QVERIFY(m.Mag->Playback->Playing());
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QVERIFY(!m.Mag->PlayButton->isChecked());
    QVERIFY(!m.Mag->Playback->Playing());
}

void MagnifierPlaybackTest::PlaysTheRunsEntriesInOrder()
{
    Magnified m(PlaybackSet());
    m.Show(2);
    m.Mag->FramesBox->setValue(4);
    FrameLog log(*m.Mag);
    QVERIFY(PlayFrames(m, 20, 14));
    QCOMPARE(m.Mag->Playback->Entries().First, 2);
    QCOMPARE(m.Mag->Playback->Entries().Count, 4);
    // Entries 2 to 5, again and again: each frame the next one (a frame the screen could not
    // show in time may be skipped, never shown out of turn), every one of them shown.
    QVERIFY(log.Entries.size() >= 14);
    std::set<int64_t> seen;
    for (size_t i = 0; i < log.Entries.size(); ++i) {
        const int64_t e = log.Entries[i];
        QVERIFY2(e >= 2 && e <= 5, qPrintable(QString::number(e)));
        seen.insert(e);
        if (i > 0) {
            const int64_t forward = (e - log.Entries[i - 1] + 4) % 4;
            QVERIFY2(
                forward >= 1, qPrintable(QString("%1 after %2").arg(e).arg(log.Entries[i - 1])));
        }
    }
    QCOMPARE(static_cast<int>(seen.size()), 4);
}

void MagnifierPlaybackTest::ARunEndsWhereTheIndexEnds()
{
    Magnified m(PlaybackSet());
    m.Show(9); // entries 9, 10 and 11 are the index's last
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
    QCOMPARE(m.Mag->Playback->Entries().Count, 3);
    std::vector<int64_t> entries { m.Mag->Playback->FrameEntry() };
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
        entries.push_back(m.Mag->Playback->FrameEntry());
    }
    QCOMPARE(entries, (std::vector<int64_t> { 10, 11, 9, 10, 11 }));
    QCOMPARE(m.Mag->FrameLabel->text(), QString("frame 3 of 3: entry 00011"));
    // On the last entry, a run of one.
    m.Show(11);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QCOMPARE(m.Mag->Playback->Entries().Count, 1);
    QVERIFY(m.Mag->InRun());
}

void MagnifierPlaybackTest::StepsWhilePausedAndNamesTheFrame()
{
    Magnified m(PlaybackSet());
    m.Show(1);
    QVERIFY(PlayFrames(m, 60, 3));
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P); // paused
    QVERIFY(!m.Mag->Playback->Playing());
    const int paused = m.Mag->Playback->FrameIndex();
    QTest::qWait(100);
    QCOMPARE(m.Mag->Playback->FrameIndex(), paused);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
    QCOMPARE(m.Mag->Playback->FrameIndex(), (paused + 1) % 8);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Comma);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Comma);
    QCOMPARE(m.Mag->Playback->FrameIndex(), (paused + 7) % 8);
    const int index = m.Mag->Playback->FrameIndex();
    QCOMPARE(m.Mag->FrameLabel->text().left(25),
        QString("frame %1 of 8: entry %2").arg(index + 1).arg(EntryText(1 + index)));
    QVERIFY(m.Mag->FrameLabel->isVisible());
    // A step while playing pauses, on the next frame.
    QVERIFY(PlayFrames(m, 60, 2));
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
    QVERIFY(!m.Mag->PlayButton->isChecked());
    QVERIFY(!m.Mag->Playback->Playing());
    // Play goes on from the frame paused on.
    const int at = m.Mag->Playback->FrameIndex();
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QCOMPARE(m.Mag->Playback->FrameIndex(), at);
    QVERIFY(m.Mag->Playback->Playing());
}

void MagnifierPlaybackTest::ReadoutNamesTheFramesEntry()
{
    Magnified m(PlaybackSet());
    m.Show(9); // 3 x 3 frames at 0, -1 and -2
    m.Mag->SetZoom(8);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Comma); // frame 1: entry 9
    // The mouse on the hot spot's pixel: the same screen pixel is another image pixel in each
    // frame, and the line names the frame's entry.
    const render::WholeImage& first = m.Mag->ImageOnScreen();
    MoveMouse(m.Mag->Canvas, m.Mag->Canvas->CentreOf({ first.HotSpotX(), first.HotSpotY() }));
    QVERIFY2(m.Mag->ReadoutLabel->text().startsWith("entry 00009: x 0, y 0 (hot spot 0, 0): "),
        qPrintable(m.Mag->ReadoutLabel->text()));
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
    QVERIFY2(m.Mag->ReadoutLabel->text().startsWith("entry 00010: x 1, y 1 (hot spot 0, 0): "),
        qPrintable(m.Mag->ReadoutLabel->text()));
    // The pixel cursor keeps its spot on the screen too.
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Right);
    QCOMPARE(m.Mag->CursorPixel(), (ImagePixel { 2, 1 }));
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period);
    QCOMPARE(m.Mag->CursorPixel(), (ImagePixel { 3, 2 }));
    QVERIFY2(m.Mag->ReadoutLabel->text().startsWith("entry 00011: x 3, y 2 (hot spot +1, 0): "),
        qPrintable(m.Mag->ReadoutLabel->text()));
    // A run begun anew (another number of frames) keeps the frame and the cursor's spot.
    m.Mag->FramesBox->setValue(4);
    QCOMPARE(m.Mag->Playback->FrameEntry(), 11);
    QCOMPARE(m.Mag->CursorPixel(), (ImagePixel { 3, 2 }));
    const render::PixelInfo info = render::DescribePixel(
        m.Mag->ImageOnScreen(), 3, 2, m.Form->ViewRemap(), m.Form->GamePalette());
    QVERIFY(m.Mag->ReadoutLabel->text().endsWith(
        QString::fromStdString(render::PixelReadoutText(info))));
}

void MagnifierPlaybackTest::FramesThatDrawNothingSaySo()
{
    Magnified m(PlaybackSet());
    m.Overlays(false);
    m.Show(3);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period); // entry 4, the palette
    QCOMPARE(m.Mag->Playback->FrameEntry(), 4);
    QVERIFY(m.Mag->ScrollArea->isVisible());
    QVERIFY(m.Mag->MessageLabel->isHidden());
    QCOMPARE(m.Mag->FrameLabel->text(),
        QString("frame 2 of 8: entry 00004. Palette entry, not drawn (0001A2B0: 236 entries start "
                "at: 10): this frame shows only the background."));
    QVERIFY(m.Mag->ReadoutLabel->text().startsWith("entry 00004: draws nothing"));
    // Only the background.
    const QImage canvas = m.GrabCanvas();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            QCOMPARE(Rgb(canvas, x, y), m.Form->ViewBackground().rgb() & 0xFFFFFF);
    // With the ghost, the frame before it shows through, and the words say so.
    m.Mag->GhostCheck->setChecked(true);
    QVERIFY(m.Mag->FrameLabel->text().endsWith("only the background and the previous frame."));
    QVERIFY(m.GrabCanvas() != canvas);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Period); // entry 5, Flags 2
    QVERIFY2(m.Mag->FrameLabel->text().contains("Flags 0002, draws nothing"),
        qPrintable(m.Mag->FrameLabel->text()));
    // A palette entry before it draws nothing to ghost.
    QVERIFY(m.Mag->FrameLabel->text().endsWith("only the background."));
    QCOMPARE(m.GrabCanvas(), canvas);
}

void MagnifierPlaybackTest::TheFirstPlayFitsTheRun_data()
{
    QTest::addColumn<int>("chosen");
    QTest::newRow("no factor chosen") << 0;
    QTest::newRow("2x chosen") << 2;
}

void MagnifierPlaybackTest::TheFirstPlayFitsTheRun()
{
    QFETCH(int, chosen);
    Magnified m(PlaybackSet());
    m.Show(1);
    if (chosen != 0)
        m.Mag->SetZoom(chosen);
    const int single = m.Mag->Zoom();
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QVERIFY(m.Mag->InRun());
    if (chosen != 0) {
        QCOMPARE(m.Mag->Zoom(), chosen);
        return;
    }
    // The largest factor at which the whole run fits, smaller than entry 1's own.
    QCOMPARE(m.Mag->Zoom(), m.Mag->FitZoom());
    QVERIFY2(m.Mag->Zoom() < single, qPrintable(QString("%1, %2").arg(m.Mag->Zoom()).arg(single)));
    const render::ImageRect run = m.Mag->Playback->Geometry().Picture();
    const render::FrameScene& scene = m.Mag->Canvas->Scene();
    const QRect area = m.Mag->Canvas->RectOf({ run.Left - scene.X, run.Top - scene.Y })
                           .united(m.Mag->Canvas->RectOf(
                               { run.Right() - 1 - scene.X, run.Bottom() - 1 - scene.Y }));
    QVERIFY(m.Mag->VisibleCanvasRect().contains(area));
    const QSize room = m.Mag->ScrollArea->contentsRect().size();
    const QSize larger = m.Mag->Canvas->SizeOf(run, m.Mag->Zoom() + 1);
    QVERIFY(larger.width() > room.width() || larger.height() > room.height());
    // Only the first Play fits.
    m.Mag->SetZoom(1);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    m.Show(2);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QCOMPARE(m.Mag->Zoom(), 1);
}

void MagnifierPlaybackTest::ALoopOfDecodedFramesReadsNoFile()
{
    Magnified m(PlaybackSet());
    m.Show(1);
    const int entryDecodes = m.Mag->DecodeCount();
    const render::DecodeCache& decodes = m.Form->State().Decodes();
    const int64_t shared = decodes.DecodeCount();
    QVERIFY(PlayFrames(m, 60, 3));
    // Each frame once, when Play began; the first is the entry the magnifier had decoded.
    const int runDecodes = m.Mag->Playback->DecodeCount();
    QCOMPARE(runDecodes, 7);
    QCOMPARE(decodes.DecodeCount(), shared + 7);
    QVERIFY(PlayFrames(m, 60, 20)); // more than two loops
    QCOMPARE(m.Mag->Playback->DecodeCount(), runDecodes);
    QCOMPARE(decodes.DecodeCount(), shared + 7);
    QCOMPARE(m.Mag->DecodeCount(), entryDecodes);
    QVERIFY(decodes.Bytes() <= render::DecodeCache::kAllowanceBytes);
}

void MagnifierPlaybackTest::MainWindowChangesEndTheRun_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change :
        { "typing", "step", "page key", "scan", "scheme", "background", "new folder" })
        QTest::newRow(change) << QString(change);
}

void MagnifierPlaybackTest::MainWindowChangesEndTheRun()
{
    QFETCH(QString, change);
    Magnified m(PlaybackSet());
    m.Show(1);
    const MainWindowSeen before(*m.Form);
    PaintWatch paints(*m.Form);
    QVERIFY(PlayFrames(m, 60, 10));
    QTest::keyClick(m.Mag->Canvas, Qt::Key_Comma); // paused, then on again
    QVERIFY(PlayFrames(m, 60, 3));
    // The main window never changed: its entry, its field, its record, its view.
    QVERIFY(MainWindowSeen(*m.Form) == before);
    for (int e : paints.Entries)
        QCOMPARE(e, 1);
    QVERIFY(m.Mag->InRun());

    if (change == "typing") {
        m.Form->MaskEdit1->SetText("6");
    } else if (change == "step") {
        m.Form->SpeedButtonStepUp->click();
    } else if (change == "page key") {
        QTest::keyClick(m.Mag->Canvas, Qt::Key_PageDown);
    } else if (change == "scan") {
        m.Form->SpeedButtonScanUp->click();
    } else if (change == "scheme") {
        m.Form->ComboBoxColor11->setCurrentIndex(3);
    } else if (change == "background") {
        m.Form->ColorBox1->setCurrentIndex(m.Form->ColorBox1->findText("clWhite"));
    } else {
        const QString folder = QString::fromStdU16String((m.Dir.Path() / "Other").u16string());
        const spritewriter::SpriteFileWriter other = PlaybackSet();
        m.Dir.Write("Other/Data/csg1i.dat", other.Index());
        m.Dir.Write("Other/Data/csg1.dat", other.Graphics());
        m.Form->SetFolderChooser([&](const QString&) { return folder; });
        m.Form->OpenGameFolder1->trigger();
    }
    QTRY_VERIFY(!m.Mag->Playback->Active());
    QVERIFY(!m.Mag->InRun());
    QVERIFY(!m.Mag->PlayButton->isChecked());
    QVERIFY(m.Mag->FrameLabel->isHidden());
    // The magnifier follows the main window again.
    QVERIFY(m.Settle());
    QTRY_COMPARE(m.Mag->Image().Entry(), m.Form->CurrentEntry());
    QCOMPARE(m.Mag->Canvas->Scene().Image, &m.Mag->Image());
    QVERIFY(!m.Mag->ReadoutLabel->text().startsWith("entry"));
    const int shown = m.Mag->Playback->FramesShown();
    QTest::qWait(100);
    QCOMPARE(m.Mag->Playback->FramesShown(), shown);
}

void MagnifierPlaybackTest::ClosingEndsTheRun()
{
    Magnified m(PlaybackSet());
    m.Show(1);
    QVERIFY(PlayFrames(m, 60, 3));
    m.Mag->close();
    QVERIFY(!m.Mag->Playback->Active());
    QVERIFY(!m.Mag->PlayButton->isChecked());
    m.Form->Magnifier1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(m.Mag));
    QVERIFY(!m.Mag->InRun());
    QCOMPARE(m.Mag->Canvas->Scene().Image, &m.Mag->Image());
    QCOMPARE(m.Mag->Image().Entry(), m.Form->CurrentEntry());
}

void MagnifierPlaybackTest::HostileRunStaysBoundedAndAnswersAtOnce()
{
    Magnified m(HostileRunSet());
    m.Show(0);
    m.Mag->FramesBox->setValue(256);
    m.Mag->SpeedBox->setValue(60);
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QVERIFY(m.Mag->Playback->Active());
    // Decoded in slices, with the window answering between them: Stop is taken at once.
    QVERIFY(!m.Mag->Playback->Ready());
    QVERIFY(m.Mag->FrameLabel->text().startsWith("Decoding the run's frames"));
    QApplication::processEvents();
    QVERIFY(!m.Mag->Playback->Ready());
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QVERIFY(!m.Mag->PlayButton->isChecked());
    QVERIFY(!m.Mag->Playback->Playing());
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QTRY_VERIFY_WITH_TIMEOUT(m.Mag->Playback->Ready(), 120000);
    QCOMPARE(m.Mag->Playback->Entries().Count, 256);
    const render::DecodeCache& shared = m.Form->State().Decodes();
    QVERIFY(shared.Bytes() <= render::DecodeCache::kAllowanceBytes);
    QVERIFY(m.Mag->Playback->Frame().MemoryBytes() <= 8u << 20);
    QVERIFY2(m.Mag->FrameLabel->text()
            == QString("frame %1 of 256: entry %2")
                   .arg(m.Mag->Playback->FrameIndex() + 1)
                   .arg(EntryText(m.Mag->Playback->FrameIndex())),
        qPrintable(m.Mag->FrameLabel->text()));
    // Frames past the cap are decoded as they are shown, and it goes on playing.
    const int decodes = m.Mag->Playback->DecodeCount();
    QVERIFY(PlayFrames(m, 60, 30));
    QVERIFY(m.Mag->Playback->DecodeCount() > decodes);
    QVERIFY(shared.Bytes() <= render::DecodeCache::kAllowanceBytes);
    for (int f = 1; f <= 16; f += 5) {
        m.Mag->SetZoom(f);
        m.Mag->Canvas->repaint();
    }
    QTest::keyClick(m.Mag->Canvas, Qt::Key_P);
    QVERIFY(!m.Mag->Playback->Playing());
}

QTEST_MAIN(MagnifierPlaybackTest)
#include "MagnifierPlaybackTest.moc"
