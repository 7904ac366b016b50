#pragma once

// Shared by the main window's tests: a game installation written into a temporary folder
// and reached through a fake registry, and helpers that watch the window.

#include <FakeGameHost.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <SpriteWriter.h>
#include <TempDir.h>
#include <functional>
#include <main/Main.h>
#include <memory>
#include <string>
#include <vector>
#include <widgets/ViewBox.h>

namespace fixture {

inline constexpr const char* kGameFolder = "C:\\Park";

// Writes the two files of `writer` and returns a host whose registry names them.
inline std::unique_ptr<testsupport::FakeGameHost> InstallGame(
    const testsupport::TempDir& dir, const spritewriter::SpriteFileWriter& writer)
{
    auto host = std::make_unique<testsupport::FakeGameHost>();
    host->SetString("SetupPath", kGameFolder);
    host->SetString("Path", std::string(kGameFolder) + "\\");
    host->Files[std::string(kGameFolder) + "\\Data\\csg1i.dat"]
        = dir.Write("Data/csg1i.dat", writer.Index());
    host->Files[std::string(kGameFolder) + "\\Data\\csg1.dat"]
        = dir.Write("Data/csg1.dat", writer.Graphics());
    return host;
}

// `count` records that draw nothing, each with its own StartAddress (entry n at 0x100 * n)
// and Width (n % 1000), so the information fields tell them apart.
inline void AddBlankEntries(spritewriter::SpriteFileWriter& writer, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<uint32_t>(writer.EntryCount());
        writer.AddRecord({ n * 0x100, static_cast<uint16_t>(n % 1000), 1, 0, 0, 0 });
    }
}

// Entries 0 to 3 hold one of each kind the window shows differently; blank ones follow
// up to `count` entries in all.
//   0: plain 3 x 2 image, rows 226 0 10 / 0 0 20, Xoff -1, Yoff -1 (top-left at 129, 129)
//   1: plain 2 x 1 image of the remap indices 249 and 208, at the hot spot (130, 130)
//   2: palette, 236 entries from index 10, at 0001A2B0
//   3: run-length 2 x 2 image, rows 226 _ / _ 10, at the hot spot
inline spritewriter::SpriteFileWriter SmallSet(int count)
{
    using spritewriter::Picture;
    spritewriter::SpriteFileWriter writer;
    Picture corner(3, 2);
    corner.At(0, 0) = 226;
    corner.At(2, 0) = 10;
    corner.At(2, 1) = 20;
    writer.Add({ 0, 3, 2, -1, -1, gamedata::kFlagsPlain }, spritewriter::EncodePlain(corner));
    Picture remap(2, 1);
    remap.At(0, 0) = 249;
    remap.At(1, 0) = 208;
    writer.Add({ 0, 2, 1, 0, 0, gamedata::kFlagsPlain }, spritewriter::EncodePlain(remap));
    writer.AddRecord({ 0x1A2B0, 236, 0, 10, 0, gamedata::kFlagsPalette });
    Picture diagonal(2, 2);
    diagonal.At(0, 0) = 226;
    diagonal.At(1, 1) = 10;
    writer.Add(
        { 0, 2, 2, 0, 0, gamedata::kFlagsRunLength }, *spritewriter::EncodeRunLength(diagonal));
    AddBlankEntries(writer, count - static_cast<int>(writer.EntryCount()));
    return writer;
}

// Palette colours the tests look for (RRGGBB, from the game's palette).
inline constexpr QRgb kColor226 = 0xFF00FF;
inline constexpr QRgb kColor10 = 0x172323;
inline constexpr QRgb kColor20 = 0xD3DBDB;
inline constexpr QRgb kColor64 = 0xA33B3B; // 249 with the start-up Color 1 scheme
inline constexpr QRgb kColor100 = 0x47AF27; // 208 with the start-up Color 2 scheme

inline QRgb Rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

inline QString EntryText(int entry)
{
    return QString::number(entry).rightJustified(5, u'0');
}

// Counts the view's paints and notes the entry each one showed; can run an action (queued,
// so it runs from the event processing between two scan steps) at a chosen paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(TMainForm& form)
        : m_form(form)
    {
        form.PaintBox1->installEventFilter(this);
    }

    std::vector<int> Entries; // entry number at each paint
    int Paints() const { return static_cast<int>(Entries.size()); }
    void Clear() { Entries.clear(); }

    // Runs `action` right after the paint that shows `entry` (the first time it does).
    void AtEntry(int entry, std::function<void()> action)
    {
        m_atEntry = entry;
        m_action = std::move(action);
    }

    // The entries shown, each run of repeated paints of one entry counted once.
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (int e : Entries) {
            if (shown.empty() || shown.back() != e)
                shown.push_back(e);
        }
        return shown;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const int entry = static_cast<int>(gamedata::EntryNumber(m_form.IndexOffset()));
            Entries.push_back(entry);
            if (m_action && entry == m_atEntry) {
                auto action = std::move(m_action);
                m_action = nullptr;
                QMetaObject::invokeMethod(this, action, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm& m_form;
    int m_atEntry = -1;
    std::function<void()> m_action;
};

// Answers every message box that comes up while it lives, noting what each one showed.
class MessageBoxWatch : public QObject {
public:
    struct Seen {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButtons Buttons;
    };
    std::vector<Seen> Boxes;

    MessageBoxWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            Boxes.push_back(
                { box->windowTitle(), box->text(), box->icon(), box->standardButtons() });
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

// The view as the window paints it, one pixel per logical pixel.
inline QImage GrabView(TMainForm& form)
{
    return form.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace fixture
