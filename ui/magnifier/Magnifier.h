#pragma once

#include "magnifier/MagnifierCanvas.h"

#include <DecodeCache.h>
#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <WholeImage.h>
#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class MagnifierPlayback;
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
// CreateControls). Of its own it holds its zoom, its overlays, its scroll position, the
// pixel cursor and the decoded image of the entry shown: decoded once when the entry or the
// files change (keyed by the files' serial number and the entry's offset and record), kept
// for a change of scheme or background, and read by the readout without reading the file.
// Refreshes after a change wait for the screen's next frame when one came less than a frame
// ago, so a scan is never slowed by magnifier paints the screen could not show.
//
// It also plays a run of entries from the main window's current one as an animation, each
// frame placed by its own hot spot on one common point (MagnifierPlayback, MagnifierRun.cpp);
// any change in the main window, and closing, end the run, and the window follows the main
// window again.
class TMagnifier : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 16;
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
    QLabel* FrameLabel = nullptr; // which entry the frame is, while a run is shown
    MagnifierPlayback* Playback = nullptr;

    int Zoom() const { return m_zoom; }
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
    const render::WholeImage& Image() const { return *m_image; }
    int32_t ImageIndexOffset() const { return m_imageOffset; }
    int DecodeCount() const { return m_decodes; }
    int RefreshCount() const { return m_refreshes; }
    std::optional<ImagePixel> CursorPixel() const { return m_cursor; }
    QColor OverlayColour() const { return m_overlayColour; }
    // The part of the canvas the scroll area shows (canvas coordinates).
    QRect VisibleCanvasRect() const;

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
    void EntryShown();
    void FilesReplaced();
    void ViewOptionsChanged();
    void ScreenChanged(QScreen* screen);
    void ScheduleRefresh();
    void Refresh();
    void DecodeIfNeeded();
    void UpdateColours();
    void UpdateLayout(std::optional<QPointF> keepHotSpotAt);
    void UpdateNotes(bool mayHide = true);
    void ViewMoved();
    void UpdateReadout();
    render::ImageRect PictureOnScreen() const;
    std::optional<QPointF> HotSpotInViewport() const;
    bool PictureInView() const;
    void ShowPicture();
    void ApplyZoom(int factor, QPointF anchor);
    void ScrollToKeep(QPointF imagePoint, QPointF viewportPoint);
    void OverlaysToggled();
    void MoveCursor(int dx, int dy);
    qint64 FrameNanoseconds() const;

    // The run (MagnifierRun.cpp).
    void CreatePlaybackControls(QLayout* row);
    void PlayToggled(bool on);
    void SetPlayChecked(bool on);
    void BeginRun(int frame);
    void RunPrepared();
    void ShowFrame();
    void EndRun();
    void UpdateFrameLabel();
    render::FrameScene RunScene() const;
    std::array<int64_t, 2> RunPlaceOnScreen() const;
    void KeepCursorFrom(std::array<int64_t, 2> place);

    const ViewerState& m_state;
    QWidget* m_owner;

    int m_zoom = 1;
    bool m_fitOnShow = true; // the first opening fits the image
    bool m_zoomChosen = false; // the user chose a factor
    bool m_runFitted = false; // the first run was fitted, or needed no fit
    bool m_placed = false;
    bool m_screenWatched = false;

    // The shared decode of the main window's entry (never null).
    render::DecodeCache::Image m_image = std::make_shared<const render::WholeImage>();
    bool m_imageValid = false;
    int32_t m_imageOffset = -1;
    uint64_t m_imageFiles = 0; // the files' serial number the image was decoded from
    int m_decodes = 0;
    int m_refreshes = 0;
    bool m_entryDirty = true;
    bool m_coloursDirty = true;
    QColor m_overlayColour;
    QStringList m_imageNotes; // what UpdateLayout found; the hot spot's note is added to them

    std::optional<ImagePixel> m_hovered;
    std::optional<ImagePixel> m_cursor;
    bool m_readoutFromCursor = false;

    std::optional<QPointF> m_runHotSpotAt; // where the hot spot was when the run began

    QTimer m_refreshTimer;
    QElapsedTimer m_sinceRefresh;
};
