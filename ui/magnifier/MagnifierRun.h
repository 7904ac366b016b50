#pragma once

#include <FrameScene.h>
#include <QObject>
#include <QPointF>
#include <WholeImage.h>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class MagnifierCanvas;
class MagnifierEntryImage;
class MagnifierPlayback;
class MagnifierReadout;
class MagnifierZoom;
class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;
class ViewerState;

// The magnifier's run on screen: the Play button, the Frames and Speed boxes, the Ghost check
// box and the frame's line, and what the canvas shows while a run's frames are on screen. The
// run itself, its timer and its frames are MagnifierPlayback's. Until a run is prepared, and
// once it ends, the canvas shows the main window's entry; the pixel cursor and the pixel
// pointed at keep their spot on the screen from one to the other.
class MagnifierRun : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QToolButton& Play; // checked while playing
        QSpinBox& Frames;
        QSpinBox& Speed;
        QCheckBox& Ghost;
        QLabel& FrameLine; // which entry the frame is, while a run is shown
    };

    MagnifierRun(const ViewerState& state, const Controls& controls, MagnifierCanvas& canvas,
        MagnifierZoom& zoom, MagnifierReadout& readout, const MagnifierEntryImage& entry);
    ~MagnifierRun() override;

    MagnifierPlayback& Playback() const { return *m_playback; }

    // A run's frame is on screen (rather than the main window's entry), and the image that is.
    bool InRun() const;
    const render::WholeImage& ImageOnScreen() const;
    // Which entry the frame on screen is, while a run is shown.
    std::optional<int64_t> FrameEntryShown() const;
    // The picture of the entry, or of the whole run, in the coordinates of the image on screen.
    render::ImageRect PictureOnScreen() const;
    // The run's scene: its frame on the run's area, the previous frame as its ghost if chosen.
    render::FrameScene Scene() const;

    // Plays (or pauses) a run; steps its frames, paused (a run from the current entry first).
    void SetPlaying(bool playing);
    void StepFrame(int steps);
    // Back to the main window's entry, its hot spot where the run's was.
    void End();

signals:
    // What the canvas shows changed from the entry to the run or back: the window lays out
    // the view again, with the hot spot at `keepHotSpotAt` (viewport coordinates) if given.
    void LayoutNeeded(std::optional<QPointF> keepHotSpotAt);

private:
    void PlayToggled(bool on);
    void SetPlayChecked(bool on);
    void Begin(int frame);
    void Prepared();
    void ShowFrame();
    void UpdateFrameLine();
    void ShowReadout();
    std::array<int64_t, 2> PlaceOnScreen() const;
    void KeepCursorFrom(std::array<int64_t, 2> place);

    Controls m_controls;
    MagnifierCanvas& m_canvas;
    MagnifierZoom& m_zoom;
    MagnifierReadout& m_readout;
    const MagnifierEntryImage& m_entry;
    std::unique_ptr<MagnifierPlayback> m_playback;
    std::optional<QPointF> m_hotSpotAt; // where the hot spot was when the run began
};
