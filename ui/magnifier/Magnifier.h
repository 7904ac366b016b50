#pragma once

#include "common/FrameThrottle.h"
#include "magnifier/MagnifierCanvas.h"
#include "magnifier/MagnifierEntryImage.h"
#include "magnifier/MagnifierZoom.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <WholeImage.h>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class MagnifierPlayback;
class MagnifierReadout;
class MagnifierRun;
class QScreen;
class QScrollArea;
class QSpinBox;
class QToolButton;
class ViewerState;

// The magnifier: a tool window of the main window that shows the main view's current entry
// whole, enlarged by a whole factor, with its hot spot, its box, a pixel grid and a line that
// reads out the pixel under the mouse or the keyboard's pixel cursor.
//
// It is handed the viewer's shared state, read-only: it reads the files, the entry, the
// schemes and the background there, hears of their changes through the state's signals, and
// never changes them (Page Up and Page Down reach the main window's own step keys, see
// CreateControls). The window builds the controls and lays them out, and composes the jobs,
// each a class with its own state: the decoded image of the entry shown (MagnifierEntryImage),
// the zoom and scrolling (MagnifierZoom), the readout and the pixel cursor (MagnifierReadout),
// and the run of entries it plays as an animation, each frame placed by its own hot spot on
// one common point (MagnifierRun, over MagnifierPlayback). Of its own it keeps the notes under
// the picture and the colours. Refreshes after a change go through a FrameThrottle, so a scan
// is never slowed by magnifier paints the screen could not show; any change in the main
// window, and closing, end a run, and the window follows the main window again. While a
// second installation is compared, B flips between its picture of the entry and this one's,
// the hot spot kept in place, and the pixels where they differ are outlined.
class TMagnifier : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinZoom = MagnifierZoom::kMin;
    static constexpr int kMaxZoom = MagnifierZoom::kMax;
    static constexpr int kDefaultWidth = 440;
    static constexpr int kDefaultHeight = 460;

    TMagnifier(const ViewerState& state, QWidget* owner);
    ~TMagnifier() override;

    // The controls.
    QComboBox* ZoomBox = nullptr;
    QToolButton* ZoomOutButton = nullptr;
    QToolButton* ZoomInButton = nullptr;
    QToolButton* FitButton = nullptr;
    QCheckBox* HotSpotCheck = nullptr;
    QCheckBox* BoxCheck = nullptr;
    QCheckBox* GridCheck = nullptr;
    QScrollArea* ScrollArea = nullptr;
    MagnifierCanvas* Canvas = nullptr;
    QLabel* MessageLabel = nullptr; // instead of the picture, for entries that draw nothing
    QLabel* NoteLabel = nullptr; // the image is cut, paints nothing, or its hot spot is out of view
    QLabel* ReadoutLabel = nullptr;
    QToolButton* PlayButton = nullptr; // checked while playing
    QSpinBox* FramesBox = nullptr;
    QSpinBox* SpeedBox = nullptr; // frames per second
    QCheckBox* GhostCheck = nullptr;
    QCheckBox* DifferencesCheck = nullptr; // while comparing: outline the pixels that differ
    QLabel* FrameLabel = nullptr; // which entry the frame is, while a run is shown
    MagnifierPlayback* Playback = nullptr;

    int Zoom() const;
    void SetZoom(int factor); // keeps the centre of the view on the same spot
    void ZoomIn();
    void ZoomOut();
    void Fit(); // the factor at which the picture fits, the picture then in view
    // The largest factor at which the picture (its box and every pixel it paints, not the
    // reach to a distant hot spot) fits the scroll area without scroll bars.
    int FitZoom() const;

    // A run's frame is on screen (rather than the main window's entry), and the image that is.
    bool InRun() const;
    const render::WholeImage& ImageOnScreen() const;
    // Plays (or pauses) a run; steps its frames, paused (a run from the current entry first).
    void SetPlaying(bool playing);
    void StepFrame(int steps);

    // The decoded image of the main window's entry, and how many decodes there have been.
    const render::WholeImage& Image() const { return m_entry.Image(); }
    int32_t ImageIndexOffset() const { return m_entry.IndexOffset(); }
    int DecodeCount() const { return m_entry.DecodeCount(); }
    int RefreshCount() const { return m_refreshes; }
    std::optional<ImagePixel> CursorPixel() const;
    QColor OverlayColour() const { return m_overlayColour; }
    // The part of the canvas the scroll area shows (canvas coordinates).
    QRect VisibleCanvasRect() const;

    // While a second installation is compared: flips between its picture of the entry and
    // this one's (B), at the same place; and which is shown.
    void FlipInstallation();
    bool ShowsOtherInstallation() const { return m_entry.ShowsOther(); }

    // Brings the window up to date with the shared state now, rather than at the next frame.
    void RefreshNow();

signals:
    void Hidden(); // closed by its own close button, Escape, or the main window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    QLayout* CreatePlaybackControls();
    void ConnectControls();
    void EntryShown();
    void FilesReplaced();
    void ComparisonChanged();
    void ViewOptionsChanged();
    void ScreenChanged(QScreen* screen);
    void ScheduleRefresh();
    void Refresh();
    void DecodeIfNeeded();
    void UpdateColours();
    void UpdateLayout(std::optional<QPointF> keepHotSpotAt);
    void UpdateNotes(bool mayHide = true);
    void UpdateReadout();
    void Zoomed();
    void PaintFailed();
    void MoveCursor(int dx, int dy);
    void OverlaysToggled();

    const ViewerState& m_state;
    QWidget* m_owner;
    bool m_placed = false;
    bool m_screenWatched = false;

    MagnifierEntryImage m_entry;
    std::unique_ptr<MagnifierZoom> m_zoom;
    std::unique_ptr<MagnifierReadout> m_readout;
    std::unique_ptr<MagnifierRun> m_run; // goes before the jobs above, which it reads

    int m_refreshes = 0;
    bool m_entryDirty = true;
    bool m_coloursDirty = true;
    QColor m_overlayColour;
    QStringList m_imageNotes; // what UpdateLayout found; the hot spot's note is added to them
    bool m_paintFailed = false; // the canvas could not draw at this factor

    FrameThrottle m_refresh;
};
