// What the magnifier's view shows of the picture: the picture kept in view, the part of the
// canvas the scroll area shows, and the notes under it (what the decode and the bounds left
// out, and where the hot spot lies when the view does not show it).
#include "magnifier/Magnifier.h"
#include "magnifier/MagnifierPlayback.h"

#include <FrameScene.h>
#include <ImageWording.h>
#include <PlaybackRun.h>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

// The notes under the picture: what the decode and the bounds left out, and where the hot
// spot is when the window does not show it. Read again whenever the view scrolls.
void TMagnifier::UpdateNotes(bool mayHide)
{
    Canvas->SetViewRect(VisibleCanvasRect());
    QStringList notes = m_imageNotes;
    const render::WholeImage& image = ImageOnScreen();
    bool mayScrollAway = false;
    if (ScrollArea->isVisibleTo(this) && (InRun() || image.Draws())) {
        const bool arrow = HotSpotCheck->isChecked();
        const bool beyond = !Canvas->HotSpotShown();
        if (beyond
            || !VisibleCanvasRect().intersects(
                Canvas->RectOf({ image.HotSpotX(), image.HotSpotY() })))
            notes << Text(InRun() ? render::RunHotSpotNote(beyond, arrow)
                                  : render::HotSpotNote(image, beyond, arrow));
        const QSize room = ScrollArea->viewport()->size();
        mayScrollAway
            = !beyond && (Canvas->width() > room.width() || Canvas->height() > room.height());
    }
    const QString text = notes.join(u' ');
    if (NoteLabel->text() != text)
        NoteLabel->setText(text);
    // While scrolling can take the hot spot out of view and back, the note keeps its room, so
    // that the view does not jump under a dragged scroll bar when it comes and goes. A view
    // that moved never hides it: hiding it would resize the view, which moves it again.
    const bool show = !notes.isEmpty() || mayScrollAway;
    if (show || mayHide)
        NoteLabel->setVisible(show);
}

void TMagnifier::ViewMoved()
{
    UpdateNotes(false);
}

bool TMagnifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollArea->viewport() && event->type() == QEvent::Resize)
        ViewMoved();
    return QWidget::eventFilter(watched, event);
}

QRect TMagnifier::VisibleCanvasRect() const
{
    const QWidget* viewport = ScrollArea->viewport();
    return QRect(Canvas->mapFrom(viewport, QPoint(0, 0)), viewport->size())
        .intersected(Canvas->rect());
}

// The picture of the entry, or of the whole run, in the coordinates of the image on screen.
render::ImageRect TMagnifier::PictureOnScreen() const
{
    if (!InRun())
        return m_image->Picture();
    const render::ImageRect run = Playback->Geometry().Picture();
    const render::FrameScene& scene = Canvas->Scene();
    return { run.Left - scene.X, run.Top - scene.Y, run.Width, run.Height };
}

// Where the hot spot is in the viewport, when the canvas holds it.
std::optional<QPointF> TMagnifier::HotSpotInViewport() const
{
    const render::WholeImage* image = Canvas->Scene().Image;
    if (image == nullptr || !(InRun() || image->Draws()) || !Canvas->HotSpotShown())
        return std::nullopt;
    return Canvas->mapTo(
        ScrollArea->viewport(), Canvas->CentreOf({ image->HotSpotX(), image->HotSpotY() }));
}

// The picture is in view: wholly when it fits the window, else its top-left corner.
bool TMagnifier::PictureInView() const
{
    const render::ImageRect picture = PictureOnScreen();
    if (picture.IsEmpty())
        return true;
    const QRect visible = VisibleCanvasRect();
    const QRect area = Canvas->RectOf({ picture.Left, picture.Top })
                           .united(Canvas->RectOf({ picture.Right() - 1, picture.Bottom() - 1 }));
    const QSize room = ScrollArea->viewport()->size();
    // Along each axis: wholly in view where the picture fits the window, else from its
    // leading edge.
    const bool acrossInView = area.width() <= room.width()
        ? area.left() >= visible.left() && area.right() <= visible.right()
        : area.left() >= visible.left() && area.left() < visible.right();
    const bool downInView = area.height() <= room.height()
        ? area.top() >= visible.top() && area.bottom() <= visible.bottom()
        : area.top() >= visible.top() && area.top() < visible.bottom();
    return acrossInView && downInView;
}

// Scrolls the picture into view: centred when it fits the window, else from its top-left
// corner, with the canvas's margin around it.
void TMagnifier::ShowPicture()
{
    const render::ImageRect picture = PictureOnScreen();
    if (picture.IsEmpty())
        return;
    const QSize room = ScrollArea->viewport()->size();
    const QRect area = Canvas->RectOf({ picture.Left, picture.Top })
                           .united(Canvas->RectOf({ picture.Right() - 1, picture.Bottom() - 1 }));
    const int margin = MagnifierCanvas::kMargin;
    const int x = area.width() <= room.width() ? area.left() - (room.width() - area.width()) / 2
                                               : area.left() - margin;
    const int y = area.height() <= room.height() ? area.top() - (room.height() - area.height()) / 2
                                                 : area.top() - margin;
    ScrollArea->horizontalScrollBar()->setValue(x);
    ScrollArea->verticalScrollBar()->setValue(y);
}
