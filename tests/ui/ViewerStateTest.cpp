// The state every window observes: replacing the files is told before and after the change,
// as the contact sheet's model needs it, and every window counts the same entries and reads
// the same records from it.
#include "ContactSheetFixture.h"

#include <magnifier/MagnifierPlayback.h>
#include <model/ViewerState.h>

using namespace sheetfixture;

class ViewerStateTest : public QObject {
    Q_OBJECT

private slots:
    void ReplacingTheFilesIsToldAroundTheChange();
    void EveryWindowCountsTheSameEntries_data();
    void EveryWindowCountsTheSameEntries();
};

namespace {

// An index of `bytes` bytes: record n has StartAddress 0x100 * n and Width n + 1, and the
// bytes of a trailing partial record are 0xAB, so that a read of them would show.
std::vector<uint8_t> IndexOfSize(int bytes)
{
    std::vector<uint8_t> index(static_cast<size_t>(bytes), 0xAB);
    for (int n = 0; (n + 1) * 16 <= bytes; ++n) {
        uint8_t* record = index.data() + static_cast<ptrdiff_t>(n) * 16;
        std::fill(record, record + 16, uint8_t { 0 });
        const uint32_t start = 0x100u * static_cast<uint32_t>(n);
        for (int i = 0; i < 4; ++i)
            record[i] = static_cast<uint8_t>(start >> (8 * i));
        record[4] = static_cast<uint8_t>(n + 1);
    }
    return index;
}

} // namespace

// The sheet's model begins its reset while the old files are still open, and ends it once
// the new ones are, with their entry count.
void ViewerStateTest::ReplacingTheFilesIsToldAroundTheChange()
{
    testsupport::TempDir dir;
    Sheeted s(SheetSet(40));
    QVERIFY(s.Show(9));
    const ViewerState& state = s.Form->State();
    const uint64_t serial = state.FilesSerial();
    QStringList seen;
    const auto note = [&](const char* what) {
        seen << QStringLiteral("%1: files +%2, %3 entries, %4 rows")
                    .arg(what)
                    .arg(state.FilesSerial() - serial)
                    .arg(state.EntryCount())
                    .arg(s.Sheet->Model()->rowCount());
    };
    // Listens until the test ends (the window closes its files as it goes, and says so too).
    QObject listening;
    const ContactSheetModel* model = s.Sheet->Model();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, &listening,
        [&] { note("about to reset"); });
    connect(model, &QAbstractItemModel::modelReset, &listening, [&] { note("reset"); });

    spritewriter::SpriteFileWriter other;
    AddBlankEntries(other, 7);
    dir.Write("Other/Data/csg1i.dat", other.Index());
    dir.Write("Other/Data/csg1.dat", other.Graphics());
    const QString folder = QString::fromStdU16String((dir.Path() / "Other").u16string());
    s.Form->SetFolderChooser([&](const QString&) { return folder; });
    MessageBoxWatch boxes;
    s.Form->OpenGameFolder1->trigger();
    QVERIFY(boxes.Boxes.empty());
    QCOMPARE(seen,
        QStringList({ "about to reset: files +0, 40 entries, 40 rows",
            "reset: files +1, 7 entries, 7 rows" }));
    QVERIFY(s.Settle());
    QCOMPARE(s.CurrentRow(), 0);
}

void ViewerStateTest::EveryWindowCountsTheSameEntries_data()
{
    QTest::addColumn<int>("indexBytes");
    QTest::addColumn<int>("entries");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("shorter than a record") << 15 << 0;
    QTest::newRow("one record") << 16 << 1;
    QTest::newRow("a partial record after six") << 100 << 6;
    QTest::newRow("forty records") << 640 << 40;
}

// The state, the main window's cursor, the sheet and a run of the magnifier agree on the last
// entry; a trailing partial record is none of theirs.
void ViewerStateTest::EveryWindowCountsTheSameEntries()
{
    QFETCH(int, indexBytes);
    QFETCH(int, entries);
    testsupport::TempDir dir;
    auto host = std::make_unique<testsupport::FakeGameHost>();
    host->SetString("SetupPath", kGameFolder);
    host->SetString("Path", std::string(kGameFolder) + "\\");
    host->Files[std::string(kGameFolder) + "\\Data\\csg1i.dat"]
        = dir.Write("Data/csg1i.dat", IndexOfSize(indexBytes));
    host->Files[std::string(kGameFolder) + "\\Data\\csg1.dat"]
        = dir.Write("Data/csg1.dat", std::vector<uint8_t>(64, 1));
    MessageBoxWatch boxes;
    TMainForm form(std::move(host));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.FilesLoaded());
    const ViewerState& state = form.State();
    QCOMPARE(state.EntryCount(), entries);

    // The record of every entry is the index's; past the last one, all zeros.
    if (entries > 0) {
        const gamedata::TIndexEntry last = state.Record(entries - 1);
        QCOMPARE(last.StartAddress, 0x100u * static_cast<uint32_t>(entries - 1));
        QCOMPARE(last.Width, entries);
    }
    for (const int64_t outside : { int64_t { -1 }, int64_t { entries } }) {
        const gamedata::TIndexEntry none = state.Record(outside);
        QCOMPARE(none.StartAddress, 0u);
        QCOMPARE(none.Width, 0);
        QCOMPARE(none.Flags, 0);
    }

    // The main window's cursor ends on the same last entry.
    form.MaskEdit1->SetText(QStringLiteral("99999"));
    QCOMPARE(state.CurrentEntryNumber(), std::max(0, entries - 1));

    form.ContactSheet1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(form.ContactSheet()));
    QCOMPARE(form.ContactSheet()->Model()->rowCount(), entries);

    // A run begun on the last entry holds that entry alone.
    form.Magnifier1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(form.Magnifier()));
    MagnifierPlayback& playback = *form.Magnifier()->Playback;
    playback.Begin(8);
    QCOMPARE(playback.Active(), entries > 0);
    if (entries > 0) {
        QCOMPARE(playback.Entries().First, entries - 1);
        QCOMPARE(playback.Entries().Count, 1);
    }
    playback.End();
}

QTEST_MAIN(ViewerStateTest)
#include "ViewerStateTest.moc"
