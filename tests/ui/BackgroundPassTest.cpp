// The pass over every entry on its own thread: its progress in order to the end, Stop taken
// at once with nothing arriving after it, Drop waiting for the thread, and in the contact
// sheet the colour pass over real files, dropped when other files replace them midway.
#include "ContactSheetFixture.h"

#include <QSignalSpy>
#include <atomic>
#include <chrono>
#include <common/BackgroundPass.h>
#include <sheet/PassProgress.h>
#include <thread>

using namespace sheetfixture;

namespace {

constexpr uint8_t kOwnBits = 0x0F;

// A pass whose marks are the entry number's low bits, each entry taking `pause`; `calls`
// counts the entries it was asked for.
render::EntryPass CountingPass(
    int64_t count, std::atomic<int64_t>& calls, std::chrono::microseconds pause = {})
{
    render::EntryPass pass;
    pass.Name = "Counting";
    pass.Count = count;
    pass.Bits = kOwnBits;
    pass.Mark = [&calls, pause](int64_t entry) {
        ++calls;
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        return static_cast<uint8_t>(0xF0 | (entry % 16));
    };
    return pass;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(1);
    }
    return true;
}

} // namespace

class BackgroundPassTest : public QObject {
    Q_OBJECT

private slots:
    void ProgressArrivesInOrderToTheEnd();
    void StopIsTakenAtOnce();
    void ResumesWhereItStoppedKeepingOtherBits();
    void DropWaitsForTheThreadAndForgetsEverything();
    void ColourPassMarksTheSheetsEntries();
    void NewFilesMidwayDropThePass();
};

void BackgroundPassTest::ProgressArrivesInOrderToTheEnd()
{
    std::atomic<int64_t> calls { 0 };
    BackgroundPass pass;
    QSignalSpy progressed(&pass, &BackgroundPass::Progressed);
    QSignalSpy finished(&pass, &BackgroundPass::Finished);
    const int64_t count = 3 * BackgroundPass::kChunkEntries + 17;
    pass.Start(CountingPass(count, calls));
    QVERIFY(pass.Running());
    QCOMPARE(pass.Name(), QString("Counting"));
    QVERIFY(WaitFor([&] { return !finished.isEmpty(); }));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toBool(), false);
    QVERIFY(pass.Complete());
    QCOMPARE(pass.Done(), count);
    int64_t next = 0;
    for (const QList<QVariant>& chunk : progressed) {
        QCOMPARE(chunk[0].toLongLong(), next);
        QVERIFY(chunk[1].toLongLong() > next);
        next = chunk[1].toLongLong();
    }
    QCOMPARE(next, count);
    QCOMPARE(static_cast<int64_t>(pass.Marks().size()), count);
    for (int64_t entry = 0; entry < count; ++entry)
        QCOMPARE(pass.Marks()[static_cast<size_t>(entry)], static_cast<uint8_t>(entry % 16));
    QCOMPARE(calls.load(), count);
}

void BackgroundPassTest::StopIsTakenAtOnce()
{
    std::atomic<int64_t> calls { 0 };
    BackgroundPass pass;
    QSignalSpy finished(&pass, &BackgroundPass::Finished);
    int progressedAfterStop = 0;
    bool stopped = false;
    connect(&pass, &BackgroundPass::Progressed, &pass, [&] {
        if (stopped) {
            ++progressedAfterStop;
            return;
        }
        stopped = true;
        pass.Stop();
    });
    const int64_t count = 50 * BackgroundPass::kChunkEntries;
    pass.Start(CountingPass(count, calls, std::chrono::microseconds(20)));
    QVERIFY(WaitFor([&] { return stopped; }));
    // Told at once, from within Stop.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toBool(), true);
    QVERIFY(!pass.Running());
    QVERIFY(!pass.Complete());
    const int64_t done = pass.Done();
    QCOMPARE(done, BackgroundPass::kChunkEntries);
    // The thread ends by itself within an entry or so; nothing it walked after arrives.
    const int64_t callsAtStop = calls.load();
    QTest::qWait(100);
    QVERIFY2(calls.load() - callsAtStop < 2 * BackgroundPass::kChunkEntries,
        "the thread went on walking after Stop");
    QCOMPARE(progressedAfterStop, 0);
    QCOMPARE(pass.Done(), done);
    QCOMPARE(pass.Marks()[static_cast<size_t>(done)], uint8_t { 0 });
    QCOMPARE(finished.size(), 1);
}

void BackgroundPassTest::ResumesWhereItStoppedKeepingOtherBits()
{
    std::atomic<int64_t> calls { 0 };
    BackgroundPass pass;
    QSignalSpy finished(&pass, &BackgroundPass::Finished);
    const int64_t count = 2 * BackgroundPass::kChunkEntries;
    pass.Start(CountingPass(count, calls));
    QVERIFY(WaitFor([&] { return !finished.isEmpty(); }));

    // A second pass owns other bits: the first pass's stay where the second writes.
    render::EntryPass other;
    other.Name = "Other";
    other.Count = count + 5; // longer: the marks grow
    other.Bits = 0x30;
    other.Mark = [](int64_t entry) { return static_cast<uint8_t>(entry % 2 == 0 ? 0xFF : 0); };
    pass.Start(other);
    QVERIFY(WaitFor([&] { return finished.size() == 2; }));
    QCOMPARE(static_cast<int64_t>(pass.Marks().size()), count + 5);
    QCOMPARE(pass.Marks()[2], static_cast<uint8_t>(0x30 | 2));
    QCOMPARE(pass.Marks()[3], static_cast<uint8_t>(3));
    QCOMPARE(pass.Marks()[static_cast<size_t>(count) + 4], uint8_t { 0x30 });

    // The first pass again from entry 1000: it walks only those, clearing only its bits.
    calls = 0;
    pass.Start(CountingPass(count, calls), 1000);
    QCOMPARE(pass.Done(), int64_t { 1000 });
    QVERIFY(WaitFor([&] { return finished.size() == 3; }));
    QCOMPARE(calls.load(), count - 1000);
    QCOMPARE(pass.Marks()[1002], static_cast<uint8_t>(0x30 | (1002 % 16)));
}

