// The pass over every entry on its own thread: its progress in order to the end, Stop taken
// at once with nothing arriving after it, Drop waiting for the thread, and in the contact
// sheet the colour pass over real files, over hostile entries and a graphics file cut short,
// dropped when other files replace them midway.
#include "ContactSheetFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <atomic>
#include <chrono>
#include <common/BackgroundPass.h>
#include <sheet/PassProgress.h>
#include <span>
#include <thread>
#include <vector>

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

// Hostile entries for the colour pass, each with the marks it must get, in entry order; the
// graphics file is cut short within the data of the last two rows but one.
struct HostileRow {
    const char* Name;
    gamedata::TIndexEntry Record;
    std::vector<uint8_t> Data;
    uint8_t Marks;
};

std::vector<HostileRow> HostileRows()
{
    using namespace render::EntryMark;
    constexpr uint8_t kUndecodable = kColorsReached | kColorsUndecodable;
    // Runs of one Color 2 pixel each, none of them the row's last: the row stops at the most
    // runs a row may have, long before the data ends.
    std::vector<uint8_t> endless { 2, 0 };
    for (int i = 0; i < 4000; ++i)
        endless.insert(endless.end(), { 1, static_cast<uint8_t>(i % 200), 208 });
    return {
        { "a Color 1 pixel", { 0, 2, 1, 0, 0, gamedata::kFlagsPlain }, { 249, 5 },
            kColorsReached | kUsesColor1 },
        { "no remap byte", { 0, 2, 1, 0, 0, gamedata::kFlagsPlain }, { 5, 6 }, kColorsReached },
        // Its first rows all Color 1, the rest not there: what it uses is not known.
        { "65535 x 65535", { 0, 65535, 65535, -100, -100, gamedata::kFlagsPlain },
            std::vector<uint8_t>(1u << 16, 249), kUndecodable },
        { "a row table naming 32,767 rows, itself not there",
            { 0, 65535, 65535, 0, 0, gamedata::kFlagsRunLength }, { 0xFF, 0xFF }, kUndecodable },
        { "a row whose last run never comes", { 0, 200, 1, 0, 0, gamedata::kFlagsRunLength },
            endless, kColorsReached | kUsesColor2 },
        { "data past the end", { 0x00FFFFFF, 20, 20, 0, 0, gamedata::kFlagsPlain }, {},
            kUndecodable },
        { "the file cut short in its pixels", { 0, 20, 20, 0, 0, gamedata::kFlagsPlain },
            std::vector<uint8_t>(400, 243), kUndecodable },
        { "the file cut short before its rows", { 0, 4, 1, 0, 0, gamedata::kFlagsRunLength },
            { 2, 0, 0x81, 0, 202 }, kUndecodable },
    };
}

// The rows' entries, blank ones up to kRowsAgain and the rows' records again there (in the
// pass's second chunk), over a graphics file cut short 100 bytes into the data of the last
// row but one.
constexpr int kRowsAgain = static_cast<int>(BackgroundPass::kChunkEntries) + 6;

spritewriter::SpriteFileWriter HostileSet(const std::vector<HostileRow>& rows)
{
    spritewriter::SpriteFileWriter whole;
    std::vector<gamedata::TIndexEntry> records;
    for (const HostileRow& row : rows) {
        if (row.Data.empty())
            whole.AddRecord(row.Record);
        else
            whole.Add(row.Record, row.Data);
        gamedata::TIndexEntry record;
        gamedata::ReadIndexRecord(
            std::span(whole.Index()).last(gamedata::kIndexRecordSize), record);
        records.push_back(record);
    }
    AddBlankEntries(whole, kRowsAgain - static_cast<int>(whole.EntryCount()));
    for (const gamedata::TIndexEntry& record : records)
        whole.AddRecord(record);

    spritewriter::SpriteFileWriter cut;
    for (size_t at = 0; at < whole.Index().size(); at += gamedata::kIndexRecordSize) {
        gamedata::TIndexEntry record;
        gamedata::ReadIndexRecord(
            std::span(whole.Index()).subspan(at, gamedata::kIndexRecordSize), record);
        cut.AddRecord(record);
    }
    const size_t cutAt = records[rows.size() - 2].StartAddress + 100;
    cut.AddData({ whole.Graphics().begin(), whole.Graphics().begin() + static_cast<long>(cutAt) });
    return cut;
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
    void ColourPassMarksHostileEntriesItCannotDecode();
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
    const uint8_t undecodable = kColorsReached | kColorsUndecodable;
    QCOMPARE(marks[8], undecodable); // starts past the end
    QCOMPARE(marks[9], undecodable); // 64 only, what is there of it
    QCOMPARE(marks.back(), kColorsReached);
    // Reached every entry: asked again, nothing runs.
    s.Sheet->StartColorPass();
    QVERIFY(!pass.Running());
}

