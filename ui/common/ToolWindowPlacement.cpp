#include "common/ToolWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

struct Candidate {
    QRect Frame;
    int64_t Score = 0; // client pixels shown, weighed by the side
    int Distance = 0; // from the owner, across the gap between them
    int Misalign = 0; // between its top and the owner's
    int Side = 0; // 0 right of the owner, 1 left, 2 below, 3 above, 4 elsewhere
};

// A window beside the owner leaves the owner's rows free to read across; one below or above
// it counts 7 tenths of what it shows, one elsewhere (off a corner) half.
constexpr int kSideWeight[] = { 10, 10, 7, 7, 5 };

bool Better(const Candidate& a, const Candidate& b)
{
    if (a.Score != b.Score)
        return a.Score > b.Score;
    if (a.Distance != b.Distance)
        return a.Distance < b.Distance;
    if (a.Misalign != b.Misalign)
        return a.Misalign < b.Misalign;
    return a.Side < b.Side;
}

int SideOf(const QRect& frame, const QRect& owner)
{
    if (frame.left() > owner.right())
        return 0;
    if (frame.right() < owner.left())
        return 1;
    if (frame.top() > owner.bottom())
        return 2;
    if (frame.bottom() < owner.top())
        return 3;
    return 4;
}

int DistanceBetween(const QRect& a, const QRect& b)
{
    const int dx = std::max({ 0, b.left() - a.right() - 1, a.left() - b.right() - 1 });
    const int dy = std::max({ 0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1 });
    return dx + dy;
}

// The best place in the parts of the screen that none of `blocked` (each widened by the
// gap) touches; nothing when none holds the tool's least size. The parts are every
// rectangle between the edges of the screen and of the blocked frames: with a few windows
// that is a few hundred rectangles, each checked against each window.
std::optional<Candidate> BestPlace(const ToolWindowRoom& room, const std::vector<QRect>& blocked)
{
    const QRect screen = room.Available;
    const QSize frame(
        room.Frame.left() + room.Frame.right(), room.Frame.top() + room.Frame.bottom());
    // A window is never smaller than its least size, even where that is larger than the size
    // it asks for (in a wide face, say): placed smaller, it would grow over its neighbours.
    const QSize want = room.Size.expandedTo(room.Least) + frame;
    const QSize least = room.Least + frame;

    std::vector<QRect> widened;
    std::vector<int> xs { screen.left(), screen.right() + 1 };
    std::vector<int> ys { screen.top(), screen.bottom() + 1 };
    for (const QRect& r : blocked) {
        const QRect w
            = r.adjusted(-kToolWindowGap, -kToolWindowGap, kToolWindowGap, kToolWindowGap);
        widened.push_back(w);
        for (const int x : { w.left(), w.right() + 1 })
            if (x > screen.left() && x < screen.right() + 1)
                xs.push_back(x);
        for (const int y : { w.top(), w.bottom() + 1 })
            if (y > screen.top() && y < screen.bottom() + 1)
                ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());

    std::optional<Candidate> best;
    for (size_t x0 = 0; x0 < xs.size(); ++x0) {
        for (size_t x1 = x0 + 1; x1 < xs.size(); ++x1) {
            for (size_t y0 = 0; y0 < ys.size(); ++y0) {
                for (size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
                    const QRect part(xs[x0], ys[y0], xs[x1] - xs[x0], ys[y1] - ys[y0]);
                    if (part.width() < least.width() || part.height() < least.height())
                        continue;
                    if (std::any_of(widened.begin(), widened.end(),
                            [&part](const QRect& w) { return w.intersects(part); }))
                        continue;
                    const QSize size = want.boundedTo(part.size());
                    const QRect& owner = room.Owner;
                    // As near the owner as the part allows: beside it on the part's side,
                    // top-aligned with it.
                    const int x = std::clamp(part.left() > owner.center().x()
                            ? owner.right() + 1 + kToolWindowGap
                            : (part.right() < owner.center().x()
                                    ? owner.left() - kToolWindowGap - size.width()
                                    : owner.left()),
                        part.left(), part.right() + 1 - size.width());
                    const int y
                        = std::clamp(owner.top(), part.top(), part.bottom() + 1 - size.height());
                    Candidate c;
                    c.Frame = QRect(QPoint(x, y), size);
                    c.Distance = DistanceBetween(c.Frame, owner);
                    c.Misalign = std::abs(y - owner.top());
                    c.Side = SideOf(c.Frame, owner);
                    c.Score = static_cast<int64_t>(size.width() - frame.width())
                        * (size.height() - frame.height()) * kSideWeight[c.Side];
                    if (!best || Better(c, *best))
                        best = c;
                }
            }
        }
    }
    return best;
}

} // namespace

QRect PlaceToolWindow(const ToolWindowRoom& room)
{
    std::vector<QRect> blocked { room.Owner };
    blocked.insert(blocked.end(), room.Taken.begin(), room.Taken.end());
    if (const std::optional<Candidate> c = BestPlace(room, blocked))
        return c->Frame;
    if (const std::optional<Candidate> c = BestPlace(room, { room.Owner }))
        return c->Frame;
    // No room beside the owner at all: right of it, as large as the screen allows, on the
    // screen.
    const QRect& screen = room.Available;
    const QSize frame(
        room.Frame.left() + room.Frame.right(), room.Frame.top() + room.Frame.bottom());
    const QSize size = (room.Size.expandedTo(room.Least) + frame).boundedTo(screen.size());
    const int x = std::clamp(
        room.Owner.right() + 1 + kToolWindowGap, screen.left(), screen.right() + 1 - size.width());
    const int y = std::clamp(room.Owner.top(), screen.top(), screen.bottom() + 1 - size.height());
    return { QPoint(x, y), size };
}

void PlaceBesideOwner(QWidget& tool, const QWidget* owner)
{
    if (owner == nullptr)
        return;
    owner = owner->window();
    QScreen* s = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (s == nullptr)
        return;
    ToolWindowRoom room;
    room.Available = s->availableGeometry();
    room.Owner = owner->frameGeometry();
    const QRect client = owner->geometry();
    room.Frame = QMargins(client.left() - room.Owner.left(), client.top() - room.Owner.top(),
        room.Owner.right() - client.right(), room.Owner.bottom() - client.bottom());
    for (const QWidget* other : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != &tool && other->isWindow() && other->isVisible()
            && other->windowType() == Qt::Tool)
            room.Taken.push_back(other->frameGeometry());
    }
    room.Size = tool.size();
    room.Least = tool.minimumSizeHint().expandedTo(tool.minimumSize());
    const QRect frame = PlaceToolWindow(room);
    tool.resize(frame.size().shrunkBy(room.Frame));
    tool.move(frame.topLeft());
}