void BackgroundPassTest::DropWaitsForTheThreadAndForgetsEverything()
{
    std::atomic<int64_t> calls { 0 };
    BackgroundPass pass;
    QSignalSpy progressed(&pass, &BackgroundPass::Progressed);
    pass.Start(CountingPass(1'000'000, calls, std::chrono::microseconds(5)));
    QVERIFY(WaitFor([&] { return !progressed.isEmpty(); }));
    pass.Drop();
    const int64_t callsAtDrop = calls.load();
    QVERIFY(!pass.Running());
    QVERIFY(pass.Marks().empty());
    QCOMPARE(pass.Done(), int64_t { 0 });
    const qsizetype arrived = progressed.size();
    QTest::qWait(50);
    QCOMPARE(calls.load(), callsAtDrop); // the thread had ended
    QCOMPARE(progressed.size(), arrived);
}

void BackgroundPassTest::ColourPassMarksTheSheetsEntries()
{
    Sheeted s;
    BackgroundPass& pass = s.Sheet->Pass();
    s.Sheet->StartColorPass();
    QVERIFY(pass.Running());
    QVERIFY(s.Sheet->Progress->isVisible());
    QVERIFY(WaitFor([&] { return pass.Complete(); }));
    QVERIFY(!s.Sheet->Progress->isVisible());
    using namespace render::EntryMark;
    const render::EntryMarks& marks = pass.Marks();
    QCOMPARE(static_cast<int>(marks.size()), s.Sheet->Model()->rowCount());
    const uint8_t both = kColorsReached | kUsesColor1 | kUsesColor2;
    QCOMPARE(marks[0], kColorsReached); // 226, 10, 20
    QCOMPARE(marks[1], both); // 249 and 208
    QCOMPARE(marks[2], kColorsReached); // a palette
    QCOMPARE(marks[3], both); // runs of 249, 208 and 202
    QCOMPARE(marks[7], kColorsReached); // draws nothing
    QCOMPARE(marks[9], kColorsReached); // 64 only, what is there of it
    QCOMPARE(marks.back(), kColorsReached);
    // Reached every entry: asked again, nothing runs.
    s.Sheet->StartColorPass();
    QVERIFY(!pass.Running());
}

void BackgroundPassTest::NewFilesMidwayDropThePass()
{
    testsupport::TempDir dir;
    // Entries of 120 x 120 pixels, enough of them that the pass is still running when the
    // other folder opens.
    spritewriter::SpriteFileWriter big = SheetSet(10);
    const spritewriter::Picture tile(120, 120, 243);
    for (int i = 0; i < 6000; ++i)
        big.Add({ 0, 120, 120, 0, 0, gamedata::kFlagsPlain }, spritewriter::EncodePlain(tile));
    Sheeted s(big);
    BackgroundPass& pass = s.Sheet->Pass();
    QSignalSpy progressed(&pass, &BackgroundPass::Progressed);
    s.Sheet->StartColorPass();
    QVERIFY(WaitFor([&] { return !progressed.isEmpty(); }));
    QVERIFY(pass.Running());

    spritewriter::SpriteFileWriter other;
    other.Add({ 0, 4, 4, 0, 0, gamedata::kFlagsPlain },
        spritewriter::EncodePlain(spritewriter::Picture(4, 4, 20)));
    AddBlankEntries(other, 6);
    dir.Write("Other/Data/csg1i.dat", other.Index());
    dir.Write("Other/Data/csg1.dat", other.Graphics());
    const QString folder = QString::fromStdU16String((dir.Path() / "Other").u16string());
    s.Form->SetFolderChooser([&](const QString&) { return folder; });
    MessageBoxWatch boxes;
    s.Form->OpenGameFolder1->trigger();
    QVERIFY(boxes.Boxes.empty());
    QVERIFY(s.Settle());
    QVERIFY(!pass.Running());
    QVERIFY(pass.Marks().empty());
    QVERIFY(!s.Sheet->Progress->isVisible());
    const qsizetype arrived = progressed.size();
    QTest::qWait(50);
    QCOMPARE(progressed.size(), arrived);
    QVERIFY(pass.Marks().empty());

    // The new files' own pass.
    s.Sheet->StartColorPass();
    QVERIFY(WaitFor([&] { return pass.Complete(); }));
    QCOMPARE(pass.Marks().size(), size_t { 7 });
    QCOMPARE(pass.Marks()[0], render::EntryMark::kColorsReached);
}

QTEST_MAIN(BackgroundPassTest)
#include "BackgroundPassTest.moc"