void BackgroundPassTest::ColourPassMarksHostileEntriesItCannotDecode()
{
    using namespace render::EntryMark;
    const std::vector<HostileRow> rows = HostileRows();
    const auto rowCount = static_cast<int>(rows.size());
    Sheeted s(HostileSet(rows));
    BackgroundPass& pass = s.Sheet->Pass();
    const int count = s.Sheet->Model()->rowCount();
    QCOMPARE(count, kRowsAgain + rowCount);
    const auto expected = [&](int entry) {
        const int row = entry < kRowsAgain ? entry : entry - kRowsAgain;
        return row < rowCount ? rows[static_cast<size_t>(row)].Marks : kColorsReached;
    };
    const auto name = [&](int entry) {
        const int row = entry < kRowsAgain ? entry : entry - kRowsAgain;
        return row < rowCount ? rows[static_cast<size_t>(row)].Name : "a blank entry";
    };

    // The word starts the pass; Stop as the first chunk arrives ends it there and then, and
    // nothing of it arrives after.
    QSignalSpy progressed(&pass, &BackgroundPass::Progressed);
    QSignalSpy finished(&pass, &BackgroundPass::Finished);
    bool runningAfterStop = true;
    QObject::connect(
        &pass, &BackgroundPass::Progressed, s.Sheet,
        [&](int64_t, int64_t) {
            pass.Stop();
            runningAfterStop = pass.Running();
        },
        Qt::SingleShotConnection);
    s.Sheet->FilterEdit->setText("color1");
    QVERIFY(WaitFor([&] { return !finished.isEmpty(); }, 60000));
    QVERIFY(!runningAfterStop);
    QCOMPARE(finished[0][0].toBool(), true);
    QCOMPARE(pass.Done(), BackgroundPass::kChunkEntries);
    QVERIFY(!s.Sheet->Progress->isVisible());
    QTest::qWait(50);
    QCOMPARE(progressed.size(), 1);
    QCOMPARE(finished.size(), 1);
    QVERIFY((pass.Marks()[BackgroundPass::kChunkEntries] & kColorsReached) == 0);
    QVERIFY2(s.Sheet->SummaryLabel->text().startsWith(
                 "1 of 1,038 entries match so far (the pixels of 1,024 looked at). 5 could not "
                 "be decoded (shown for no colour word)."),
        qPrintable(s.Sheet->SummaryLabel->text()));

    // Asked again, it goes on to the end.
    s.Sheet->FilterEdit->setText("!color1");
    QVERIFY(WaitFor([&] { return pass.Complete(); }, 60000));
    for (int entry = 0; entry < count; ++entry)
        QVERIFY2(pass.Marks()[static_cast<size_t>(entry)] == expected(entry),
            qPrintable(QString("entry %1 (%2): marks %3")
                           .arg(entry)
                           .arg(name(entry))
                           .arg(pass.Marks()[static_cast<size_t>(entry)])));

    // Neither a colour word nor its negation shows what could not be decoded.
    for (const char* word : { "color1", "!color1", "color2", "!color2" }) {
        s.Sheet->FilterEdit->setText(word);
        QApplication::processEvents();
        const bool negated = word[0] == '!';
        const uint8_t bit = QByteArray(word).endsWith('1') ? kUsesColor1 : kUsesColor2;
        QList<int> want;
        for (int entry = 0; entry < count; ++entry)
            if ((expected(entry) & kColorsUndecodable) == 0
                && ((expected(entry) & bit) != 0) != negated)
                want.push_back(entry);
        QList<int> shown;
        for (int row = 0; row < s.Sheet->Model()->rowCount(); ++row)
            shown.push_back(static_cast<int>(s.Sheet->Model()->EntryOf(row)));
        QCOMPARE(shown, want);
        QVERIFY2(s.Sheet->SummaryLabel->text().contains(
                     " 10 could not be decoded (shown for no colour word)."),
            qPrintable(s.Sheet->SummaryLabel->text()));
    }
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
